// The .r22 return file: round trips, the byte layout, every version threshold, refused
// versions, the read password, records that are dropped or cannot be created, saving.
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "fedformsfactory.h"
#include "interviews.h"
#include "modelsettings.h"
#include "returnfilekey.h"
#include "scriptedprompter.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include "dlggeneralinput.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace fixtures;

namespace {
const QString kDamaged =
    QStringLiteral("The file being opened may be damaged, please verify the data after opening.");
const QString kLater = QStringLiteral(
    "The tax return file is prepared by a much later version of Varnook. Please use the right "
    "version of Varnook to open the tax return file.");

std::unique_ptr<CTaxData_Form> form(ENUMTYPE_FORM type, int seed) {
    std::unique_ptr<CTaxData_Form> f(AllocFederalForm(type));
    fillFields(*f, seed);
    return f;
}

std::unique_ptr<CTaxData_Form> slip(ENUMTYPE_SLIP type, int seed) {
    std::unique_ptr<CTaxData_Form> f(AllocSlipObject(type));
    fillFields(*f, seed);
    return f;
}

std::unique_ptr<CTaxData_Form> note(const char* title) {
    auto n = std::make_unique<TaxData_TaxNote>();
    n->setText(TaxData_TaxNote::fTitle, title);
    return n;
}

STRUCT_FORMDATA_ITEM_2004* formItem(IndividualTaxData* p, ENUMTYPE_FORM type) {
    std::list<STRUCT_FORMDATA_ITEM_2004*> items;
    p->GetFormDataList(type, items);
    return items.size() == 1 ? items.front() : nullptr;
}

// Answers the password dialog with a text, or cancels it.
std::function<int(QDialog*)> typePassword(const QString& text) {
    return [text](QDialog* d) {
        auto* input = qobject_cast<dlgGeneralInput*>(d);
        if (!input)
            return int(QDialog::Rejected);
        input->setInput(text);
        return int(QDialog::Accepted);
    };
}
} // namespace

class TestReturnFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void byteLayout();
    void savingWithoutProvince();
    void saveFailureIsReported();
    void versionThresholds_data();
    void versionThresholds();
    void refusedVersions_data();
    void refusedVersions();
    void password_data();
    void password();
    void passwordAskedInTestMode();
    void passwordGuardsPartlyReadFile();
    void uncreatableRecords_data();
    void uncreatableRecords();
    void droppedRecords_data();
    void droppedRecords();
    void secondSummaryDropped();
    void repeatedSingleFormReadIntoFirst();
    void missingProvinceDropsForms();
    void personNotAsFileHoldsIsPartial_data();
    void personNotAsFileHoldsIsPartial();
    void recordCountsBounded_data();
    void recordCountsBounded();
    void countAboveRemainingBytesIsDamage();
    void nextIdSettled_data();
    void nextIdSettled();
    void itemIdAboveLimitIsDamage_data();
    void itemIdAboveLimitIsDamage();
    void t1mCarryAmountRead();
    void answersTickedInOlderFiles();
    void keyTextIsConfigurable();
    void dependantRecordGrowsToTwelve();
    void personalSettings();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestReturnFile::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    Prompter::install(m_prompter.get());
    ReturnFileKey::setText(CString());
    setModelSettingsProvider(nullptr);
}

void TestReturnFile::cleanup() {
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    Prompter::install(nullptr);
    m_prompter.reset();
    ReturnFileKey::setText(CString());
    setModelSettingsProvider(nullptr);
}

void TestReturnFile::roundTrip_data() {
    QTest::addColumn<bool>("coupled");
    QTest::newRow("single") << false;
    QTest::newRow("coupled") << true;
}

void TestReturnFile::roundTrip() {
    QFETCH(bool, coupled);
    auto family = coupled ? newCoupledFamily() : newSingleFamily();
    QCOMPARE(family->IsCoupledReturn(), coupled);
    family->getMainTaxData()->SetReserved(4242);

    QTemporaryDir dir;
    const QString path = dir.filePath("client.r22");
    QCOMPARE(family->saveToFile(CString(path), 1), 0);

    int code = -99;
    std::unique_ptr<CFamilyTaxData> read(CFamilyTaxData::serializeFromFile(CString(path), code));
    QVERIFY(read);
    QCOMPARE(code, 0);
    QVERIFY(*read == *family);
    QVERIFY(!(*read != *family));
    QVERIFY(read->getPersonalSettings() == family->getPersonalSettings());
    QCOMPARE(read->IsCoupledReturn(), coupled);
    QCOMPARE(read->getMainTaxData()->IsCoupled(), coupled);
    QCOMPARE(read->getMainTaxData()->GetReserved(), 4242);
    QCOMPARE(read->getMainTaxData()->PeekNextUniqueID(),
             family->getMainTaxData()->PeekNextUniqueID());
    QCOMPARE(read->getDependants()->GetCount(), 12);
    QCOMPARE(read->getDependants()->GetAt(0)->firstName, CString("Lea"));

    // Ids and shared links come back as they were.
    IndividualTaxData* persons[] = {family->getMainTaxData(), family->getSpouseTaxData()};
    IndividualTaxData* readPersons[] = {read->getMainTaxData(), read->getSpouseTaxData()};
    for (int p = 0; p < 2; ++p) {
        auto a = persons[p]->GetSlipList().begin();
        auto b = readPersons[p]->GetSlipList().begin();
        QCOMPARE(readPersons[p]->GetSlipList().size(), persons[p]->GetSlipList().size());
        for (; a != persons[p]->GetSlipList().end(); ++a, ++b) {
            QCOMPARE((*b)->id, (*a)->id);
            QCOMPARE((*b)->sharedId, (*a)->sharedId);
        }
    }

    // The summary is the first form record; a second write gives the same bytes.
    QCOMPARE(read->getMainTaxData()->GetFormList().front()->formType, 93u);
    QCOMPARE(writeFamily(*read), writeFamily(*family));
}

void TestReturnFile::byteLayout() {
    // A single return put together by hand: the T1 before the summary, a slip, a note.
    CFamilyTaxData family(0);
    IndividualTaxData* main = family.getMainTaxData();
    main->SetProvince(9);
    STRUCT_FORMDATA_ITEM_2004* t1 = main->NewFormDataItem(1, 0, true, 0, false);
    STRUCT_FORMDATA_ITEM_2004* summary = main->NewFormDataItem(93, 0, true, 0, false);
    fillFields(*t1->form, 5);
    fillFields(*summary->form, 9);
    STRUCT_SLIPDATA_ITEM_2004* t4 = main->NewSlipData(1, 0, 0);
    fillFields(*t4->slip, 3);
    main->SetSharedSlip(t4->slip, 7);
    STRUCT_NOTEDATA_ITEM_2004* n = main->NewNoteData(5);
    n->note->setText(TaxData_TaxNote::fTitle, "Call back");
    main->SetReadPassword("Secret");
    family.getDependants()->AllocData(12);
    family.getDependants()->GetAt(2)->firstName = "Noah";
    family.getPersonalSettings().setCurrentForm(1, 3, 5);
    family.getPersonalSettings().setCurrentForm(0, 1, 102);

    // The expected bytes, item by item from the layout tables.
    QByteArray expected;
    {
        MyDataStream s(&expected, QIODevice::WriteOnly);
        // Main person block.
        s << qint32(66080) << qint32(2022) << qint32(1) << qint32(-100);
        CReservedArea area;
        area.setString(1, "Secret");
        area.setString(2, "7305kel46918273");
        area.writeToArchive(s);
        s << qint32(103) << qint32(9);
        s << qint32(2);
        s << qint32(93) << qint32(101) << qint32(0);
        summary->form->serialize(66080, "7305kel46918273", s);
        s << qint32(1) << qint32(100) << qint32(0);
        t1->form->serialize(66080, "7305kel46918273", s);
        s << qint32(1);
        s << qint32(1) << qint32(102) << qint32(7);
        t4->slip->serialize(66080, "7305kel46918273", s);
        s << qint32(1);
        s << qint32(1) << qint32(5);
        n->note->serialize(66080, "7305kel46918273", s);
        // The barcode section; its data for a return not eligible for a barcode is int 0.
        s.writeRawData("bbbbbbbb", 8);
        s << qint32(0);
        s.writeRawData("bbbbbbbb", 8);
        // Empty spouse block.
        s << qint32(66080) << qint32(2022) << qint32(1) << qint32(-100);
        CReservedArea spouseArea;
        spouseArea.setString(1, "");
        spouseArea.setString(2, "7305kel46918273");
        spouseArea.writeToArchive(s);
        s << qint32(100) << qint32(0) << qint32(0) << qint32(0) << qint32(0);
        s.writeRawData("bbbbbbbb", 8);
        s << qint32(0);
        s.writeRawData("bbbbbbbb", 8);
        // Dependants, family marker, view settings.
        DependantInfoStruct deps = *family.getDependants();
        deps.serilize(66080, s);
        s << qint32(1) << qint32(0);
        s << qint32(1) << qint32(0) << qint32(1) << qint32(3) << qint32(102) << qint32(5);
    }

    const QByteArray written = writeFamily(family);
    QCOMPARE(written.size(), expected.size());
    QCOMPARE(written.toHex(), expected.toHex());
    // The store moved the summary to the front and stamped the version and year.
    QCOMPARE(main->GetFormList().front(), summary);
    QCOMPARE(main->GetFileVersion(), 66080u);
    QCOMPARE(main->GetTaxYear(), 2022u);
}

void TestReturnFile::savingWithoutProvince() {
    CFamilyTaxData family(0);
    family.getMainTaxData()->NewFormDataItem(1, 0, true, 0, false);
    const QByteArray bytes = writeFamily(family);
    // Only the main block: it ends with the barcode section.
    QVERIFY(bytes.endsWith(QByteArray(8, 'b')));
    QByteArray mainOnly;
    {
        MyDataStream s(&mainOnly, QIODevice::WriteOnly);
        QCOMPARE(family.getMainTaxData()->serialize(1, s), 66080);
    }
    QCOMPARE(bytes, mainOnly);

    // Saving to a file reports -1 and leaves the file that was there alone.
    QTemporaryDir dir;
    const QString path = dir.filePath("old.r22");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous contents");
    old.close();
    QCOMPARE(family.saveToFile(CString(path), 1), -1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous contents"));
}

void TestReturnFile::saveFailureIsReported() {
    auto family = newSingleFamily();
    QTemporaryDir dir;
    // A folder stands where the file should go: nothing can be written there.
    QVERIFY(QDir(dir.path()).mkdir("taken.r22"));
    QCOMPARE(family->saveToFile(CString(dir.filePath("taken.r22")), 1), 107);
    QCOMPARE(family->saveToFile(CString(dir.filePath("missing/x.r22")), 1), 107);

    int code = 0;
    std::unique_ptr<CFamilyTaxData> none(
        CFamilyTaxData::serializeFromFile(CString(dir.filePath("absent.r22")), code));
    QVERIFY(!none);
    QCOMPARE(code, 107);
}

void TestReturnFile::versionThresholds_data() {
    QTest::addColumn<int>("version");
    for (int v : {65715, 65716, 65776, 65777, 65855, 65856, 65857, 65865, 65866, 65988, 65989,
                  66033, 66034, 66080})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestReturnFile::versionThresholds() {
    QFETCH(int, version);
    auto t1 = form(1, 1);
    auto t776 = form(12, 2);
    auto t5 = slip(8, 3);
    auto n = note("Prior year");

    Block main;
    main.version = version;
    main.reserved = 77;
    main.password = "pw";
    main.nextId = 200;
    main.forms = {{1, 150, 0, t1.get()}, {12, 151, 160, t776.get()}};
    main.slips = {{8, 152, 170, t5.get()}};
    main.notes = {{0, 5, 0, n.get()}};
    const QByteArray file = buildFile(main, emptySpouse(version));

    if (version >= 66034)
        m_prompter->dialog(typePassword("pw"));
    int code = -99;
    auto family = readFamily(file, code);
    QCOMPARE(code, 0);
    IndividualTaxData* p = family->getMainTaxData();
    QCOMPARE(int(p->GetFileVersion()), version);
    QCOMPARE(p->GetTaxYear(), 2022u);
    QCOMPARE(p->GetProvince(), 9u);

    // Form ids from 65856 on; before, ids from the stored counter in file order.
    STRUCT_FORMDATA_ITEM_2004* readT1 = formItem(p, 1);
    STRUCT_FORMDATA_ITEM_2004* readT776 = formItem(p, 12);
    QVERIFY(readT1 && readT776);
    QCOMPARE(readT1->id, version >= 65856 ? 150 : 200);
    QCOMPARE(readT776->id, version >= 65856 ? 151 : 201);
    QCOMPARE(readT776->sharedId, version >= 65856 ? 160 : 0);
    QVERIFY(!readT1->form->isDataDifferent(t1.get()));
    QVERIFY(!readT776->form->isDataDifferent(t776.get()));

    // Slip shared ids from 65857 on.
    QCOMPARE(int(p->GetSlipList().size()), 1);
    QCOMPARE(p->GetSlipList().front()->id, 152);
    QCOMPARE(p->GetSlipList().front()->sharedId, version >= 65857 ? 170 : 0);
    QVERIFY(!p->GetSlipList().front()->slip->isDataDifferent(t5.get()));

    // Notes from 65716 on.
    QCOMPARE(int(p->GetNoteList().size()), version >= 65716 ? 1 : 0);
    // The reserved value from 65866 on.
    QCOMPARE(p->GetReserved(), version >= 65866 ? 77 : -100);
    // The password from 66034 on.
    QCOMPARE(p->GetReadPassword(), CString(version >= 66034 ? "pw" : ""));
    QCOMPARE(p->GetReservedArea().getString(2), CString(kKey));
    // The person was completed: the summary and the interviews exist.
    QVERIFY(p->GetFormData(93, false));
    QVERIFY(p->GetWizData(1, false));
}

void TestReturnFile::refusedVersions_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("message");
    QTest::newRow("65535") << 65535 << kDamaged;
    QTest::newRow("131072") << 131072 << kDamaged;
    QTest::newRow("0") << 0 << kDamaged;
    QTest::newRow("negative") << -65536 << kDamaged;
    QTest::newRow("66081") << 66081 << kLater;
    QTest::newRow("131071") << 131071 << kLater;
}

void TestReturnFile::refusedVersions() {
    QFETCH(int, version);
    QFETCH(QString, message);
    auto t1 = form(1, 1);
    Block main;
    main.version = version;
    main.forms = {{1, 150, 0, t1.get()}};
    const QByteArray file = buildFile(main, emptySpouse());

    m_prompter->answer(QMessageBox::Ok);
    int code = 0;
    auto family = readFamily(file, code);
    QCOMPARE(code, -1);
    QCOMPARE(m_prompter->titles(), QStringList{"Varnook 2020"});
    QCOMPARE(m_prompter->texts(), QStringList{message});
    QCOMPARE(family->getMainTaxData()->GetProvince(), 0u);
    QCOMPARE(family->getMainTaxData()->GetCountOfForm(0), 0);
}

void TestReturnFile::password_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::newRow("same") << true << "Maple-42" << 0;
    QTest::newRow("other case") << true << "mAPLE-42" << 0;
    QTest::newRow("wrong") << true << "Maple-43" << 112;
    QTest::newRow("empty") << true << "" << 112;
    QTest::newRow("cancelled") << false << "Maple-42" << 112;
}

void TestReturnFile::password() {
    QFETCH(bool, answer);
    QFETCH(QString, typed);
    QFETCH(int, code);
    auto family = newSingleFamily();
    family->getMainTaxData()->SetReadPassword("Maple-42");
    const QByteArray file = writeFamily(*family);

    QString title;
    QStringList msgs;
    m_prompter->dialog([&](QDialog* d) {
        auto* input = qobject_cast<dlgGeneralInput*>(d);
        title = d->windowTitle();
        for (int i = 0; i < 4; ++i)
            msgs << (input ? input->msg(i) : QString());
        if (!answer)
            return int(QDialog::Rejected);
        input->setInput(typed);
        return int(QDialog::Accepted);
    });
    int result = -99;
    auto read = readFamily(file, result);
    // One attempt: a second question would be an unexpected prompt.
    QCOMPARE(result, code);
    QCOMPARE(title, QStringLiteral("Enter password to open file"));
    QCOMPARE(msgs, (QStringList{"Please enter the password for this return file",
                                "This return file is proetected by a password", "",
                                "Press 'Cancel' button to cancel"}));
    QCOMPARE(read->shouldCheckReadPassword(), true);
    QVERIFY(read->checkReadPassword("MAPLE-42"));
    QVERIFY(!read->checkReadPassword("Maple"));
}

void TestReturnFile::passwordAskedInTestMode() {
    // The test-mode switch does not let a file open without its password.
    setModelSettingsProvider([](ModelSettings& s) { s.MODEDEBUG = true; });
    auto family = newSingleFamily();
    family->getMainTaxData()->SetReadPassword("Maple-42");
    const QByteArray file = writeFamily(*family);
    m_prompter->dialog(typePassword("anything"));
    int code = 0;
    readFamily(file, code);
    QCOMPARE(code, 112);
}

void TestReturnFile::passwordGuardsPartlyReadFile() {
    // A damaged protected file is not shown without its password either.
    auto family = newCoupledFamily();
    family->getMainTaxData()->SetReadPassword("Maple-42");
    const QByteArray file = writeFamily(*family);
    const QByteArray cut = file.left(file.size() * 2 / 3);

    m_prompter->dialog(typePassword("wrong"));
    int code = 0;
    readFamily(cut, code);
    QCOMPARE(code, 112);

    m_prompter->dialog(typePassword("maple-42"));
    readFamily(cut, code);
    QCOMPARE(code, -1);
}

void TestReturnFile::uncreatableRecords_data() {
    QTest::addColumn<bool>("badForm");
    QTest::addColumn<int>("personCode");
    QTest::newRow("form type 16") << true << -3;
    QTest::newRow("slip type 12") << false << -4;
}

void TestReturnFile::uncreatableRecords() {
    QFETCH(bool, badForm);
    QFETCH(int, personCode);
    auto t1 = form(1, 1);
    auto t4 = slip(1, 2);
    auto t5 = slip(8, 3);
    auto other = form(3, 4);
    Block main;
    main.forms = {{1, 150, 0, t1.get()}, {badForm ? 16 : 3, 151, 0, other.get()}};
    main.slips = {{badForm ? 1 : 12, 152, 0, t4.get()}, {8, 153, 0, t5.get()}};
    Block spouse = main;
    const QByteArray file = buildFile(main, spouse);

    // The person block stops at the record.
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        MyDataStream s(&buffer);
        DependantInfoStruct deps;
        IndividualTaxData person(0, &deps);
        QCOMPARE(person.serialize(1, s), personCode);
        QCOMPARE(person.GetCountOfForm(1), 1);
        QCOMPARE(int(person.GetSlipList().size()), badForm ? 0 : 0);
    }
    // The family read stops there: the spouse block is not read from a misaligned stream.
    int code = 0;
    auto family = readFamily(file, code);
    QCOMPARE(code, -1);
    QVERIFY(family->getMainTaxData()->GetMainFormData());
    QCOMPARE(family->getSpouseTaxData()->GetCountOfForm(0), 0);
    QCOMPARE(family->getSpouseTaxData()->GetProvince(), 0u);
    QCOMPARE(family->getDependants()->GetCount(), 12);
}

void TestReturnFile::droppedRecords_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("dropped");
    for (int t : {8, 100, 114, 115, 120, 134, 141})
        QTest::newRow(qPrintable(QString("type %1").arg(t))) << t << 2022 << true;
    for (int t : {19, 22, 33})
        QTest::newRow(qPrintable(QString("type %1 after 2007").arg(t))) << t << 2008 << true;
    QTest::newRow("expired type 2") << 2 << 2022 << true;
    QTest::newRow("expired type 151") << 151 << 2022 << true;
    QTest::newRow("schedule 3 kept") << 4 << 2022 << false;
    QTest::newRow("type 8 in 2007") << 8 << 2007 << true;
}

void TestReturnFile::droppedRecords() {
    QFETCH(int, type);
    QFETCH(int, year);
    QFETCH(bool, dropped);
    auto t1 = form(1, 1);
    // The body of a type the catalogue no longer knows is written like any other.
    CTaxData_Form plain(type);
    std::unique_ptr<CTaxData_Form> body(AllocFederalForm(ENUMTYPE_FORM(type)));
    if (body)
        fillFields(*body, 4);
    auto t4 = slip(1, 2);
    Block main;
    main.year = year;
    main.forms = {{type, 151, 0, body ? body.get() : &plain}, {1, 150, 0, t1.get()}};
    main.slips = {{1, 152, 0, t4.get()}};

    int code = 0;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, 0);
    IndividualTaxData* p = family->getMainTaxData();
    QCOMPARE(p->GetCountOfForm(ENUMTYPE_FORM(type)), dropped ? 0 : 1);
    QVERIFY(p->isDataTypeSerializationSkipped(ENUMTYPE_FORM(type)) == dropped);
    // What follows the dropped record is read as it stands.
    QVERIFY(!p->GetMainFormData()->isDataDifferent(t1.get()));
    QCOMPARE(int(p->GetSlipList().size()), 1);
}

void TestReturnFile::secondSummaryDropped() {
    auto t1 = form(1, 1);
    auto first = form(93, 2);
    auto second = form(93, 3);
    Block main;
    main.forms = {{93, 150, 0, first.get()}, {1, 151, 0, t1.get()}, {93, 152, 0, second.get()}};
    int code = 0;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, 0);
    STRUCT_FORMDATA_ITEM_2004* summary = formItem(family->getMainTaxData(), 93);
    QVERIFY(summary);
    QCOMPARE(summary->id, 150);
    QVERIFY(!summary->form->isDataDifferent(first.get()));
}

void TestReturnFile::repeatedSingleFormReadIntoFirst() {
    auto t1 = form(1, 1);
    auto firstS3 = form(4, 2);
    auto secondS3 = form(4, 3);
    Block main;
    main.forms = {{1, 150, 0, t1.get()}, {4, 151, 9, firstS3.get()}, {4, 152, 0, secondS3.get()}};
    int code = 0;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, 0);
    STRUCT_FORMDATA_ITEM_2004* s3 = formItem(family->getMainTaxData(), 4);
    QVERIFY(s3);
    QCOMPARE(s3->id, 151);
    QCOMPARE(s3->sharedId, 9);
    QVERIFY(!s3->form->isDataDifferent(secondS3.get()));
}

void TestReturnFile::missingProvinceDropsForms() {
    // No province module answers for 14: every form record is read and dropped; slips and
    // notes stay.
    auto t1 = form(1, 1);
    auto s3 = form(4, 2);
    CTaxData_Form onForm(24); // a provincial form body
    auto t4 = slip(1, 3);
    auto n = note("kept");
    Block main;
    main.province = 14;
    main.forms = {{1, 150, 0, t1.get()}, {24, 151, 0, &onForm}, {4, 152, 0, s3.get()}};
    main.slips = {{1, 153, 0, t4.get()}};
    main.notes = {{0, 4, 0, n.get()}};
    int code = 0;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    // The person is not what the file holds, so the read is partial: never saved over its
    // source as if complete.
    QCOMPARE(code, -1);
    QVERIFY(family->readRefusal() == CFamilyTaxData::ReadRefusal::None);
    IndividualTaxData* p = family->getMainTaxData();
    QCOMPARE(p->GetCountOfForm(0), 0);
    QCOMPARE(int(p->GetSlipList().size()), 1);
    QCOMPARE(int(p->GetNoteList().size()), 1);
}

void TestReturnFile::personNotAsFileHoldsIsPartial_data() {
    QTest::addColumn<int>("mainProvince");
    QTest::addColumn<int>("spouseProvince");
    QTest::addColumn<int>("mainFirstType"); // the T1 record's type as the file has it
    QTest::addColumn<bool>("spouseHasT1");
    QTest::addColumn<int>("code");
    QTest::newRow("both whole") << 9 << 9 << 1 << true << 0;
    QTest::newRow("single, empty spouse block") << 9 << 0 << 1 << false << 0;
    // A coupled return must not open as single with the spouse's forms gone.
    QTest::newRow("spouse province 14") << 9 << 14 << 1 << true << -1;
    QTest::newRow("spouse province -1") << 9 << -1 << 1 << true << -1;
    QTest::newRow("spouse province 0 with forms") << 9 << 0 << 1 << true << -1;
    QTest::newRow("main province 99") << 99 << 9 << 1 << true << -1;
    // One changed byte turns the T1 record into another form.
    QTest::newRow("main T1 became type 3") << 9 << 9 << 3 << true << -1;
    QTest::newRow("spouse with slips but no T1") << 9 << 9 << 1 << false << -1;
}

void TestReturnFile::personNotAsFileHoldsIsPartial() {
    QFETCH(int, mainProvince);
    QFETCH(int, spouseProvince);
    QFETCH(int, mainFirstType);
    QFETCH(bool, spouseHasT1);
    QFETCH(int, code);
    auto t1 = form(1, 1);
    auto t4 = slip(1, 2);
    auto s3 = form(4, 3);
    Block main;
    main.province = mainProvince;
    main.forms = {{mainFirstType, 150, 0, t1.get()}, {4, 151, 0, s3.get()}};
    main.slips = {{1, 152, 0, t4.get()}};
    Block spouse = emptySpouse();
    spouse.province = spouseProvince;
    if (spouseHasT1)
        spouse.forms = {{1, 160, 0, t1.get()}};
    if (spouseProvince != 0 || spouseHasT1)
        spouse.slips = {{1, 161, 0, t4.get()}};

    int read = -99;
    auto family = readFamily(buildFile(main, spouse), read);
    QCOMPARE(read, code);
    // Partial, not refused: what was read is there to look at.
    QVERIFY(family->readRefusal() == CFamilyTaxData::ReadRefusal::None);
    QCOMPARE(int(family->getMainTaxData()->GetSlipList().size()), 1);
}

void TestReturnFile::recordCountsBounded_data() {
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("slips");
    QTest::addColumn<int>("code");
    QTest::newRow("5000 notes") << 5000 << 0 << 0;
    QTest::newRow("5001 notes") << 5001 << 0 << -1;
    QTest::newRow("5001 slips") << 0 << 5001 << -1;
}

void TestReturnFile::recordCountsBounded() {
    // Small records that each cost far more memory than file: a count above the per-person
    // maximum is damage, not a return.
    QFETCH(int, notes);
    QFETCH(int, slips);
    QFETCH(int, code);
    auto t1 = form(1, 1);
    TaxData_TaxNote emptyNote;
    std::unique_ptr<CTaxData_Form> emptySlip(AllocSlipObject(1));
    Block main;
    main.nextId = 100000;
    main.forms = {{1, 150, 0, t1.get()}};
    for (int i = 0; i < notes; ++i)
        main.notes.push_back({0, 1000 + i, 0, &emptyNote});
    for (int i = 0; i < slips; ++i)
        main.slips.push_back({1, 20000 + i, 0, emptySlip.get()});
    int read = -99;
    auto family = readFamily(buildFile(main, emptySpouse()), read);
    QCOMPARE(read, code);
    if (code != 0)
        QVERIFY(family->getMainTaxData()->GetNoteList().empty());
}

void TestReturnFile::countAboveRemainingBytesIsDamage() {
    // A count the rest of the file cannot hold is damage found before any record is made, not
    // after as many records as the file has room for.
    auto t1 = form(1, 1);
    std::unique_ptr<CTaxData_Form> emptySlip(AllocSlipObject(1));
    Block main;
    main.forms = {{1, 150, 0, t1.get()}};
    for (int i = 0; i < 10; ++i)
        main.slips.push_back({1, 300 + i, 0, emptySlip.get()});
    QByteArray block;
    {
        MyDataStream s(&block, QIODevice::WriteOnly);
        writeBlock(s, main);
    }
    // The slip count (10) and the first slip's type, id and shared id.
    const QByteArray countAndFirst = QByteArray::fromHex("0000000a000000010000012c00000000");
    const int at = block.indexOf(countAndFirst);
    QVERIFY(at > 0);
    for (quint32 count : {4000u, 100000000u}) {
        QByteArray damaged = block;
        for (int k = 0; k < 4; ++k)
            damaged[at + k] = char(count >> (24 - 8 * k));
        QBuffer buffer;
        buffer.setData(damaged);
        buffer.open(QIODevice::ReadOnly);
        MyDataStream s(&buffer);
        DependantInfoStruct deps;
        IndividualTaxData person(0, &deps);
        QVERIFY(person.serialize(1, s) < 0);
        QVERIFY(person.GetSlipList().empty());
    }
}

void TestReturnFile::nextIdSettled_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    // Items hold the ids 150 to 153.
    QTest::newRow("above every id") << 200 << 200;
    QTest::newRow("just above") << 154 << 154;
    QTest::newRow("at the limit") << (1 << 29) << (1 << 29);
    QTest::newRow("above the limit") << (1 << 29) + 1 << 154;
    QTest::newRow("largest int") << 0x7FFFFFFF << 154;
    QTest::newRow("equal to an id") << 153 << 154;
    QTest::newRow("below the ids") << 120 << 154;
    QTest::newRow("zero") << 0 << 154;
    QTest::newRow("negative") << -5 << 154;
}

void TestReturnFile::nextIdSettled() {
    QFETCH(int, stored);
    QFETCH(int, expected);
    auto t1 = form(1, 1);
    auto t4 = slip(1, 2);
    auto n = note("ids");
    Block main;
    main.nextId = stored;
    main.forms = {{1, 150, 0, t1.get()}};
    main.slips = {{1, 152, 0, t4.get()}, {1, 151, 0, t4.get()}};
    main.notes = {{0, 153, 0, n.get()}};
    int code = -99;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, 0);
    IndividualTaxData* p = family->getMainTaxData();
    // Reading completes the person with the forms it must hold: they take their ids from the
    // settled counter, in order.
    QList<int> made;
    for (auto* i : p->GetFormList())
        if (i->id != 150)
            made << i->id;
    std::sort(made.begin(), made.end());
    QVERIFY(!made.isEmpty());
    QCOMPARE(made.first(), expected);
    QCOMPARE(made.last(), expected + made.size() - 1);
    QCOMPARE(p->PeekNextUniqueID(), expected + made.size());
    // Ids stay as the file has them, also through a save and a second read.
    auto again = readFamily(writeFamily(*family), code);
    QCOMPARE(code, 0);
    QList<int> ids, idsAgain;
    for (auto* i : p->GetSlipList())
        ids << i->id;
    for (auto* i : again->getMainTaxData()->GetSlipList())
        idsAgain << i->id;
    QCOMPARE(ids, (QList<int>{152, 151}));
    QCOMPARE(idsAgain, ids);
    QCOMPARE(again->getMainTaxData()->PeekNextUniqueID(), p->PeekNextUniqueID());
    // The next item made takes the counter.
    STRUCT_SLIPDATA_ITEM_2004* slipMade = again->getMainTaxData()->NewSlipData(1, 0, 0);
    QCOMPARE(slipMade->id, p->PeekNextUniqueID());
}

void TestReturnFile::itemIdAboveLimitIsDamage_data() {
    QTest::addColumn<int>("kind"); // 0 form, 1 slip, 2 note
    QTest::newRow("form") << 0;
    QTest::newRow("slip") << 1;
    QTest::newRow("note") << 2;
}

void TestReturnFile::itemIdAboveLimitIsDamage() {
    QFETCH(int, kind);
    auto t1 = form(1, 1);
    auto s3 = form(4, 2);
    auto t4 = slip(1, 3);
    auto n = note("ids");
    const int huge = 0x7FFFFFFE;
    Block main;
    main.nextId = 0x7FFFFFFF;
    main.forms = {{1, 150, 0, t1.get()}, {4, kind == 0 ? huge : 151, 0, s3.get()}};
    main.slips = {{1, kind == 1 ? huge : 152, 0, t4.get()}};
    main.notes = {{0, kind == 2 ? huge : 153, 0, n.get()}};
    int code = -99;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, -1);
    // Whatever was kept can take new ids without overflow.
    IndividualTaxData* p = family->getMainTaxData();
    QVERIFY(p->PeekNextUniqueID() > 0 && p->PeekNextUniqueID() <= (1 << 30) + 1);
}

void TestReturnFile::t1mCarryAmountRead() {
    auto t1 = form(1, 1);
    auto t1m = form(102, 2);
    t1m->setFloat(TaxData_T1MNew::fCarryForward, 1234.5);
    Block main;
    main.forms = {{1, 150, 0, t1.get()}, {102, 151, 0, t1m.get()}};
    int code = 0;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, 0);
    QCOMPARE(family->getMainTaxData()->GetT1MCarryAmount(), 1234.5);
}

namespace {
// The T1 body of a file written before the citizenship, Elections Canada and donor questions
// were answers: tick boxes under the same field ids.
class TickBoxT1 : public CTaxData_Form {
public:
    TickBoxT1() : CTaxData_Form(1) {
        static const FieldDef defs[] = {
            {TaxData_T1New::fSIN, "", "SIN", CField::Text, CField::None},
            {TaxData_T1New::fFirstName, "", "First name", CField::Text, CField::None},
            {TaxData_T1New::fCitizen, "", "Citizen", CField::Boolean, CField::None},
            {TaxData_T1New::fElectionsConsent, "", "Elections Canada", CField::Boolean,
             CField::None},
            {TaxData_T1New::fOrganDonor, "", "Donor", CField::Boolean, CField::None},
        };
        addFields(defs);
    }
};
} // namespace

void TestReturnFile::answersTickedInOlderFiles() {
    TickBoxT1 old;
    old.setText(TaxData_T1New::fSIN, "046454286");
    old.setText(TaxData_T1New::fFirstName, "Marie");
    old.setBool(TaxData_T1New::fCitizen, true);
    old.setBool(TaxData_T1New::fElectionsConsent, false);
    old.setBool(TaxData_T1New::fOrganDonor, true);
    Block main;
    main.forms = {{1, 150, 0, &old}};
    int code = 0;
    auto family = readFamily(buildFile(main, emptySpouse()), code);
    QCOMPARE(code, 0);
    TaxData_T1New* t1 = family->getMainTaxData()->GetMainFormData();
    QVERIFY(t1);
    // A tick is yes (1); no tick was never an answer (0), not a no (2).
    QCOMPARE(t1->getInt(TaxData_T1New::fCitizen), 1);
    QCOMPARE(t1->getInt(TaxData_T1New::fElectionsConsent), 0);
    QCOMPARE(t1->getInt(TaxData_T1New::fOrganDonor), 1);
    QCOMPARE(t1->getText(TaxData_T1New::fFirstName), CString("Marie"));

    // Saved again, a no stays a no.
    t1->setInt(TaxData_T1New::fElectionsConsent, 2);
    auto again = readFamily(writeFamily(*family), code);
    QCOMPARE(code, 0);
    QCOMPARE(again->getMainTaxData()->GetMainFormData()->getInt(TaxData_T1New::fElectionsConsent),
             2);
}

void TestReturnFile::keyTextIsConfigurable() {
    QCOMPARE(ReturnFileKey::text(), CString("7305kel46918273"));
    ReturnFileKey::setText("site-key-2");
    auto family = newSingleFamily();
    const QByteArray file = writeFamily(*family);
    QCOMPARE(family->getMainTaxData()->GetReservedArea().getString(2), CString("site-key-2"));

    // A file keeps the key it was written with: the reader hands on the key it finds.
    ReturnFileKey::setText(CString());
    int code = 0;
    auto read = readFamily(file, code);
    QCOMPARE(code, 0);
    QCOMPARE(read->getMainTaxData()->GetReservedArea().getString(2), CString("site-key-2"));
    QVERIFY(*read == *family);
}

void TestReturnFile::dependantRecordGrowsToTwelve() {
    auto t1 = form(1, 1);
    Block main;
    main.forms = {{1, 150, 0, t1.get()}};
    QByteArray bytes;
    {
        MyDataStream s(&bytes, QIODevice::WriteOnly);
        writeBlock(s, main);
        writeBlock(s, emptySpouse());
        DependantInfoStruct deps;
        deps.AllocData(3);
        deps.GetAt(1)->firstName = "Sam";
        writeTail(s, deps, 66080, 1, 0, 3, 0, 12);
    }
    int code = 0;
    auto family = readFamily(bytes, code);
    QCOMPARE(code, 0);
    QCOMPARE(family->getDependants()->GetCount(), 12);
    QCOMPARE(family->getDependants()->GetAt(1)->firstName, CString("Sam"));
    int side = -1, kind = -1, id = -1;
    family->getPersonalSettings().getCurrentForm(side, kind, id);
    QCOMPARE(side, 1);
    QCOMPARE(kind, 3);
    QCOMPARE(id, 12);
}

void TestReturnFile::personalSettings() {
    CPersonalSettings s;
    int side = -1, kind = -1, id = -1;
    s.getCurrentForm(side, kind, id);
    QCOMPARE(side + kind + id, 0);
    s.setCurrentForm(0, 1, 140);
    s.setCurrentForm(7, 3, 9); // any side but 0 is the spouse's
    s.getCurrentForm(side, kind, id);
    QCOMPARE(side, 7);
    QCOMPARE(kind, 3);
    QCOMPARE(id, 9);
    s.getCurrentFormForSide(0, kind, id);
    QCOMPARE(kind, 1);
    QCOMPARE(id, 140);
    s.init();
    s.getCurrentFormForSide(1, kind, id);
    QCOMPARE(kind + id, 0);
}

QTEST_MAIN(TestReturnFile)
#include "tst_returnfile.moc"
