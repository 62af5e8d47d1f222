#include "mydatastream.h"

#include <algorithm>

MyDataStream::MyDataStream(QIODevice* dev) : m_dev(dev) {
    if (!dev)
        return;
    if (dev->isReadable()) {
        m_loading = true;
        m_devStart = dev->isSequential() ? 0 : dev->pos();
        m_in = dev->readAll();
    } else if (dev->isWritable()) {
        m_storing = true;
    }
    m_begin = m_cur = m_in.constData();
    m_end = m_begin + m_in.size();
}

MyDataStream::MyDataStream(QByteArray* buf, QIODevice::OpenMode mode) {
    if (!buf)
        return;
    if (mode & QIODevice::ReadOnly) {
        m_loading = true;
        m_in = *buf;
    } else if (mode & (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate)) {
        m_storing = true;
        m_out = buf;
        if (mode & QIODevice::Truncate)
            buf->clear();
        m_outPos = (mode & QIODevice::Append) ? buf->size() : 0;
    }
    m_begin = m_cur = m_in.constData();
    m_end = m_begin + m_in.size();
}

MyDataStream::~MyDataStream() {
    // The device stands where reading stopped, as if it had been read value by value.
    if (m_loading && m_dev && m_dev->isOpen() && !m_dev->isSequential())
        m_dev->seek(m_devStart + pos());
}

bool MyDataStream::seek(qint64 pos) {
    if (!m_loading || pos < 0 || pos > m_end - m_begin)
        return false;
    m_cur = m_begin + pos;
    return true;
}

QByteArray MyDataStream::peek(int n) const {
    if (n <= 0)
        return QByteArray();
    return QByteArray(m_cur, int(std::min<qint64>(n, bytesLeft())));
}

void MyDataStream::readPastEnd() {
    // What a short read leaves: the bytes that were there are used up.
    m_cur = m_end;
    setStatus(QDataStream::ReadPastEnd);
}

void MyDataStream::writeSlow(const char* s, int len) {
    if (m_out) {
        // Writing over bytes the array held already.
        if (m_outPos + len > m_out->size())
            m_out->resize(m_outPos + len);
        std::memcpy(m_out->data() + m_outPos, s, size_t(len));
        m_outPos += len;
    } else if (!m_storing || !m_dev || m_dev->write(s, len) != len) {
        m_status = QDataStream::WriteFailed;
    }
}

MyDataStream& MyDataStream::operator<<(const char* s) {
    if (!s)
        return *this << quint32(0);
    const quint32 len = quint32(qstrlen(s)) + 1;
    *this << len;
    writeRawData(s, int(len));
    return *this;
}

int MyDataStream::readRawData(char* s, int len) {
    if (!m_loading) {
        setStatus(QDataStream::ReadPastEnd);
        return -1;
    }
    const int n = int(std::min<qint64>(std::max(len, 0), bytesLeft()));
    if (n > 0)
        std::memcpy(s, m_cur, size_t(n));
    m_cur += n;
    if (n != len)
        setStatus(QDataStream::ReadPastEnd);
    return n;
}

int MyDataStream::skipRawData(int len) {
    if (!m_loading) {
        setStatus(QDataStream::ReadPastEnd);
        return -1;
    }
    const int n = int(std::min<qint64>(std::max(len, 0), bytesLeft()));
    m_cur += n;
    if (n != len)
        setStatus(QDataStream::ReadPastEnd);
    return n;
}

int MyDataStream::writeRawData(const char* s, int len) {
    if (!ok())
        return -1;
    if (len > 0)
        append(s, len);
    return ok() ? len : -1;
}

void MyDataStream::writeCString(const CString& s) {
    *this << qint32(s.GetLength());
    if (s.GetLength() > 0)
        writeRawData(s.GetString(), s.GetLength());
}

bool MyDataStream::readCString(CString& s, int maxLen) {
    qint32 n = 0;
    *this >> n;
    if (!ok() || n < 0 || n > maxLen) {
        setStatus(QDataStream::ReadCorruptData);
        s.Empty();
        return false;
    }
    if (n == 0) {
        s.Empty();
        return true;
    }
    // A length the bytes left cannot hold is damage; nothing is allocated for it.
    if (bytesLeft() < n) {
        setStatus(QDataStream::ReadPastEnd);
        s.Empty();
        return false;
    }
    s = CString(m_cur, n);
    m_cur += n;
    return true;
}

void MyDataStream::writeDate(const QDate& d) {
    *this << qint64(d.isValid() ? d.toJulianDay() : 0);
}

bool MyDataStream::readDate(QDate& d, qint64* day) {
    qint64 jd = 0;
    *this >> jd;
    d = jd == 0 ? QDate() : QDate::fromJulianDay(jd);
    if (day)
        *day = jd;
    return ok();
}
