/*
 * Maps the drop-downs' indices to group counts and item texts, splits a volume's positions into
 * groups, and compares a typed spelling with a word. ComputeGroupRange gives each group total /
 * groups words and the last group the rest. Spellings are compared after trimming, lower-casing
 * A-Z and stripping a fixed set of punctuation.
 */
#include "wordbook/EasyMemorisation.h"

#include "wordbook/SpellingDrill.h"

int GroupCountAt(int index) {
    static const int counts[] = {20, 15, 10, 5, 1};
    // An index outside 0..4 counts as no grouping.
    return index >= 0 && index < 5 ? counts[index] : 1;
}

QStringList GroupCountItems() {
    return {QStringLiteral("分成20组"), QStringLiteral("分成15组"), QStringLiteral("分成10组"),
            QStringLiteral("分成 5 组"), QStringLiteral("不分组")};
}

QStringList GroupItems(int groups) {
    // One group gives the single item that stands for the whole volume.
    if (groups < 2)
        return {QStringLiteral("本册全部单词")};
    QStringList items;
    for (int n = 1; n <= groups; ++n)
        items << QStringLiteral("第%1组").arg(n);
    return items;
}

GroupRange ComputeGroupRange(int total, int groups, int group) {
    groups = qMax(1, groups);
    // Counts below 1 become 1, and the group index is clamped into range.
    group = qBound(0, group, groups - 1);
    // Example: 95 words in 10 groups gives share 9; group 3 is 28..36 (end 37); the last, group 9,
    // is 82..95 with 14 words. With 5 words in 10 groups share is 0, so group 0 has first 1 and
    // end 1 and is empty.
    const int share = total / groups;
    GroupRange range;
    range.first = share * group + 1;
    if (group == groups - 1) {
        range.size = total - share * group;
        range.end = total + 1;
    } else {
        range.size = share;
        range.end = range.first + share;
    }
    return range;
}

namespace {

QString spellingForm(const QString &text) {
    // Only A-Z are lower-cased: "Ä" and "ä" stay different, as in the other drills.
    QString form = LowerLatin(text.trimmed());
    // Removed after lower-casing; the ASCII apostrophe stays, only U+2019 is removed.
    for (const QChar c : {QChar(u'？'), QChar(u'?'), QChar(u'!'), QChar(u'！'), QChar(u'。'),
                          QChar(u'.'), QChar(0x3000), QChar(0x2019)})
        form.remove(c);
    return form;
}

} // namespace

bool SpellingMatches(const QString &typed, const QString &english) {
    return spellingForm(typed) == spellingForm(english);
}

QString GroupSizeText(int size) {
    return QStringLiteral("当前所选的组数中，单词数量为：%1个").arg(size);
}

QString EasyMemorisationTitle() {
    return QStringLiteral("轻松背单词说明！");
}

QString GroupDoneText() {
    return QStringLiteral("恭喜你完成本组的单词背诵！\r\r继续努力，相信你一定会越来越好！");
}

QString EnglishHintNotice() {
    return QStringLiteral(
        "[ 特别说明 ]：\r\r提示英文，是单词记忆中最简单的，只推荐英语基础比较差的同学使用噢~~");
}
