#include "mydatastream.h"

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
    if (device() && device()->bytesAvailable() < n) {
        setStatus(QDataStream::ReadPastEnd);
        s.Empty();
        return false;
    }
    QByteArray buf(n, Qt::Uninitialized);
    if (readRawData(buf.data(), n) != n) {
        setStatus(QDataStream::ReadPastEnd);
        s.Empty();
        return false;
    }
    s = CString(buf);
    return true;
}

void MyDataStream::writeDate(const QDate& d) {
    *this << qint64(d.isValid() ? d.toJulianDay() : 0);
}

bool MyDataStream::readDate(QDate& d) {
    qint64 jd = 0;
    *this >> jd;
    d = jd == 0 ? QDate() : QDate::fromJulianDay(jd);
    return ok();
}
