#include "returnworkfile.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString ReturnWorkFile::safeBaseName(const CString& baseName) {
    QString out;
    for (QChar c : baseName.toQString()) {
        const ushort u = c.unicode();
        const bool safe = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                          (u >= '0' && u <= '9') || u == '-' || u == '_';
        out += safe ? c : QChar('_');
        if (out.size() >= 64)
            break;
    }
    return out.isEmpty() ? QStringLiteral("return") : out;
}

ReturnWorkFile::ReturnWorkFile(const QString& runFolder, const CString& baseName,
                               const char* suffix) {
    if (runFolder.isEmpty())
        return;
    m_path = QDir(runFolder).filePath(safeBaseName(baseName) + QLatin1String(suffix));
    const QByteArray native = QFile::encodeName(m_path);
    // A leftover of an earlier run (or a link planted in its place) goes first; the new file is
    // made exclusively, never through a link, owner-only from the start.
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        m_path.clear();
        return;
    }
    // Unbuffered: a write the disk refuses fails at once, where the document's writer sees it.
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(native.constData());
        m_path.clear();
    }
}

ReturnWorkFile::~ReturnWorkFile() {
    if (m_file.isOpen())
        m_file.close();
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool ReturnWorkFile::finishWriting() {
    if (!m_file.isOpen())
        return false;
    const bool ok = m_file.flush() && m_file.error() == QFileDevice::NoError;
    m_file.close();
    return ok;
}

QByteArray ReturnWorkFile::readAll() const {
    if (m_path.isEmpty())
        return QByteArray();
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}
