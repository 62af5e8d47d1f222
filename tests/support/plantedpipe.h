#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A pipe planted at a file's name, as a hostile local program would plant it to make a writer
// wait, with a reader of its own when asked. It is removed when it goes.
class PlantedPipe {
public:
    PlantedPipe(const QString& path, bool withReader)
        : m_path(path), m_native(QFile::encodeName(path)) {
        QFile::remove(path);
        m_made = ::mkfifo(m_native.constData(), 0600) == 0;
        if (m_made && withReader) {
            m_reader = ::open(m_native.constData(), O_RDONLY | O_NONBLOCK);
            m_made = m_reader >= 0;
        }
    }
    ~PlantedPipe() {
        for (int fd : {m_reader, m_rescuer})
            if (fd >= 0)
                ::close(fd);
        QFile::remove(m_path);
    }
    PlantedPipe(const PlantedPipe&) = delete;
    PlantedPipe& operator=(const PlantedPipe&) = delete;

    // The pipe, and its reader when asked for, are there.
    bool made() const { return m_made; }
    // Lets a writer that waits for a reader go; the reader stays, so that what the writer then
    // writes does not break the pipe.
    void rescue() {
        if (m_rescuer < 0)
            m_rescuer = ::open(m_native.constData(), O_RDONLY | O_NONBLOCK);
    }
    // Nothing came through it, and it is still the pipe at that name.
    bool leftAlone() const {
        char got[64];
        if (m_reader >= 0 && ::read(m_reader, got, sizeof got) != 0)
            return false;
        struct stat st {};
        return ::lstat(m_native.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    QString m_path;
    QByteArray m_native;
    bool m_made = false;
    int m_reader = -1;
    int m_rescuer = -1;
};
