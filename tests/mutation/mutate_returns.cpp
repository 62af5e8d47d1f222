// Seeded mutation run over the return-file reader and the calculation. Each input is a valid
// return file changed in a few places (bytes flipped, integers replaced by edge values, ranges
// cut, repeated or inserted); it is read as the open command reads it, the family is
// recalculated, and a complete read is saved and read again. Input n depends only on the seed
// and n, so any input can be written out again with --dump.
//
//   mutate_returns --seed S --first N --count C [--progress FILE] [--dump N FILE]
//
// Prints one summary line; exits 1 when an input read as complete has a shape no complete
// return has, or when a saved complete read does not read back complete.
#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "familyfixtures.h"
#include "prompter.h"
#include "taxdata_t1new.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace fixtures;

namespace {

// Answers every message with its default and refuses every dialog (the password question),
// as a user who presses Escape would.
class QuietPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton def) override {
        return def == QMessageBox::NoButton ? QMessageBox::Ok : def;
    }
    int execDialog(QDialog*) override { return 0; }
};

std::vector<QByteArray> corpus() {
    std::vector<QByteArray> files;
    auto single = newSingleFamily();
    files.push_back(writeFamily(*single));
    auto coupled = newCoupledFamily();
    files.push_back(writeFamily(*coupled));
    auto many = newCoupledFamily();
    addTypicalItems(*many, 12);
    files.push_back(writeFamily(*many));
    auto locked = newSingleFamily();
    locked->getMainTaxData()->SetReadPassword("pw");
    files.push_back(writeFamily(*locked));
    return files;
}

const qint32 kEdgeValues[] = {0,          -1,         1,          2,      13,     14,
                              65536,      65855,      66080,      66081,  131072, 0x7FFFFFFF,
                              INT32_MIN,  0x7FFFFFFE, 1 << 30,    100000, 5000,   5001,
                              0x00010000, 0x0000FFFF, 0x40000000, 4096,   -65536, 1000000};

QByteArray mutate(const std::vector<QByteArray>& files, quint64 seed, quint64 n) {
    std::mt19937_64 rng(seed * 1000003u + n);
    QByteArray b = files[rng() % files.size()];
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const int at = int(rng() % quint64(b.size()));
        switch (rng() % 7) {
        case 0: // flip bits of one byte
            b[at] = char(b[at] ^ char(1 + rng() % 255));
            break;
        case 1:
        case 2: { // an aligned big-endian integer becomes an edge value
            const int pos = at & ~3;
            if (pos + 4 > b.size())
                break;
            const quint32 v = quint32(kEdgeValues[rng() % (sizeof kEdgeValues / 4)]);
            for (int k = 0; k < 4; ++k)
                b[pos + k] = char(v >> (24 - 8 * k));
            break;
        }
        case 3: // cut the file
            b.truncate(at);
            break;
        case 4: { // a range repeated
            const int len = int(1 + rng() % 256);
            b.insert(at, b.mid(at, len));
            break;
        }
        case 5: { // a range removed
            const int len = int(1 + rng() % 64);
            b.remove(at, len);
            break;
        }
        default: { // random bytes inserted
            QByteArray junk(int(1 + rng() % 16), '\0');
            for (char& c : junk)
                c = char(rng());
            b.insert(at, junk);
        }
        }
    }
    return b;
}

// A person as a complete read must leave it: either the empty spouse block of a single return,
// or a province with its module and exactly one T1.
bool personShapeOk(IndividualTaxData* p, bool emptyAllowed) {
    if (emptyAllowed && p->GetProvince() == 0)
        return p->GetFormList().empty() && p->GetSlipList().empty() && p->GetNoteList().empty();
    return p->GetProvince() >= 1 && p->GetProvince() <= 13 && p->GetCountOfForm(1) == 1 &&
           p->PeekNextUniqueID() > 0 && p->PeekNextUniqueID() <= (1 << 30) + 1;
}

int g_progress = -1;

void onAlarm(int) {
    static const char text[] = "hang: an input took longer than the watchdog allows\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    _exit(3);
}

void recordProgress(quint64 n) {
    if (g_progress < 0)
        return;
    char line[32];
    const int len = std::snprintf(line, sizeof line, "%llu\n", static_cast<unsigned long long>(n));
    ssize_t ignored = pwrite(g_progress, line, size_t(len), 0);
    (void)ignored;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quint64 seed = 1, first = 0, count = 1000;
    qint64 dumpIndex = -1;
    QString dumpPath;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        auto next = [&]() { return i + 1 < argc ? QByteArray(argv[++i]) : QByteArray(); };
        if (a == "--seed")
            seed = next().toULongLong();
        else if (a == "--first")
            first = next().toULongLong();
        else if (a == "--count")
            count = next().toULongLong();
        else if (a == "--progress")
            g_progress = ::open(next().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        else if (a == "--dump") {
            dumpIndex = next().toLongLong();
            dumpPath = QString::fromLocal8Bit(next());
        }
    }
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
    QuietPrompter prompter;
    Prompter::install(&prompter);
    const std::vector<QByteArray> files = corpus();

    if (dumpIndex >= 0) {
        QFile out(dumpPath);
        if (!out.open(QIODevice::WriteOnly))
            return 2;
        out.write(mutate(files, seed, quint64(dumpIndex)));
        return 0;
    }

    signal(SIGALRM, onAlarm);
    quint64 complete = 0, partial = 0, refused = 0, password = 0, badShape = 0, badReread = 0;
    for (quint64 n = first; n < first + count; ++n) {
        recordProgress(n);
        alarm(60);
        const QByteArray input = mutate(files, seed, n);
        int code = -99;
        auto family = readFamily(input, code);
        if (code == 0) {
            ++complete;
            const bool ok = personShapeOk(family->getMainTaxData(), false) &&
                            personShapeOk(family->getSpouseTaxData(), true) &&
                            family->getDependants()->GetCount() >= 12;
            if (!ok) {
                ++badShape;
                std::fprintf(stderr, "shape: input %llu read as complete\n",
                             static_cast<unsigned long long>(n));
            }
        } else if (code == 112) {
            ++password;
        } else if (family->readRefusal() != CFamilyTaxData::ReadRefusal::None) {
            ++refused;
        } else {
            ++partial;
        }
        if (family->readRefusal() == CFamilyTaxData::ReadRefusal::None && code != 112)
            family->Calculate(-1, nullptr);
        if (code == 0) {
            // What was read whole saves and reads back whole.
            int again = -99;
            auto reread = readFamily(writeFamily(*family), again);
            if (again != 0 && again != 112) {
                ++badReread;
                std::fprintf(stderr, "reread: input %llu read back with code %d\n",
                             static_cast<unsigned long long>(n), again);
            }
        }
        alarm(0);
    }
    std::printf("inputs %llu complete %llu partial %llu refused %llu password %llu "
                "bad-shape %llu bad-reread %llu\n",
                static_cast<unsigned long long>(count), static_cast<unsigned long long>(complete),
                static_cast<unsigned long long>(partial), static_cast<unsigned long long>(refused),
                static_cast<unsigned long long>(password),
                static_cast<unsigned long long>(badShape),
                static_cast<unsigned long long>(badReread));
    // The sanitizers end the process with _exit when they report at exit.
    std::fflush(stdout);
    Prompter::install(nullptr);
    return badShape || badReread ? 1 : 0;
}
