// The SIN entry before a download: every filled field is checked in order, the list holds the
// SINs exactly as typed, and the first invalid one is named while the dialog stays open.

#include "dlgtddentersin.h"
#include "scriptedprompter.h"
#include "testapp.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <list>
#include <memory>
#include <string>

namespace {

QLineEdit* field(QDialog& d, int n) {
    return d.findChild<QLineEdit*>(QString("edtSin%1").arg(n, 2, 10, QChar('0')));
}

QStringList listed(const std::list<std::string>& sins) {
    QStringList out;
    for (const auto& s : sins)
        out << QString::fromStdString(s);
    return out;
}

} // namespace

class TstDlgTDDEnterSin : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void okChecksEveryFilledField_data();
    void okChecksEveryFilledField();
    void nextOkStartsAgain();
    void showsTheCallersEntries();
    void screenshot();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TstDlgTDDEnterSin::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    Prompter::install(m_prompter.get());
}

void TstDlgTDDEnterSin::cleanup() {
    Prompter::install(nullptr);
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
}

void TstDlgTDDEnterSin::form() {
    std::list<std::string> sins;
    DlgTDDEnterSin d(sins, nullptr);
    QCOMPARE(d.windowTitle(), QString("Enter Social Insurance Numbers"));
    QCOMPARE(d.font().pointSize(), 11);
    QCOMPARE(d.findChild<QLabel*>("label_4")->text(),
             QString("Please enter the S.I.N. for Auto-Fill or Express NOA"));
    for (int n = 1; n <= 10; ++n) {
        QVERIFY(field(d, n));
        QVERIFY(field(d, n)->text().isEmpty());
        QVERIFY(field(d, n)->inputMask().isEmpty());
        QVERIFY(!field(d, n)->validator());
    }
    QCOMPARE(d.findChild<QLabel*>("label_11")->text(), QString("S.I.N. - 10"));
    // Tab order: the fields in number order, then the buttons.
    QWidget* w = field(d, 1);
    for (int n = 2; n <= 10; ++n) {
        w = w->nextInFocusChain();
        while (w && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QDialogButtonBox*>(w))
            w = w->nextInFocusChain();
        QCOMPARE(w, static_cast<QWidget*>(field(d, n)));
    }
}

void TstDlgTDDEnterSin::okChecksEveryFilledField_data() {
    QTest::addColumn<QStringList>("typed"); // fields 1, 2, ...
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("sins");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing typed") << QStringList() << true << QStringList() << QString();
    QTest::newRow("fields 1 and 3") << QStringList{"046454286", "", "193456787"} << true
                                    << QStringList{"046454286", "193456787"} << QString();
    QTest::newRow("the same SIN twice") << QStringList{"046454286", "046454286"} << true
                                        << QStringList{"046454286", "046454286"} << QString();
    QTest::newRow("field 10 only") << (QStringList() << ""
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << "193456787")
                                   << true << QStringList{"193456787"} << QString();
    QTest::newRow("invalid in field 2, stops there")
        << QStringList{"046454286", "046454287", "abc"} << false << QStringList{"046454286"}
        << "The S.I.N (046454287) entered is invalid!";
    // The check reads past blanks; the list keeps the text as typed.
    QTest::newRow("blanks are not trimmed")
        << QStringList{" 046 454 286 "} << true << QStringList{" 046 454 286 "} << QString();
    QTest::newRow("a blank in an invalid SIN is named")
        << QStringList{"04645428 "} << false << QStringList()
        << "The S.I.N (04645428 ) entered is invalid!";
}

void TstDlgTDDEnterSin::okChecksEveryFilledField() {
    QFETCH(QStringList, typed);
    QFETCH(bool, accepted);
    QFETCH(QStringList, sins);
    QFETCH(QString, message);
    std::list<std::string> list;
    DlgTDDEnterSin d(list, nullptr);
    for (int i = 0; i < typed.size(); ++i)
        field(d, i + 1)->setText(typed[i]);
    if (!message.isEmpty())
        m_prompter->answer(QMessageBox::Ok);
    d.show();
    d.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(d.result() == QDialog::Accepted, accepted);
    QCOMPARE(d.isVisible(), !accepted);
    QCOMPARE(listed(list), sins);
    QCOMPARE(m_prompter->texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TstDlgTDDEnterSin::nextOkStartsAgain() {
    std::list<std::string> list;
    DlgTDDEnterSin d(list, nullptr);
    field(d, 1)->setText("046454286");
    field(d, 2)->setText("1");
    m_prompter->answer(QMessageBox::Ok);
    d.accept();
    QCOMPARE(listed(list), QStringList{"046454286"});
    field(d, 2)->setText("193456787");
    d.accept();
    QCOMPARE(listed(list), (QStringList{"046454286", "193456787"}));
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TstDlgTDDEnterSin::showsTheCallersEntries() {
    std::list<std::string> list{"046454286", "193456787"};
    DlgTDDEnterSin d(list, nullptr);
    QCOMPARE(field(d, 1)->text(), QString("046454286"));
    QCOMPARE(field(d, 2)->text(), QString("193456787"));
    QVERIFY(field(d, 3)->text().isEmpty());
}

void TstDlgTDDEnterSin::screenshot() {
    std::list<std::string> list{"046454286", "193456787"};
    DlgTDDEnterSin d(list, nullptr);
    d.show();
    const QImage shot = d.grab().toImage();
    QVERIFY(!shot.isNull());
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("tddentersin.png"))));
}

VARNOOK_TEST_MAIN(TstDlgTDDEnterSin)
#include "tst_dlgtddentersin.moc"
