// SPDX-License-Identifier: GPL-3.0-or-later
// CRandomKnotDlg: "Random Knot": the symmetry, the number of bands and the
// share of Crossing vertices a random knot is searched for, with a note
// when the symmetry rules the band count out for the knot's size.
#pragma once
#include <QDialog>

#include "model/knotsearch.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

class CRandomKnotDlg : public QDialog {
    Q_OBJECT
public:
    // `columns` and `rows` are the crossing counts of the knot it is for.
    CRandomKnotDlg(int columns, int rows, QWidget* parent = nullptr);

    void SetAims(const KnotAims& aims);
    KnotAims Aims() const;

    QComboBox* m_pSymmetry;
    QSpinBox* m_pBands;
    QSlider* m_pCrossings;
    QLabel* m_pCrossingsValue;
    QLabel* m_pNote;

private:
    void UpdateTexts();

    int m_nColumns;
    int m_nRows;
};
