// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a hostile file system: damaged files, files changed by
// another program, names that are not UTF-8, and file dialogs over FIFOs.
#include <QtTest>

#include <QFileDialog>
#include <QFileSystemModel>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/common/docinternals.h"
#include "export/localpath.h"
#include "helpers/editorfixture.h"
#include "model/atomicwrite.h"
#include "model/plexoradoc.h"
#include "services/commandids.h"
#include "dialogs/fileiconprovider.h"

// Drives the running editor through opening, saving and listing files that are damaged, special,
// changed from outside or oddly named, and checks the messages it shows. Cases write knots with a
// bare CPlexoraDoc, through WriteKnot or directly, and most then go through OpenDocumentFile and
// the template's save calls, as a user would. Message boxes and dialogs block the caller, so a
// CModalDriver is set up before the call that may raise one, and asked afterwards what it met. Two
// cases work outside this pattern: the icon provider runs on a second thread, and the low-memory
// case starts the editor as a child process.
class CFileGuardTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void damagedFileWarnsOnce_data();
    void damagedFileWarnsOnce();
    void specialFileIsRefused();
    void changedOnDiskAsksBeforeSave();
    void saveTellsWhatHappened_data();
    void saveTellsWhatHappened();
    void nonUtf8NameOpensAndSaves();
    void iconProviderNeverReadsAFile();
    void dialogsUseTheProvider();
    void editorSurvivesTooLittleMemory();

private:
    std::string Local(const QString& name) const { return LocalPathString(m_dir.filePath(name)); }
    QString WriteKnot(const QString& name, qsizetype size = CPlexoraDoc::kFileSize);
};

void CFileGuardTest::initTestCase() { UseOwnSettings(); }

// Qt Test runs this before each test function and again for each data row, so the document counts
// checked below start from a freshly started editor.
void CFileGuardTest::init()
{
    ClearSettings();
    StartEditor();
}

void CFileGuardTest::cleanup() { StopEditor(); }

// A new document saved, then cut to `size` bytes (or padded past the record).
QString CFileGuardTest::WriteKnot(const QString& name, qsizetype size)
{
    CPlexoraDoc doc;
    std::string error;
    const std::string path = LocalPathString(m_dir.filePath(name));
    if (!doc.OnSaveDocument(path, &error))
        return QString();
    // Two ways to reach the size: 1100 appends 80 bytes of 'x' to a 1020-byte record, while 500
    // cuts the file after its first 500 bytes. A size equal to the record takes the truncate
    // branch too and changes nothing.
    if (size > CPlexoraDoc::kFileSize) {
        FILE* f = std::fopen(path.c_str(), "ab");
        for (qsizetype i = CPlexoraDoc::kFileSize; i < size; ++i)
            std::fputc('x', f);
        std::fclose(f);
    } else if (truncate(path.c_str(), size) != 0) {
        return QString();
    }
    return m_dir.filePath(name);
}

void CFileGuardTest::damagedFileWarnsOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("warning");
    QTest::newRow("short") << "a.knot" << 500
                           << "a.knot is damaged: it ends after 500 of 1020 bytes; the rest of the knot is new.";
    QTest::newRow("long") << "b.knot" << 1100
                          << "b.knot is damaged: it is longer than 1020 bytes; the bytes after them are ignored.";
    // An empty warning means that no message box may appear; damagedFileWarnsOnce branches on it.
    QTest::newRow("whole") << "c.knot" << 1020 << QString();
}

void CFileGuardTest::damagedFileWarnsOnce()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QString, warning);
    const QString path = WriteKnot(name, size);
    QVERIFY(!path.isEmpty());
    // Without an expected warning the driver gives up after 500 ms, and the 600 ms wait below
    // outlasts it, so a late box would still be noticed. With one it has 5 s to turn up.
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok),
                         warning.isEmpty() ? 500 : 5000);
    CPlexoraDoc* pDoc = m_pApp->OpenDocumentFile(path);
    QVERIFY(pDoc);
    if (warning.isEmpty()) {
        QTest::qWait(600);
        QVERIFY(!message.Handled());
    } else {
        // Polled, because the warning may come up only after OpenDocumentFile has returned.
        QTRY_VERIFY(message.Handled());
        QCOMPARE(message.Text(), warning);
    }
    // The file still opened, unchanged and unmodified.
    QCOMPARE(Template()->Documents().size(), 2);
    QVERIFY(!pDoc->IsModified());
}

void CFileGuardTest::specialFileIsRefused()
{
    const QString fifo = m_dir.filePath(QStringLiteral("f.knot"));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The refusal therefore has to come from the file's type, without waiting for contents.
    QCOMPARE(mkfifo(LocalPathString(fifo).c_str(), 0644), 0);
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!m_pApp->OpenDocumentFile(fifo));
    // Checked without polling: the message must have been shown and answered before
    // OpenDocumentFile returned.
    QVERIFY(message.Handled());
    QCOMPARE(message.Text(), QStringLiteral("Cannot open the file %1: it is a FIFO, not a regular file").arg(fifo));
    QVERIFY(timer.elapsed() < 5000);
    // Just the document the editor starts with; a successful open, as in damagedFileWarnsOnce,
    // makes it two.
    QCOMPARE(Template()->Documents().size(), 1);
}

void CFileGuardTest::changedOnDiskAsksBeforeSave()
{
    const QString path = WriteKnot(QStringLiteral("k.knot"));
    CPlexoraDoc* pDoc = m_pApp->OpenDocumentFile(path);
    QVERIFY(pDoc);
    pDoc->SetModifiedFlag(true);
    // Another program writes the file: other bytes, another time.
    const std::string local = LocalPathString(path);
    {
        FILE* f = std::fopen(local.c_str(), "wb");
        std::fputs("another program", f);
        std::fclose(f);
        // Leaves the access time alone and sets the modification time to a fixed second far in the
        // past, so it differs from the one seen at opening however fast the test runs. It has to
        // follow fclose, since the buffered text is written only then and that write would set the
        // time anew.
        struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        QCOMPARE(utimensat(AT_FDCWD, local.c_str(), times, 0), 0);
    }
    const QString question = QStringLiteral("The file k.knot has been changed by another program. Overwrite it?");
    {
        CModalDriver no(CModalDriver::IsMessageBoxWithText(question), CModalDriver::ClickButton(QMessageBox::No));
        QVERIFY(!Template()->DoFileSave(pDoc));
        QVERIFY(no.Handled());
        // 15 is the length of "another program": answering No must leave the other program's bytes
        // in place and the document still modified.
        QCOMPARE(QFileInfo(path).size(), qint64(15));
        QVERIFY(pDoc->IsModified());
    }
    {
        CModalDriver yes(CModalDriver::IsMessageBoxWithText(question), CModalDriver::ClickButton(QMessageBox::Yes));
        QVERIFY(Template()->DoFileSave(pDoc));
        QVERIFY(yes.Handled());
        QCOMPARE(QFileInfo(path).size(), qint64(CPlexoraDoc::kFileSize));
        QVERIFY(!pDoc->IsModified());
    }
    // Saved by the editor itself: no question the next time.
    pDoc->SetModifiedFlag(true);
    // Matches any modal window, not just the question, for 300 ms; the 400 ms wait below lets that
    // time run out before the check.
    CModalDriver none(CModalDriver::IsAnyModal(), CModalDriver::Reject(), 300);
    QVERIFY(Template()->DoFileSave(pDoc));
    QTest::qWait(400);
    QVERIFY(!none.Handled());
}

void CFileGuardTest::saveTellsWhatHappened_data()
{
    QTest::addColumn<QStringList>("faults"); // step=errno pairs
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message"); // %1 is the path
    // The numbers are Linux errno values: 5 is EIO, 13 is EACCES and 28 is ENOSPC, and the
    // messages carry the system's text for each.
    QTest::newRow("folder not synced")
        << QStringList{"syncdir=5"} << true
        << "The file %1 was saved, but the system could not confirm that it reached the disk (Input/output error).";
    QTest::newRow("written in place")
        << QStringList{"create=13"} << true
        << "The file %1 was saved, but not atomically: its folder does not allow a temporary file (Permission "
           "denied), so the file was written in place.";
    QTest::newRow("failed") << QStringList{"write=28"} << false << "Cannot save the file %1: No space left on device";
}

// A save whose file was written is a save, even when it has a warning: the
// document is then unmodified; a save that failed leaves it modified.
void CFileGuardTest::saveTellsWhatHappened()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    const QString path = WriteKnot(QStringLiteral("s.knot"));
    CPlexoraDoc* pDoc = m_pApp->OpenDocumentFile(path);
    QVERIFY(pDoc);
    pDoc->SetModifiedFlag(true);
    for (const QString& fault : faults) {
        const QStringList parts = fault.split(QLatin1Char('='));
        // "write=28" becomes the step "write" and the number 28. Faults are set after the knot has
        // been written and opened, so that they meet the save under test.
        AtomicWriteInjectFault(parts[0].toLatin1().constData(), parts[1].toInt());
    }
    CModalDriver box(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    const bool result = Template()->DoFileSave(pDoc);
    // Cleared before the first check: a failing QCOMPARE returns at once and would leave the fault
    // set for later cases.
    AtomicWriteInjectFault(nullptr, 0);
    QCOMPARE(result, saved);
    QVERIFY(box.Handled());
    QCOMPARE(box.Text(), message.arg(path));
    QCOMPARE(pDoc->IsModified(), !saved);
}

void CFileGuardTest::nonUtf8NameOpensAndSaves()
{
    const QByteArray dir = LocalPathBytes(m_dir.path());
    // A lone 0xE9 before a dot is an incomplete UTF-8 sequence, and 0xFF occurs in no UTF-8 text.
    // The dot also ends the hex escape, which would otherwise swallow following hex digits.
    const QByteArray name = dir + "/caf\xe9.knot";
    const QByteArray copy = dir + "/copy\xff.knot";
    CPlexoraDoc source;
    std::string error;
    QVERIFY(source.OnSaveDocument(name.toStdString(), &error));

    // As the command line hands it over.
    const QString path = PathFromLocalBytes(name);
    // The conversion to QString and back must lose nothing, or the open below would look for
    // another name.
    QCOMPARE(LocalPathBytes(path), name);
    CPlexoraDoc* pDoc = m_pApp->OpenDocumentFile(path);
    QVERIFY(pDoc);
    QCOMPARE(QByteArray::fromStdString(pDoc->GetPathName()), name);
    QCOMPARE(pDoc->Grid(), source.Grid());
    QVERIFY(Template()->DoSave(pDoc, PathFromLocalBytes(copy)));
    struct stat st {};
    // Asks the system with the raw bytes, so the check does not depend on the path conversion
    // being tested.
    QCOMPARE(stat(copy.constData(), &st), 0);
    QCOMPARE(qint64(st.st_size), qint64(CPlexoraDoc::kFileSize));
    // QTemporaryDir cannot name these files to remove them.
    unlink(name.constData());
    unlink(copy.constData());
}

void CFileGuardTest::iconProviderNeverReadsAFile()
{
    // A FIFO with a name that says nothing: only its contents could tell a
    // MIME type, and reading them blocks until a writer comes.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(mkfifo(LocalPathString(fifo).c_str(), 0644), 0);
    const QString knot = WriteKnot(QStringLiteral("plain"));
    // Runs on its own thread so that a blocked read can be noticed. The answers come back as one
    // string joined by '|', because Qt Test checks belong in the test function.
    auto answer = std::async(std::launch::async, [fifo, knot] {
        CFileIconProvider provider;
        const QString a = provider.type(QFileInfo(fifo));
        const bool icon = !provider.icon(QFileInfo(fifo)).isNull();
        const QString b = provider.type(QFileInfo(knot));
        const QString c = provider.type(QFileInfo(QStringLiteral("/proc/kmsg")));
        return a + QLatin1Char('|') + b + QLatin1Char('|') + c + (icon ? "|icon" : "|none");
    });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        qCritical("the icon provider blocked on a FIFO");
        // Returning with a failure would hang as well, since the destructor of a future from
        // std::async waits for its thread.
        _exit(1); // the blocked thread cannot be ended otherwise
    }
    const QStringList parts = answer.get().split(QLatin1Char('|'));
    QCOMPARE(parts.value(0), QStringLiteral("FIFO"));
    // The file holds a knot but its name has no suffix, so the plain "File" shows that the
    // contents were not consulted.
    QCOMPARE(parts.value(1), QStringLiteral("File"));
    QVERIFY(!parts.value(2).isEmpty());
}

void CFileGuardTest::dialogsUseTheProvider()
{
    const QString fifo = m_dir.filePath(QStringLiteral("listed.knot"));
    QCOMPARE(mkfifo(LocalPathString(fifo).c_str(), 0644), 0);
    const QString beside = WriteKnot(QStringLiteral("listed2.knot"));
    bool checked = false;
    bool listed = false;
    CModalDriver open([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                      [&](QWidget* w) {
                          auto* dialog = qobject_cast<QFileDialog*>(w);
                          // Results go into flags checked after the dialog has closed; a QVERIFY
                          // in here would leave just the lambda, with the dialog still open.
                          checked = dialog->iconProvider() == CFileIconProvider::Instance();
                          dialog->setDirectory(m_dir.path());
                          // The listing of the folder with the FIFO completes.
                          auto* model = dialog->findChild<QFileSystemModel*>();
                          QElapsedTimer timer;
                          timer.start();
                          while (!listed && timer.elapsed() < 5000) {
                              // QFileSystemModel gathers its listing in the background and takes
                              // it in through the event loop, which qWait keeps running. Without a
                              // model the loop ends after 5 s and `listed` stays false.
                              QTest::qWait(20);
                              listed = model && model->index(beside).isValid();
                          }
                          dialog->reject();
                      });
    Frame()->OnCommand(ID_FILE_OPEN);
    QVERIFY(open.Handled());
    QVERIFY(checked);
    QVERIFY(listed);
}

// The heaviest knot (30 x 29 at 5000 x 5000, thickness 100) opened by the
// editor with too little address space: it must still be running, showing
// its message, when the time is up. Address space limits do not mix with
// the address sanitizer's shadow memory, so that build skips this.
void CFileGuardTest::editorSurvivesTooLittleMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC announces the sanitizer with this macro, Clang through __has_feature. That test is
    // nested below because a preprocessor lacking __has_feature could not parse the call in the
    // same condition.
    QSKIP("RLIMIT_AS cannot be used under AddressSanitizer");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("RLIMIT_AS cannot be used under AddressSanitizer");
#endif
#endif
    CPlexoraDoc doc;
    doc.ApplyCrossingCounts(30, 29);
    PlexoraDocInternals::FrameWidth(doc) = 5000;
    PlexoraDocInternals::FrameHeight(doc) = 5000;
    PlexoraDocInternals::Thickness(doc) = 100.0;
    std::string error;
    const std::string knot = Local(QStringLiteral("heavy.knot"));
    QVERIFY(doc.OnSaveDocument(knot, &error));
    for (const rlim_t mb : {200, 240}) {
        // The limit is set in the child, where it survives execl, so the test process keeps its
        // own address space.
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // Megabytes to bytes: 200 << 20 is 209715200. Soft and hard limit are equal, so an
            // unprivileged editor cannot raise its own.
            rlimit r{mb << 20, mb << 20};
            setrlimit(RLIMIT_AS, &r);
            execl(PLEXORA_EDITOR_PATH, PLEXORA_EDITOR_PATH, "-Embedding", knot.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed; the parent then reports "status 127". _exit skips the
            // exit handlers copied from the test process.
            _exit(127);
        }
        QVERIFY(pid > 0);
        int status = 0;
        pid_t done = 0;
        // Without the memory check the rasteriser crashed within a second.
        for (int i = 0; i < 40 && done == 0; ++i) {
            QTest::qSleep(100);
            // Returns 0 while the child runs, so the loop watches it for about 4 s (40 times 100
            // ms) and stops early once it has ended.
            done = waitpid(pid, &status, WNOHANG);
        }
        // Still running is the passing outcome. The child is killed and then waited for, so no
        // zombie is left before the next limit is tried.
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else {
            QFAIL(qPrintable(QStringLiteral("at %1 MB the editor ended: %2")
                                 .arg(mb)
                                 .arg(WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                                          : QStringLiteral("status %1").arg(WEXITSTATUS(status)))));
        }
    }
}

// Supplies main() with a QApplication; the moc file is included after it because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_MAIN(CFileGuardTest)
#include "tst_fileguard.moc"
