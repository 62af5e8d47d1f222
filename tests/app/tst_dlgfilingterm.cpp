#include "dlgfilingterm.h"
#include "formwidgets.h"
#include "scriptedprompter.h"
#include "testapp.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <functional>

namespace {
template <class T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

QString shownText(QLabel* label) {
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

void click(QDialog* d, QDialogButtonBox::StandardButton b) {
    child<QDialogButtonBox>(d, "buttonBox")->button(b)->click();
}

void tick(QDialog* d, bool on) {
    child<StyledCheckBox>(d, "fld_bAgree")->setChecked(on);
}

const char* const kAgree = "I agree to the terms and conditions";
} // namespace

// What a user does in the open dialog.
using Steps = std::function<void(QDialog*)>;
Q_DECLARE_METATYPE(Steps)

// The terms-and-conditions dialog in front of filings and downloads.
class TstDlgFilingTerm : public QObject {
    Q_OBJECT
private slots:
    void form();
    void eachUseShowsItsTerms_data();
    void eachUseShowsItsTerms();
    void okNeedsTheTick_data();
    void okNeedsTheTick();
    void linkOpensInBrowser_data();
    void linkOpensInBrowser();
    void unreadableTermsLeaveAWorkingDialog();
    void headerReplacesOnlyGivenTexts_data();
    void headerReplacesOnlyGivenTexts();
    void screenshot();
};

void TstDlgFilingTerm::form() {
    DlgFilingTerm dlg(0, nullptr);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("PpgAT1Filing_Term"));
    QCOMPARE(dlg.font().pointSize(), 12);
    auto* h1 = child<QLabel>(&dlg, "lblHeader1");
    QCOMPARE(h1->text(), QStringLiteral("Terms and Condition"));
    QVERIFY(h1->font().bold());
    QCOMPARE(child<QLabel>(&dlg, "lblHeader2")->text(),
             QStringLiteral("Please read the following terms and conditions, you will need to "
                            "agree to proceed."));
    QVERIFY(child<QLabel>(&dlg, "lblLink")->text().isEmpty());
    QVERIFY(child<QTextBrowser>(&dlg, "fld_term")->toPlainText().isEmpty());
    QVERIFY(!child<StyledCheckBox>(&dlg, "fld_bAgree")->isChecked());
    auto* agree = child<QLabel>(&dlg, "lblAgree");
    QCOMPARE(agree->text(), QStringLiteral("I agree with the terms and conditions"));
    QVERIFY(agree->wordWrap());
    auto* box = child<QDialogButtonBox>(&dlg, "buttonBox");
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QVERIFY(box->centerButtons());
    QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
    // Top to bottom in the grid; the agreement box with its caption beside it.
    auto* grid = child<QGridLayout>(&dlg, "gridLayout");
    const char* column0[] = {"lblHeader1", "line1",      "lblHeader2", "lblLink",
                             "fld_term",   "fld_bAgree", "line"};
    for (int row = 0; row < 7; ++row)
        QCOMPARE(grid->itemAtPosition(row, 0)->widget()->objectName(),
                 QString::fromLatin1(column0[row]));
    QCOMPARE(grid->itemAtPosition(5, 1)->widget(), static_cast<QWidget*>(agree));
}

void TstDlgFilingTerm::eachUseShowsItsTerms_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QString>("excerpt");
    QTest::newRow("ReFILE") << 0 << "ReFile Restrictions" << QByteArray(":/net/net/ReFilestmt.txt")
                            << "What does ReFILE exclude?";
    QTest::newRow("T1013") << 117 << "Authorizing/Cancelling a Representaive for Mary Smith"
                           << QByteArray(":/net/net/termt1013.txt") << "section 241";
    // Non-ASCII text, shown as written because the resource is read as UTF-8.
    QTest::newRow("NETFILE") << 1 << "NETFILE" << QByteArray(":/net/net/netfileterm.txt")
                             << "Avis de confidentialité : les renseignements personnels";
    QTest::newRow("tax data") << 0 << "Auto-Fill Tax Return"
                              << QByteArray(":/tdd/tdd/tdd_efile.txt")
                              << "request the electronic delivery of their clients' tax "
                                 "information";
    QTest::newRow("notice") << 0 << "Express NOA" << QByteArray(":/tdd/tdd/noa_efile.txt")
                            << "See the Terms and Conditions of Use for more details.";
}

void TstDlgFilingTerm::eachUseShowsItsTerms() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QByteArray, resource);
    QFETCH(QString, excerpt);
    DlgFilingTerm dlg(kind, nullptr);
    dlg.setMsg(QString::fromLatin1(kAgree), QString(), title, resource.constData());
    QCOMPARE(dlg.kind(), kind);
    QCOMPARE(dlg.windowTitle(), title);
    QCOMPARE(child<QLabel>(&dlg, "lblAgree")->text(), QString::fromLatin1(kAgree));
    const QString terms = child<QTextBrowser>(&dlg, "fld_term")->toPlainText();
    QVERIFY2(terms.contains(excerpt), qPrintable(terms));
    QVERIFY(!terms.contains(QChar(0xFFFD)));
    QVERIFY(!terms.contains(QLatin1String("<p>")));
}

void TstDlgFilingTerm::okNeedsTheTick_data() {
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("openAfterSteps");
    QTest::addColumn<int>("result");
    QTest::newRow("ticked, Ok") << Steps([](QDialog* d) {
        tick(d, true);
        click(d, QDialogButtonBox::Ok);
    }) << false << int(QDialog::Accepted);
    QTest::newRow("Ok unticked, then ticked and Ok") << Steps([](QDialog* d) {
        click(d, QDialogButtonBox::Ok);
        QVERIFY(d->isVisible());
        tick(d, true);
        click(d, QDialogButtonBox::Ok);
    }) << false << int(QDialog::Accepted);
    QTest::newRow("ticked and unticked, Ok") << Steps([](QDialog* d) {
        tick(d, true);
        tick(d, false);
        click(d, QDialogButtonBox::Ok);
    }) << true << int(QDialog::Rejected);
    QTest::newRow("ticked, Cancel") << Steps([](QDialog* d) {
        tick(d, true);
        click(d, QDialogButtonBox::Cancel);
    }) << false << int(QDialog::Rejected);
    QTest::newRow("ticked, Esc") << Steps([](QDialog* d) {
        tick(d, true);
        QTest::keyClick(d, Qt::Key_Escape);
    }) << false << int(QDialog::Rejected);
    QTest::newRow("ticked, window closed") << Steps([](QDialog* d) {
        tick(d, true);
        d->close();
    }) << false << int(QDialog::Rejected);
    QTest::newRow("unticked, window closed")
        << Steps([](QDialog* d) { d->close(); }) << false << int(QDialog::Rejected);
}

void TstDlgFilingTerm::okNeedsTheTick() {
    QFETCH(Steps, steps);
    QFETCH(bool, openAfterSteps);
    QFETCH(int, result);
    bool open = false;
    ScriptedPrompter prompter;
    prompter.dialog([&](QDialog* d) {
        // The steps run inside the dialog's own modal loop; a dialog they left open is
        // cancelled afterwards.
        QMetaObject::invokeMethod(
            d,
            [&, d] {
                steps(d);
                open = d->isVisible();
                if (open)
                    click(d, QDialogButtonBox::Cancel);
            },
            Qt::QueuedConnection);
        return d->QDialog::exec();
    });
    DlgFilingTerm dlg(0, nullptr);
    dlg.setMsg(QString::fromLatin1(kAgree), QString(), QStringLiteral("ReFile Restrictions"),
               ":/net/net/ReFilestmt.txt");
    QCOMPARE(dlg.exec(), result);
    QCOMPARE(open, openAfterSteps);
    // Never a message about the missing tick.
    QCOMPARE(prompter.seen().size(), size_t(1));
    QVERIFY(prompter.problems().isEmpty());
}

void TstDlgFilingTerm::linkOpensInBrowser_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("CRA page") << "https://www.canada.ca/en/revenue-agency/services/e-services/"
                                 "netfile-overview.html";
    QTest::newRow("with query") << "https://example.org/terms?lang=en&v=2";
}

void TstDlgFilingTerm::linkOpensInBrowser() {
    QFETCH(QString, link);
    DlgFilingTerm dlg(1, nullptr);
    dlg.setMsg(QString::fromLatin1(kAgree), link, QStringLiteral("NETFILE"),
               ":/net/net/netfileterm.txt");
    auto* label = child<QLabel>(&dlg, "lblLink");
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(int(label->textInteractionFlags()), 13);
    QCOMPARE(int(child<QTextBrowser>(&dlg, "fld_term")->textInteractionFlags()), 13);
    QCOMPARE(shownText(label), link);
    QVERIFY(label->text().contains(QStringLiteral("href=\"%1\"").arg(link.toHtmlEscaped())));

    ScriptedPrompter prompter;
    prompter.url(true);
    emit label->linkActivated(link);
    QCOMPARE(prompter.seen().size(), size_t(1));
    QCOMPARE(prompter.seen()[0].text, link);
}

void TstDlgFilingTerm::unreadableTermsLeaveAWorkingDialog() {
    ScriptedPrompter prompter;
    prompter.dialog([](QDialog* d) {
        QMetaObject::invokeMethod(
            d,
            [d] {
                tick(d, true);
                click(d, QDialogButtonBox::Ok);
            },
            Qt::QueuedConnection);
        return d->QDialog::exec();
    });
    DlgFilingTerm dlg(0, nullptr);
    dlg.setMsg(QString::fromLatin1(kAgree), QString(), QStringLiteral("Express NOA"),
               ":/tdd/tdd/missing.txt");
    // An empty link shows nothing; the terms area stays empty.
    QVERIFY(shownText(child<QLabel>(&dlg, "lblLink")).trimmed().isEmpty());
    QVERIFY(child<QTextBrowser>(&dlg, "fld_term")->toPlainText().isEmpty());
    QCOMPARE(child<QLabel>(&dlg, "lblHeader1")->text(), QStringLiteral("Terms and Condition"));
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
}

void TstDlgFilingTerm::headerReplacesOnlyGivenTexts_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("subheading");
    QTest::addColumn<QString>("shown1");
    QTest::addColumn<QString>("shown2");
    const QString h1 = QStringLiteral("Terms and Condition");
    const QString h2 = QStringLiteral(
        "Please read the following terms and conditions, you will need to agree to proceed.");
    QTest::newRow("both empty") << ""
                                << "" << h1 << h2;
    QTest::newRow("heading only") << "NETFILE"
                                  << ""
                                  << "NETFILE" << h2;
    QTest::newRow("sub-heading only") << ""
                                      << "Read on." << h1 << "Read on.";
    QTest::newRow("both") << "A"
                          << "B"
                          << "A"
                          << "B";
}

void TstDlgFilingTerm::headerReplacesOnlyGivenTexts() {
    QFETCH(QString, heading);
    QFETCH(QString, subheading);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    DlgFilingTerm dlg(0, nullptr);
    dlg.setHeader(heading, subheading);
    QCOMPARE(child<QLabel>(&dlg, "lblHeader1")->text(), shown1);
    QCOMPARE(child<QLabel>(&dlg, "lblHeader2")->text(), shown2);
}

void TstDlgFilingTerm::screenshot() {
    DlgFilingTerm dlg(117, nullptr);
    dlg.setMsg(QString::fromLatin1(kAgree), QString(),
               QStringLiteral("Authorizing/Cancelling a Representaive for Mary Smith"),
               ":/net/net/termt1013.txt");
    dlg.show();
    const QImage shot = dlg.grab().toImage();
    QVERIFY(!shot.isNull());
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("filingterm.png"))));
}

VARNOOK_TEST_MAIN(TstDlgFilingTerm)
#include "tst_dlgfilingterm.moc"
