#include "datappgsignupemail.h"
#include "ppgsignupemail_tab1.h"
#include "testapp.h"
#include "wizardbase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

// The online-mail sign-up page in a wizard of its own: one of its two answers is required.
class TstSignupEmail : public QObject {
    Q_OBJECT

private slots:
    void noAnswerKeepsThePage();
    void answerFinishes_data();
    void answerFinishes();
    void pageAsTheUserSeesIt();
};

namespace {
struct Run {
    DataPpgSignupEmail data;
    WizardBase wizard{nullptr, QStringLiteral("Online Email Sign-up")};
    PpgSignupEmail_tab1* page = nullptr;
    Run() {
        page = new PpgSignupEmail_tab1(&data, &wizard);
        wizard.addPage(page);
        wizard.initUI(760, 460);
        wizard.show();
    }
    template <class T> T* find(const char* name) {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
    void finish() { wizard.button(QWizard::FinishButton)->click(); }
};
} // namespace

void TstSignupEmail::noAnswerKeepsThePage() {
    Run run;
    QCOMPARE(run.data.fld_signup.get(), -1);
    // The labels carry the choices' texts but choose nothing when clicked.
    QLabel* yesText = run.find<QLabel>("label2");
    QCOMPARE(yesText->text(), QStringLiteral("Yes, sign me up! It only takes 1 minute."));
    QTest::mouseClick(yesText, Qt::LeftButton);
    run.finish();
    QVERIFY(run.wizard.isVisible());
    QCOMPARE(run.data.fld_signup.get(), -1);
    QVERIFY(!run.find<QRadioButton>("fld_signup_0")->isChecked());
}

void TstSignupEmail::answerFinishes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << "fld_signup_0" << 0;
    QTest::newRow("no") << "fld_signup_1" << 1;
}

void TstSignupEmail::answerFinishes() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    Run run;
    auto* radio = run.find<QRadioButton>(qPrintable(button));
    QVERIFY(radio->text().isEmpty());
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->width() / 2, radio->height() / 2));
    QCOMPARE(run.data.fld_signup.get(), answer);
    run.finish();
    QVERIFY(!run.wizard.isVisible());
    QCOMPARE(run.wizard.result(), int(QDialog::Accepted));
}

void TstSignupEmail::pageAsTheUserSeesIt() {
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    Run run;
    QCoreApplication::processEvents();
    const QPixmap shot = run.wizard.grab();
    QCOMPARE(shot.size(), run.wizard.size());
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("signup-email.png"))));
}

VARNOOK_TEST_MAIN(TstSignupEmail)
#include "tst_signupemail.moc"
