// Copying downloaded slip records into new slip objects of the return: which value lands in
// which field, the rules for flags and the T4's boxes 24 and 26, and objects of another class.

#include "fedformsfactory.h"
#include "individualtaxdata.h"
#include "slips.h"
#include "taxslipkinds.h"
#include "tddtaxdataoneperson.h"

#include <QtTest>

#include <memory>
#include <tinyxml.h>

namespace {

// The first slip of a record made of the given slip elements.
std::unique_ptr<TDDTaxDataOnePerson> recordOf(const QByteArray& slips) {
    TiXmlDocument doc;
    doc.Parse(QByteArray("<Item><IndividualTaxpayerIdentifier>x</IndividualTaxpayerIdentifier>"
                         "<Slips>" +
                         slips + "</Slips></Item>")
                  .constData());
    auto person = std::make_unique<TDDTaxDataOnePerson>(0);
    if (!doc.RootElement() || person->parseXMLData(doc.RootElement()) != 0 || person->slipCount < 1)
        return nullptr;
    return person;
}

std::unique_ptr<CTaxData_Form> copyOf(TaxSlip& slip) {
    std::unique_ptr<CTaxData_Form> object(IndividualTaxData::AllocSlipData(slip.slipType));
    if (object)
        slip.copyToSlipData(object.get());
    return object;
}

// "id=value" of every field whose value differs from a new object's, in table order.
QStringList written(const CTaxData_Form& object) {
    std::unique_ptr<CTaxData_Form> fresh(IndividualTaxData::AllocSlipData(object.getFormType()));
    QStringList out;
    for (const auto& f : object.fields())
        if (!f->sameValue(*fresh->field(f->id())))
            out << QString("%1=%2").arg(f->id()).arg(
                f->kind() == CField::Money ? QString::number(object.getFloat(f->id()), 'g', 12)
                                           : f->toText());
    return out;
}

} // namespace

class TstSlipCopy : public QObject {
    Q_OBJECT

private slots:
    void writesTheKindsFields_data();
    void writesTheKindsFields();
    void objectOfAnotherClassIsLeftAlone();
    void copyingTwiceWritesTheSame();
};

void TstSlipCopy::writesTheKindsFields_data() {
    QTest::addColumn<QByteArray>("slip");
    QTest::addColumn<QStringList>("fields");
    // Ids: box amounts by box number, 1000 the issuer; see slips.h for the others.
    QTest::newRow("T4 with boxes 24 and 26")
        << QByteArray(
               "<T4Slip><EmployerName>Acme</EmployerName><A boxNumber=\"10\">qc</A>"
               "<A boxNumber=\"14\">100</A><A boxNumber=\"24\">0.009</A>"
               "<A boxNumber=\"26\">500</A><A boxNumber=\"56\">9</A><A boxNumber=\"88\">7"
               "</A><ns:CPPQPPExemptCode boxNumber=\"28\">1</ns:CPPQPPExemptCode>"
               "<ns:EmploymentInsurancePremiumExemptCode boxNumber=\"28\">0"
               "</ns:EmploymentInsurancePremiumExemptCode><A boxNumber=\"87\">3</A></T4Slip>")
        << QStringList{"1000=Acme", "10=11", "1001=1", "14=100", "24=0.009",
                       "26=500",    "87=3",  "1016=1", "1017=1"};
    QTest::newRow("T4 with box 24 below a cent, box 26 negative")
        << QByteArray("<T4Slip><A boxNumber=\"10\">Ontario</A><A boxNumber=\"24\">0.008</A>"
                      "<A boxNumber=\"26\">-5</A></T4Slip>")
        << QStringList{"10=9"};
    QTest::newRow("T4A box 127 and 37")
        << QByteArray("<T4ASlip><PayerName>Fund</PayerName><A boxNumber=\"127\">12</A>"
                      "<A boxNumber=\"37\">3</A><A boxNumber=\"26\">8</A></T4ASlip>")
        << QStringList{"1000=Fund", "127=12", "37=3"};
    QTest::newRow("T4RSP spouse flag and box 37")
        << QByteArray("<T4RSPSlip><PayerName>Bank</PayerName><A boxNumber=\"24\">1</A>"
                      "<A boxNumber=\"27\">200</A><A boxNumber=\"37\">4</A></T4RSPSlip>")
        << QStringList{"1000=Bank", "27=200", "37=4", "1002=1"};
    QTest::newRow("T4RSP without box 24")
        << QByteArray("<T4RSPSlip><A boxNumber=\"16\">5</A></T4RSPSlip>") << QStringList{"16=5"};
    QTest::newRow("T4E rate as a number")
        << QByteArray("<T4ESlip><A boxNumber=\"7\">55</A><A boxNumber=\"14\">4000</A>"
                      "<A boxNumber=\"26\">9</A></T4ESlip>")
        << QStringList{"7=55", "14=4000"};
    QTest::newRow("T5 without the currency")
        << QByteArray("<T5Slip><PayerName>Bank</PayerName><A boxNumber=\"13\">55.1</A>"
                      "<A boxNumber=\"27\">USD</A></T5Slip>")
        << QStringList{"1000=Bank", "13=55.1"};
    QTest::newRow("T5013 share")
        << QByteArray("<T5013Slip><PayerName>LP</PayerName><A boxNumber=\"5\">25</A>"
                      "<A boxNumber=\"10\">9</A></T5013Slip>")
        << QStringList{"1000=LP", "5=25"};
    QTest::newRow("Manitoba shelter benefit")
        << QByteArray("<ManitobaRentAssistSlip><PayerName>MB</PayerName>"
                      "<ManitobaShelterBenefitAmount>240</ManitobaShelterBenefitAmount>"
                      "</ManitobaRentAssistSlip>")
        << QStringList{"1000=MB", "10=240"};
    QTest::newRow("PRPP texts and amounts in order")
        << QByteArray("<PRPPSlip><PooledRegisteredPensionPlanContractNumber>C9"
                      "</PooledRegisteredPensionPlanContractNumber><SlipVersionDescription>"
                      "Amended</SlipVersionDescription>"
                      "<EmployeeCurrentYearPooledRegisteredPensionPlanContributionAmount>1"
                      "</EmployeeCurrentYearPooledRegisteredPensionPlanContributionAmount>"
                      "<EmployeePriorYearPooledRegisteredPensionPlanContributionAmount>2"
                      "</EmployeePriorYearPooledRegisteredPensionPlanContributionAmount>"
                      "<EmployerPooledRegisteredPensionPlanContributionAmount>3"
                      "</EmployerPooledRegisteredPensionPlanContributionAmount>"
                      "<EmployeeCurrentYearTaxExemptIncomePooledRegisteredPensionPlan"
                      "ContributionAmount>4</EmployeeCurrentYearTaxExemptIncomePooledRegistered"
                      "PensionPlanContributionAmount>"
                      "<EmployeePriorYearTaxExemptIncomePooledRegisteredPensionPlanContribution"
                      "Amount>5</EmployeePriorYearTaxExemptIncomePooledRegisteredPensionPlan"
                      "ContributionAmount></PRPPSlip>")
        << QStringList{"16=1", "1003=2", "18=3", "1004=4", "1005=5", "1001=C9", "1002=Amended"};
    QTest::newRow("T1204 without the payer")
        << QByteArray("<T1204Slip><PayerName>Works</PayerName><A boxNumber=\"82\">900</A>"
                      "<A boxNumber=\"84\">1x</A></T1204Slip>")
        << QStringList{"82=900", "84=1"};
    QTest::newRow("T2202 two sessions, box texts unconverted")
        << QByteArray("<T2202Slip><A boxNumber=\"11\">College of Arts</A>"
                      "<A boxNumber=\"13\">0042</A><A boxNumber=\"26\">3000</A>"
                      "<TuitionSessionPeriods><TuitionSessionPeriod><FromPeriod>22/01</FromPeriod>"
                      "<ToPeriod>22/04</ToPeriod><PartTimeMonthCount>0</PartTimeMonthCount>"
                      "<FullTimeMonthCount>4</FullTimeMonthCount>"
                      "<TuitionSessionEligibleFeesAmount>1800</TuitionSessionEligibleFeesAmount>"
                      "</TuitionSessionPeriod><TuitionSessionPeriod><FromPeriod>22/09"
                      "</FromPeriod><ToPeriod>22/12</ToPeriod><PartTimeMonthCount>2"
                      "</PartTimeMonthCount><TuitionSessionEligibleFeesAmount>1200"
                      "</TuitionSessionEligibleFeesAmount></TuitionSessionPeriod>"
                      "</TuitionSessionPeriods></T2202Slip>")
        << QStringList{"101=4",     "102=1800",  "110=2",     "112=1200",           "103=22/01",
                       "104=22/04", "113=22/09", "114=22/12", "11=College of Arts", "13=0042"};
}

void TstSlipCopy::writesTheKindsFields() {
    QFETCH(QByteArray, slip);
    QFETCH(QStringList, fields);
    auto record = recordOf(slip);
    QVERIFY(record);
    auto object = copyOf(*record->slips[0]);
    QVERIFY(object);
    QStringList got = written(*object);
    got.sort();
    fields.sort();
    QCOMPARE(got, fields);
}

void TstSlipCopy::objectOfAnotherClassIsLeftAlone() {
    auto record = recordOf("<T4Slip><EmployerName>Acme</EmployerName><A boxNumber=\"14\">100"
                           "</A><A boxNumber=\"16\">5</A></T4Slip>");
    QVERIFY(record);
    TaxData_Slip_T4A t4a;
    QCOMPARE(record->slips[0]->copyToSlipData(&t4a), 0);
    QVERIFY(written(t4a).isEmpty());
    QCOMPARE(record->slips[0]->copyToSlipData(nullptr), 0);
    // The kinds that have no slip class copy into nothing.
    auto t5008 = recordOf("<T5008Slip><A boxNumber=\"21\">10</A></T5008Slip>");
    QVERIFY(t5008);
    CSlipData_T4 t4;
    t5008->slips[0]->copyToSlipData(&t4);
    QVERIFY(written(t4).isEmpty());
}

void TstSlipCopy::copyingTwiceWritesTheSame() {
    auto record = recordOf("<T4Slip><EmployerName>Acme</EmployerName><A boxNumber=\"24\">700</A>"
                           "<A boxNumber=\"14\">100</A></T4Slip><T3Slip><TrustName>T</TrustName>"
                           "<A boxNumber=\"21\">5</A></T3Slip>");
    QVERIFY(record);
    for (int i = 0; i < record->slipCount; ++i) {
        auto first = copyOf(*record->slips[i]);
        auto second = copyOf(*record->slips[i]);
        QVERIFY(!written(*first).isEmpty());
        QCOMPARE(written(*second), written(*first));
    }
}

QTEST_MAIN(TstSlipCopy)
#include "tst_slipcopy.moc"
