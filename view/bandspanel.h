// SPDX-License-Identifier: GPL-3.0-or-later
// CBandsPanel: the bands of the active knot window's knot, one row each
// with its colour swatch, number and length. Choosing a row marks the band
// in the knot window; a double click on the swatch (or Enter on the row)
// opens the colour chooser at the band's colour and recolours the band
// through the document, as every other colour command does.
#pragma once
#include <QString>
#include <QWidget>

class CPlexoraDoc;
class QLabel;
class QTableWidget;

class CBandsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CBandsPanel(QWidget* parent = nullptr);

    // Shows the bands of `doc` (null: no knot window is open) with band
    // `chosen` selected (-1: none). The main window calls it whenever the
    // active window or its document changes.
    void ShowKnot(CPlexoraDoc* doc, int chosen);
    CPlexoraDoc* Document() const { return m_pDoc; }
    // "5 bands", or empty without a knot.
    QString CountText() const { return m_strCount; }
    QTableWidget* Table() const { return m_pTable; }

    // The colour chooser for band `band`, opened at its colour; on OK the
    // document takes the new colour.
    void ChooseColour(int band);

signals:
    // The user chose a band (-1: none).
    void bandChosen(int band);
    // The number of bands changed (-1: no knot).
    void countChanged(int bands);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelectionChanged();

    CPlexoraDoc* m_pDoc = nullptr;
    QLabel* m_pCount = nullptr; // the count and the knot's title
    QTableWidget* m_pTable = nullptr;
    QString m_strCount;
    int m_nCount = -1;
    bool m_bFilling = false;
};
