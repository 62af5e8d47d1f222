#include "taxslipkinds.h"
#include "tddtaxdataoneperson.h"

#include <QtTest>
#include <memory>
#include <tinyxml.h>

namespace {

// The fragment of one slip on the summary page, at position 1.
QString fragment(TaxSlip& slip) {
    CString out;
    slip.toHtmlBasic(out, 1);
    slip.toHtml(out, 1);
    slip.toHtmlDefault(out);
    toHtmlNewLine(out);
    return out.toQString();
}

// The slips of a person whose Slips element holds the given XML.
std::unique_ptr<TDDTaxDataOnePerson> personWithSlips(const QByteArray& slipsXml) {
    const QByteArray xml = "<Item><IndividualTaxpayerIdentifier>abc</IndividualTaxpayerIdentifier>"
                           "<Slips>" +
                           slipsXml + "</Slips></Item>";
    TiXmlDocument doc;
    doc.Parse(xml.constData());
    auto person = std::make_unique<TDDTaxDataOnePerson>(2022);
    if (doc.RootElement())
        person->parseXMLData(doc.RootElement());
    return person;
}

const QString kHead = QStringLiteral("<b><font color='red'>1 - %1</font></b><br>"
                                     "Tax Year: 2022<br>\n");

} // namespace

class TstTaxSlips : public QObject {
    Q_OBJECT

private slots:
    void eachKindRendersItsFragment_data();
    void eachKindRendersItsFragment();
    void genericWalk();
    void lineRule_data();
    void lineRule();
    void t4BoxTwentyEightByTag();
    void t2202Sessions_data();
    void t2202Sessions();
    void tagMembersOnBoxedElements();
    void downloadedTextIsEscaped();
};

void TstTaxSlips::eachKindRendersItsFragment_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    QTest::newRow("T4")
        << QByteArray("<T4Slip><TaxYear>2022</TaxYear><EmployerName>Acme &amp; Co</EmployerName>"
                      "<Amt boxNumber=\"14\">52000.00</Amt><Amt boxNumber=\"22\">9100.50</Amt>"
                      "<Prov boxNumber=\"10\">ON</Prov><EmploymentInsurancePremiumExemptCode "
                      "boxNumber=\"28\">1</EmploymentInsurancePremiumExemptCode><Amt "
                      "boxNumber=\"99\">5</Amt></T4Slip>")
        << 1
        << kHead.arg("T4 - Statement of Remuneration Paid") +
               "Employer: Acme &amp; Co<br>\nBox 10 - Province: ON<br>\n"
               "Box 28 - EI exempt: 1<br>\n"
               "Box 14 - Employment income: 52000.00<br>\n"
               "Box 22 - Income Tax Deducted: 9100.50<br>\n<br>\n";
    QTest::newRow("T4A")
        << QByteArray("<T4ASlip><TaxYear>2022</TaxYear><PayerName>Pension Fund</PayerName>"
                      "<A boxNumber=\"200\">10.00</A><A boxNumber=\"16\">1200.00</A>"
                      "<A boxNumber=\"104\">300.00</A><A boxNumber=\"127\">7.00</A></T4ASlip>")
        << 2
        << kHead.arg("T4A - Statement of Pension, Retirement, Annuity, and Other "
                     "Income") +
               "<h3>Payer: Pension Fund<br>\n</h3>"
               "Box 104 - Research grants: 300.00<br>\n"
               "Box 16 - Pension Superannuation Payment: 1200.00<br>\n"
               "Box 200 - Prov. Covid-10 support: 10.00<br>\n<br>\n";
    QTest::newRow("T4AP") << QByteArray("<T4APSlip><TaxYear>2022</TaxYear>"
                                        "<A boxNumber=\"20\">8000.00</A><A boxNumber=\"13\">2015-03"
                                        "</A><A boxNumber=\"22\">400.00</A></T4APSlip>")
                          << 3
                          << kHead.arg("T4A(P) - Statement of Canada Pension Plan Benefits") +
                                 "<h3>Box 13 - Effective Date: 2015-03<br>\n"
                                 "Box 20 - Taxable Benefit Amount: 8000.00<br>\n"
                                 "Box 22 - Income Tax Deducted: 400.00<br>\n</h3><br>\n";
    QTest::newRow("T4RSP") << QByteArray(
                                  "<T4RSPSlip><TaxYear>2022</TaxYear><PayerName>Bank</PayerName>"
                                  "<A boxNumber=\"37\">5.00</A><A boxNumber=\"25\">100.00</A>"
                                  "<A boxNumber=\"27\">200.00</A><A boxNumber=\"34\">6.00</A><A "
                                  "boxNumber=\"40\">1.00</A></T4RSPSlip>")
                           << 4
                           << kHead.arg("T4RSP - Statement of RRSP Income") +
                                  "<h3>Payer: Bank<br>\nBox 25 - LLP Withdrawl: 100.00<br>\n"
                                  "Box 27 - HBP Withdrawl: 200.00<br>\n</h3>"
                                  "Box 34 - Amounts deemed received on death: 6.00<br>\n"
                                  "Box 37 - Advanced life deferred annuity: 5.00<br>\n<br>\n";
    QTest::newRow("T4E") << QByteArray("<T4ESlip><TaxYear>2022</TaxYear><A boxNumber=\"7\">30</A>"
                                       "<A boxNumber=\"37\">900.00</A><A "
                                       "boxNumber=\"14\">4000.00</A></T4ESlip>")
                         << 5
                         << kHead.arg(
                                "T4E - Statement of Employment Insurance and Other Benefits") +
                                "<h3>Box 7 - Repayment Rate (%): 30<br>\n"
                                "Box 14 - EI Benefit Payment Amount: 4000.00<br>\n"
                                "Box 37 - EI maternity and parental benfits payments: 900.00<br>\n"
                                "</h3><br>\n";
    QTest::newRow("T4AOAS") << QByteArray("<T4AOASSlip><TaxYear>2022</TaxYear>"
                                          "<A boxNumber=\"19\">8000.00</A><A "
                                          "boxNumber=\"18\">7800.00</A></T4AOASSlip>")
                            << 6
                            << kHead.arg("T4A(OAS) - Statement of Old Age Security") +
                                   "<h3>Box 18 - Net OAS Payment: 7800.00<br>\n"
                                   "Box 19 - Gross OAS Payment: 8000.00<br>\n</h3><br>\n";
    QTest::newRow("T4RIF") << QByteArray(
                                  "<T4RIFSlip><TaxYear>2022</TaxYear><PayerName>Fund</PayerName>"
                                  "<A boxNumber=\"16\">3000.00</A><A boxNumber=\"26\">0</A><A "
                                  "boxNumber=\"37\">2.00</A></T4RIFSlip>")
                           << 7
                           << kHead.arg("T4RIF - Statement of Income from a Registered Retirement "
                                        "Income Fund") +
                                  "<h3>Payer: Fund<br>\nBox 16 - RIF Taxable Payment Amount: "
                                  "3000.00<br>\n</h3>"
                                  "Box 37 - Advanced life deferred annuity: 2.00<br>\n<br>\n";
    QTest::newRow("T5") << QByteArray("<T5Slip><TaxYear>2022</TaxYear><PayerName>Bank</PayerName>"
                                      "<A boxNumber=\"27\">USD</A><A "
                                      "boxNumber=\"13\">55.10</A></T5Slip>")
                        << 8
                        << kHead.arg("T5 - Statement of Investment Income") +
                               "<h3>Payer: Bank<br>\n</h3>"
                               "Box 13 - Canadian Interest Amount: 55.10<br>\n"
                               "Box 27 - Currency: USD<br>\n<br>\n";
    QTest::newRow("T3") << QByteArray("<T3Slip><TaxYear>2022</TaxYear><TrustName>Trust</TrustName>"
                                      "<A boxNumber=\"49\">10.00</A><A "
                                      "boxNumber=\"21\">5.00</A></T3Slip>")
                        << 9
                        << kHead.arg("T3 - Statement of Trust Income Allocations and "
                                     "Designations") +
                               "<h3>Trust Name: Trust<br>\n"
                               "Box 21 - Post Budget Capital Gain: 5.00<br>\n"
                               "Box 49 - Actual Amount of Dividends Eligible Dividend: 10.00<br>\n"
                               "</h3><br>\n";
    QTest::newRow("T5007") << QByteArray("<T5007Slip><TaxYear>2022</TaxYear><PayerName>Board"
                                         "</PayerName><A boxNumber=\"11\">600.00</A></T5007Slip>")
                           << 11
                           << kHead.arg("T5007 - Statement of Benefits") +
                                  "<h3>Payer: Board<br>\nBox 11 - Social Assistance Payments of "
                                  "Provincial or Territorial Supplements: 600.00<br>\n</h3><br>\n";
    QTest::newRow("T5013")
        << QByteArray("<T5013Slip><TaxYear>2022</TaxYear><IssuerName>Ignored</IssuerName>"
                      "<PartnershipPayerName>LP</PartnershipPayerName><A boxNumber=\"5\">50</A>"
                      "<A boxNumber=\"40\">100.00</A><A boxNumber=\"10\">-20.00</A></T5013Slip>")
        << 13
        << kHead.arg("T5013 - Statement of Partnership Income") +
               "<h3>Payer: LP<br>\n</h3>"
               "Box 10 - Total limited partner's business income (loss): "
               "-20.00<br>\n"
               "Box 40 - Capital cost allowance: 100.00<br>\n"
               "Box 5 - Percentage of business (%): 50<br>\n<br>\n";
    QTest::newRow("RC62") << QByteArray("<RC62Slip><TaxYear>2022</TaxYear><A boxNumber=\"12\">"
                                        "10.00</A><A boxNumber=\"10\">100.00</A></RC62Slip>")
                          << 17
                          << kHead.arg("RC62 - Universal Child Care Benefit Statement") +
                                 "<h3>Box 10 - UCCB Payment Amount: 100.00<br>\n"
                                 "Box 12 - UCCB Repayment Amount: 10.00<br>\n</h3><br>\n";
    QTest::newRow("RC210") << QByteArray("<RC210Slip><TaxYear>2022</TaxYear><A boxNumber=\"10\">"
                                         "700.00</A></RC210Slip>")
                           << 18
                           << kHead.arg("RC210 - Working Income Tax Benefit Advance Payments "
                                        "Statement") +
                                  "<h3>Box 10 - WITB Advance Payment Amount: 700.00<br>\n</h3>"
                                  "<br>\n";
    QTest::newRow("T5008") << QByteArray("<T5008Slip><TaxYear>2022</TaxYear><IssuerName>Broker"
                                         "</IssuerName><A boxNumber=\"23\">3</A><A "
                                         "boxNumber=\"21\">1500.00</A></T5008Slip>")
                           << 19
                           << kHead.arg("T5008 - Statement of Securities Transactions") +
                                  "<h3>Issuer Name: Broker<br>\n"
                                  "Box 21 - Security Settlement Amount: 1500.00<br>\n"
                                  "Box 23 - Quantify of securities received on settlement: 3<br>\n"
                                  "</h3><br>\n";
    QTest::newRow("RRSP receipt")
        << QByteArray(
               "<RRSPContributionReceiptSlip><TaxYear>2022</TaxYear><IssuerName>Bank</IssuerName>"
               "<RRSPNumber>R1</RRSPNumber><RRSPSpouseContributionIndicator>0"
               "</RRSPSpouseContributionIndicator><CurrentYearRRSPContributionAmount>2500.00"
               "</CurrentYearRRSPContributionAmount></RRSPContributionReceiptSlip>")
        << 20
        << kHead.arg("RRSP Contribution Receipt") +
               "<h3>Issuer Name: Bank<br>\nRRSP Number: R1<br>\n"
               "Current Year RRSP Contribution Amount: 2500.00<br>\n"
               "</h3><br>\n";
    QTest::newRow("MB shelter")
        << QByteArray(
               "<ManitobaRentAssistSlip><TaxYear>2022</TaxYear><PayerName>Province</PayerName>"
               "<ManitobaShelterBenefitAmount boxNumber=\"1\">240.00</ManitobaShelterBenefitAmount>"
               "</ManitobaRentAssistSlip>")
        << 21
        << kHead.arg("Manitoba Shelter Benefit Statement") +
               "<h3>Payer Name: Province<br>\nAllowance Amount: 240.00<br>\n"
               "</h3><br>\n";
    QTest::newRow("PRPP")
        << QByteArray(
               "<PRPPSlip><TaxYear>2022</TaxYear><SlipVersionDescription>Original"
               "</SlipVersionDescription><PooledRegisteredPensionPlanContractNumber>C9"
               "</PooledRegisteredPensionPlanContractNumber>"
               "<EmployerPooledRegisteredPensionPlanContributionAmount>50.00"
               "</EmployerPooledRegisteredPensionPlanContributionAmount>"
               "<EmployeeCurrentYearPooledRegisteredPensionPlanContributionAmount>75.00"
               "</EmployeeCurrentYearPooledRegisteredPensionPlanContributionAmount></PRPPSlip>")
        << 22
        << "<b><font color='red'>1 - PRPP - Pooled Registered Pension Plan "
           "Payments</font></b><br>Tax Year: 2022<br>\nVersion: Original<br>\n"
           "<h3>Contract Number: C9<br>\n"
           "Employee Contributed Current year: 75.00<br>\n"
           "PRPP employer contributions: 50.00<br>\n</h3><br>\n";
    QTest::newRow("T1204") << QByteArray("<T1204Slip><TaxYear>2022</TaxYear><PayerName>Dept"
                                         "</PayerName><A boxNumber=\"82\">900.00</A></T1204Slip>")
                           << 23
                           << kHead.arg("T1204 - Government Service Contract Payments") +
                                  "<h3>Payer Name: Dept<br>\nContract Service Payment: 900.00<br>\n"
                                  "</h3><br>\n";
    QTest::newRow("T2202")
        << QByteArray(
               "<T2202Slip><TaxYear>2022</TaxYear><SchoolIssuerName>College</SchoolIssuerName>"
               "<A boxNumber=\"26\">3000.00</A><A boxNumber=\"11\">1</A>"
               "<TuitionSessionPeriods><TuitionSessionPeriod><FromPeriod>2022-01</FromPeriod>"
               "<ToPeriod>2022-04</ToPeriod><PartTimeMonthCount>0</PartTimeMonthCount>"
               "<FullTimeMonthCount>4</FullTimeMonthCount><TuitionSessionEligibleFeesAmount>3000.00"
               "</TuitionSessionEligibleFeesAmount></TuitionSessionPeriod></TuitionSessionPeriods>"
               "</T2202Slip>")
        << 25
        << kHead.arg("T2202 - Tuition and Enrolment Certificate") +
               "<h3>School Name: College<br>\nBox 11 - School Type: 1<br>\n"
               "Box 26 - Total eligible tuition fee: 3000.00<br>\n"
               "<br>\nSession: 1<br>\nBox 19 - From (YYYY-MM): 2022-01<br>\n"
               "Box 20 - To (YYYY-MM): 2022-04<br>\n"
               "Box 22 - Number of months full-time: 4<br>\n"
               "Box 23 - Eligible tuition fee: 3000.00<br>\n</h3><br>\n";
}

void TstTaxSlips::eachKindRendersItsFragment() {
    QFETCH(QByteArray, xml);
    QFETCH(int, type);
    QFETCH(QString, expected);
    const auto person = personWithSlips(xml);
    QCOMPARE(person->slipCount, 1);
    QCOMPARE(int(person->slips[0]->slipType), type);
    QCOMPARE(fragment(*person->slips[0]), expected);
}

void TstTaxSlips::genericWalk() {
    const auto person = personWithSlips(
        "<ns2:T4ASlip><ns2:TaxYear>2021</ns2:TaxYear><A boxNumber=\"14\">1</A>"
        "<A boxNumber=\"14\">2</A><A boxNumber=\"16\"></A><A boxNumber=\"014\">9</A>"
        "<X:IssuerName>Issuer</X:IssuerName><OtherTaxYear>2022</OtherTaxYear>"
        "<A boxNumber=\"127\">12.50</A><SlipVersionDescription>Amended"
        "</SlipVersionDescription></ns2:T4ASlip>");
    QCOMPARE(person->slipCount, 1);
    TaxSlip& s = *person->slips[0];
    // The later element wins, an element without text is skipped, keys match exactly.
    QCOMPARE(QByteArray(s.getNumberedBoxStrValue("14")), QByteArray("2"));
    QCOMPARE(QByteArray(s.getNumberedBoxStrValue("16")), QByteArray());
    QCOMPARE(s.getNumberedBoxValue("16"), 0.0);
    QCOMPARE(s.getNumberedBoxValue("014"), 9.0);
    QCOMPARE(s.getNumberedBoxValue("127"), 12.5);
    QCOMPARE(s.taxYear, CString("2022"));
    QCOMPARE(s.issuerName, CString("Issuer"));
    QCOMPARE(s.slipVersionDescription, CString("Amended"));
    // Byte ordering of the keys.
    QStringList keys;
    for (const auto& b : s.boxValues)
        keys << b.first.toQString();
    QCOMPARE(keys, QStringList({"014", "127", "14"}));
    // Unlabelled boxes are stored but not shown.
    CString out;
    QCOMPARE(s.toHtmlDefault(out), 3);
    QCOMPARE(out.toQString(), QString());
}

void TstTaxSlips::lineRule_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("zero skipped") << "0"
                                  << "0"
                                  << "";
    QTest::newRow("0.0 shown at skip 0") << "0.0"
                                         << "0"
                                         << "L: 0.0<br>\n";
    QTest::newRow("0.0 skipped at 0.0") << "0.0"
                                        << "0.0"
                                        << "";
    QTest::newRow("0.00 shown at 0.0") << "0.00"
                                       << "0.0"
                                       << "L: 0.00<br>\n";
    QTest::newRow("case ignored") << "NONE"
                                  << "none"
                                  << "";
    QTest::newRow("plain") << "12"
                           << ""
                           << "L: 12<br>\n";
}

void TstTaxSlips::lineRule() {
    QFETCH(QString, value);
    QFETCH(QString, skip);
    QFETCH(QString, expected);
    CString out;
    toHtmlOneLineItem(out, CString(value), "L", CString(skip));
    QCOMPARE(out.toQString(), expected);
    CString row;
    toHtmlOneTableRow(row, CString(value), "L", CString(skip));
    QCOMPARE(row.IsEmpty(), expected.isEmpty());
}

void TstTaxSlips::t4BoxTwentyEightByTag() {
    const auto person = personWithSlips(
        "<T4Slip><A boxNumber=\"28\">1</A><ns:CPPQPPExemptCode boxNumber=\"28\">1"
        "</ns:CPPQPPExemptCode><ProvincialParentalInsurancePlanExemptCode boxNumber=\"28\">0"
        "</ProvincialParentalInsurancePlanExemptCode><CPPQPPExemptCode>1</CPPQPPExemptCode>"
        "</T4Slip>");
    auto* t4 = dynamic_cast<TaxSlipT4*>(person->slips[0]);
    QVERIFY(t4);
    QCOMPARE(t4->cppQppExemptCode, CString("1"));
    QCOMPARE(t4->ppipExemptCode, CString("0"));
    QVERIFY(t4->eiExemptCode.IsEmpty());
    CString out;
    t4->toHtml(out, 1);
    QCOMPARE(out.toQString(), QStringLiteral("Box 28 - CPP/QPP exempt: 1<br>\n"));
}

void TstTaxSlips::t2202Sessions_data() {
    QTest::addColumn<QByteArray>("sessions");
    QTest::addColumn<int>("count");
    const QByteArray one = "<TuitionSessionPeriod><FromPeriod>2022-09</FromPeriod>"
                           "</TuitionSessionPeriod>";
    QTest::newRow("five kept four")
        << "<TuitionSessionPeriods>" + one + one + one + one + one + "</TuitionSessionPeriods>"
        << 4;
    QTest::newRow("no wrapper") << one + one << 0;
    QTest::newRow("siblings of any name")
        << "<TuitionSessionPeriods>" + one + "<Other><FromPeriod>2023-01</FromPeriod></Other>" +
               "</TuitionSessionPeriods>"
        << 2;
}

void TstTaxSlips::t2202Sessions() {
    QFETCH(QByteArray, sessions);
    QFETCH(int, count);
    const auto person = personWithSlips("<T2202Slip>" + sessions + "</T2202Slip>");
    auto* t = dynamic_cast<TaxSlipT2202*>(person->slips[0]);
    QVERIFY(t);
    QCOMPARE(t->sessionCount, count);
    CString out;
    t->toHtml(out, 1);
    QCOMPARE(out.toQString().count(QStringLiteral("Session: ")), count);
}

void TstTaxSlips::tagMembersOnBoxedElements() {
    const auto person = personWithSlips(
        "<RRSPContributionReceiptSlip><IssuerName boxNumber=\"1\">Bank</IssuerName>"
        "<RRSPSpouseContributionIndicator>1</RRSPSpouseContributionIndicator>"
        "</RRSPContributionReceiptSlip><T4RSPSlip><PayerName boxNumber=\"3\">Boxed</PayerName>"
        "</T4RSPSlip>");
    QCOMPARE(person->slipCount, 2);
    auto* r = dynamic_cast<TaxSlipRRSPReceipt*>(person->slips[0]);
    QVERIFY(r);
    QCOMPARE(r->rrspIssuerName, CString("Bank"));
    QVERIFY(r->issuerName.IsEmpty());
    CString out;
    r->toHtml(out, 1);
    QVERIFY(out.toQString().contains("Spouse RRSP Contribution Indicator: 1<br>\n"));
    // Other kinds test tags only on elements without a box number.
    auto* t = dynamic_cast<TaxSlipT4RSP*>(person->slips[1]);
    QVERIFY(t && t->payerName.IsEmpty());
}

void TstTaxSlips::downloadedTextIsEscaped() {
    const auto person = personWithSlips(
        "<T5Slip><TaxYear>&lt;script&gt;x&lt;/script&gt;</TaxYear><PayerName>&lt;a "
        "href=\"javascript:x\"&gt;P&lt;/a&gt;</PayerName><A boxNumber=\"13\">&lt;img src=x&gt;"
        "</A></T5Slip>");
    const QString html = fragment(*person->slips[0]);
    QVERIFY(!html.contains("<script"));
    QVERIFY(!html.contains("<a "));
    QVERIFY(!html.contains("<img"));
    QVERIFY(html.contains("Payer: &lt;a href=&quot;javascript:x&quot;&gt;P&lt;/a&gt;<br>\n"));
    QVERIFY(html.contains("Box 13 - Canadian Interest Amount: &lt;img src=x&gt;<br>\n"));
}

QTEST_GUILESS_MAIN(TstTaxSlips)
#include "tst_taxslips.moc"
