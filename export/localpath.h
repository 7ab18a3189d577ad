// SPDX-License-Identifier: GPL-3.0-or-later
// File names are bytes on Linux. These conversions carry a path between
// QString and the bytes the file system sees without losing any. Qt takes
// file names as UTF-8 here; a byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC80 + byte in the QString and turns back into that byte, so a name
// such as "caf\xe9.knot" opens and saves under exactly its own name.
// (QFile::encodeName/decodeName replace such bytes with U+FFFD.)
#pragma once
#include <QByteArray>
#include <QString>
#include <string>

QByteArray LocalPathBytes(const QString& path);
std::string LocalPathString(const QString& path);
QString PathFromLocalBytes(const QByteArray& bytes);
QString PathFromLocalString(const std::string& bytes);
