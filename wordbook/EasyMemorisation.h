#pragma once

#include <QString>
#include <QStringList>

// Easy memorisation: a volume's words group by group. Positions count from 1 (position p is the
// record at record position p - 1).

// The group counts of the drop-down, by item index: 20, 15, 10, 5 and 1 ("不分组").
int GroupCountAt(int index);
QStringList GroupCountItems();
// The items of the group drop-down for `groups` groups: "第1组" ... or "本册全部单词" for one.
QStringList GroupItems(int groups);

// The positions of group `group` (0-based) of `groups` groups over `total` words: S to E - 1.
// Every group has total / groups words; the last takes the rest too.
struct GroupRange {
    int first = 1; // S
    int end = 1;   // E, one past the last
    int size = 0;
};
GroupRange ComputeGroupRange(int total, int groups, int group);

// A typed spelling against the word: both trimmed and lower-cased (letters A-Z only), with "？",
// "?", "!", "！", "。", ".", the ideographic space and "’" removed.
bool SpellingMatches(const QString &typed, const QString &english);

QString GroupSizeText(int size);
QString EasyMemorisationTitle();
QString GroupDoneText();
QString EnglishHintNotice();
