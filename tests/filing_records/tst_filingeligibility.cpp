// Whether a return may be filed electronically: each rule's text and the filing kinds it applies
// to, with a fixture that fails it and one that passes.

#include "validationfixture.h"

#include "formtypes.h"

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "familyfixtures.h"
#include "ppgdatanewreturnbasic.h"
#include "statements.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace vfix;
using T1 = TaxData_T1New;

namespace msg {
// The texts are compared whole against what IsEligibleForElectronicFile appends, so each string
// must match the message the code produces character for character, including its spelling and
// spacing.
const char* const Province = "Varnook cannot generate NETFILE/EFILE for your province. It will be "
                             "supported in the future.";
// Expected only for NETFILE (kind 2) rows; the EFILE row with a SIN starting 08 gets Sin0 instead,
// and a SIN starting 07 passes NETFILE.
const char* const Sin0908 = "Tax return which has SIN number starting with 09 or 08 is not "
                            "eligible for Netfile.";
const char* const Abroad = "Return with non-Canadian mail address is not eligible for NetFile.";
const char* const Sin0 = "Tax return which has SIN number starting with '0' is not eligible for "
                         "EFILE.";
const char* const SEProvince = "The tax return is not eligible to use Netfile/Efile, because the "
                               "self-employment province is not the same as the tax province.";
const char* const Emigrant = "This tax return is not eligible for NETFILE/EFILE, because tax "
                             "payer is an emigrant.";
const char* const Deceased = "This tax return is not eligible to for NETFILE/EFILE, because the "
                             "tax payer is deceased.";
// Also expected for the post-bankrupt EFILE row, so one text covers both the NETFILE bankrupt and
// the EFILE post-bankrupt cases.
const char* const BankruptNet = "This tax return is not eligible for NetFile/EFile, because the "
                                "tax payer is in bankruptcy.";
const char* const Revoke = "This tax return is not eligible for EFILE because you chose to revoke "
                           "the previously filed election to keep a fiscal period that does not "
                           "end on a Dec. 31 fiscal period.";
const char* const RC26x = "This return is not eligible for Netfile, because there are combination "
                          "of RC267/RC268/RC269 in tax return.";
const char* const Line440 = "This tax return is not eligible for NETFILE/EFILE, because tax payer "
                            "is not a Quebec resident, and indicated on line 440 of T1 that "
                            "multiple jurisdiction applies.";
const char* const Account = "Netfile can not be created because the direct deposit account number "
                            "is more than 12 digits.";
const char* const T2209 = "This return is not eligible for Netfile or Efile, because it contains "
                          "more than 3 T2209 forms.";
const char* const SFD = "The tax return is not eligible for NETFILE/EFILE, because tax return has "
                        "more than 12 self-business and/or work expenses forms.";
const char* const Farmstead = "This tax return is not eligible for NETFILE, since the province of "
                              "main farmstead in form T1163 is not same as the province of "
                              "residence on Dec. 31.";
const char* const T1273 = "Varnook doesn't support NETFILE or EFILE for tax return with CAIS form "
                          "T1273.";
} // namespace msg

namespace {
using Setup = std::function<void(IndividualTaxData&, T1&)>;
// One table row: kind is passed to IsEligibleForElectronicFile as an unsigned char (the rows name
// 1 EFILE and 2 NETFILE, and one row uses 3); setup edits the clean person and its T1 after the
// base fixture; expected holds the messages that must follow "earlier".
struct Case {
    const char* name;
    int kind;
    Setup setup;
    QStringList expected;
};

// Adds a T1163 with the given farm province; against the fixture's main province 9, a call with 5
// yields Farmstead and a call with 9 yields nothing.
void t1163(IndividualTaxData& p, int farmProvince) {
    addForm(p, FormType::T1163)->setInt(TaxData_T1163New::fFarmProvince, farmProvince);
}

// A function-local static, so rule_data and rule index the same vector; the data rows carry only
// an index and each row's name is the case's name.
const std::vector<Case>& cases() {
    using namespace msg;
    using P = IndividualTaxData;
    static const std::vector<Case> c = {
        {"clean, EFILE", 1, [](P&, T1&) {}, {}},
        {"clean, NETFILE", 2, [](P&, T1&) {}, {}},
        {"1 no province", 1, [](P& p, T1&) { p.SetProvince(0); }, {Province}},
        {"2 SIN 09, NETFILE", 2, [](P&, T1& t1) { t1.setText(T1::fSIN, "093456789"); }, {Sin0908}},
        {"2 and 4 SIN 08, EFILE: the first character",
         1,
         [](P&, T1& t1) { t1.setText(T1::fSIN, "083456789"); },
         {Sin0}},
        {"2 and 4 SIN 07, NETFILE", 2, [](P&, T1& t1) { t1.setText(T1::fSIN, "073456789"); }, {}},
        {"3 address abroad, NETFILE",
         2,
         [](P&, T1& t1) { t1.setInt(T1::fNonCanadianAddress, 1); },
         {Abroad}},
        {"3 address abroad, EFILE",
         1,
         [](P&, T1& t1) { t1.setInt(T1::fNonCanadianAddress, 1); },
         {}},
        {"5 self-employment elsewhere",
         3,
         [](P&, T1& t1) { t1.setInt(T1::fSelfEmploymentProvince, 2); },
         {SEProvince}},
        {"5 self-employment at home",
         1,
         [](P&, T1& t1) { t1.setInt(T1::fSelfEmploymentProvince, 9); },
         {}},
        {"6 emigrant",
         2,
         [](P&, T1& t1) { t1.setDate(T1::fDepartureDate, QDate(2022, 8, 1)); },
         {Emigrant}},
        {"7 deceased, NETFILE",
         2,
         [](P&, T1& t1) { t1.setDate(T1::fDeceasedDate, QDate(2022, 8, 1)); },
         {Deceased}},
        {"7 deceased, EFILE",
         1,
         [](P&, T1& t1) { t1.setDate(T1::fDeceasedDate, QDate(2022, 8, 1)); },
         {}},
        {"8 bankrupt, NETFILE",
         2,
         [](P&, T1& t1) { t1.setBool(T1::fBankrupt, true); },
         {BankruptNet}},
        {"8 and 10 post-bankrupt, EFILE",
         1,
         [](P&, T1& t1) { t1.setBool(T1::fPostBankrupt, true); },
         {BankruptNet}},
        {"9 bankrupt revoking, EFILE",
         1,
         [](P&, T1& t1) {
             // With the revoke election set, the bankrupt EFILE row gets only Revoke; without it,
             // as in the next row, a bankrupt EFILE return passes.
             t1.setBool(T1::fBankrupt, true);
             t1.setInt(T1::fRevokeElection, 1);
         },
         {Revoke}},
        {"9 bankrupt, EFILE", 1, [](P&, T1& t1) { t1.setBool(T1::fBankrupt, true); }, {}},
        {"11 RC267 and RC269",
         2,
         [](P&, T1& t1) {
             // Any two of the three RC amounts trigger the NETFILE message; RC268 alone does not.
             t1.setFloat(T1::fRC267Amount, 10.0);
             t1.setFloat(T1::fRC269Amount, 10.0);
         },
         {RC26x}},
        {"11 RC267 and RC268",
         2,
         [](P&, T1& t1) {
             t1.setFloat(T1::fRC267Amount, 10.0);
             t1.setFloat(T1::fRC268Amount, 10.0);
         },
         {RC26x}},
        {"11 RC268 alone", 2, [](P&, T1& t1) { t1.setFloat(T1::fRC268Amount, 10.0); }, {}},
        {"11 RC267 and RC269 of 0.005",
         2,
         [](P&, T1& t1) {
             // An RC269 amount of 0.005 is not counted as present, so this pair raises nothing.
             t1.setFloat(T1::fRC267Amount, 10.0);
             t1.setFloat(T1::fRC269Amount, 0.005);
         },
         {}},
        {"11 all three, EFILE",
         1,
         [](P&, T1& t1) {
             // All three amounts on EFILE raise nothing, so this rule is checked only for the
             // NETFILE kind in these rows.
             for (int id : {T1::fRC267Amount, T1::fRC268Amount, T1::fRC269Amount})
                 t1.setFloat(id, 10.0);
         },
         {}},
        {"12 line 44000 outside Quebec",
         1,
         [](P&, T1& t1) { t1.setFloat(T1::L440, 10.0); },
         {Line440}},
        {"12 line 44000 in Quebec",
         1,
         [](P& p, T1& t1) {
             p.SetProvince(11);
             t1.setFloat(T1::L440, 10.0);
         },
         {}},
        {"13 account of 13",
         1,
         [](P& p, T1&) {
             // Thirteen digits is one past the limit of 12 and raises Account; the next row with
             // exactly 12 passes.
             addForm(p, FormType::T1DD)->setText(CTaxData_T1DD::fAccount, "1234567890123");
         },
         {Account}},
        {"13 account of 12",
         1,
         [](P& p, T1&) {
             addForm(p, FormType::T1DD)->setText(CTaxData_T1DD::fAccount, "123456789012");
         },
         {}},
        {"13 two T1DD",
         1,
         [](P& p, T1&) {
             // With two T1DD forms, even 13-digit accounts raise nothing, so the length is checked
             // only when there is a single T1DD.
             for (int i = 0; i < 2; ++i)
                 addForm(p, FormType::T1DD)->setText(CTaxData_T1DD::fAccount, "1234567890123");
         },
         {}},
        {"14 four T2209",
         1,
         [](P& p, T1&) {
             // Four T2209 forms exceed the limit of three; the next row with three passes.
             for (int i = 0; i < 4; ++i)
                 addForm(p, FormType::T2209);
         },
         {T2209}},
        {"14 three T2209",
         1,
         [](P& p, T1&) {
             for (int i = 0; i < 3; ++i)
                 addForm(p, FormType::T2209);
         },
         {}},
        {"15 thirteen statements",
         1,
         [](P& p, T1&) {
             // Thirteen T776 statements exceed the limit of twelve; the next row with twelve
             // passes.
             for (int i = 0; i < 13; ++i)
                 addForm(p, FormType::T776);
         },
         {SFD}},
        {"15 twelve statements",
         1,
         [](P& p, T1&) {
             for (int i = 0; i < 12; ++i)
                 addForm(p, FormType::T776);
         },
         {}},
        {"16 and 17 interleave in list order",
         2,
         [](P& p, T1&) {
             // Messages follow form-list order, one per offending form: T1273, then Farmstead for
             // the province-5 T1163 only, then T1273 again.
             addBareForm(p, FormType::T1273);
             t1163(p, 5);
             t1163(p, 9);
             addBareForm(p, FormType::T1273);
         },
         {T1273, Farmstead, T1273}},
        {"16 T1163 without a form object is skipped",
         1,
         [](P& p, T1&) {
             // A bare list entry whose form pointer is left unset; the row name treats type 15 as
             // T1163, and the empty expectation shows entries without a form object are skipped.
             auto* item = new STRUCT_FORMDATA_ITEM_2004;
             item->formType = 15;
             item->id = p.GetNextUniqueID();
             p.GetFormList().push_back(item);
         },
         {}},
        {"several in rule order",
         1,
         [](P& p, T1& t1) {
             addBareForm(p, FormType::T1273);
             t1.setFloat(T1::L440, 10.0);
             t1.setDate(T1::fDepartureDate, QDate(2022, 8, 1));
             t1.setText(T1::fSIN, "012345678");
         },
         {Sin0, Emigrant, Line440, T1273}},
    };
    return c;
}
} // namespace

class TestFilingEligibility : public QObject {
    Q_OBJECT
private slots:
    // The province module folder must be set before any test asks getProvMgr to create a province
    // manager.
    void initTestCase() { CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR)); }
    void rule_data();
    void rule();
    void familyAsksTheCurrentPerson();
    void answerIsTheProvinceManagers();
};

// One data row per case, named after the case, carrying its index into cases().
void TestFilingEligibility::rule_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

// Builds a clean person with main province 9 and a manager for it, applies the row's setup, then
// checks the return value and the message list.
void TestFilingEligibility::rule() {
    QFETCH(int, index);
    const Case& c = cases()[size_t(index)];
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    p->GetProvMgrs()->setMainProvince(9);
    p->GetProvMgrs()->getProvMgr(9, true);
    // A base SIN starting with 1, so the SIN rules stay quiet unless setup replaces it.
    t1Of(*p)->setText(T1::fSIN, "193456787");
    c.setup(*p, *t1Of(*p));
    // Messages already in the list stay in front; the answer is the province managers'.
    std::list<CString> list{"earlier"};
    // The return value is 0 in every row, even rows that produce messages, so the rule messages
    // never set the result.
    QCOMPARE(p->IsEligibleForElectronicFile(static_cast<unsigned char>(c.kind), list), 0);
    QCOMPARE(texts(list), QStringList("earlier") + c.expected);
}

void TestFilingEligibility::familyAsksTheCurrentPerson() {
    CFamilyTaxData family(0);
    PPgDataNewReturnBasic answers;
    fixtures::fillCoupled(answers);
    // fillCoupled answers create a couple, which gives the family the spouse record used below.
    family.NewData(&answers);
    family.getSpouseTaxData()->GetMainFormData()->setFloat(T1::L440, 10.0);
    std::list<CString> mainList, spouseList;
    family.setCurIndv(CFamilyTaxData::kCurMain);
    family.IsEligibleForElectronicFile(1, mainList);
    QVERIFY(!texts(mainList).contains(msg::Line440));
    family.setCurIndv(CFamilyTaxData::kCurSpouse);
    family.IsEligibleForElectronicFile(1, spouseList);
    QVERIFY(texts(spouseList).contains(msg::Line440));
}

void TestFilingEligibility::answerIsTheProvinceManagers() {
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    t1Of(*p)->setText(T1::fSIN, "193456787");
    p->GetProvMgrs()->setMainProvince(9);
    // getProvMgr(9, true) must return a manager, otherwise the province cannot give its answer
    // below.
    QVERIFY(p->GetProvMgrs()->getProvMgr(9, true));
    QVERIFY(addForm(*p, FormType::ON428));
    std::list<CString> list;
    // One ON428 is accepted: result 0.
    QCOMPARE(p->IsEligibleForElectronicFile(1, list), 0);
    // Ontario's tax form twice: the province refuses, while the rules have nothing to say.
    QVERIFY(addForm(*p, FormType::ON428));
    QCOMPARE(p->IsEligibleForElectronicFile(1, list), 1);
    // The refusal returns 1 without adding any text to the list.
    QVERIFY(list.empty());
}

QTEST_MAIN(TestFilingEligibility)
#include "tst_filingeligibility.moc"
