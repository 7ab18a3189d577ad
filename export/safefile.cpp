// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files through the core's atomic write routine.
#include "export/safefile.h"

#include "export/localpath.h"
#include "model/atomicwrite.h"

// Turns the outcome of one atomic write into a bool and a message for the user.
QString FileWriteError(const QString& path, const QString& reason)
{
    // One arg call fills both places, so a path containing "%2" stays literal; chained calls would
    // insert the reason there.
    return QStringLiteral("Could not write the file %1: %2").arg(path, reason);
}

QString NotEnoughMemoryToSave(const QString& path) { return QStringLiteral("Not enough memory to save %1").arg(path); }

bool WriteFileSafely(const QString& path, const QByteArray& data, QString* errorMessage, AtomicWriteResult* result)
{
    const AtomicWriteResult r =
        AtomicWriteFile(LocalPathString(path), data.constData(), static_cast<size_t>(data.size()));
    if (result)
        *result = r;
    // Assigned on success too, so text from an earlier failure cannot linger and pass for a
    // warning.
    if (errorMessage)
        *errorMessage = r.replaced ? WriteWarning(path, r)
                                   : FileWriteError(path, QString::fromLocal8Bit(r.reason.c_str()));
    return r.replaced;
}

QString WriteWarning(const QString& path, const AtomicWriteResult& result)
{
    // The path goes in and the text comes back as UTF-8, unlike the failure reason, which is
    // decoded as local 8-bit.
    return QString::fromUtf8(AtomicWriteWarning(path.toUtf8().toStdString(), result).c_str());
}
