// SPDX-License-Identifier: GPL-3.0-or-later
// CAboutDlg: "About Plexora": the application icon, the version line, the
// licence line and OK.
#pragma once
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
