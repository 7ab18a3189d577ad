// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up and the application's own commands.
#include "app/plexoraapp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "app/aboutdlg.h"
#include "app/childframe.h"
#include "app/commandline.h"
#include "app/doctemplate.h"
#include "app/framestatusbar.h"
#include "app/helpwindow.h"
#include "app/mainframe.h"
#include "app/manuallocator.h"
#include "app/splashwnd.h"
#include "dialogs/dialogsize.h"
#include "dialogs/filedialogs.h"
#include "dialogs/templatechooserdlg.h"
#include "export/localpath.h"
#include "model/plexoradoc.h"
#include "resources/iconnames.h"
#include "services/appmessage.h"
#include "services/commandids.h"
#include "services/commandtable.h"
#include "services/helppage.h"
#include "services/knottemplates.h"
#include "services/sharedprinter.h"
#include "view/plexoraview.h"

namespace {

// A message box centres itself over its parent's geometry: on a window
// system the main window has its place only once it is on screen, so the
// start-up waits for that (a second at most).
void WaitUntilPlaced(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// The resources live in a static library: pull them in by name.
static void InitPlexoraResources() { Q_INIT_RESOURCE(plexora); }

CPlexoraApp* CPlexoraApp::s_pApp = nullptr;

CPlexoraApp::CPlexoraApp()
{
    InitPlexoraResources();
    s_pApp = this;
    m_helpFileCandidates = ManualIndexCandidates(QCoreApplication::applicationDirPath());
    m_templateIndexCandidates = KnotTemplates::IndexCandidates(QCoreApplication::applicationDirPath());
}

CPlexoraApp::~CPlexoraApp()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The windows go before the documents they show.
    m_pMainFrame.reset();
    m_pTemplate.reset();
    if (s_pApp == this)
        s_pApp = nullptr;
}

bool CPlexoraApp::InitInstance(const QStringList& args)
{
    // 1. The command line decides whether the start-up picture may show.
    CCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(args);
    CSplashWnd::EnableSplash(cmdInfo.m_bShowSplash);
    for (const QString& option : cmdInfo.m_unknownOptions)
        std::fprintf(stderr, "plexora: unknown option %s ignored (see plexora --help)\n", qPrintable(option));
    qApp->installEventFilter(this);
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(QLatin1String(kApplicationIconThemeName), QIcon(QLatin1String(kApplicationIconPath))));

    // 2. The recent-file list, 7 entries.
    m_recentFiles.ReadList();

    // 3. The main frame (which shows the picture) and the document template.
    m_pMainFrame = std::make_unique<CMainFrame>(this);
    if (!m_pMainFrame->LoadFrame())
        return false;
    m_pTemplate = std::make_unique<CDocTemplate>(m_pMainFrame->MdiArea());
    connect(m_pTemplate.get(), &CDocTemplate::pathUsed, this, &CPlexoraApp::OnPathUsed);
    m_pMainFrame->SetDocTemplate(m_pTemplate.get());

    // 4. A new knot, or the files named on the command line.
    QStringList failures;
    if (!ProcessShellCommand(cmdInfo, &failures))
        return false;

    // 5. On screen. A file that could not be opened is told over the main
    // window, with the picture out of its way; the editor stays, with the
    // files that did open or with none.
    m_pMainFrame->show();
    if (CSplashWnd* splash = CSplashWnd::Instance()) {
        if (failures.isEmpty())
            splash->raise();
        else
            splash->HideSplash();
    }
    if (!failures.isEmpty())
        WaitUntilPlaced(m_pMainFrame.get());
    for (const QString& text : std::as_const(failures))
        AppMessage::Warn(m_pMainFrame.get(), text);
    return true;
}

bool CPlexoraApp::ProcessShellCommand(const CCommandLineInfo& cmdInfo, QStringList* failures)
{
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) {
        OnFileNew();
        return true;
    }
    for (const QString& path : cmdInfo.m_files) {
        QString error;
        if (!OpenDocumentFile(path, failures ? &error : nullptr) && failures)
            *failures << error;
    }
    return true;
}

CPlexoraDoc* CPlexoraApp::OpenDocumentFile(const QString& path, QString* error)
{
    if (CPlexoraDoc* pOpen = m_pTemplate->FindDocument(path)) {
        const QList<CChildFrame*> frames = m_pTemplate->FramesOf(pOpen);
        if (!frames.isEmpty()) {
            CChildFrame* frame = frames.constFirst();
            if (frame->isMinimized())
                frame->showNormal();
            m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
        }
        return pOpen;
    }
    return m_pTemplate->OpenDocumentFile(path, error);
}

void CPlexoraApp::OpenDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        if (OpenDocumentFile(path))
            OnPathUsed(QFileInfo(path).absoluteFilePath());
}

void CPlexoraApp::OnPathUsed(const QString& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.WriteList();
    m_pMainFrame->OnRecentFilesChanged();
}

CCommandTable<CPlexoraApp> CPlexoraApp::Commands()
{
    using A = CPlexoraApp;
    static const CommandEntry<A> table[] = {
        {ID_FILE_NEW, "&New\tCtrl+N", "Create a new document\nNew", "Ctrl+N", [](A& a) { a.OnFileNew(); }},
        {ID_FILE_NEW_FROM_TEMPLATE, "New from &Template...",
         "Start a new knot from one of the knots that come with Plexora\nNew from Template", "",
         [](A& a) { a.OnFileNewFromTemplate(); }},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing document\nOpen", "Ctrl+O", [](A& a) { a.OnFileOpen(); }},
        {ID_FILE_PRINT_SETUP, "P&rint Setup...", "Change the printer and printing options\nPrint Setup", "",
         [](A& a) { a.OnFilePrintSetup(); }},
        // The recent files' entries open their own file; the placeholder of
        // the empty list stays greyed.
        {ID_FILE_MRU_FILE1, "Recent File", "Open this document", "", [](A& a) { a.OnOpenRecentFile(0); }, nullptr,
         nullptr, kCommandList},
        {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit", "",
         [](A& a) { a.m_pMainFrame->close(); }},
        {ID_HELP_FINDER, "&Help Topics", "List Help topics\nHelp Topics", "", [](A& a) { a.WinHelp(0, HELP_FINDER); }},
        {ID_APP_ABOUT, "&About Plexora...", "Display program information, version number and copyright\nAbout", "",
         [](A& a) { a.OnAppAbout(); }},
        {ID_HELP, "", "Display help for current task or command\nHelp", "F1",
         [](A& a) { a.WinHelp(HELP_CONTEXT_CONTENTS, HELP_CONTEXT); }},
        {ID_CONTEXT_HELP, "", "Display help for clicked on buttons, menus and windows\nHelp", "Shift+F1",
         [](A& a) { a.WinHelp(a.ActiveHelpContext(), HELP_CONTEXT); }},
        {ID_HELP_INDEX, "", "", "", [](A& a) { a.WinHelp(0, HELP_INDEX); }},
        {ID_DEFAULT_HELP, "", "", "", [](A& a) { a.WinHelp(0, HELP_FINDER); }},
    };
    return table;
}

const CCommandRegistry& CPlexoraApp::Registry() const
{
    static const CCommandRegistry registry = [] {
        CCommandRegistry commands;
        commands.Add(CommandScope::Application, CPlexoraApp::Commands());
        commands.Add(CommandScope::Frame, CMainFrame::Commands());
        commands.Add(CommandScope::View, CPlexoraView::Commands());
        return commands;
    }();
    return registry;
}

bool CPlexoraApp::IsAppCommandEnabled(int id) const { return Commands().IsEnabled(id, this); }

bool CPlexoraApp::IsAppCommandChecked(int id) const { return Commands().IsChecked(id, this); }

void CPlexoraApp::OnAppCommand(int id) { Commands().Run(id, this); }

void CPlexoraApp::OnFileNew() { m_pTemplate->OpenDocumentFile(QString()); }

// The chosen template opens as a new, untitled knot: saving it asks for a
// name, and the template never reaches the recent-file list.
void CPlexoraApp::OnFileNewFromTemplate()
{
    const QString index = KnotTemplates::FindIndex(m_templateIndexCandidates);
    if (index.isEmpty()) {
        AppMessage::Show(m_pMainFrame.get(),
                         QStringLiteral("The knot templates could not be found. Plexora looks for them in "
                                        "share/plexora/templates next to the folder that holds the program."));
        return;
    }
    QList<KnotTemplate> templates;
    QString error;
    if (!KnotTemplates::ReadIndex(index, &templates, &error)) {
        AppMessage::Show(m_pMainFrame.get(), error);
        return;
    }
    CTemplateChooserDlg dlg(templates, m_pMainFrame.get());
    if (dlg.exec() != QDialog::Accepted || !dlg.Chosen())
        return;
    m_pTemplate->OpenTemplate(dlg.Chosen()->path);
}

void CPlexoraApp::OnFileOpen()
{
    QFileDialog dialog(m_pMainFrame.get(), QString());
    dialog.setObjectName(QStringLiteral("openKnotDialog"));
    SetHelpPage(&dialog, QStringLiteral("menu-file.html"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Knots first; every file too, as the desktop's own dialogs offer.
    dialog.setNameFilters({CDocTemplate::GetDocString(CDocTemplate::filterName), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(CDocTemplate::DefaultSuffix());
    const CPlexoraDoc* active = m_pMainFrame->ActiveDocument();
    dialog.setDirectory(StartFolder(active ? PathFromLocalString(active->GetPathName()) : QString()));
    const int result = ExecLargeDialog(dialog, QStringLiteral("File"));
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    RememberFolder(dialog.selectedFiles().constFirst());
    OpenDocumentFile(dialog.selectedFiles().constFirst());
}

void CPlexoraApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&SharedPrinter(), m_pMainFrame.get());
    dialog.setObjectName(QStringLiteral("printSetupDialog"));
    SetHelpPage(&dialog, QStringLiteral("printing.html"));
    dialog.exec();
}

void CPlexoraApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainFrame.get());
    dlg.exec();
}

void CPlexoraApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_recentFiles.Count())
        return;
    const QString path = m_recentFiles[index];
    if (OpenDocumentFile(path))
        return;
    // The file could not be read (the message has been shown): forget it.
    const int now = m_recentFiles.Files().indexOf(path);
    m_recentFiles.Remove(now);
    m_recentFiles.WriteList();
    m_pMainFrame->OnRecentFilesChanged();
}

CHelpWindow* CPlexoraApp::HelpWindow() const { return m_pHelpWindow.data(); }

QString CPlexoraApp::HelpFile() const { return FindManualIndex(m_helpFileCandidates); }

quint32 CPlexoraApp::ActiveHelpContext() const
{
    return m_pMainFrame && m_pMainFrame->ActiveChild() ? HELP_CONTEXT_KNOT_WINDOW : HELP_CONTEXT_MAIN_FRAME;
}

void CPlexoraApp::WinHelp(quint32 dwData, unsigned nCmd)
{
    QString page;
    switch (nCmd) {
    case HELP_CONTEXT: page = ManualPageForContext(dwData); break;
    case HELP_INDEX:
    case HELP_FINDER:
    case HELP_COMMAND: page = ManualPageForContext(HELP_CONTEXT_CONTENTS); break;
    default: return;
    }
    ShowHelpPage(page);
}

void CPlexoraApp::ShowHelpPage(const QString& page)
{
    const QString index = HelpFile();
    if (index.isEmpty()) {
        QWidget* modal = QApplication::activeModalWidget();
        AppMessage::Show(modal ? modal : m_pMainFrame.get(),
                         QStringLiteral("The Plexora manual could not be found. Help looks for it in "
                                        "share/doc/plexora/manual next to the folder that holds the program."));
        return;
    }
    QUrl url = ManualPageUrl(index, page);
    if (!QFileInfo(url.toLocalFile()).isFile())
        url = QUrl::fromLocalFile(index);
    const QUrl home = QUrl::fromLocalFile(index);
    if (m_pHelpWindow && m_pHelpWindow->Home() != home)
        delete m_pHelpWindow;
    if (!m_pHelpWindow)
        m_pHelpWindow = new CHelpWindow(home, m_pMainFrame.get());
    m_pHelpWindow->ShowPage(url);
}

bool CPlexoraApp::eventFilter(QObject* watched, QEvent* event)
{
    // The picture's answer does not matter: the press goes on as usual.
    CSplashWnd::FilterAppMessage(event);
    // F1 and Shift+F1 in a dialog: the page about the dialog. (The main
    // window's keys do not reach a modal dialog.)
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F1 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier) &&
            watched->isWidgetType()) {
            const QString page = HelpPageOf(static_cast<QWidget*>(watched));
            if (!page.isEmpty()) {
                ShowHelpPage(page);
                return true;
            }
        }
    }
    // A lock key shows in the status bar at once, not at the next tick.
    if (event->type() == QEvent::KeyRelease && m_pMainFrame && m_pMainFrame->StatusBar()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            QTimer::singleShot(0, m_pMainFrame->StatusBar(), &CFrameStatusBar::UpdatePanes);
    }
    return QObject::eventFilter(watched, event);
}
