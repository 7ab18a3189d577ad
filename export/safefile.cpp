// Temporary-file-and-rename writing for the picture exports.
#include "export/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Longest prefix of the target's name kept in the temporary name, so that a
// name close to the file system's 255-byte limit still leaves room for the
// leading dot and the random suffix.
constexpr qsizetype TEMP_NAME_PREFIX_MAX = 200;

QByteArray MakeTempName(const QString& path)
{
    const QFileInfo info(path);
    QByteArray base = QFile::encodeName(info.fileName()).left(TEMP_NAME_PREFIX_MAX);
    const QByteArray dir = QFile::encodeName(info.path());
    const quint32 token = QRandomGenerator::global()->generate();
    return dir + "/." + base + "." + QByteArray::number(token, 36) + ".tmp";
}

} // namespace

QString FileWriteError(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not write the file %1: %2").arg(path, reason);
}

bool WriteFully(QIODevice& device, const char* pData, qint64 n)
{
    // A write can be short without an error (a file size limit reached
    // part-way); the next write then fails and sets the reason.
    qint64 written = 0;
    while (written < n) {
        const qint64 chunk = device.write(pData + written, n - written);
        if (chunk <= 0)
            return false;
        written += chunk;
    }
    return true;
}

bool WriteFileSafely(const QString& path, const QByteArray& data, QString* errorMessage)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorMessage)
            *errorMessage = FileWriteError(path, file.errorString());
        return false;
    }
    if (!WriteFully(file, data.constData(), data.size())) {
        if (errorMessage)
            *errorMessage = FileWriteError(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorMessage)
            *errorMessage = FileWriteError(path, file.errorString());
        return false;
    }
    return true;
}

CStdioSaveFile::CStdioSaveFile(const QString& path)
    : m_strPath(path)
{
}

CStdioSaveFile::~CStdioSaveFile()
{
    Discard();
}

bool CStdioSaveFile::Open()
{
    Discard();
    m_strError.clear();
    if (QFileInfo(m_strPath).fileName().isEmpty()) {
        m_strError = ErrnoText(EISDIR);
        return false;
    }
    // "x" refuses an existing name, so a clash with another writer's
    // temporary file just draws a new name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = MakeTempName(m_strPath);
        m_pFile = std::fopen(name.constData(), "wbx");
        if (m_pFile) {
            m_strTempName = name;
            // Keep the permissions of a file being replaced.
            if (QFile::exists(m_strPath))
                QFile::setPermissions(QFile::decodeName(m_strTempName), QFile::permissions(m_strPath));
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    m_strError = ErrnoText(errno);
    return false;
}

bool CStdioSaveFile::Commit()
{
    if (!m_pFile) {
        if (m_strError.isEmpty())
            m_strError = QStringLiteral("The file was not open");
        return false;
    }
    FILE* pFile = m_pFile;
    m_pFile = nullptr;
    // The data reaches the disk before the rename, as QSaveFile does, so a
    // crash cannot leave an empty file in place of the earlier one. A file
    // system without fdatasync (EINVAL) is not an error.
    if (std::fflush(pFile) != 0 || (fdatasync(fileno(pFile)) != 0 && errno != EINVAL)) {
        m_strError = ErrnoText(errno);
        std::fclose(pFile);
        Discard();
        return false;
    }
    // fclose reports any error the stream has not reported yet.
    if (std::fclose(pFile) != 0) {
        m_strError = ErrnoText(errno);
        Discard();
        return false;
    }
    if (std::rename(m_strTempName.constData(), QFile::encodeName(m_strPath).constData()) != 0) {
        m_strError = ErrnoText(errno);
        Discard();
        return false;
    }
    m_strTempName.clear();
    return true;
}

void CStdioSaveFile::Discard()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_strTempName.isEmpty()) {
        std::remove(m_strTempName.constData());
        m_strTempName.clear();
    }
}
