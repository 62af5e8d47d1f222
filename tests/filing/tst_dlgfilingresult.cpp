/*
 * Tests a dialog that reports the outcome of a filing request: its built form, how setMsg fills
 * the overview, HTML details, bottom note and log-file link, and how Ok and Cancel close it. Each
 * slot builds its own dialog and finds widgets by object name through the child helper, so a
 * renamed widget breaks the lookups. Link clicks are checked through the requests a
 * ScriptedPrompter lists in seen(). The button test scripts the modal run so that a queued click
 * ends it.
 */
#include "dlgfilingresult.h"
#include "scriptedprompter.h"
#include "testapp.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// findChild searches all descendants, so widgets inside verticalLayoutWidget are found too; it
// yields null when no child has the name.
template <class T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The address of the label's one link, as a click would hand it on.
QString hrefOf(QLabel* label) {
    // Captures the first href value, stopping at the next double quote.
    const QRegularExpression re(QStringLiteral("href=\"([^\"]*)\""));
    const auto m = re.match(label->text());
    // The captured value is still HTML-escaped, so it is parsed as a fragment to turn entities
    // such as &amp; back into the characters a click passes on; a label with no link gives an
    // empty string.
    return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText() : QString();
}

// Renders the label's rich text and keeps only what a reader sees, so the visible link text can be
// compared with the raw path.
QString shownText(QLabel* label) {
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// 1 + 4 + 8 in Qt::TextInteractionFlags; the tests compare the flags cast to int.
constexpr int kLinkFlags = 13; // selectable by mouse, links by mouse and keyboard
} // namespace

// The dialog that shows the outcome of one filing request.
class TstDlgFilingResult : public QObject {
    Q_OBJECT
private slots:
    void form();
    void logLinkOpensTheFile_data();
    void logLinkOpensTheFile();
    void detailsAreHtmlWithWorkingLinks();
    void secondCallReplacesEverything();
    void okAndCancelBothClose_data();
    void okAndCancelBothClose();
    void screenshot();
};

// Checks the widgets in their built state, before any setMsg: four widgets in a fixed order, zero
// margins and the initial texts.
void TstDlgFilingResult::form() {
    DlgFilingResult dlg(QStringLiteral("EFILE Result"), nullptr);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("EFILE Result"));
    QCOMPARE(dlg.font().pointSize(), 12);
    auto* box = child<QDialogButtonBox>(&dlg, "buttonBox");
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box->orientation(), Qt::Horizontal);
    auto* layout = child<QVBoxLayout>(&dlg, "verticalLayout");
    // The layout sits on an inner widget, not on the dialog itself.
    QCOMPARE(layout->parentWidget(), child<QWidget>(&dlg, "verticalLayoutWidget"));
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    const char* order[] = {"lblOverview", "pteDetails", "lblBottom", "lblLink"};
    QCOMPARE(layout->count(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(layout->itemAt(i)->widget()->objectName(), QString::fromLatin1(order[i]));
    QCOMPARE(child<QLabel>(&dlg, "lblOverview")->text(), QStringLiteral("Overview"));
    QVERIFY(child<QLabel>(&dlg, "lblBottom")->text().isEmpty());
    QVERIFY(child<QLabel>(&dlg, "lblLink")->text().isEmpty());
    auto* details = child<QTextBrowser>(&dlg, "pteDetails");
    QVERIFY(!details->acceptDrops());
    QVERIFY(!details->isReadOnly());
}

// Each row pairs a path with the percent-encoded file URL the link must carry.
void TstDlgFilingResult::logLinkOpensTheFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("href");
    QTest::newRow("plain") << "/home/pat/run/efileresult.txt"
                           << "file:///home/pat/run/efileresult.txt";
    // Blanks, '#', '%' and accents would break a pasted-together address.
    QTest::newRow("blanks and signs") << "/home/pat/My Returns/log #1 100%.txt"
                                      << "file:///home/pat/My%20Returns/log%20%231%20100%25.txt";
    // Accented letters are encoded as their UTF-8 bytes (é becomes %C3%A9), while '&' stays
    // literal in the URL.
    QTest::newRow("accents and ampersand") << "/home/pat/Dépôt & co/efilelog.txt"
                                           << "file:///home/pat/D%C3%A9p%C3%B4t%20&%20co/"
                                              "efilelog.txt";
}

void TstDlgFilingResult::logLinkOpensTheFile() {
    QFETCH(QString, path);
    QFETCH(QString, href);
    DlgFilingResult dlg(QStringLiteral("Result"), nullptr);
    dlg.setMsg(QStringLiteral("Accepted"), QStringLiteral("d"), QStringLiteral("b"), path);
    auto* link = child<QLabel>(&dlg, "lblLink");
    QCOMPARE(link->textFormat(), Qt::RichText);
    QCOMPARE(int(link->textInteractionFlags()), kLinkFlags);
    // The label shows the path itself while the href holds the encoded URL; the next lines check
    // that the href decodes back to the path.
    QCOMPARE(shownText(link), path);
    QCOMPARE(hrefOf(link), href);
    QCOMPARE(QUrl(href).toLocalFile(), path);

    // Created before the signal is emitted, so the one request the click makes lands in seen().
    ScriptedPrompter prompter;
    prompter.url(true);
    emit link->linkActivated(hrefOf(link));
    QCOMPARE(prompter.seen().size(), size_t(1));
    QCOMPARE(prompter.seen()[0].kind, ScriptedPrompter::Kind::Url);
    // The request carries the URL built from the path, which the data rows show is the same as
    // href.
    QCOMPARE(prompter.seen()[0].text, QUrl::fromLocalFile(path).toString());
    QVERIFY(prompter.problems().isEmpty());
}

// The details take HTML: <br> becomes a newline and the anchor shows only its text, "help".
void TstDlgFilingResult::detailsAreHtmlWithWorkingLinks() {
    DlgFilingResult dlg(QStringLiteral("Result"), nullptr);
    dlg.setMsg(QStringLiteral("Rejected"),
               QStringLiteral("Error 1041<br>See <a href=\"https://example.org/e1041\">help</a>"),
               QStringLiteral("Check filing log file (0)"), QString());
    auto* details = child<QTextBrowser>(&dlg, "pteDetails");
    QCOMPARE(details->toPlainText(), QStringLiteral("Error 1041\nSee help"));
    QCOMPARE(int(details->textInteractionFlags()), kLinkFlags);
    QCOMPARE(child<QLabel>(&dlg, "lblOverview")->text(), QStringLiteral("Rejected"));
    QCOMPARE(child<QLabel>(&dlg, "lblBottom")->text(), QStringLiteral("Check filing log file (0)"));
    // No log file: nothing to see or click.
    QVERIFY(child<QLabel>(&dlg, "lblLink")->text().isEmpty());

    ScriptedPrompter prompter;
    prompter.url(true);
    // Emitting anchorClicked acts as a click on the help link; the dialog must pass that URL on
    // unchanged.
    emit details->anchorClicked(QUrl(QStringLiteral("https://example.org/e1041")));
    QCOMPARE(prompter.seen().size(), size_t(1));
    QCOMPARE(prompter.seen()[0].text, QStringLiteral("https://example.org/e1041"));
    // The details stay as they were: the browser does not follow the link itself.
    QCOMPARE(details->toPlainText(), QStringLiteral("Error 1041\nSee help"));
}

// A null path on the second call must clear the link left by the first call, and every other field
// is overwritten.
void TstDlgFilingResult::secondCallReplacesEverything() {
    DlgFilingResult dlg(QStringLiteral("Result"), nullptr);
    dlg.setMsg("first", "first details", "first bottom", "/tmp/first.txt");
    dlg.setMsg("second", "second details", "second bottom", QString());
    QCOMPARE(child<QLabel>(&dlg, "lblOverview")->text(), QStringLiteral("second"));
    QCOMPARE(child<QTextBrowser>(&dlg, "pteDetails")->toPlainText(),
             QStringLiteral("second details"));
    QCOMPARE(child<QLabel>(&dlg, "lblBottom")->text(), QStringLiteral("second bottom"));
    QVERIFY(child<QLabel>(&dlg, "lblLink")->text().isEmpty());
}

// Buttons and results are stored as ints to fit the QTest columns; Ok must give Accepted and
// Cancel Rejected.
void TstDlgFilingResult::okAndCancelBothClose_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void TstDlgFilingResult::okAndCancelBothClose() {
    QFETCH(int, button);
    QFETCH(int, result);
    ScriptedPrompter prompter;
    // The hook runs the modal dialog: it queues a click on the chosen button, then starts the
    // event loop that delivers that click and returns the dialog's result.
    prompter.dialog([button](QDialog* d) {
        // Queued, so the click is handled inside the loop that exec starts rather than before it
        // exists.
        QMetaObject::invokeMethod(
            d,
            [d, button] {
                child<QDialogButtonBox>(d, "buttonBox")
                    ->button(QDialogButtonBox::StandardButton(button))
                    ->click();
            },
            Qt::QueuedConnection);
        // The qualified call runs QDialog's own exec without virtual dispatch, so an override of
        // exec is not entered again.
        return d->QDialog::exec();
    });
    DlgFilingResult dlg(QStringLiteral("Result"), nullptr);
    dlg.setMsg("o", "d", "b", "/tmp/x.txt");
    // Either button must end exec with the matching result and leave the dialog hidden.
    QCOMPARE(dlg.exec(), result);
    QVERIFY(!dlg.isVisible());
    QVERIFY(prompter.problems().isEmpty());
}

// Fills every field with typical content and grabs the shown dialog; the only check is that
// rendering gave an image.
void TstDlgFilingResult::screenshot() {
    DlgFilingResult dlg(QStringLiteral("EFILE Result"), nullptr);
    dlg.setMsg(QStringLiteral("Return of Mary Smith was accepted by CRA."),
               QStringLiteral("Confirmation number: <b>A1B2C3D4</b><br>Refund: $1,234.56<br>"
                              "Keep the confirmation number with the client's records."),
               QStringLiteral("Check filing log file (0)"),
               QStringLiteral("/home/pat/.local/share/Varnook/run/efilelog.txt"));
    dlg.show();
    const QImage shot = dlg.grab().toImage();
    QVERIFY(!shot.isNull());
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    // With the variable unset, nothing is written to disk.
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("filingresult.png"))));
}

VARNOOK_TEST_MAIN(TstDlgFilingResult)
#include "tst_dlgfilingresult.moc"
