#include "templateexpander.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using Keys = std::map<std::string, std::string>;
Q_DECLARE_METATYPE(Keys)

class TstTemplateExpander : public QObject {
    Q_OBJECT
private slots:
    void expansion_data();
    void expansion();
    void markupKeysAreNotEscaped();
    void fromFilesAndResources();
};

void TstTemplateExpander::expansion_data() {
    QTest::addColumn<QByteArray>("tmpl");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QByteArray>("expected");

    const Keys none;
    QTest::newRow("present key") << QByteArray("<a>$$(sin)</a>\r\n") << Keys{{"sin", "046454286"}}
                                 << QByteArray("<a>046454286</a>\r\n");
    QTest::newRow("empty key") << QByteArray("<a>$$(sin)</a>\r\n") << Keys{{"sin", ""}}
                               << QByteArray("<a></a>\r\n");
    QTest::newRow("absent key gives empty text")
        << QByteArray("<a>$$(sin)</a>\r\n") << none << QByteArray("<a></a>\r\n");
    QTest::newRow("optional present")
        << QByteArray("<x/>\r\n<a>$$(amended0)</a>\r\n<y/>\r\n") << Keys{{"amended", "1"}}
        << QByteArray("<x/>\r\n<a>1</a>\r\n<y/>\r\n");
    QTest::newRow("optional empty keeps the line")
        << QByteArray("<x/>\r\n<a>$$(amended0)</a>\r\n<y/>\r\n") << Keys{{"amended", ""}}
        << QByteArray("<x/>\r\n<a></a>\r\n<y/>\r\n");
    QTest::newRow("optional blank keeps the line")
        << QByteArray("<x/>\r\n$$(c0)<a>\r\n") << Keys{{"c", " "}}
        << QByteArray("<x/>\r\n <a>\r\n");
    QTest::newRow("optional absent drops the line with its end")
        << QByteArray("<x/>\r\n<a>$$(amended0)</a>\r\n<y/>\r\n") << none
        << QByteArray("<x/>\r\n<y/>\r\n");
    QTest::newRow("a key spelled with the 0 is not the key")
        << QByteArray("<a>$$(amended0)</a>\n") << Keys{{"amended0", "1"}} << QByteArray();
    QTest::newRow("container kept by an empty key")
        << QByteArray(
               "<c>$$(esigned_needed0)\r\n<i>$$(esigned0)</i>\r\n</c>$$(esigned_needed0)\r\n")
        << Keys{{"esigned_needed", ""}, {"esigned", "0"}}
        << QByteArray("<c>\r\n<i>0</i>\r\n</c>\r\n");
    QTest::newRow("container dropped whole")
        << QByteArray("<c>$$(rc71_exist0)\r\n<i>$$(rc71sign0)</i>\r\n</c>$$(rc71_exist0)\r\n<z/>")
        << none << QByteArray("<z/>");
    QTest::newRow("element over two lines, both keys absent")
        << QByteArray("<t><a>$$(areacode0)</a>\r\n<n>$$(phone0)</n></t>\r\n<e/>\r\n") << none
        << QByteArray("<e/>\r\n");
    QTest::newRow("any absent optional drops the line")
        << QByteArray("<a>$$(x)$$(y0)</a>\n<b/>\n") << Keys{{"x", "1"}} << QByteArray("<b/>\n");
    QTest::newRow("value naming another key stays literal")
        << QByteArray("<n>$$(firstname)</n><p>$$(efpasd)</p>\n")
        << Keys{{"firstname", "$$(efpasd)"}, {"efpasd", "secret"}}
        << QByteArray("<n>$$(efpasd)</n><p>secret</p>\n");
    QTest::newRow("value naming an optional key stays literal")
        << QByteArray("<n>$$(firstname)</n>\n") << Keys{{"firstname", "$$(gone0)"}}
        << QByteArray("<n>$$(gone0)</n>\n");
    QTest::newRow("values are escaped once")
        << QByteArray("<n>$$(lastname)</n>\n") << Keys{{"lastname", "O'Neil & <Co> \"x\" &amp;"}}
        << QByteArray("<n>O&apos;Neil &amp; &lt;Co&gt; &quot;x&quot; &amp;amp;</n>\n");
    QTest::newRow("UTF-8 value unchanged") << QByteArray("<n>$$(city)</n>\n")
                                           << Keys{{"city", "Montr\xc3\xa9"
                                                            "al"}}
                                           << QByteArray("<n>Montr\xc3\xa9"
                                                         "al</n>\n");
    QTest::newRow("not placeholders are copied")
        << QByteArray("$$( $$(a b) $$() $$(x\n)$$(") << Keys{{"x", "1"}, {"a", "2"}}
        << QByteArray("$$( $$(a b) $$() $$(x\n)$$(");
    QTest::newRow("last line without line end")
        << QByteArray("<a/>\r\n<b>$$(k)</b>") << Keys{{"k", "v"}} << QByteArray("<a/>\r\n<b>v</b>");
    QTest::newRow("two placeholders on a line")
        << QByteArray("$$(a)-$$(b0)-$$(a)\r\n") << Keys{{"a", "1"}, {"b", "2"}}
        << QByteArray("1-2-1\r\n");
}

void TstTemplateExpander::expansion() {
    QFETCH(QByteArray, tmpl);
    QFETCH(Keys, keys);
    QFETCH(QByteArray, expected);
    QCOMPARE(expandTemplateText(tmpl, keys), expected);
}

void TstTemplateExpander::markupKeysAreNotEscaped() {
    const Keys keys{{"addr", "<tp:A>x &amp; y</tp:A>"}, {"name", "<b>"}};
    QCOMPARE(expandTemplateText("$$(addr)$$(name)\n", keys, {"addr"}),
             QByteArray("<tp:A>x &amp; y</tp:A>&lt;b&gt;\n"));
}

void TstTemplateExpander::fromFilesAndResources() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("t.xmt");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<a>$$(k)</a>\r\n<b>$$(o0)</b>\r\n");
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QCOMPARE(processTemplatePart(path, {{"k", "1"}}, &buffer), 0);
    QCOMPARE(buffer.data(), QByteArray("<a>1</a>\r\n"));

    CString text("head\n");
    QCOMPARE(processTemplatePartInString(path, {{"k", "2"}, {"o", ""}}, text), 0);
    QCOMPARE(text, CString("head\n<a>2</a>\r\n<b></b>\r\n"));

    // A missing template writes nothing and says so.
    CString untouched("x");
    QCOMPARE(processTemplatePartInString(dir.filePath("none.xmt"), {}, untouched),
             kTemplateNotFound);
    QCOMPARE(untouched, CString("x"));
    QCOMPARE(processTemplatePart(":/net/net/none.xmt", {}, &buffer), kTemplateNotFound);

    // An output that refuses the text is reported.
    QBuffer closed;
    QCOMPARE(processTemplatePart(path, {}, &closed), kTemplateWriteFailed);
}

QTEST_GUILESS_MAIN(TstTemplateExpander)
#include "tst_templateexpander.moc"
