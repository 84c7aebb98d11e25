/*
 * Table-driven test of SplitDelimited, which splits one line of text into items. The rows set its
 * rules: commas or blanks separate items, and blanks around a comma count as one separator. Double
 * quotes keep commas and blanks inside an item, and a doubled quote inside them stands for a
 * single one. Empty text gives no items, while two commas in a row or a trailing comma give an
 * empty item, and a NUL character ends the text wherever it appears.
 */
#include "content/DelimitedList.h"

#include <QTest>

class DelimitedListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
};

void DelimitedListTest::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one item") << QStringLiteral("s1") << QStringList{QStringLiteral("s1")};
    QTest::newRow("comma") << QStringLiteral("s1,t1")
                           << QStringList{QStringLiteral("s1"), QStringLiteral("t1")};
    QTest::newRow("blanks around comma")
        << QStringLiteral("s1 , t1") << QStringList{QStringLiteral("s1"), QStringLiteral("t1")};
    QTest::newRow("blank separates")
        << QStringLiteral("s1 t1") << QStringList{QStringLiteral("s1"), QStringLiteral("t1")};
    QTest::newRow("quoted item holds comma and blank")
        << QStringLiteral("\"Hello, Ann\",x")
        << QStringList{QStringLiteral("Hello, Ann"), QStringLiteral("x")};
    QTest::newRow("doubled quote inside quotes")
        << QStringLiteral("\"say \"\"hi\"\"\"") << QStringList{QStringLiteral("say \"hi\"")};
    QTest::newRow("two commas enclose an empty item")
        << QStringLiteral("a,,b")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("trailing comma")
        << QStringLiteral("a,") << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("leading blanks") << QStringLiteral("  a") << QStringList{QStringLiteral("a")};
    // Found by fuzzing: a NUL after a separator looped for ever, growing the list.
    QTest::newRow("NUL ends the text") << QStringLiteral("s1 ,") + QChar() + QStringLiteral("t1")
                                       << QStringList{QStringLiteral("s1"), QString()};
    // A NUL ends the text even in the middle of an item: "s1" is kept and "x,t1" is dropped, and
    // inside quotes the open item "a" is kept in the same way.
    QTest::newRow("NUL inside an item") << QStringLiteral("s1") + QChar() + QStringLiteral("x,t1")
                                        << QStringList{QStringLiteral("s1")};
    QTest::newRow("NUL inside quotes") << QStringLiteral("\"a") + QChar() + QStringLiteral("b\",c")
                                       << QStringList{QStringLiteral("a")};
}

void DelimitedListTest::split() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(SplitDelimited(text), items);
}

QTEST_GUILESS_MAIN(DelimitedListTest)
#include "tst_delimitedlist.moc"
