// Writing a file so that a failure never leaves a half-written file under the
// chosen name nor destroys an earlier file of that name: the data goes to a
// temporary file in the same folder, which is renamed into place on success.
#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

#include <cstdio>

// "Could not write the file <path>: <reason>".
QString FileWriteError(const QString& path, const QString& reason);

// Writes all n bytes, repeating short writes. False when the device fails;
// its errorString() then names the reason.
bool WriteFully(QIODevice& device, const char* pData, qint64 n);

// Writes data through QSaveFile. On failure returns false with a message
// naming the path and the reason.
bool WriteFileSafely(const QString& path, const QByteArray& data, QString* errorMessage);

// The same idea for code that writes through a C stdio stream (libjpeg's
// stdio destination). The temporary file is removed unless Commit succeeds.
class CStdioSaveFile {
public:
    explicit CStdioSaveFile(const QString& path);
    ~CStdioSaveFile();
    CStdioSaveFile(const CStdioSaveFile&) = delete;
    CStdioSaveFile& operator=(const CStdioSaveFile&) = delete;

    // Creates the temporary file with fopen(..., "wb"). On failure the
    // reason is in ErrorString().
    bool Open();
    FILE* Handle() const { return m_pFile; }
    // Flushes the stream to disk, closes it and renames the temporary file
    // over the target.
    // Returns false, with the reason in ErrorString(), if either fails; the
    // temporary file is then removed and the target is left as it was.
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Discard();

    const QString& ErrorString() const { return m_strError; }
    const QByteArray& TempName() const { return m_strTempName; }

private:
    QString m_strPath;
    QByteArray m_strTempName;
    FILE* m_pFile = nullptr;
    QString m_strError;
};
