#include "calctrace.h"
#include "cappconfig.h"
#include "creservedarea.h"
#include "ctaxdata_form.h"
#include "cyesnocontinuedlg.h"
#include "dependantinfostruct.h"
#include "dlggeneralinput.h"
#include "feutil.h"
#include "messages.h"
#include "mydatastream.h"
#include "netfilegen.h"
#include "promptedquestions.h"
#include "questions.h"
#include "scriptedprompter.h"
#include "softassert.h"
#include "xmltext.h"

#include <QBuffer>
#include <QDataStream>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {
// A small form with one field of every kind, some shared, some carried forward.
class SampleForm : public CTaxData_Form {
public:
    explicit SampleForm(int type = 7) : CTaxData_Form(type) {
        static const FieldDef defs[] = {
            {1, "10100", "Employment income", CField::Money, CField::None},
            {2, "", "Name", CField::Text, CField::Shared},
            {3, "", "Count", CField::Integer, CField::CarryForward},
            {4, "", "Resident", CField::Boolean, CField::Shared | CField::CarryForward},
            {5, "", "Birth date", CField::Date, CField::None},
        };
        addFields(defs);
    }
};

QByteArray write(CTaxData_Form& f, int version = 66080, const CString& key = "k") {
    QByteArray buf;
    MyDataStream out(&buf, QIODevice::WriteOnly);
    f.serialize(version, key, out);
    return buf;
}

void fill(SampleForm& f) {
    f.setFloat(1, 60000.25);
    f.setText(2, CString("Émilie Côté"));
    f.setInt(3, -42);
    f.setBool(4, true);
    f.setDate(5, QDate(1958, 2, 28));
    f.setAutoFilled(true);
}
} // namespace

class TstFormEngine : public QObject {
    Q_OBJECT
private slots:
    void cstringOperations();
    void formRoundTripsThroughStream();
    void formCopyCarryAndShare();
    void damagedBodyFailsCleanly();
    void damagedLengthsAndKinds_data();
    void damagedLengthsAndKinds();
    void streamMatchesQtDataStream();
    void streamOverDevicesAndArrays();
    void formsOfOneTableShareTheirLayout();
    void fieldsAddedLaterKeepTheEarlierOnes();
    void fieldsCopiedByIdBetweenTables();
    void yearsOfDatesAsQDateGivesThem();
    void reservedAreaAndDependantsRoundTrip();
    void numbersAndTexts_data();
    void numbersAndTexts();
    void templateExpansion();
    void configFileReader();
    void messagesGoThroughPrompter();
    void questionsWithoutWidgetsReachThePrompter();
    void questionWithNobodyToAskFailsSoftAssert();
    void calcTrace();
    void unknownFieldIdFailsSoftAssert_data();
    void unknownFieldIdFailsSoftAssert();
    void softAssertLogsEachFailureOnce();
    void tickBoxesOfOlderFilesReadAsAnswers_data();
    void tickBoxesOfOlderFilesReadAsAnswers();
    void typedTextWithoutControlCharacters_data();
    void typedTextWithoutControlCharacters();
    void xmlCharacterData_data();
    void xmlCharacterData();
    void canadianPostalCodes_data();
    void canadianPostalCodes();
};

namespace {
QStringList g_softFailures;
void recordSoftFailure(const QString& what) {
    g_softFailures << what;
}
} // namespace

void TstFormEngine::unknownFieldIdFailsSoftAssert_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("failures");
    // Every typed accessor is called once on the id: none may fail for a field of the form.
    QTest::newRow("field of the form") << 1 << 0;
    QTest::newRow("id the form lacks") << 6 << 10;
    QTest::newRow("negative id") << -1 << 10;
    QTest::newRow("large id") << 100000 << 10;
}

void TstFormEngine::unknownFieldIdFailsSoftAssert() {
    QFETCH(int, id);
    QFETCH(int, failures);
    SampleForm form;
    fill(form);
    const QByteArray before = write(form);
    g_softFailures.clear();
    const SoftAssert::Handler previous = SoftAssert::setHandler(&recordSoftFailure);
    const double f = form.getFloat(id);
    form.setFloat(id, 5.0);
    const int i = form.getInt(id);
    form.setInt(id, 5);
    const bool b = form.getBool(id);
    form.setBool(id, false);
    const CString t = form.getText(id);
    form.setText(id, CString("x"));
    const QDate d = form.getDate(id);
    form.setDate(id, QDate(2000, 1, 1));
    SoftAssert::setHandler(previous);

    QCOMPARE(g_softFailures.size(), failures);
    if (failures == 0)
        return;
    // The getters give the empty value, the setters change nothing, and the report names the
    // form type and the id.
    QCOMPARE(f, 0.0);
    QCOMPARE(i, 0);
    QCOMPARE(b, false);
    QVERIFY(t.IsEmpty());
    QVERIFY(d.isNull());
    QCOMPARE(write(form), before);
    QCOMPARE(g_softFailures.first(), QStringLiteral("form type 7 has no field %1").arg(id));
}

namespace {
QStringList g_warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg)
        g_warnings << msg;
}
} // namespace

void TstFormEngine::softAssertLogsEachFailureOnce() {
    // A running program is not stopped by a failed check; it logs each distinct one once.
    const QByteArray mode = qgetenv("VARNOOK_SOFT_ASSERT");
    qunsetenv("VARNOOK_SOFT_ASSERT");
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&recordWarning);
    SampleForm form(31);
    for (int n = 0; n < 3; ++n) {
        form.setFloat(9, 1.0);
        form.getFloat(10);
    }
    qInstallMessageHandler(previous);
    qputenv("VARNOOK_SOFT_ASSERT", mode);
    QCOMPARE(g_warnings, QStringList({"Soft assertion failed: form type 31 has no field 9",
                                      "Soft assertion failed: form type 31 has no field 10"}));
}

void TstFormEngine::cstringOperations() {
    CString s;
    s.Format("%s - %s (%d)", "T1", "Return", 101);
    QCOMPARE(s, CString("T1 - Return (101)"));
    QVERIFY(CString("abc").CompareNoCase("ABC") == 0);
    QVERIFY(CString("abc").Compare("abd") < 0);
    CString t("  x y  ");
    QCOMPARE(t.Trim(), CString("x y"));
    CString u("a-b-c");
    QCOMPARE(u.Replace("-", "+"), 2);
    QCOMPARE(u, CString("a+b+c"));
    QCOMPARE(CString(QString::fromUtf8("Québec")).GetLength(), 7); // UTF-8 bytes
    QCOMPARE(CString(QString::fromUtf8("Québec")).toQString(), QString::fromUtf8("Québec"));
}

void TstFormEngine::formRoundTripsThroughStream() {
    SampleForm a;
    fill(a);
    const QByteArray bytes = write(a);

    SampleForm b;
    QByteArray copy = bytes;
    MyDataStream in(&copy, QIODevice::ReadOnly);
    QCOMPARE(b.serialize(66080, "k", in), 0);
    QVERIFY(!a.isDataDifferent(&b));
    QCOMPARE(b.getText(2).toQString(), QString::fromUtf8("Émilie Côté"));
    QCOMPARE(b.getDate(5), QDate(1958, 2, 28));
    QVERIFY(b.isAutoFilled());
    QVERIFY(in.atEnd());

    b.setFloat(1, 60000.26);
    QVERIFY(a.isDataDifferent(&b));
}

void TstFormEngine::formCopyCarryAndShare() {
    SampleForm a;
    fill(a);
    SampleForm copy;
    copy.copyData(&a);
    QVERIFY(!copy.isDataDifferent(&a));

    SampleForm next;
    QVERIFY(next.canCarryForward());
    next.carryForward(&a);
    QCOMPARE(next.getInt(3), -42);
    QCOMPARE(next.getBool(4), true);
    QCOMPARE(next.getFloat(1), 0.0); // not carried
    QVERIFY(next.getText(2).IsEmpty());

    SampleForm partner;
    QVERIFY(partner.hasSharedComponent());
    partner.copySharedFromPartner(&a);
    QCOMPARE(partner.getText(2), a.getText(2));
    QCOMPARE(partner.getBool(4), true);
    QCOMPARE(partner.getInt(3), 0); // not shared
}

void TstFormEngine::damagedBodyFailsCleanly() {
    SampleForm a;
    fill(a);
    const QByteArray bytes = write(a);
    // Every truncation fails with -1 and never reads out of bounds.
    for (int n = 0; n < bytes.size(); ++n) {
        QByteArray cut = bytes.left(n);
        MyDataStream in(&cut, QIODevice::ReadOnly);
        SampleForm b;
        QCOMPARE(b.serialize(66080, "k", in), -1);
    }
    // A huge field count is refused without allocating.
    QByteArray bad;
    {
        MyDataStream out(&bad, QIODevice::WriteOnly);
        out << qint8(0) << qint32(0x7fffffff);
    }
    MyDataStream in(&bad, QIODevice::ReadOnly);
    SampleForm b;
    QCOMPARE(b.serialize(66080, "k", in), -1);
}

namespace {
// A body of the sample form made by hand: the mark, the count, then records.
class Body {
public:
    Body(qint32 count) : m_out(&m_bytes, QIODevice::WriteOnly) { m_out << qint8(0) << count; }
    Body& head(qint32 id, qint8 kind) {
        m_out << id << kind;
        return *this;
    }
    template <class T> Body& raw(T v) {
        m_out << v;
        return *this;
    }
    Body& bytes(const char* s) {
        m_out.writeRawData(s, int(qstrlen(s)));
        return *this;
    }
    QByteArray done() const { return m_bytes; }

private:
    QByteArray m_bytes;
    MyDataStream m_out;
};
} // namespace

void TstFormEngine::damagedLengthsAndKinds_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    // The sample form's name (field 2) afterwards: set before the read to "before".
    QTest::addColumn<QString>("name");
    const int ok = QDataStream::Ok, past = QDataStream::ReadPastEnd,
              corrupt = QDataStream::ReadCorruptData;
    const qint8 text = CField::Text, money = CField::Money, date = CField::Date;

    QTest::newRow("text that fills the bytes left")
        << Body(1).head(2, text).raw(qint32(3)).bytes("abc").done() << 0 << ok << "abc";
    QTest::newRow("text longer than the bytes left")
        << Body(1).head(2, text).raw(qint32(100)).bytes("abc").done() << -1 << past << "";
    QTest::newRow("text length of the largest int")
        << Body(1).head(2, text).raw(qint32(0x7fffffff)).bytes("abc").done() << -1 << corrupt << "";
    QTest::newRow("text longer than any stored text")
        << Body(1).head(2, text).raw(qint32(CStringField::kMaxStoredLength + 1)).done() << -1
        << corrupt << "";
    QTest::newRow("negative text length")
        << Body(1).head(2, text).raw(qint32(-5)).bytes("abc").done() << -1 << corrupt << "";
    QTest::newRow("text of a field the table lacks, too long")
        << Body(1).head(77, text).raw(qint32(10)).bytes("abc").done() << -1 << past << "before";
    QTest::newRow("text length cut in two")
        << Body(1).head(2, text).raw(qint16(0)).done() << -1 << past << "";
    QTest::newRow("amount cut in the middle")
        << Body(1).head(1, money).raw(qint32(7)).done() << -1 << past << "before";
    QTest::newRow("date cut in the middle")
        << Body(1).head(5, date).raw(qint32(0)).done() << -1 << past << "before";
    QTest::newRow("id cut in the middle")
        << Body(1).raw(qint16(2)).done() << -1 << past << "before";
    QTest::newRow("more records counted than written")
        << Body(2).head(2, text).raw(qint32(1)).bytes("x").done() << -1 << past << "x";
    QTest::newRow("negative record count") << Body(-1).done() << -1 << corrupt << "before";
    QTest::newRow("record count over the bound")
        << Body(CTaxData_Form::kMaxFieldsInBody + 1).done() << -1 << corrupt << "before";
    QTest::newRow("kind no field has")
        << Body(1).head(2, qint8(9)).raw(qint32(1)).bytes("x").done() << -1 << corrupt << "before";
    QTest::newRow("negative kind")
        << Body(1).head(2, qint8(-1)).done() << -1 << corrupt << "before";
    // A field stored with another kind than the table's is read past and keeps its value.
    QTest::newRow("name stored as an amount")
        << Body(1).head(2, money).raw(12.5).done() << 0 << ok << "before";
    QTest::newRow("unknown id between known ones")
        << Body(2).head(99, money).raw(1.0).head(2, text).raw(qint32(2)).bytes("ok").done() << 0
        << ok << "ok";
}

void TstFormEngine::damagedLengthsAndKinds() {
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, name);
    SampleForm f;
    f.setText(2, CString("before"));
    MyDataStream in(&body, QIODevice::ReadOnly);
    QCOMPARE(f.serialize(66080, "k", in), code);
    QCOMPARE(int(in.status()), status);
    QCOMPARE(f.getText(2).toQString(), name);
    // Nothing was read beyond the body.
    QVERIFY(in.pos() <= body.size());
}

namespace {
// One value of every width the return file uses, written by any stream with << and read back
// with >>.
template <class Stream> void writeSample(Stream& s) {
    s << qint8(-5) << quint8(250) << qint16(-300) << quint16(65000) << qint32(-70000)
      << quint32(4000000000u) << qint64(-5000000000LL) << quint64(9000000000ULL) << true << false
      << 1234.5625 << -0.0 << std::numeric_limits<double>::infinity() << float(2.5) << "c text";
    s.writeRawData("raw", 3);
}

struct Sample {
    qint8 a = 1;
    quint8 b = 1;
    qint16 c = 1;
    quint16 d = 1;
    qint32 e = 1;
    quint32 f = 1;
    qint64 g = 1;
    quint64 h = 1;
    bool i = true, j = true;
    double k = 1, l = 1, m = 1;
    float n = 1;
    qint32 textLength = 1;
    int raw = 1;
    char bytes[12] = {};
};

template <class Stream> QString readSample(Stream& s) {
    Sample v;
    QStringList seen;
    auto step = [&](const char* what, auto value) {
        seen << QStringLiteral("%1=%2 status %3").arg(what).arg(value).arg(int(s.status()));
    };
    s >> v.a;
    step("a", int(v.a));
    s >> v.b;
    step("b", int(v.b));
    s >> v.c;
    step("c", v.c);
    s >> v.d;
    step("d", v.d);
    s >> v.e;
    step("e", v.e);
    s >> v.f;
    step("f", v.f);
    s >> v.g;
    step("g", v.g);
    s >> v.h;
    step("h", v.h);
    s >> v.i >> v.j;
    step("ij", int(v.i) * 2 + int(v.j));
    s >> v.k >> v.l >> v.m;
    step("klm", QString::number(v.k) + QString::number(1 / v.l) + QString::number(v.m));
    s >> v.n;
    step("n", v.n);
    s >> v.textLength;
    step("length", v.textLength);
    v.raw = s.readRawData(v.bytes, 7);
    step("text", QString::number(v.raw) + QString::fromLatin1(v.bytes, std::max(v.raw, 0)));
    v.raw = s.skipRawData(5);
    step("skip", v.raw);
    return seen.join('\n');
}
} // namespace

void TstFormEngine::streamMatchesQtDataStream() {
    // The return file is the byte layout of Qt's data stream: every value writes the same bytes.
    QByteArray qtBytes, ours;
    {
        QDataStream qt(&qtBytes, QIODevice::WriteOnly);
        qt.setVersion(QDataStream::Qt_5_15);
        qt.setByteOrder(QDataStream::BigEndian);
        writeSample(qt);
        MyDataStream my(&ours, QIODevice::WriteOnly);
        writeSample(my);
    }
    QCOMPARE(ours.toHex(), qtBytes.toHex());

    // Read from every cut of those bytes, each value, each status and what raw reads return
    // are Qt's: a short read gives 0 and ReadPastEnd, and the stream goes on reading.
    for (int n = 0; n <= ours.size(); ++n) {
        QByteArray cut = ours.left(n);
        QDataStream qt(&cut, QIODevice::ReadOnly);
        qt.setVersion(QDataStream::Qt_5_15);
        qt.setByteOrder(QDataStream::BigEndian);
        MyDataStream my(&cut, QIODevice::ReadOnly);
        QCOMPARE(readSample(my), readSample(qt));
        QCOMPARE(my.atEnd(), qt.atEnd());
    }

    // After a failure nothing more is written.
    QByteArray stopped;
    {
        MyDataStream s(&stopped, QIODevice::WriteOnly);
        s << qint32(1);
        s.setStatus(QDataStream::ReadCorruptData);
        s << qint32(2);
        QCOMPARE(s.writeRawData("ab", 2), -1);
        QCOMPARE(s.status(), QDataStream::ReadCorruptData);
    }
    QCOMPARE(stopped, QByteArray("\0\0\0\1", 4));
}

void TstFormEngine::streamOverDevicesAndArrays() {
    // Write-only over an array that holds bytes: written over from the start, as Qt's buffer
    // does; Append writes after them; a read-only stream refuses writes.
    QByteArray held("abcdef");
    {
        MyDataStream s(&held, QIODevice::WriteOnly);
        s << qint8(1) << qint16(0x0203);
    }
    QCOMPARE(held, QByteArray("\1\2\3def"));
    {
        MyDataStream s(&held, QIODevice::Append);
        s << qint8(9);
    }
    QCOMPARE(held, QByteArray("\1\2\3def\x09"));
    {
        MyDataStream s(&held, QIODevice::ReadOnly);
        s << qint8(7);
        QCOMPARE(s.status(), QDataStream::WriteFailed);
    }
    QCOMPARE(held.size(), 7);

    // Over a device: read once, then placed where reading stopped when the stream goes.
    QBuffer device(&held);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QVERIFY(device.seek(1));
    {
        MyDataStream s(&device);
        QVERIFY(s.IsLoading());
        QCOMPARE(s.bytesLeft(), qint64(6));
        qint16 v = 0;
        s >> v;
        QCOMPARE(v, qint16(0x0203));
        QCOMPARE(s.peek(2), QByteArray("de"));
        QCOMPARE(s.pos(), qint64(2));
        QVERIFY(s.seek(5));
        QVERIFY(!s.seek(7));
        QCOMPARE(s.pos(), qint64(5));
    }
    QCOMPARE(device.pos(), qint64(6));

    // A write-only device is written through as values come.
    QByteArray out;
    QBuffer sink(&out);
    QVERIFY(sink.open(QIODevice::WriteOnly));
    MyDataStream w(&sink);
    QVERIFY(w.IsStoring());
    w << qint32(7);
    QCOMPARE(out, QByteArray("\0\0\0\7", 4));
    // A text longer than the bytes left is refused without reading on.
    QByteArray shortText;
    {
        MyDataStream s(&shortText, QIODevice::WriteOnly);
        s << qint32(100) << qint8('x');
    }
    MyDataStream r(&shortText, QIODevice::ReadOnly);
    CString text("kept?");
    QVERIFY(!r.readCString(text));
    QVERIFY(text.IsEmpty());
    QCOMPARE(r.status(), QDataStream::ReadPastEnd);
    QCOMPARE(r.bytesLeft(), qint64(1));
}

namespace {
// A form whose table the test changes between objects, and which adds fields later.
FieldDef g_changing[] = {
    {1, "", "First label", CField::Money, CField::None},
    {9, "", "Nine as an amount", CField::Money, CField::None},
    // The same id again: the field added last is the one found by id.
    {9, "", "Nine as a count", CField::Integer, CField::None},
    // Far apart, so not every id fits one index.
    {500000, "", "Far", CField::Money, CField::None},
    {-3, "", "Negative", CField::Text, CField::None},
};

class ChangingForm : public CTaxData_Form {
public:
    ChangingForm() : CTaxData_Form(8) { addFields(g_changing); }
    void addMore(int from, int count) {
        std::vector<FieldDef> more;
        for (int i = 0; i < count; ++i)
            more.push_back(FieldDef{from + i, "", "Row", CField::Date, CField::None});
        addFields(more.data(), more.size());
    }
};
} // namespace

void TstFormEngine::formsOfOneTableShareTheirLayout() {
    SampleForm a, b;
    fill(a);
    QCOMPARE(a.fields().size(), size_t(5));
    // Each object has its own values over the table they share.
    QCOMPARE(b.getFloat(1), 0.0);
    QVERIFY(b.getText(2).IsEmpty());
    QCOMPARE(QByteArray(b.field(1)->label()), QByteArray("Employment income"));
    QCOMPARE(b.field(1)->label(), a.field(1)->label());
    // A field given its own list of values does not give it to the other objects.
    static const FieldChoice codes[] = {{1, "One"}, {0, nullptr}};
    a.field(3)->setChoices(codes);
    QCOMPARE(a.field(3)->choices(), codes);
    QVERIFY(!b.field(3)->choices());
    QCOMPARE(QByteArray(a.field(3)->label()), QByteArray("Count"));

    ChangingForm c;
    QCOMPARE(c.field(9)->kind(), CField::Integer);
    c.setInt(9, 4);
    c.setFloat(500000, 2.5);
    c.setText(-3, CString("minus"));
    QCOMPARE(c.getInt(9), 4);
    QCOMPARE(c.getFloat(9), 4.0);
    QCOMPARE(c.getFloat(500000), 2.5);
    QCOMPARE(c.getText(-3), CString("minus"));
    QVERIFY(!c.field(499999));
    QVERIFY(!c.field(2));
    // A body keeps every field, the duplicate too, and reads back into a new object.
    const QByteArray bytes = write(c);
    ChangingForm d;
    QByteArray copy = bytes;
    MyDataStream in(&copy, QIODevice::ReadOnly);
    QCOMPARE(d.serialize(66080, "k", in), 0);
    QVERIFY(!d.isDataDifferent(&c));
    ChangingForm e;
    e.copyData(&c);
    QCOMPARE(e.getFloat(500000), 2.5);
    QCOMPARE(e.getInt(9), 4);

    // A table changed in place makes objects of the changed table, not of the one before.
    g_changing[0].label = "Changed label";
    g_changing[3].kind = CField::Integer;
    ChangingForm changed;
    QCOMPARE(QByteArray(changed.field(1)->label()), QByteArray("Changed label"));
    QCOMPARE(changed.field(500000)->kind(), CField::Integer);
    QCOMPARE(QByteArray(c.field(1)->label()), QByteArray("First label"));
    g_changing[0].label = "First label";
    g_changing[3].kind = CField::Money;
}

void TstFormEngine::fieldsAddedLaterKeepTheEarlierOnes() {
    ChangingForm f;
    f.setFloat(1, 11.0);
    CField* first = f.field(1);
    f.addMore(100, 3);
    f.addMore(200, 2);
    // The fields that were there do not move (a page may hold them) and keep their values.
    QCOMPARE(f.field(1), first);
    QCOMPARE(f.getFloat(1), 11.0);
    QCOMPARE(f.fields().size(), size_t(10));
    QCOMPARE(f.fields()[5]->id(), 100);
    QCOMPARE(f.fields()[9]->id(), 201);
    f.setDate(201, QDate(2022, 5, 1));
    QCOMPARE(f.getDate(201), QDate(2022, 5, 1));

    // Another object growing the same way reads the first one's body.
    ChangingForm g;
    g.addMore(100, 3);
    g.addMore(200, 2);
    QByteArray bytes = write(f);
    MyDataStream in(&bytes, QIODevice::ReadOnly);
    QCOMPARE(g.serialize(66080, "k", in), 0);
    QCOMPARE(g.getDate(201), QDate(2022, 5, 1));
    QVERIFY(!g.isDataDifferent(&f));
    // One that has not grown drops the fields it lacks and reads the rest.
    ChangingForm h;
    MyDataStream again(&bytes, QIODevice::ReadOnly);
    QCOMPARE(h.serialize(66080, "k", again), 0);
    QCOMPARE(h.getFloat(1), 11.0);
    QVERIFY(!h.field(201));
}

namespace {
// Another table over some of the sample form's ids: 1 and 2 as in the sample, 3 of another
// kind, 5 missing, and ids of its own.
class OtherForm : public CTaxData_Form {
public:
    OtherForm() : CTaxData_Form(8) {
        static const FieldDef defs[] = {
            {20, "", "Own amount", CField::Money, CField::None},
            {2, "", "Name", CField::Text, CField::None},
            {1, "", "Income", CField::Money, CField::None},
            {3, "", "Count as text", CField::Text, CField::None},
            {4, "", "Resident", CField::Boolean, CField::None},
            {700000, "", "Far id", CField::Money, CField::None},
        };
        addFields(defs);
    }
};
} // namespace

void TstFormEngine::fieldsCopiedByIdBetweenTables() {
    SampleForm from;
    fill(from);
    OtherForm to;
    to.setText(3, CString("kept"));
    to.setFloat(20, 7.0);
    to.setFloat(700000, 8.0);
    // One id: copied when both have it with one kind.
    to.copyField(from, 1);
    QCOMPARE(to.getFloat(1), 60000.25);
    to.copyField(from, 3); // a count into a text field: nothing
    QCOMPARE(to.getText(3), CString("kept"));
    to.copyField(from, 20); // the sample lacks it
    QCOMPARE(to.getFloat(20), 7.0);

    // A range, twice (the second time from the plan made the first time), then a narrower one.
    for (int round = 0; round < 2; ++round) {
        OtherForm all;
        all.setText(3, CString("kept"));
        all.setFloat(700000, 8.0);
        all.copyFields(from, 0, 1000000);
        QCOMPARE(all.getFloat(1), 60000.25);
        QCOMPARE(all.getText(2), CString("Émilie Côté"));
        QCOMPARE(all.getText(3), CString("kept"));
        QVERIFY(all.getBool(4));
        QCOMPARE(all.getFloat(700000), 8.0);
    }
    OtherForm part;
    part.copyFields(from, 2, 4);
    QCOMPARE(part.getFloat(1), 0.0);
    QCOMPARE(part.getText(2), CString("Émilie Côté"));
    QVERIFY(!part.getBool(4));
    // The other way round, and onto itself (nothing changes).
    SampleForm back;
    back.copyFields(part, 0, 1000000);
    QCOMPARE(back.getText(2), CString("Émilie Côté"));
    QCOMPARE(back.getInt(3), 0);
    back.copyFields(back, 0, 1000000);
    QCOMPARE(back.getText(2), CString("Émilie Côté"));
}

void TstFormEngine::yearsOfDatesAsQDateGivesThem() {
    QCOMPARE(dateYear(QDate()), 0);
    // Every day from before year 1 to well past any return.
    for (qint64 jd = QDate(-400, 1, 1).toJulianDay(); jd <= QDate(3000, 12, 31).toJulianDay();
         ++jd) {
        const QDate d = QDate::fromJulianDay(jd);
        if (dateYear(d) != d.year())
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
    for (const QDate& d : {QDate(-4713, 1, 2), QDate(9999, 12, 31), QDate(1, 1, 1),
                           QDate(-1, 12, 31), QDate(100000, 3, 1), QDate(-100000, 2, 28)})
        QCOMPARE(dateYear(d), d.year());
}

void TstFormEngine::reservedAreaAndDependantsRoundTrip() {
    CReservedArea area;
    area.setString(1, "secret");
    area.setString(2, "7305kel46918273");
    DependantInfoStruct deps;
    deps.AllocData(12);
    deps.GetAt(0)->firstName = "Léa";
    deps.GetAt(0)->birthDate = QDate(2015, 6, 1);
    deps.GetAt(0)->relationship = 1;
    deps.GetAt(1)->firstName = "Paul";
    deps.GetAt(1)->birthDate = QDate(1940, 1, 1);
    deps.GetAt(1)->relationship = 3;
    deps.GetAt(1)->infirm = true;

    QByteArray buf;
    {
        MyDataStream out(&buf, QIODevice::WriteOnly);
        area.writeToArchive(out);
        QVERIFY(deps.serilize(66080, out));
    }
    CReservedArea area2;
    DependantInfoStruct deps2;
    MyDataStream in(&buf, QIODevice::ReadOnly);
    QVERIFY(area2.readFromArchive(in));
    QVERIFY(deps2.serilize(66080, in));
    QCOMPARE(area2.getString(1), CString("secret"));
    QCOMPARE(area2.getString(2), CString("7305kel46918273"));
    QVERIFY(area2.getString(3).IsEmpty());
    QVERIFY(deps2 == deps);
    QCOMPARE(deps2.GetCount(), 12);
    QCOMPARE(deps2.GetDepChildrenNumberBetweenAges(0, 17), 1);
    QCOMPARE(deps2.GetDepNumberBetweenAges(0, 6), 0);
    QCOMPARE(deps2.GetInfirmDependantsNumberNotUnderAge(18), 1);
    QCOMPARE(deps2.GetInfirmDependantsNumberNotUnderAge(-1), 1);
    deps2.GetAt(5)->lastName = "x";
    QVERIFY(deps2 != deps);
}

void TstFormEngine::numbersAndTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plain") << "123.45" << 123.45;
    QTest::newRow("commas and dollar") << " $1,234.50 " << 1234.5;
    QTest::newRow("negative") << "-7" << -7.0;
    QTest::newRow("leading number") << "12abc" << 12.0;
    QTest::newRow("not a number") << "abc" << 0.0;
}

void TstFormEngine::numbersAndTexts() {
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(myStringToDouble(CString(text)), number);
}

void TstFormEngine::templateExpansion() {
    std::map<std::string, std::string> keys{{"sin", "046454286"}, {"name", "A & B"}};
    QCOMPARE(expandTemplate("<s>$$(sin)</s><n>$$(name)</n><x>$$(none)</x>$$(", keys),
             CString("<s>046454286</s><n>A & B</n><x></x>$$("));
    QVERIFY(checkEmail("a.b@example.ca"));
    QVERIFY(!checkEmail("a.b@"));
    QVERIFY(!checkEmail("plain"));
    QVERIFY(CheckSIN("046 454 286"));
    QVERIFY(!CheckSIN("046454287"));
    QCOMPARE(makeValidFilename("a/b:c?.r22"), CString("a_b_c_.r22"));
    QCOMPARE(roundDollar(2.5), 3.0);
    QCOMPARE(roundDollar(-2.5), -3.0);
    QCOMPARE(roundCents(2.675), 2.68);
    QCOMPARE(sha256Hex("abc"),
             CString("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QTemporaryDir tmp;
    QVERIFY(makeFolderExists(CString(tmp.path() + "/a/b/c")));
    QVERIFY(QDir(tmp.path() + "/a/b/c").exists());
}

namespace {
class SampleConfig : public CAppConfig {
public:
    SampleConfig() {
        registerText("Host", &host);
        registerSwitch("MODEDEBUG", &debug);
    }
    void afterReadConfigFile() override { ++afterCalls; }
    CString host = "default.example";
    bool debug = false;
    int afterCalls = 0;
};
} // namespace

void TstFormEngine::configFileReader() {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/gr_path.ini";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# comment\nHost = cra.example \nMODEDEBUG=1\nUnknown=5\nnoequals\n");
    }
    SampleConfig c;
    QVERIFY(c.readConfigFile(path.toUtf8().constData()));
    QCOMPARE(c.host, CString("cra.example"));
    QVERIFY(c.debug);
    QCOMPARE(c.afterCalls, 1);

    SampleConfig missing;
    QVERIFY(!missing.readConfigFile((tmp.path() + "/none.ini").toUtf8().constData()));
    QCOMPARE(missing.host, CString("default.example"));
    QCOMPARE(missing.afterCalls, 1);
}

void TstFormEngine::messagesGoThroughPrompter() {
    ScriptedPrompter p;
    p.answer(QMessageBox::Ok).answer(QMessageBox::No).answer(QMessageBox::Yes);
    p.dialog([](QDialog* d) {
        static_cast<dlgGeneralInput*>(d)->setInput("pw");
        return int(QDialog::Accepted);
    });
    gMsgInformation(1, "hello", nullptr);
    QCOMPARE(gMsgQuestion(1, "sure?", nullptr), QMessageBox::No);
    QVERIFY(CYesNoContinueDlg::warnYesNoMsg(nullptr, "T", "go on?"));
    dlgGeneralInput in("Enter password to open file");
    in.setMsg(0, "Please enter the password for this return file");
    QCOMPARE(in.exec(), int(QDialog::Accepted));
    QCOMPARE(in.getInput(), QString("pw"));
    QCOMPARE(p.titles(), QStringList({"Varnook 2022 for EFile", "Varnook 2022 for EFile", "T",
                                      "Enter password to open file"}));
    QCOMPARE(p.texts().mid(0, 3), QStringList({"hello", "sure?", "go on?"}));
    QVERIFY2(p.problems().isEmpty(), qPrintable(p.problems()));

    gMsgInformation(2, "unexpected", nullptr);
    QCOMPARE(p.failures().size(), 1);
    QCOMPARE(p.seen().back().title, QString("Varnook 2022 for NetFile"));
}

// The questions of code that knows no widgets are the same boxes and dialogs as the widget
// code's, asked through the prompter over the window they name.
void TstFormEngine::questionsWithoutWidgetsReachThePrompter() {
    ScriptedPrompter p;
    QWidget window;
    PromptedQuestions::setMainWindow(&window);
    QSize composedSize;
    QWidget* composedParent = nullptr;
    QStringList composedLines;
    QWidget* inputParent = &window;
    QStringList inputMessages;
    p.answer(QMessageBox::Yes).answer(QMessageBox::Ok).answer(QMessageBox::No);
    p.dialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CYesNoContinueDlg*>(d);
        composedSize = dlg->size();
        composedParent = dlg->parentWidget();
        for (int i = 1; i <= 4; ++i)
            composedLines << dlg->msg(i);
        return 1;
    });
    p.dialog([&](QDialog* d) {
        auto* in = qobject_cast<dlgGeneralInput*>(d);
        inputParent = in->parentWidget();
        for (int i = 0; i <= 3; ++i)
            inputMessages << in->msg(i);
        in->setInput("secret");
        return int(QDialog::Accepted);
    });
    p.dialog([](QDialog*) { return int(QDialog::Rejected); });

    Questions& ask = Questions::current();
    QVERIFY(ask.warnYesNo(Questions::Over::MainWindow, "Warning", "Go on?"));
    ask.inform(Questions::Over::NoWindow, "file path", "/x");
    QVERIFY(!ask.warnYesNo(Questions::Over::NoWindow, "Warning", "Really?"));
    QVERIFY(ask.continueOrCancel(Questions::Over::MainWindow, "Composed",
                                 {{2, "second"}, {4, "https://example.org", true}},
                                 QSize(410, 220)));
    QString answer;
    QVERIFY(ask.input(Questions::Over::NoWindow, "Password", {{0, "above"}, {3, "below"}}, true,
                      answer));
    QCOMPARE(answer, QString("secret"));
    QVERIFY(!ask.input(Questions::Over::NoWindow, "Password", {}, true, answer));
    PromptedQuestions::setMainWindow(nullptr);

    QCOMPARE(p.titles(),
             QStringList({"Warning", "file path", "Warning", "Composed", "Password", "Password"}));
    QCOMPARE(p.seen().at(0).parent, &window);
    QCOMPARE(p.seen().at(1).parent, nullptr);
    QCOMPARE(composedParent, &window);
    QCOMPARE(composedSize, QSize(410, 220));
    QCOMPARE(composedLines, QStringList({"", "second", "", "https://example.org"}));
    QCOMPARE(inputParent, nullptr);
    QCOMPARE(inputMessages, QStringList({"above", "", "", "below"}));
    QVERIFY2(p.problems().isEmpty(), qPrintable(p.problems()));
}

// Without an asker nobody can answer: the question is the program's own mistake, and it gets
// the negative answer. So is a question line outside the dialog's four.
void TstFormEngine::questionWithNobodyToAskFailsSoftAssert() {
    g_softFailures.clear();
    const SoftAssert::Handler previous = SoftAssert::setHandler(&recordSoftFailure);
    Questions::install(nullptr);
    QString answer = "kept";
    const bool yes = Questions::current().warnYesNo(Questions::Over::MainWindow, "Warning", "?");
    const bool typed =
        Questions::current().input(Questions::Over::NoWindow, "Password", {}, true, answer);
    PromptedQuestions::install();
    CYesNoContinueDlg dlg("T");
    dlg.setMsg(5, "fifth");
    dlgGeneralInput in("T");
    in.setMsg(4, "fifth");
    SoftAssert::setHandler(previous);
    QVERIFY(!yes);
    QVERIFY(!typed);
    QCOMPARE(answer, QString("kept"));
    QCOMPARE(g_softFailures,
             QStringList({"question \"Warning\" asked before an asker was installed",
                          "question \"Password\" asked before an asker was installed",
                          "question line 5 is not one of 1 to 4",
                          "input message 4 is not one of 0 to 3"}));
}

void TstFormEngine::calcTrace() {
    CalcTrace::setEnabled(false);
    CALC_TRACE("off");
    QVERIFY(CalcTrace::take().isEmpty());
    CalcTrace::setEnabled(true);
    CALC_TRACE("a");
    CALC_TRACE("b");
    QCOMPARE(CalcTrace::take(), QStringList({"a", "b"}));
    QVERIFY(CalcTrace::take().isEmpty());
    CalcTrace::setEnabled(false);
}

namespace {
// The same field ids as SampleForm's, but with the answer (1 yes, 2 no, 0 not answered) that
// field 4 became.
class AnswerForm : public CTaxData_Form {
public:
    AnswerForm() : CTaxData_Form(7) {
        static const FieldDef defs[] = {
            {1, "10100", "Employment income", CField::Money, CField::None},
            {2, "", "Name", CField::Text, CField::Shared},
            {3, "", "Count", CField::Integer, CField::CarryForward},
            {4, "", "Resident", CField::Integer, CField::TickAnswer},
            {5, "", "Birth date", CField::Date, CField::None},
        };
        addFields(defs);
    }
};
} // namespace

void TstFormEngine::tickBoxesOfOlderFilesReadAsAnswers_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("answer");
    QTest::newRow("a stored tick is yes") << true << 1;
    QTest::newRow("no tick is not answered") << false << 0;
}

void TstFormEngine::tickBoxesOfOlderFilesReadAsAnswers() {
    QFETCH(bool, ticked);
    QFETCH(int, answer);
    SampleForm old;
    fill(old);
    old.setBool(4, ticked);
    QByteArray bytes = write(old);
    AnswerForm now;
    now.setInt(4, 2);
    MyDataStream in(&bytes, QIODevice::ReadOnly);
    QCOMPARE(now.serialize(66080, "k", in), 0);
    QVERIFY(in.atEnd());
    QCOMPARE(now.getInt(4), answer);
    // The fields around it read as they were.
    QCOMPARE(now.getInt(3), -42);
    QCOMPARE(now.getDate(5), QDate(1958, 2, 28));

    // Written again, the answer is an answer: "no" reads back as "no".
    now.setInt(4, 2);
    QByteArray again = write(now);
    AnswerForm back;
    MyDataStream in2(&again, QIODevice::ReadOnly);
    QCOMPARE(back.serialize(66080, "k", in2), 0);
    QCOMPARE(back.getInt(4), 2);
    // A field without the flag that changed kind keeps its default.
    SampleForm plain;
    plain.setBool(4, false);
    QByteArray answered = write(now);
    MyDataStream in3(&answered, QIODevice::ReadOnly);
    QCOMPARE(plain.serialize(66080, "k", in3), 0);
    QCOMPARE(plain.getBool(4), false);
}

void TstFormEngine::typedTextWithoutControlCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("accents and XML-special characters")
        << QString::fromUtf8("Émilie O'Brien & <Côté> \"x\"") << true;
    QTest::newRow("a character beyond the basic plane")
        << QString::fromUtf8("A \xf0\x9f\x98\x80") << true;
    QTest::newRow("line feed") << "12 Main St\nApt 4" << false;
    QTest::newRow("carriage return") << "12 Main St\r" << false;
    QTest::newRow("tab") << "Marie\tClaire" << false;
    QTest::newRow("NUL") << QString(QChar(0)) + "x" << false;
    QTest::newRow("escape") << "a\x1b[1m" << false;
    QTest::newRow("delete") << "a\x7f" << false;
    QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
    QTest::newRow("lone surrogate") << QString("a") + QChar(0xd800) << false;
    QTest::newRow("non-character FFFF") << QString("a") + QChar(0xffff) << false;
}

void TstFormEngine::typedTextWithoutControlCharacters() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    SampleForm f;
    f.setText(2, "before");
    QCOMPARE(f.field(2)->setText(typed), taken);
    QCOMPARE(f.getText(2).toQString(), taken ? typed : QStringLiteral("before"));
}

void TstFormEngine::xmlCharacterData_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("the five specials")
        << QByteArray("a&b<c>d\"e'f") << QByteArray("a&amp;b&lt;c&gt;d&quot;e&apos;f");
    QTest::newRow("accents stay UTF-8")
        << QByteArray("Ren\xc3\xa9 \xc5\x81") << QByteArray("Ren\xc3\xa9 \xc5\x81");
    QTest::newRow("line ends and tab as references")
        << QByteArray("a\r\nb\tc") << QByteArray("a&#13;&#10;b&#9;c");
    QTest::newRow("other controls dropped") << QByteArray("a\x01"
                                                          "b\x1f"
                                                          "c\x0b"
                                                          "d\x0c")
                                            << QByteArray("abcd");
    QTest::newRow("NUL dropped") << QByteArray("a\0b", 3) << QByteArray("ab");
    QTest::newRow("stray and cut UTF-8 dropped") << QByteArray("a\xff"
                                                               "b\xc3")
                                                 << QByteArray("ab");
    QTest::newRow("overlong form dropped") << QByteArray("a\xc0\xaf"
                                                         "b")
                                           << QByteArray("ab");
    QTest::newRow("encoded surrogate dropped") << QByteArray("a\xed\xa0\x80"
                                                             "b")
                                               << QByteArray("ab");
    QTest::newRow("U+FFFF dropped") << QByteArray("a\xef\xbf\xbf"
                                                  "b")
                                    << QByteArray("ab");
    QTest::newRow("four-byte character kept")
        << QByteArray("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
}

void TstFormEngine::xmlCharacterData() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(netfile::xmlEscaped(text), escaped);
    // Whatever went in, the element is well-formed XML and reads back without the dropped.
    const QByteArray doc = "<a>" + netfile::xmlEscaped(text) + "</a>";
    QXmlStreamReader reader(doc);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TstFormEngine::canadianPostalCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("check");
    QTest::newRow("Ontario") << "K1A 0B1" << 9 << int(kPostalCodeFits);
    QTest::newRow("lower case with a hyphen") << "m5v-2t6" << 9 << int(kPostalCodeFits);
    QTest::newRow("Quebec's H in Ontario") << "H2X 1Y4" << 9 << int(kPostalCodeOtherProvince);
    QTest::newRow("Quebec's G") << "G1R 4P5" << 11 << int(kPostalCodeFits);
    QTest::newRow("Newfoundland") << "A1C 5M2" << 5 << int(kPostalCodeFits);
    QTest::newRow("Nunavut and the Northwest Territories share X")
        << "X0A 0H0" << 7 << int(kPostalCodeFits);
    QTest::newRow("Yukon") << "Y1A 2C6" << 13 << int(kPostalCodeFits);
    QTest::newRow("Alberta's T in British Columbia")
        << "T2P 1J9" << 2 << int(kPostalCodeOtherProvince);
    QTest::newRow("five digits") << "12345" << 9 << int(kNotAPostalCode);
    QTest::newRow("digit first") << "1K1 A0B" << 9 << int(kNotAPostalCode);
    QTest::newRow("letter not used") << "K1O 0B1" << 9 << int(kNotAPostalCode);
    QTest::newRow("W never first") << "W1A 0B1" << 9 << int(kNotAPostalCode);
    QTest::newRow("seven characters") << "K1A 0B12" << 9 << int(kNotAPostalCode);
    QTest::newRow("no province: the form alone") << "H2X 1Y4" << 0 << int(kPostalCodeFits);
}

void TstFormEngine::canadianPostalCodes() {
    QFETCH(QString, code);
    QFETCH(int, province);
    QFETCH(int, check);
    QCOMPARE(int(checkPostalCode(CString(code), province)), check);
}

QTEST_MAIN(TstFormEngine)
#include "tst_formengine.moc"
