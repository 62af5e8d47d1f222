// The auto-fill option set and the fill wizard's pages that show a record and edit the options.

#include "afr_data.h"
#include "afr_message.h"
#include "afr_option.h"
#include "dataafr.h"
#include "formwidgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

class TstAutoFillOptions : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void optionPageStartsWithEverything();
    void optionPageRefusesNoChoice();
    void optionPageStoresTheTicks();
    void dataPageShowsTheRecord_data();
    void dataPageShowsTheRecord();
    void messagePage();
};

void TstAutoFillOptions::answers_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QList<int>>("allowedSlips"); // of 0..26
    QTest::addColumn<QString>("allowedParts");    // C contribution, L limit, H HBP/LLP, T, I
    const QList<int> every = [] {
        QList<int> l;
        for (int t = 0; t <= 26; ++t)
            l << t;
        return l;
    }();
    QTest::newRow("everything, nothing ticked") << 0 << QStringList() << every << "CLHTI";
    QTest::newRow("only, nothing ticked") << 1 << QStringList() << QList<int>() << "";
    QTest::newRow("never chosen acts as only")
        << -1 << QStringList{"fld_bT5", "fld_bTuition"} << QList<int>{8} << "T";
    QTest::newRow("the receipt box is no slip type")
        << 1 << QStringList{"fld_bRRSPContribution"} << QList<int>() << "C";
    QTest::newRow("each box its type")
        << 1 << QStringList{"fld_bT4",     "fld_bT4A",       "fld_bT4AP",       "fld_bT4E",
                            "fld_bT4AOAS", "fld_bT4RIF",     "fld_bT3",         "fld_bT5",
                            "fld_bT2202",  "fld_bT4RSP",     "fld_bRC62",       "fld_bRC210",
                            "fld_bT5007",  "fld_bT5008",     "fld_bT1204",      "fld_bPRPP",
                            "fld_bMBSB",   "fld_bRRSPLimit", "fld_bInstalment", "fld_bHBPLLP"}
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 17, 18, 19, 21, 22, 23, 25} << "LHI";
}

void TstAutoFillOptions::answers() {
    QFETCH(int, option);
    QFETCH(QStringList, ticked);
    QFETCH(QList<int>, allowedSlips);
    QFETCH(QString, allowedParts);
    DataAFR d;
    QCOMPARE(d.fld_iFillOption.get(), -1);
    d.fld_iFillOption.set(option);
    for (const QString& name : ticked)
        QVERIFY(d.getField(name)->setText("1"));
    QList<int> slips;
    for (int t = 0; t <= 26; ++t)
        if (d.allowApplySlip(ENUMTYPE_SLIP(t)))
            slips << t;
    QCOMPARE(slips, allowedSlips);
    QString parts;
    if (d.allowRRSPContribution())
        parts += 'C';
    if (d.allowRRSPLimit())
        parts += 'L';
    if (d.allowHBPLLP())
        parts += 'H';
    if (d.allowTuition())
        parts += 'T';
    if (d.allowInstalment())
        parts += 'I';
    QCOMPARE(parts, allowedParts);
}

void TstAutoFillOptions::optionPageStartsWithEverything() {
    DataAFR d;
    AFR_Option page(&d, nullptr);
    QCOMPARE(d.fld_iFillOption.get(), 0);
    page.ensureAssociated();
    QVERIFY(page.findChild<QRadioButton*>("fld_iFillOption_0")->isChecked());
    QCOMPARE(page.windowTitle(), QString("AFR_Option"));
    QCOMPARE(page.font().pointSize(), 12);
    QCOMPARE(page.findChildren<StyledCheckBox*>().size(), 22);
    QCOMPARE(page.findChild<StyledCheckBox*>("fld_bMBSB")->text(),
             QString("Manitoba shelter benefit"));
}

void TstAutoFillOptions::optionPageRefusesNoChoice() {
    DataAFR d;
    AFR_Option page(&d, nullptr);
    page.ensureAssociated();
    d.fld_iFillOption.set(-1);
    page.GetDataFromDoc();
    QVERIFY(!page.validatePage());
    page.findChild<QRadioButton*>("fld_iFillOption_1")->click();
    QVERIFY(page.validatePage());
    QCOMPARE(d.fld_iFillOption.get(), 1);
}

void TstAutoFillOptions::optionPageStoresTheTicks() {
    DataAFR d;
    AFR_Option page(&d, nullptr);
    page.ensureAssociated();
    page.findChild<QRadioButton*>("fld_iFillOption_1")->click();
    page.findChild<StyledCheckBox*>("fld_bT2202")->setChecked(true);
    page.findChild<StyledCheckBox*>("fld_bHBPLLP")->setChecked(true);
    QVERIFY(page.validatePage());
    QVERIFY(d.fld_bT2202.get());
    QVERIFY(d.fld_bHBPLLP.get());
    QVERIFY(!d.fld_bT4.get());
    QVERIFY(d.allowApplySlip(25));
    QVERIFY(!d.allowApplySlip(1));
}

void TstAutoFillOptions::dataPageShowsTheRecord_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a page") << QByteArray("<h3>T4 &amp; T5</h3><br>Box 14: 100")
                            << "T4 & T5\n\nBox 14: 100";
    QTest::newRow("an empty page") << QByteArray() << "";
}

void TstAutoFillOptions::dataPageShowsTheRecord() {
    QFETCH(QByteArray, page);
    QFETCH(QString, shown);
    const CString text(page);
    AFR_Data p(text, nullptr);
    QCOMPARE(p.findChild<QPlainTextEdit*>("txtTaxData")->toPlainText().trimmed(), shown);
    QVERIFY(p.findChild<QPlainTextEdit*>("txtTaxData")->isReadOnly());
    QCOMPARE(p.findChild<QLabel*>("lblTitle")->text(), QString("View Auto-Fill Tax Data"));
    QVERIFY(p.validatePage());
}

void TstAutoFillOptions::messagePage() {
    DataAFR d;
    AFR_Message p(&d, nullptr);
    QCOMPARE(p.findChild<QLabel*>("label6")->text(),
             QString("Auto-Filled tax slips will be marked as 'Auto-Fill' in its names."));
    QVERIFY(p.validatePage());
    QCOMPARE(d.fld_iFillOption.get(), -1);
}

QTEST_MAIN(TstAutoFillOptions)
#include "tst_autofilloptions.moc"
