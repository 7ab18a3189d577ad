// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file of the test program's own, so that what one test program
// remembers never reaches another running beside it, nor the user's files;
// and the file dialogs a test can drive.
#pragma once
#include <QFile>
#include <QTemporaryDir>

// From initTestCase: the editor keeps its settings in a folder inside
// `dir`. False when the temporary folder could not be made.
inline bool UseSettingsFolder(const QTemporaryDir& dir)
{
    if (!dir.isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    return true;
}

// The editor's file dialogs are Qt's own, which the tests can fill in.
inline void UseQtFileDialogs() { qputenv("PLEXORA_NO_NATIVE_DIALOGS", "1"); }
