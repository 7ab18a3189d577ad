// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a picture file so that a failure never leaves a half-written file
// under the chosen name nor destroys an earlier file of that name: every
// encoder produces its bytes in memory and hands them to the one atomic
// write routine of the core (model/atomicwrite.h).
#pragma once
#include <QByteArray>
#include <QString>

struct AtomicWriteResult;

// "Could not write the file <path>: <reason>".
QString FileWriteError(const QString& path, const QString& reason);
// "Not enough memory to save <path>".
QString NotEnoughMemoryToSave(const QString& path);

// Writes data atomically. Returns true when the target now holds the data;
// *errorMessage is then empty, or a warning the user must still see (the
// folder refused a temporary file and the file was written in place, or the
// folder could not be synced after the rename). On failure returns false
// with a message naming the path and the reason. `result`, when given,
// receives the details (which step failed).
bool WriteFileSafely(const QString& path, const QByteArray& data, QString* errorMessage,
                     AtomicWriteResult* result = nullptr);

// The warning for a write that replaced its target but has something to
// tell, or an empty string.
QString WriteWarning(const QString& path, const AtomicWriteResult& result);
