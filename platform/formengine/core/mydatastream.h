#pragma once

#include "cstring.h"

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QIODevice>
#include <QPointer>
#include <QtEndian>

#include <cstring>

// The return-file stream. Its bytes are those of Qt's data stream at version 5.15, big-endian
// (doubles in eight bytes), so files written by one build read the same in another; it keeps
// that stream's rules too: a failed read gives 0 and leaves the first failure in the status,
// writes stop after a failure.
//
// Reading takes the bytes once into memory and decodes them with a cursor, so a return file is
// read in one pass without a device call per value; nothing reads past the bytes left. Writing
// appends to the byte array, or writes through to the device.
class MyDataStream {
public:
    // Over a device: a readable one is read to its end at once (and put back where reading
    // stopped when the stream goes); a write-only one is written through.
    explicit MyDataStream(QIODevice* dev);
    // Over a byte array, as Qt's buffer would: ReadOnly reads it, WriteOnly writes from its
    // start (Append: from its end; Truncate: emptied first).
    MyDataStream(QByteArray* buf, QIODevice::OpenMode mode);
    ~MyDataStream();
    MyDataStream(const MyDataStream&) = delete;
    MyDataStream& operator=(const MyDataStream&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return m_loading; }
    // The device given at construction; null over a byte array.
    QIODevice* device() const { return m_dev.data(); }

    QDataStream::Status status() const { return m_status; }
    // The first failure stays until resetStatus.
    void setStatus(QDataStream::Status s) {
        if (m_status == QDataStream::Ok)
            m_status = s;
    }
    void resetStatus() { m_status = QDataStream::Ok; }
    bool ok() const { return m_status == QDataStream::Ok; }

    // Reading: the bytes not read yet, the place of the cursor from the first byte, moving it.
    qint64 bytesLeft() const { return m_end - m_cur; }
    bool atEnd() const { return m_cur == m_end; }
    qint64 pos() const { return m_cur - m_begin; }
    bool seek(qint64 pos);
    // Up to n of the next bytes, without moving on.
    QByteArray peek(int n) const;

    MyDataStream& operator>>(qint8& v) {
        v = qint8(take<quint8>());
        return *this;
    }
    MyDataStream& operator>>(quint8& v) {
        v = take<quint8>();
        return *this;
    }
    MyDataStream& operator>>(qint16& v) {
        v = qint16(take<quint16>());
        return *this;
    }
    MyDataStream& operator>>(quint16& v) {
        v = take<quint16>();
        return *this;
    }
    MyDataStream& operator>>(qint32& v) {
        v = qint32(take<quint32>());
        return *this;
    }
    MyDataStream& operator>>(quint32& v) {
        v = take<quint32>();
        return *this;
    }
    MyDataStream& operator>>(qint64& v) {
        v = qint64(take<quint64>());
        return *this;
    }
    MyDataStream& operator>>(quint64& v) {
        v = take<quint64>();
        return *this;
    }
    MyDataStream& operator>>(bool& v) {
        v = take<quint8>() != 0;
        return *this;
    }
    MyDataStream& operator>>(double& v) {
        const quint64 bits = take<quint64>();
        std::memcpy(&v, &bits, sizeof v);
        return *this;
    }
    MyDataStream& operator>>(float& v) {
        double d = 0.0;
        *this >> d;
        v = float(d);
        return *this;
    }

    MyDataStream& operator<<(qint8 v) { return put(quint8(v)); }
    MyDataStream& operator<<(quint8 v) { return put(v); }
    MyDataStream& operator<<(qint16 v) { return put(quint16(v)); }
    MyDataStream& operator<<(quint16 v) { return put(v); }
    MyDataStream& operator<<(qint32 v) { return put(quint32(v)); }
    MyDataStream& operator<<(quint32 v) { return put(v); }
    MyDataStream& operator<<(qint64 v) { return put(quint64(v)); }
    MyDataStream& operator<<(quint64 v) { return put(v); }
    MyDataStream& operator<<(bool v) { return put(quint8(v ? 1 : 0)); }
    MyDataStream& operator<<(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return put(bits);
    }
    MyDataStream& operator<<(float v) { return *this << double(v); }
    // Qt's form of a C string: length with the terminating zero, then the bytes and the zero.
    MyDataStream& operator<<(const char* s);

    // As Qt's stream: the bytes read, skipped or written (fewer at the end; -1 when the stream
    // cannot do it at all).
    int readRawData(char* s, int len);
    int skipRawData(int len);
    int writeRawData(const char* s, int len);

    // Strings: int32 byte length (-1 for none is never written), then the UTF-8 bytes.
    void writeCString(const CString& s);
    // Refuses lengths that cannot be right so a damaged file never makes a huge allocation.
    bool readCString(CString& s, int maxLen = 16 * 1024 * 1024);
    // Dates: int64 Julian day number, 0 for none.
    void writeDate(const QDate& d);
    // `day`, when given, gets the day number as stored, for a reader that bounds it.
    bool readDate(QDate& d, qint64* day = nullptr);

    // Appends bytes made up by the caller (one field's id, kind and value at once).
    void writeBlock(const char* s, int len) {
        if (ok())
            append(s, len);
    }

private:
    template <class T> T take() {
        if (Q_LIKELY(m_end - m_cur >= qint64(sizeof(T)))) {
            const T v = qFromBigEndian<T>(m_cur);
            m_cur += sizeof(T);
            return v;
        }
        readPastEnd();
        return T(0);
    }
    template <class T> MyDataStream& put(T v) {
        if (ok()) {
            char b[sizeof(T)];
            qToBigEndian<T>(v, b);
            append(b, int(sizeof(T)));
        }
        return *this;
    }
    void append(const char* s, int len) {
        if (Q_LIKELY(m_out && m_outPos == m_out->size())) {
            m_out->append(s, len);
            m_outPos += len;
        } else {
            writeSlow(s, len);
        }
    }
    void readPastEnd();
    void writeSlow(const char* s, int len);

    QPointer<QIODevice> m_dev;
    qint64 m_devStart = 0;
    bool m_loading = false;
    bool m_storing = false;
    QDataStream::Status m_status = QDataStream::Ok;
    // Reading: the bytes (shared with the caller's array or read from the device) and the
    // cursor over them.
    QByteArray m_in;
    const char* m_begin = nullptr;
    const char* m_cur = nullptr;
    const char* m_end = nullptr;
    // Writing over a byte array: the array and the place of the next byte in it.
    QByteArray* m_out = nullptr;
    int m_outPos = 0;
};
