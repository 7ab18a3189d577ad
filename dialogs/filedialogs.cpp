// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs.
#include "dialogs/filedialogs.h"

#include "dialogs/fileiconprovider.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QStringList>

#include <iterator>

#include "dialogs/dialogsize.h"
#include "export/localpath.h"
#include "model/plexoradoc.h"
#include "services/appsettings.h"
#include "services/helppage.h"

// Sets up the file dialogs and picks the folder they open in, from the document's path or the
// folder remembered in the settings. An export prepares a save dialog, runs it through
// ExecLargeDialog and, once a file is accepted, remembers its folder for the next dialog. The PDF
// export adds a page width field to that dialog, and kUnits supplies the conversions, ranges and
// decimals for it. Conversions between units go through points.
QFileDialog::Options FileDialogOptions()
{
    QFileDialog::Options options;
    if (qEnvironmentVariableIsSet("PLEXORA_NO_NATIVE_DIALOGS"))
        options |= QFileDialog::DontUseNativeDialog;
    return options;
}

void PrepareFileDialog(QFileDialog& dialog)
{
    dialog.setOptions(FileDialogOptions());
    dialog.setIconProvider(CFileIconProvider::Instance());
}

QString DesktopFilter(const QString& pipeFilter)
{
    // Pairs of display name and pattern, separated by '|', ended by "||".
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // "A (*.a)|*.a||" splits into four parts, the last two empty. Steps of two pick the names at 0
    // and 2, and the empty name left by the closing bars is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

namespace {

const QString kLastFolderKey = QStringLiteral("File Dialogs/Last Folder");

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

QString StartFolder(const QString& documentPath)
{
    if (!documentPath.isEmpty()) {
        // Only the folder has to exist, not the file. If the folder is gone, the search goes on
        // below.
        const QString folder = QFileInfo(documentPath).absolutePath();
        if (IsFolder(folder))
            return folder;
    }
    const QString last = OpenAppSettings().value(kLastFolderKey).toString();
    // A relative path would be resolved against the working folder, so a stored value counts only
    // when it is absolute and still a folder.
    if (QDir::isAbsolutePath(last) && IsFolder(last))
        return QDir::cleanPath(last);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (IsFolder(pictures))
        return pictures;
    return QDir::homePath();
}

void RememberFolder(const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    QSettings settings = OpenAppSettings();
    settings.setValue(kLastFolderKey, QFileInfo(chosenFile).absolutePath());
}

namespace {

void PrepareExportDialog(QFileDialog& dialog, const QString& pipeFilter, const QString& initialName,
                         const QString& defaultSuffix, const QString& documentPath)
{
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DesktopFilter(pipeFilter));
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setDirectory(StartFolder(documentPath));
    dialog.selectFile(initialName);
    dialog.setObjectName(QStringLiteral("exportDialog"));
    SetHelpPage(&dialog, QStringLiteral("export.html"));
}

QString RunExportDialog(QFileDialog& dialog)
{
    // Picture and PDF exports share the key "File", so they also share one remembered size.
    const int result = ExecLargeDialog(dialog, QStringLiteral("File"));
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Reached only after an accepted choice, so Cancel leaves the remembered folder as it was.
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    RememberFolder(path);
    return path;
}

// Points in one unit and the decimals shown for it: an inch is 72 points or 25.4 mm, so 1 mm is
// about 2.83 points. The row order matters, since a row's index is also its index in the unit box.
const struct {
    const char* name;
    double points;
    int decimals;
} kUnits[] = {{"mm", 72.0 / 25.4, 2}, {"cm", 72.0 / 2.54, 3}, {"in", 72.0, 3}, {"pt", 1.0, 2}};

// Sets the field's decimals and range for the unit at `index` (of kUnits).
void SetWidthUnit(QDoubleSpinBox* number, int index)
{
    const auto& u = kUnits[index];
    // Decimals come first because the spin box rounds its range to the decimals in force. In
    // inches the limits of 1 and 14400 points become 0.014 and 200.
    number->setDecimals(u.decimals);
    number->setRange(kMinPageWidthPoints / u.points, kMaxPageWidthPoints / u.points);
    // Centimetres and inches, more than 10 points each, step by 0.1; millimetres and points step
    // by 1.
    number->setSingleStep(u.points > 10 ? 0.1 : 1.0);
}

} // namespace

QString ExportFileName(const CPlexoraDoc& doc, const QString& extension)
{
    QString name = PathFromLocalString(doc.GetTitle());
    const QString knot = QStringLiteral(".knot");
    // The length test keeps a title that is just ".knot" from being cut down to nothing.
    if (name.size() > knot.size() && name.endsWith(knot, Qt::CaseInsensitive))
        name.chop(knot.size());
    return name + extension;
}

QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix, const QString& documentPath)
{
    QFileDialog dialog(parent);
    PrepareExportDialog(dialog, pipeFilter, initialName, defaultSuffix, documentPath);
    return RunExportDialog(dialog);
}

// The match is exact and case-sensitive, so "MM" gives 0. Check for 0 before dividing by the
// result.
double PointsPerUnit(const QString& unit)
{
    for (const auto& u : kUnits)
        if (unit == QLatin1String(u.name))
            return u.points;
    return 0.0;
}

QString AskPdfExportPath(QWidget* parent, const QString& initialName, PageWidth& width, const QString& documentPath)
{
    QFileDialog dialog(parent);
    PrepareExportDialog(dialog, QStringLiteral("PDF Files (*.pdf)|*.pdf||"), initialName, QStringLiteral("pdf"),
                        documentPath);
    // Has to follow PrepareExportDialog, which replaces the whole option set, and precede the
    // search for the grid, which belongs to Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own dialog lays its fields out on a grid: the width goes on a
    // row of its own below the file type. (Without the grid the width
    // stays as proposed.)
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return RunExportDialog(dialog);

    auto* number = new QDoubleSpinBox(&dialog);
    number->setObjectName(QStringLiteral("pdfWidth"));
    auto* unit = new QComboBox(&dialog);
    unit->setObjectName(QStringLiteral("pdfWidthUnit"));
    // A unit not in kUnits leaves the index at 0, so its number is taken as millimetres.
    int index = 0;
    for (int i = 0; i < int(std::size(kUnits)); ++i) {
        unit->addItem(QString::fromLatin1(kUnits[i].name));
        if (width.unit == QLatin1String(kUnits[i].name))
            index = i;
    }
    // Selected before the signal is connected, so the proposed value is not converted as if the
    // user had changed the unit.
    unit->setCurrentIndex(index);
    SetWidthUnit(number, index);
    number->setValue(width.value);
    // Another unit shows the same width in it.
    QObject::connect(unit, qOverload<int>(&QComboBox::currentIndexChanged), number, [number, &index](int next) {
        if (next < 0)
            return;
        // `index` still names the old unit here, so the width is turned into points before it is
        // updated. 2.54 cm is 72 points, which then shows as 1 in.
        const double points = number->value() * kUnits[index].points;
        index = next;
        SetWidthUnit(number, next);
        number->setValue(points / kUnits[next].points);
    });
    auto* label = new QLabel(QObject::tr("Page &width:"), &dialog);
    label->setBuddy(number);
    auto* row = new QHBoxLayout;
    row->addWidget(number, 1);
    row->addWidget(unit);
    // Read once before adding anything, so that the label and the field land in the same new row.
    const int at = grid->rowCount();
    grid->addWidget(label, at, 0);
    grid->addLayout(row, at, 1);

    const QString path = RunExportDialog(dialog);
    // On Cancel the caller's width stays untouched. Otherwise the number is paired with the unit
    // it was last shown in.
    if (!path.isEmpty())
        width = PageWidth{number->value(), QString::fromLatin1(kUnits[index].name)};
    return path;
}
