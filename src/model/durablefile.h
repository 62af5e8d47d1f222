#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes, whole or not at all. Every write is checked, the data
// reaches the disk before the new file takes the old one's name, and then the folder entry is
// flushed too. False when anything failed; the file that was there is then left as it was.
bool writeFileDurably(const QString& path, const QByteArray& bytes);
