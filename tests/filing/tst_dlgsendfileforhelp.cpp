#include "dlgsendfileforhelp.h"
#include "scriptedprompter.h"
#include "testapp.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {
void clickOk(QDialog* d) {
    d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->click();
}
} // namespace

// The dialog that asks for the e-mail address and the message sent with a return file.
class TstDlgSendFileForHelp : public QObject {
    Q_OBJECT
private slots:
    void form();
    void okTakesOnlyAnAddressOfTheUsualForm_data();
    void okTakesOnlyAnAddressOfTheUsualForm();
    void messageIsTakenAsPlainTextUnchanged_data();
    void messageIsTakenAsPlainTextUnchanged();
    void cancelTakesNothing();
};

void TstDlgSendFileForHelp::form() {
    DlgSendFileForHelp dlg(nullptr);
    QCOMPARE(dlg.font().pointSize(), 12);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Send Return File for Help"));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("label"))->text(),
             QStringLiteral("Your email address: (identify you to varnook support team)"));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("label_2"))->text(),
             QStringLiteral("Short Message (less than 200 characters)"));
    QVERIFY(dlg.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->text().isEmpty());
    QVERIFY(dlg.findChild<QTextEdit*>(QStringLiteral("edtMsg"))->toPlainText().isEmpty());
    QVERIFY(dlg.m_strEmail.isEmpty());
    QVERIFY(dlg.m_strMsg.isEmpty());

    // The picture of the dialog as the command shows it; kept in VARNOOK_SCREENSHOT_DIR when set.
    dlg.setWindowTitle(QStringLiteral("Send Return File for Help"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText("pat.lee@example.ca");
    dlg.findChild<QTextEdit*>(QStringLiteral("edtMsg"))
        ->setPlainText("The T1135 of this return does not pass validation; could you have a "
                       "look?");
    const QPixmap shot = dlg.grab();
    QVERIFY(!shot.isNull());
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("sendfileforhelp.png"))));
}

void TstDlgSendFileForHelp::okTakesOnlyAnAddressOfTheUsualForm_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "pat.lee@example.ca" << true;
    QTest::newRow("capitals") << "PAT.LEE@EXAMPLE.CA" << true;
    QTest::newRow("plus and sub-domain") << "pat+tax@mail.example.org" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "pat.example.ca" << false;
    QTest::newRow("no domain dot") << "pat@example" << false;
    QTest::newRow("one-letter ending") << "pat@example.c" << false;
    QTest::newRow("nothing before at") << "@example.ca" << false;
    QTest::newRow("inner blank") << "pat lee@example.ca" << false;
    QTest::newRow("two at") << "pat@lee@example.ca" << false;
    QTest::newRow("four-letter ending") << "pat@example.info" << true;
    QTest::newRow("five-letter ending") << "pat@example.email" << false;
    QTest::newRow("leading blank") << " pat@example.ca" << false;
    QTest::newRow("trailing blank") << "pat@example.ca " << false;
    QTest::newRow("leading dot") << ".pat@example.ca" << false;
}

void TstDlgSendFileForHelp::okTakesOnlyAnAddressOfTheUsualForm() {
    QFETCH(QString, email);
    QFETCH(bool, accepted);
    ScriptedPrompter prompter;
    if (!accepted)
        prompter.answer(QMessageBox::Ok);
    DlgSendFileForHelp dlg(nullptr);
    dlg.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText(email);
    dlg.findChild<QTextEdit*>(QStringLiteral("edtMsg"))->setPlainText(QStringLiteral("Hello"));
    clickOk(&dlg);
    QCOMPARE(dlg.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dlg.m_strEmail, email);
    if (accepted) {
        QCOMPARE(dlg.m_strMsg, QStringLiteral("Hello"));
        QVERIFY(prompter.seen().empty());
    } else {
        // The dialog stays as it was, with its own message box over it.
        QVERIFY(dlg.m_strMsg.isEmpty());
        QCOMPARE(prompter.texts(), QStringList{"please enter a valid email address."});
        QCOMPARE(prompter.titles(), QStringList{"Varnook 2022 for EFile"});
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->text(), email);
        QCOMPARE(dlg.findChild<QTextEdit*>(QStringLiteral("edtMsg"))->toPlainText(),
                 QStringLiteral("Hello"));
    }
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
}

void TstDlgSendFileForHelp::messageIsTakenAsPlainTextUnchanged_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "";
    QTest::newRow("lines and markup") << "Line 1 <b>é</b> &amp;\nLine 2";
    QTest::newRow("longer than the label says") << QString(450, QLatin1Char('x'));
}

void TstDlgSendFileForHelp::messageIsTakenAsPlainTextUnchanged() {
    QFETCH(QString, message);
    DlgSendFileForHelp dlg(nullptr);
    dlg.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText("pat@example.ca");
    dlg.findChild<QTextEdit*>(QStringLiteral("edtMsg"))->setPlainText(message);
    clickOk(&dlg);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_strMsg, message);
}

void TstDlgSendFileForHelp::cancelTakesNothing() {
    DlgSendFileForHelp dlg(nullptr);
    dlg.findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText("pat@example.ca");
    dlg.findChild<QTextEdit*>(QStringLiteral("edtMsg"))->setPlainText("Hello");
    dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Cancel)
        ->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.m_strMsg.isEmpty());
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstDlgSendFileForHelp)
#include "tst_dlgsendfileforhelp.moc"
