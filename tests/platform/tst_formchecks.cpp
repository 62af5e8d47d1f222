// The checks the stand-in forms make of themselves, and the postal-code and farm-program
// look-ups the return-level rules use.

#include "authforms.h"
#include "feutil.h"
#include "formcatalogue.h"
#include "slips.h"

#include <QtTest>

namespace {
// Runs validate with first argument 1 and returns its messages in the order produced; answer gets
// the return value, which the tests expect to be 0 with no messages and 1 otherwise.
QStringList run(CTaxData_Form& form, int& answer) {
    std::list<CString> msgs;
    answer = form.validate(1, msgs);
    QStringList out;
    for (const CString& m : msgs)
        out << m.toQString();
    return out;
}
} // namespace

class TestFormChecks : public QObject {
    Q_OBJECT
private slots:
    void t4_data();
    void t4();
    void directDeposit_data();
    void directDeposit();
    void postalCodes_data();
    void postalCodes();
    void farmProgramByProvince();
};

void TestFormChecks::t4_data() {
    QTest::addColumn<int>("province");
    QTest::addColumn<double>("box14");
    QTest::addColumn<double>("box22");
    QTest::addColumn<QStringList>("expected");
    // Provinces 0 and 14 both give the missing-province message; 9 and 13 are accepted.
    const QString noProvince = "Province of employment (box 10) is missing or invalid in T4 slip.";
    const QString tax = "Income tax deducted (box 22) cannot be more than the employment income "
                        "(box 14) of T4 slip.";
    // Tax 1000.005 on income 1000 passes while 1000.01 fails, so a difference under one cent is
    // not reported.
    QTest::newRow("in order") << 9 << 1000.0 << 1000.005 << QStringList();
    QTest::newRow("no province") << 0 << 1000.0 << 100.0 << QStringList(noProvince);
    QTest::newRow("province 14") << 14 << 1000.0 << 100.0 << QStringList(noProvince);
    QTest::newRow("tax above income") << 13 << 1000.0 << 1000.01 << QStringList(tax);
}

void TestFormChecks::t4() {
    QFETCH(int, province);
    QFETCH(double, box14);
    QFETCH(double, box22);
    QFETCH(QStringList, expected);
    CSlipData_T4 slip;
    slip.setInt(CSlipData_T4::fProvince, province);
    slip.setFloat(14, box14);
    slip.setFloat(22, box22);
    int answer = -1;
    QCOMPARE(run(slip, answer), expected);
    QCOMPARE(answer, expected.isEmpty() ? 0 : 1);
}

void TestFormChecks::directDeposit_data() {
    QTest::addColumn<QString>("institution");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("expected");
    const QString inst = "Direct deposit institution number must be 3 digits.";
    const QString branch = "Direct deposit branch number must be 5 digits.";
    // The three numbers are checked separately: all empty gives all three messages, in the order
    // institution, branch, account.
    const QString account = "Direct deposit account number must be digits only.";
    QTest::newRow("in order") << "003"
                              << "12345"
                              << "1234567" << QStringList();
    QTest::newRow("nothing entered") << ""
                                     << ""
                                     << "" << QStringList({inst, branch, account});
    // A two-digit institution and a letter in the branch each add their own message while the
    // valid account adds none.
    QTest::newRow("short institution, letter in branch")
        << "03"
        << "1234A"
        << "1234567" << QStringList({inst, branch});
    // A dash alone in the account is enough to fail the digits-only check.
    QTest::newRow("account with a dash") << "003"
                                         << "12345"
                                         << "123-4567" << QStringList(account);
}

void TestFormChecks::directDeposit() {
    QFETCH(QString, institution);
    QFETCH(QString, branch);
    QFETCH(QString, account);
    QFETCH(QStringList, expected);
    CTaxData_T1DD dd;
    dd.setText(CTaxData_T1DD::fInstitution, CString(institution));
    dd.setText(CTaxData_T1DD::fBranch, CString(branch));
    dd.setText(CTaxData_T1DD::fAccount, CString(account));
    int answer = -1;
    QCOMPARE(run(dd, answer), expected);
    QCOMPARE(answer, expected.isEmpty() ? 0 : 1);
}

// The lower-case "p3a" row shows the first letter is matched without regard to case; X matches
// both 7 and 8 here, but X1A is refused for 6.
void TestFormChecks::postalCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("province");
    QTest::addColumn<bool>("inside");
    QTest::newRow("Ontario K") << "K1A" << 9 << true;
    QTest::newRow("Ontario P, lower case") << "p3a" << 9 << true;
    QTest::newRow("Quebec H") << "H3Z" << 11 << true;
    QTest::newRow("Quebec code in Ontario") << "H3Z" << 9 << false;
    QTest::newRow("Nunavut X") << "X0A" << 8 << true;
    QTest::newRow("Northwest Territories X") << "X1A" << 7 << true;
    QTest::newRow("Nova Scotia B") << "B3H" << 6 << true;
    QTest::newRow("Northwest Territories code in Nova Scotia") << "X1A" << 6 << false;
    QTest::newRow("Yukon Y") << "Y1A" << 13 << true;
    // An empty code, province 0 and province 14 are all answered false.
    QTest::newRow("empty") << "" << 9 << false;
    QTest::newRow("no province") << "K1A" << 0 << false;
    QTest::newRow("outside the provinces") << "K1A" << 14 << false;
}

void TestFormChecks::postalCodes() {
    QFETCH(QString, code);
    QFETCH(int, province);
    QFETCH(bool, inside);
    QCOMPARE(CPostCodeInfo::GetInstance().IsPostCodeFromProv(CString(code), unsigned(province)),
             inside);
}

void TestFormChecks::farmProgramByProvince() {
    // Province 9 maps to form 109 and 5 to 15; 11 and provinces outside 1 to 13 give 0, meaning no
    // form.
    QCOMPARE(GetCAISFormTypeFromProv(9), ENUMTYPE_FORM(109));
    QCOMPARE(GetCAISFormTypeFromProv(5), ENUMTYPE_FORM(15));
    QCOMPARE(GetCAISFormTypeFromProv(11), ENUMTYPE_FORM(0));
    QCOMPARE(GetCAISFormTypeFromProv(0), ENUMTYPE_FORM(0));
    QCOMPARE(GetCAISFormTypeFromProv(14), ENUMTYPE_FORM(0));
}

QTEST_MAIN(TestFormChecks)
#include "tst_formchecks.moc"
