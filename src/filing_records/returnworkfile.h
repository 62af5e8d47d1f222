#pragma once

#include "cstring.h"

#include <QFile>
#include <QString>

// The work file that carries a filing document (the T1 return XML, the T1013, debit or T1135
// request) from the filing command to the transmission: "<run folder>/<safe base name>" and
// the document's suffix ("_2022.xml" for the return), created in the run folder only, never
// through a link, readable and writable by the owner only, and removed when the holder goes
// (the end of the filing command), also when the command stops early.
class ReturnWorkFile {
public:
    // Creates the file from the taxpayer's electronic-filing base name; a file of the same
    // name left by an earlier run is replaced. isOpen() tells whether it could be created.
    ReturnWorkFile(const QString& runFolder, const CString& baseName,
                   const char* suffix = "_2022.xml");
    ~ReturnWorkFile();
    ReturnWorkFile(const ReturnWorkFile&) = delete;
    ReturnWorkFile& operator=(const ReturnWorkFile&) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    // Open for writing while isOpen().
    QIODevice* device() { return &m_file; }
    QString path() const { return m_path; }
    // Ends writing (the file stays for the reader); false when the data did not reach the disk.
    bool finishWriting();
    // The written content, for the transmission.
    QByteArray readAll() const;

    // The base name with only letters, digits, '-' and '_' (others become '_'), at most 64
    // characters, never empty.
    static QString safeBaseName(const CString& baseName);

private:
    QString m_path;
    QFile m_file;
};
