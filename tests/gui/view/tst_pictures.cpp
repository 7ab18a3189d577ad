// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's picture exports beside BMP and JPEG: SVG, PNG and PDF written
// when the save dialog is confirmed, SVG and PNG on the clipboard, and the
// remembered picture options, Smooth Edges, Transparent Background and the
// PDF page width.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "export/packeddib.h"
#include "helpers/knotviewfixture.h"
#include "helpers/modaldriver.h"
#include "helpers/ownsettings.h"
#include "helpers/whenmodal.h"
#include "model/plexoradoc.h"
#include "services/appsettings.h"
#include "services/commandids.h"
#include "services/picturesettings.h"
#include "tests/common/colourcount.h"
#include "view/plexoraview.h"

namespace {

// Types the whole path into the dialog's name box and accepts it.
void Choose(QFileDialog* dialog, const QString& path)
{
    QVERIFY(TypeFileName(dialog, path));
    QCOMPARE(dialog->selectedFiles().value(0), path);
    static_cast<QDialog*>(dialog)->accept();
}

// Answers the next save dialog with `path`, after checking its filter and
// the proposed name.
void SaveAs(const QString& path, const QString& filter, const QString& proposed)
{
    WhenModal([=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList{filter});
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), proposed);
        Choose(dialog, path);
    });
}

// What pdfinfo says of a file: its title and page size in points.
struct PdfInfo {
    QString title;
    double width = 0, height = 0;
};

PdfInfo ReadPdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    info.title = QRegularExpression(QStringLiteral("Title:\\s+(.*)\\n")).match(out).captured(1);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(out);
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    return info;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPictures : public QObject, public KnotViewFixture {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Settings of this run's own: the options must not reach other tests.
        QVERIFY(UseSettingsFolder(m_dir));
        UseQtFileDialogs();
    }

    void init()
    {
        OpenAppSettings().clear();
        NewDocument("pictures");
        m_doc->SetTitle("Tessaly1");
        ShowView();
    }

    void cleanup()
    {
        StopWatchers();
        Close();
    }

    void svgIsWrittenWhenTheDialogIsConfirmed()
    {
        const QString path = m_dir.filePath("knot.svg");
        SaveAs(path, "SVG Files (*.svg)", "Tessaly1.svg");
        m_view->OnCommand(ID_FILE_SAVE_SVG);
        // No paint in between: the file is there when the command returns.
        const QByteArray svg = ReadAll(path);
        QVERIFY(svg.startsWith("<?xml"));
        QVERIFY(svg.contains("width=\"332\" height=\"332\" viewBox=\"0 0 332 332\""));
        QVERIFY(svg.contains("<g id=\"band-0\" inkscape:groupmode=\"layer\""));
        QVERIFY(svg.contains("<title>Tessaly1</title>"));
        // Smooth, as vector viewers draw best, whatever the window shows.
        QVERIFY(!svg.contains("shape-rendering"));
        QVERIFY(!m_doc->IsModified());

        // A failed write is reported and leaves no file.
        const QString missing = m_dir.filePath("missing/knot.svg");
        SaveAs(missing, "SVG Files (*.svg)", "Tessaly1.svg");
        WhenModal(
            [](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box);
                QVERIFY(box->text().contains("missing/knot.svg"));
                box->accept();
            },
            nullptr, Watch::Required);
        m_view->OnCommand(ID_FILE_SAVE_SVG);
        QVERIFY(!QFile::exists(missing));
    }

    // The page width is asked in the save dialog: at first the picture at
    // 96 pixels to the inch, then what the user chose, in its unit.
    void pdfIsWrittenAtTheChosenWidthWithTheTitle()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        const struct {
            const char* file;
            double shown;      // the width the dialog proposes
            const char* unit;  // and its unit
            const char* typed; // the unit chosen, then the width typed (none: as proposed)
            double typedWidth;
            double points; // the page's width
        } cases[] = {
            // 332 pixels are 249 points, 87.84 mm.
            {"natural.pdf", 87.84, "mm", nullptr, 0, 249.0},
            {"seven.pdf", 87.84, "mm", "in", 7, 504.0},
            // Remembered, unit and all.
            {"again.pdf", 7, "in", nullptr, 0, 504.0},
            // The picture's own width again: later pages follow the picture.
            {"back.pdf", 7, "in", "mm", 87.84, 249.0},
            {"follows.pdf", 87.84, "mm", nullptr, 0, 249.0},
        };
        for (const auto& c : cases) {
            const QString path = m_dir.filePath(QString::fromLatin1(c.file));
            WhenModal([&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                QVERIFY(dialog);
                QCOMPARE(dialog->nameFilters(), QStringList{"PDF Files (*.pdf)"});
                QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Tessaly1.pdf"));
                auto* width = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("pdfWidth"));
                auto* unit = dialog->findChild<QComboBox*>(QStringLiteral("pdfWidthUnit"));
                QVERIFY(width && unit && width->isVisible());
                QCOMPARE(unit->currentText(), QString::fromLatin1(c.unit));
                QCOMPARE(width->value(), c.shown);
                if (c.typed) {
                    unit->setCurrentText(QString::fromLatin1(c.typed));
                    width->setValue(c.typedWidth);
                }
                Choose(dialog, path);
            });
            m_view->OnCommand(ID_FILE_SAVE_PDF);
            QVERIFY2(QFile::exists(path), c.file);
            const PdfInfo info = ReadPdfInfo(path);
            QCOMPARE(info.title, QStringLiteral("Tessaly1"));
            QVERIFY2(qAbs(info.width - c.points) < 0.01, c.file);
            QVERIFY2(qAbs(info.height - c.points) < 0.01, c.file);
        }
        QVERIFY(!m_doc->IsModified());

        // A folder that is not there: a message, no file.
        const QString missing = m_dir.filePath("missing/knot.pdf");
        WhenModal([&](QWidget* w) { Choose(qobject_cast<QFileDialog*>(w), missing); });
        WhenModal(
            [](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box);
                QVERIFY(box->text().contains("missing/knot.pdf"));
                box->accept();
            },
            nullptr, Watch::Required);
        m_view->OnCommand(ID_FILE_SAVE_PDF);
        QVERIFY(!QFile::exists(missing));
    }

    // As for BMP and JPEG: "a.svg" for "a.knot", not "a.knot.svg".
    void picturesProposeTheNameWithoutTheKnotExtension()
    {
        m_doc->SetTitle("a.knot");
        const struct {
            int command;
            const char* filter;
            const char* proposed;
        } cases[] = {{ID_FILE_SAVE_SVG, "SVG Files (*.svg)", "a.svg"},
                     {ID_FILE_SAVE_PNG, "PNG Files (*.png)", "a.png"},
                     {ID_FILE_SAVE_PDF, "PDF Files (*.pdf)", "a.pdf"}};
        for (const auto& c : cases) {
            const QString path = m_dir.filePath(QString::fromLatin1(c.proposed));
            SaveAs(path, QString::fromLatin1(c.filter), QString::fromLatin1(c.proposed));
            m_view->OnCommand(c.command);
            QVERIFY(QFile::exists(path));
        }
    }

    void copyOffersSvgAndPng()
    {
        m_view->OnCommand(ID_EDIT_COPY);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->formats().contains("image/svg+xml"));
        const QByteArray svg = data->data("image/svg+xml");
        QVERIFY(svg.contains("<g id=\"band-0\" "));
        QVERIFY(svg.contains("<g id=\"frame\" "));
        const QImage png = QImage::fromData(data->data("image/png"), "PNG");
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), m_view->Picture().Image());
        QCOMPARE(data->data("image/bmp").mid(14), MakePackedDib(m_view->Picture().Image()));
    }

    // What is saved is what is seen: the window, its copies and its BMP
    // export are smooth together, and exact again together.
    void smoothEdgesAreSeenCopiedAndSavedAndRemembered()
    {
        const QImage exact = m_view->Picture().Image().copy();
        QVERIFY(ColourCount(exact) <= 23);
        QVERIFY(!m_view->IsCommandChecked(ID_VIEW_SMOOTH_EDGES));

        m_view->OnCommand(ID_VIEW_SMOOTH_EDGES);
        QVERIFY(m_view->IsCommandChecked(ID_VIEW_SMOOTH_EDGES));
        QVERIFY(CPictureSettings::SmoothEdges());
        const QImage smooth = m_view->Picture().Image().copy();
        QVERIFY(ColourCount(smooth) > 23);
        QVERIFY(!m_doc->IsModified());

        m_view->OnCommand(ID_EDIT_COPY);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("image/bmp").mid(14), MakePackedDib(smooth));
        const QString bmp = m_dir.filePath("smooth.bmp");
        WhenModal([bmp](QWidget* w) { Choose(qobject_cast<QFileDialog*>(w), bmp); });
        m_view->OnCommand(ID_FILE_SAVE_BITMAP);
        QTRY_VERIFY(QFile::exists(bmp));
        QCOMPARE(ReadAll(bmp), MakeBmpFileBytes(smooth));

        // A new window starts with the remembered setting.
        auto second = NewView();
        QTRY_VERIFY(second->HasImage());
        QVERIFY(second->IsCommandChecked(ID_VIEW_SMOOTH_EDGES));
        QCOMPARE(second->Picture().Image(), smooth);
        second.reset();

        m_view->OnCommand(ID_VIEW_SMOOTH_EDGES);
        QVERIFY(!CPictureSettings::SmoothEdges());
        QCOMPARE(m_view->Picture().Image(), exact);
    }

    // The frame is left out of PNG exports, the copied PNG and the SVG; the
    // BMP on the clipboard keeps its frame.
    void transparentBackgroundForPngSvgAndTheClipboard()
    {
        QVERIFY(!m_view->IsCommandChecked(ID_KNOT_TRANSPARENT_BACKGROUND));
        m_view->OnCommand(ID_KNOT_TRANSPARENT_BACKGROUND);
        QVERIFY(m_view->IsCommandChecked(ID_KNOT_TRANSPARENT_BACKGROUND));
        QVERIFY(CPictureSettings::TransparentBackground());

        const QImage exact = m_view->Picture().Image();
        const QString path = m_dir.filePath("clear.png");
        SaveAs(path, "PNG Files (*.png)", "Tessaly1.png");
        m_view->OnCommand(ID_FILE_SAVE_PNG);
        QVERIFY(QFile::exists(path));
        const QImage png(path);
        QCOMPARE(png.size(), exact.size());
        const QRgb frame = exact.pixel(0, 0);
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                if (exact.pixel(x, y) == frame)
                    QCOMPARE(qAlpha(png.pixel(x, y)), 0);
                else
                    QCOMPARE(png.pixel(x, y), exact.pixel(x, y));
            }

        m_view->OnCommand(ID_EDIT_COPY);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(qAlpha(QImage::fromData(data->data("image/png"), "PNG").pixel(0, 0)), 0);
        QVERIFY(!data->data("image/svg+xml").contains("<g id=\"frame\""));
        QCOMPARE(data->data("image/bmp").mid(14), MakePackedDib(exact));

        m_view->OnCommand(ID_KNOT_TRANSPARENT_BACKGROUND);
        QVERIFY(!CPictureSettings::TransparentBackground());
        const QString opaque = m_dir.filePath("opaque.png");
        SaveAs(opaque, "PNG Files (*.png)", "Tessaly1.png");
        m_view->OnCommand(ID_FILE_SAVE_PNG);
        QCOMPARE(QImage(opaque).convertToFormat(QImage::Format_RGB32), exact);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
