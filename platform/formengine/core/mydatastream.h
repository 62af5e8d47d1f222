#pragma once

#include "cstring.h"

#include <QDataStream>
#include <QDate>

// The return-file stream: big-endian, stream version fixed so that files written by one Qt
// build read the same in another.
class MyDataStream : public QDataStream {
public:
    explicit MyDataStream(QIODevice* dev) : QDataStream(dev) {
        setVersion(QDataStream::Qt_5_15);
        setByteOrder(QDataStream::BigEndian);
    }
    MyDataStream(QByteArray* buf, QIODevice::OpenMode mode) : QDataStream(buf, mode) {
        setVersion(QDataStream::Qt_5_15);
        setByteOrder(QDataStream::BigEndian);
    }

    bool IsStoring() const { return device() && device()->isWritable() && !device()->isReadable(); }
    bool IsLoading() const { return device() && device()->isReadable(); }

    // Strings: int32 byte length (-1 for none is never written), then the UTF-8 bytes.
    void writeCString(const CString& s);
    // Refuses lengths that cannot be right so a damaged file never makes a huge allocation.
    bool readCString(CString& s, int maxLen = 16 * 1024 * 1024);
    void writeDate(const QDate& d);
    bool readDate(QDate& d);

    bool ok() const { return status() == QDataStream::Ok; }
};
