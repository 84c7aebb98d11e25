// Easy memorisation: group ranges and the spelling check.
#include "wordbook/EasyMemorisation.h"

#include <QTest>

class TestEasyMemorisation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupRanges_data();
    void groupRanges();
    void groupsCoverTheVolume_data();
    void groupsCoverTheVolume();
    void groupItems();
    void spelling_data();
    void spelling();
};

// Rows read as words in the volume, index into the group counts, zero-based group, then the first
// and last positions and the size. The row names show count indexes 0 to 4 as 20, 15, 10 and 5
// groups and no grouping.
void TestEasyMemorisation::groupRanges_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("countIndex");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("size");
    // Every group before the last holds total / groups words, floored: 436 / 20 = 21, so group 0
    // is positions 1 to 21.
    QTest::newRow("20 groups, first") << 436 << 0 << 0 << 1 << 21 << 21;
    // The last group takes the remainder: 19 * 21 = 399 positions come before it, so it runs 400
    // to 436, 37 words.
    QTest::newRow("20 groups, twentieth") << 436 << 0 << 19 << 400 << 436 << 37;
    QTest::newRow("15 groups, last") << 436 << 1 << 14 << 407 << 436 << 30;
    // 436 / 15 = 29, so group 1 starts at 1 * 29 + 1 = 30 and ends at 58.
    QTest::newRow("15 groups, second") << 436 << 1 << 1 << 30 << 58 << 29;
    QTest::newRow("10 groups, last") << 436 << 2 << 9 << 388 << 436 << 49;
    QTest::newRow("10 groups, first") << 436 << 2 << 0 << 1 << 43 << 43;
    QTest::newRow("5 groups, last") << 436 << 3 << 4 << 349 << 436 << 88;
    QTest::newRow("not grouped") << 436 << 4 << 0 << 1 << 436 << 436;
    QTest::newRow("another size, 20 groups, last") << 118 << 0 << 19 << 96 << 118 << 23;
    // 7 / 10 floors to 0, so every group before the last is empty: first is 1, end is 1 and the
    // last position reads as 0.
    QTest::newRow("fewer words than groups") << 7 << 2 << 3 << 1 << 0 << 0;
    // With a zero size the last group still starts at 1 and runs to the end of the volume.
    QTest::newRow("fewer words than groups, last") << 7 << 2 << 9 << 1 << 7 << 7;
}

void TestEasyMemorisation::groupRanges() {
    QFETCH(int, total);
    QFETCH(int, countIndex);
    QFETCH(int, group);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, size);
    const GroupRange range = ComputeGroupRange(total, GroupCountAt(countIndex), group);
    QCOMPARE(range.first, first);
    // end is one past the last position.
    QCOMPARE(range.end - 1, last);
    QCOMPARE(range.size, size);
    QCOMPARE(range.end - range.first, size);
}

void TestEasyMemorisation::groupsCoverTheVolume_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("countIndex");
    for (int total : {436, 300, 59})
        for (int index = 0; index < 5; ++index)
            QTest::addRow("%d words, %d groups", total, GroupCountAt(index)) << total << index;
}

// Each group must start where the previous one ended, from 1 up to one past the volume, so groups
// neither overlap nor leave gaps; 59 words split unevenly for most counts.
void TestEasyMemorisation::groupsCoverTheVolume() {
    QFETCH(int, total);
    QFETCH(int, countIndex);
    const int groups = GroupCountAt(countIndex);
    int next = 1;
    for (int group = 0; group < groups; ++group) {
        const GroupRange range = ComputeGroupRange(total, groups, group);
        QCOMPARE(range.first, next);
        next = range.end;
    }
    QCOMPARE(next, total + 1);
}

void TestEasyMemorisation::groupItems() {
    // A single group is offered as the whole volume rather than as a numbered group.
    QCOMPARE(GroupItems(1), QStringList{QStringLiteral("本册全部单词")});
    const QStringList five = GroupItems(5);
    QCOMPARE(five.size(), 5);
    QCOMPARE(five.first(), QStringLiteral("第1组"));
    QCOMPARE(five.last(), QStringLiteral("第5组"));
    QCOMPARE(GroupSizeText(37), QStringLiteral("当前所选的组数中，单词数量为：37个"));
}

// Rows pair what the learner typed with the stored English and whether it counts as right. They
// show which differences are forgiven: blanks around the typed word, the case of A to Z, a curly
// apostrophe and marks such as the full stop, question mark and full-width stop.
void TestEasyMemorisation::spelling_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("english");
    QTest::addColumn<bool>("right");
    QTest::newRow("same") << "apple"
                          << "apple" << true;
    QTest::newRow("case and blanks") << "  Apple "
                                     << "apple" << true;
    QTest::newRow("don't typed as dont.") << "dont."
                                          << "don’t" << true;
    QTest::newRow("question mark") << "how are you"
                                   << "How are you?" << true;
    QTest::newRow("full-width marks") << "Mr"
                                      << "Mr。" << true;
    QTest::newRow("wrong letters") << "aple"
                                   << "apple" << false;
    // The straight apostrophe is not forgiven, unlike the curly one above.
    QTest::newRow("ASCII apostrophe is kept") << "dont"
                                              << "don't" << false;
    QTest::newRow("empty") << ""
                           << "apple" << false;
    // Only A-Z are lower-cased.
    QTest::newRow("umlaut in other case") << "Ä"
                                          << "ä" << false;
    QTest::newRow("accent in other case") << "CAFÉ"
                                          << "café" << false;
    QTest::newRow("accent in the same case") << "CAFé"
                                             << "café" << true;
    QTest::newRow("dotted capital I") << "İ"
                                      << "i̇" << false;
    // Full-width Latin letters are not case-folded either.
    QTest::newRow("full-width letters") << "ＡＰＰＬＥ"
                                        << "ａｐｐｌｅ" << false;
}

void TestEasyMemorisation::spelling() {
    QFETCH(QString, typed);
    QFETCH(QString, english);
    QFETCH(bool, right);
    QCOMPARE(SpellingMatches(typed, english), right);
}

QTEST_MAIN(TestEasyMemorisation)
#include "tst_easymemorisation.moc"
