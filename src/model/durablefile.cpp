#include "durablefile.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
int retryOnInterrupt(int (*call)(int), int fd) {
    int rc = 0;
    do {
        rc = call(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// The rename is durable only once the folder is; a file system that cannot flush a folder says
// so with an error we cannot act on, and the new file is in place either way.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    retryOnInterrupt(::fsync, fd);
    ::close(fd);
}
#endif
} // namespace

bool writeFileDurably(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so a write that fails (a full disk) fails here, where it is seen, and not in
    // a flush inside commit() whose error would be lost.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
#ifdef Q_OS_UNIX
    // A client's file is the owner's alone, whatever the folder or an older copy allowed.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.cancelWriting();
        return false;
    }
#endif
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = file.write(data, left);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        data += n;
        left -= n;
    }
#ifdef Q_OS_UNIX
    // QSaveFile flushes the data itself but ignores the answer; a failure here means the disk
    // may not hold what we would rename over the old file.
    if (retryOnInterrupt(::fsync, file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
#endif
    if (!file.commit())
        return false;
#ifdef Q_OS_UNIX
    syncFolderOf(path);
#endif
    return true;
}
