// SPDX-License-Identifier: GPL-3.0-or-later
// CCutDialog: "Export for Cutting": the kind of shapes (ribbons, outline,
// lattice, relief), the file type the kind allows, the size in millimetres
// or inches with the knot's proportions kept, the gap, the style and the
// window's transformation, with a preview of what will be written. OK asks
// for the file and writes it.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "geometry/knottransform.h"
#include "outline/knotcut.h"
#include "services/cutsettings.h"

class CCutPreview;
class CPlexoraDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTimer;

class CCutDialog : public QDialog {
    Q_OBJECT
public:
    // For `doc` as the window shows it through `transform`.
    CCutDialog(const CPlexoraDoc& doc, const CKnotTransform& transform, QWidget* parent = nullptr);

    void SetChoices(const CutChoices& choices);
    CutChoices Choices() const;
    // The file as chosen now.
    CutOptions Options() const;
    // Why the choices cannot be written, as the dialog shows it; empty when
    // they can.
    QString Refusal() const { return m_strRefusal; }
    // Draws the preview at once instead of after the short pause that lets
    // a run of keystrokes through first.
    void UpdatePreviewNow();
    // The file the last OK wrote.
    QString SavedPath() const { return m_strSavedPath; }

    // Sizes of the knot at 96 picture pixels to the inch in one view.
    struct Metrics {
        double widthMm = 0.0;
        double heightMm = 0.0;
        double ribbonMm = 0.0;
        double borderMm = 0.0;
    };

public slots:
    // Asks for the file, writes it and closes; a failure keeps the dialog
    // open with the reason in a message box.
    void accept() override;

private:
    void OnKindChanged();
    void OnFormatChanged();
    void OnViewChanged();
    void OnUnitChanged();
    void OnWidthEdited(double value);
    void OnHeightEdited(double value);
    void OnGapEdited(double value);
    void OnGapBorderToggled(bool border);

    CutKind Kind() const;
    CutFormat Format() const;
    bool UsesWindowView() const;
    const Metrics& CurrentMetrics() const;
    double UnitMm() const;
    double WidthMm() const;
    double BorderGapMm() const;
    // The fields' decimals, steps and ranges for the unit.
    void ConfigureFields();
    // The fields from the sizes in millimetres, without their signals; the
    // one being typed in, if any, is left alone.
    void ShowSizes(const QDoubleSpinBox* typedIn = nullptr);
    void UpdateEnabled();
    void SchedulePreview();
    void UpdatePreview();
    void Refuse(const QString& reason);

    const CPlexoraDoc& m_doc;
    CKnotTransform m_transform;
    Metrics m_plain;
    Metrics m_windowView;

    QComboBox* m_pKind;
    QLabel* m_pKindNote;
    QButtonGroup* m_pFormats;
    QDoubleSpinBox* m_pWidth;
    QDoubleSpinBox* m_pHeight;
    QComboBox* m_pUnit;
    QDoubleSpinBox* m_pGap;
    QCheckBox* m_pGapBorder;
    QComboBox* m_pStyle;
    QComboBox* m_pView;
    QSpinBox* m_pResolution;
    QDoubleSpinBox* m_pDepth;
    CCutPreview* m_pPreview;
    QLabel* m_pSummary;
    QLabel* m_pReason;
    QDialogButtonBox* m_pButtons;
    QTimer* m_pPreviewTimer;

    // The sizes in millimetres, kept exact whatever the fields round to.
    bool m_bNaturalWidth = true; // the picture at 96 pixels to the inch
    double m_dWidthMm = 0.0;
    double m_dGapMm = 0.0;
    double m_dDepthMm = 5.0;
    CutFormat m_shapeFormat = CutFormat::Svg;
    CutFormat m_reliefFormat = CutFormat::Png;
    QString m_strRefusal;
    QString m_strSavedPath;
};

// Export for Cutting for the knot window `parent` showing `doc` through
// `transform`: the dialog, the save dialog, the file; `saved` puts "Saved"
// in the status bar.
void ExportForCutting(QWidget* parent, const CPlexoraDoc& doc, const CKnotTransform& transform,
                      const std::function<void(const QString&)>& saved);
