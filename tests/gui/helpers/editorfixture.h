// SPDX-License-Identifier: GPL-3.0-or-later
// The whole editor started as the program starts it, for the GUI tests of
// the shell, its windows, menus and help: a settings folder of the test
// program's own (tests running side by side never share the recent-file
// list), emptied through the editor's own settings opener, and a fresh
// application on "-Embedding" (no start-up picture, one new knot) with its
// main window active.
#pragma once
#include <QtTest>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "helpers/modaldriver.h"
#include "helpers/ownsettings.h"
#include "model/plexoradoc.h"
#include "services/appsettings.h"

class EditorFixture {
public:
    QTemporaryDir m_dir;
    CPlexoraApp* m_pApp = nullptr;

    CMainFrame* Frame() const { return m_pApp->MainFrame(); }
    CDocTemplate* Template() const { return m_pApp->DocTemplate(); }

    // Once, from initTestCase: the settings live in the test's own folder,
    // and file dialogs are Qt's own, which the tests can drive.
    void UseOwnSettings()
    {
        QVERIFY(UseSettingsFolder(m_dir));
        UseQtFileDialogs();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    }

    // Empties the settings file the editor reads and writes.
    static void ClearSettings() { OpenAppSettings().clear(); }

    // A new application, started as the program starts it, with its main
    // window active (after a modal dialog the offscreen platform leaves no
    // window active, and keys would go nowhere).
    void StartEditor()
    {
        m_pApp = new CPlexoraApp;
        QVERIFY(m_pApp->InitInstance({QStringLiteral("-Embedding")}));
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
    }

    // Ends the application without any question about unsaved knots.
    void StopEditor()
    {
        if (!m_pApp)
            return;
        for (CPlexoraDoc* pDoc : m_pApp->DocTemplate()->Documents())
            pDoc->SetModifiedFlag(false);
        delete m_pApp;
        m_pApp = nullptr;
        ProcessDeferredDeletes();
    }
};
