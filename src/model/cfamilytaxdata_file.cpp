// The return file of a family: writing and reading the whole file, the read password, and the
// family trailer with the view settings.
#include "cfamilytaxdata.h"

#include "durablefile.h"
#include "mydatastream.h"
#include "questions.h"
#include "returnfileformat.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

int CFamilyTaxData::readFileBytes(const QString& path, QByteArray& bytes) {
    using ReturnFileFormat::kMaxFileBytes;
    bytes.clear();
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting, so a pipe at the name cannot hold the reader until someone
    // writes to it; what is opened is then asked what it is.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return kFileNotOpened;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return kFileNotOpened;
    }
    bytes.reserve(int(st.st_size));
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxFileBytes ||
        !file.open(QIODevice::ReadOnly))
        return kFileNotOpened;
#endif
    // Read no further than a return file can go, even from a file that grows meanwhile.
    while (bytes.size() <= kMaxFileBytes) {
        const QByteArray chunk =
            file.read(qMin<qint64>(kMaxFileBytes + 1 - bytes.size(), 1024 * 1024));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > kMaxFileBytes || file.error() != QFileDevice::NoError) {
        bytes.clear();
        return kFileNotOpened;
    }
    return 0;
}

CFamilyTaxData* CFamilyTaxData::serializeFromFile(const CString& path, int& code,
                                                  unsigned char edition) {
    QByteArray bytes;
    code = readFileBytes(path.toQString(), bytes);
    if (code != 0)
        return nullptr;
    auto* family = new CFamilyTaxData(0);
    MyDataStream s(&bytes, QIODevice::ReadOnly);
    code = family->serialize(edition, s);
    return family;
}

int CFamilyTaxData::serialize(unsigned char edition, MyDataStream& s) {
    return s.IsLoading() ? readFamily(edition, s) : writeFamily(edition, s);
}

int CFamilyTaxData::saveToFile(const CString& path, unsigned char edition) {
    // The whole file is made in memory first, so a family that cannot be written whole never
    // touches the file on disk.
    QByteArray bytes;
    int code = 0;
    {
        MyDataStream s(&bytes, QIODevice::WriteOnly);
        code = serialize(edition, s);
        if (code == 0 && !s.ok())
            code = kFileNotOpened;
    }
    if (code != 0)
        return code;
    return writeFileDurably(path.toQString(), bytes) ? 0 : kFileNotOpened;
}

int CFamilyTaxData::writeFamily(unsigned char edition, MyDataStream& s) {
    m_main->serialize(edition, s);
    if (m_main->GetProvince() == 0)
        return kStopped;
    m_spouse->serialize(edition, s);
    m_dependants.serilize(int(m_main->GetFileVersion()), s);
    setCoupledFlags();
    _extraSerialize(edition, s);
    return 0;
}

namespace {
// The person block's answer to a version it does not accept.
constexpr int kVersionRefused = -1;
} // namespace

int CFamilyTaxData::readFamily(unsigned char edition, MyDataStream& s) {
    // A block that fails leaves the stream somewhere inside it: nothing after it is read. What
    // was read stays, completed, and the failure is reported; the password still guards it.
    auto stopped = [this, edition]() {
        if (shouldCheckReadPassword() && !askReadPassword())
            return kPasswordRefused;
        finishReading(edition, true);
        return kStopped;
    };

    m_refusal = ReadRefusal::None;
    const int mainResult = m_main->serialize(edition, s);
    if (mainResult == kVersionRefused) {
        m_refusal = ReadRefusal::Version;
        return kStopped;
    }
    if (m_main->GetProvince() == 0) {
        // No writer makes a main block without a province: this is not a return.
        m_refusal = ReadRefusal::NotAReturn;
        return kStopped;
    }
    if (mainResult < 0)
        return stopped();
    if (m_spouse->serialize(edition, s) < 0)
        return stopped();
    if (!m_dependants.serilize(int(m_main->GetFileVersion()), s) || !s.ok())
        return stopped();

    if (shouldCheckReadPassword() && !askReadPassword())
        return kPasswordRefused;
    // Each person block completed its person at its end already; doing it again adds nothing.
    finishReading(edition, false);
    const bool trailerRead = _extraSerialize(edition, s) == 0;
    // A person read to its end but not as the file holds it (a province module missing, no T1),
    // or a dependant value left out, makes the whole read partial, so that it is never saved
    // over its source.
    if (!trailerRead || m_main->IsReadIncomplete() || m_spouse->IsReadIncomplete() ||
        m_dependants.valueOutOfRangeRead())
        return kStopped;
    return 0;
}

void CFamilyTaxData::finishReading(unsigned char edition, bool completePersons) {
    if (completePersons) {
        m_main->DoSthAfterReading(edition);
        m_spouse->DoSthAfterReading(edition);
    }
    if (m_dependants.GetCount() < kDependantSlots)
        m_dependants.AllocData(kDependantSlots);
    setCoupledFlags();
}

void CFamilyTaxData::setCoupledFlags() {
    const bool coupled = IsCoupledReturn();
    m_main->SetCoupledReturn(coupled);
    m_spouse->SetCoupledReturn(coupled);
}

bool CFamilyTaxData::shouldCheckReadPassword() const {
    return m_main->GetFileVersion() >= 66034 && !m_main->GetReadPassword().IsEmpty();
}

bool CFamilyTaxData::checkReadPassword(const CString& text) const {
    return text.CompareNoCase(m_main->GetReadPassword()) == 0;
}

bool CFamilyTaxData::askReadPassword() const {
    // One attempt; no setting lets a file open without its password.
    QString typed;
    if (!Questions::current().input(
            Questions::Over::NoWindow, QStringLiteral("Enter password to open file"),
            {{0, QStringLiteral("Please enter the password for this return file")},
             {1, QStringLiteral("This return file is proetected by a password")},
             {3, QStringLiteral("Press 'Cancel' button to cancel")}},
            true, typed))
        return false;
    return checkReadPassword(CString(typed));
}

int CFamilyTaxData::_extraSerialize(unsigned char, MyDataStream& s) {
    if (!s.IsLoading()) {
        s << qint32(1) << qint32(0);
        m_settings.Serialize(s);
        return 0;
    }
    qint32 a = 0, b = 0;
    s >> a >> b;
    if (!s.ok())
        return -1;
    return m_settings.Serialize(s);
}
