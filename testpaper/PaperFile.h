#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ContentLayout;

// The fifteen kinds of paper item, by their `ty` code.
namespace PaperType {
enum : int {
    BracketBlanks = 1,
    UnderlineBlanks = 2,
    SingleChoice = 3,
    ChoiceList = 4,
    ChoiceRow = 5,
    Matching = 6,
    WordStriking = 7,
    TrueFalse = 8,
    WrittenAnswer = 9,
    ReadingPassage = 10,
    OpenBracketBlanks = 11,
    OpenUnderlineBlanks = 12,
    SectionHeading = 13,
    UnderlinedPassage = 14,
    FilledPassage = 15,
};
// Types 1 to 9, 11 and 12 are questions: they are numbered in the answer key.
bool IsQuestion(int type);
// The blank marker of the blank types (1, 2, 8, 11, 12, 15), or empty for the others.
QString BlankMarker(int type);
} // namespace PaperType

// One item of a paper: its type and every attribute decoded (`item13` as stored). A missing
// attribute reads as the empty text.
struct PaperItem {
    int type = 0;
    QHash<QString, QString> attributes;
    int position = 0; // 1-based among the elements of the paper, unknown types included

    QString value(const QString &name) const { return attributes.value(name); }
    QString value(const char *name) const { return attributes.value(QString::fromLatin1(name)); }
    // The title line `bt`; a title of at most one character counts as absent.
    QString title() const;
    // An item has a picture when `item12` has at least 5 characters and `item11` at least 3.
    bool hasPicture() const;
    // The elements of `item2` (for the list-valued types).
    QStringList answers() const;
    // The number of blank markers in `item1` (0 for types without blanks).
    int blankCount() const;
    // For the blank types: whether there are as many answers as markers.
    bool blanksMatchAnswers() const;
    // The points deducted for each wrong unit. A value that is not a decimal integer counts as
    // 0 points (and so does an empty one), so that a bad value never stops a submission.
    int points() const;
    // Whether `item13` is a decimal integer.
    bool pointsValid() const;
};

struct PaperRead {
    bool ok = false;
    QString error;            // why the file could not be read
    qint64 tooLarge = 0;      // the file's size in bytes when it was refused for it, unread
    QList<PaperItem> items;   // items of the fifteen types, in paper order
    QList<PaperItem> unknown; // items whose `ty` is none of them, skipped by the paper
};

// Reads a paper file. Every element below the document element is an item; other nodes
// (comments, processing instructions, text) are passed over. A file larger than MaxPaperBytes
// is refused unread.
PaperRead ReadPaper(const QString &path);
PaperRead ReadPaperFromBytes(const QByteArray &xml);

// The message of a paper that cannot be read; the paper window then closes.
QString PaperMissingTitle();
QString PaperMissingText();
// The most items a paper may have; the window refuses a longer paper with the message below,
// naming the file, and lint-paper reports it.
constexpr int MaxPaperItems = 5000;
// The largest paper file read: room for 5,000 items of a few lines each, or a passage of a
// million characters, while a file past it is refused before it takes hundreds of megabytes.
constexpr qint64 MaxPaperBytes = 10 * 1024 * 1024;
QString PaperTooLargeTitle();
QString PaperTooLargeText(const QString &path, qsizetype items);
QString PaperFileTooLargeText(const QString &path, qint64 bytes);
// The elements of a paper, items of unknown type included.
qsizetype PaperElementCount(const PaperRead &paper);
// The notice of a blank item whose answers do not match its blanks.
QString BlankMismatchTitle();
QString BlankMismatchText();

// A list value: every "|" ends an element; an empty value has no elements.
QStringList SplitPaperList(const QString &value);
// Non-overlapping occurrences of `marker` in `text`.
int CountMarkers(const QString &text, const QString &marker);

// The options of a choice item, A first: type 3 has A and B and stops at an empty C or D;
// types 4 and 5 have up to six and stop at the first empty one.
QStringList ChoiceOptions(const PaperItem &item);
enum class OptionKind { Text, Picture, Sound };
// A type 3 option naming a ".jpg" or ".png" file is a picture, one naming an ".mp3" a sound.
OptionKind ChoiceOptionKind(const QString &option);
// The columns of a type 3 item: 1, 2, or 3 and more for all in one line. A value that is not a
// positive integer counts as 1 column instead of stopping the paper there.
int ChoiceColumns(const QString &item7);
bool ChoiceColumnsValid(const QString &item7);
// The rows of a matching item from the trimmed length of `item9`: two rows up to 4 characters,
// four rows for exactly 8, three otherwise.
int MatchingRows(const QString &item9);
// Whether a word-striking item shows its second pair (trimmed `item8` longer than one digit).
bool ShowsSecondPair(const QString &item8);
// Whether a written answer gets the tall box: `item2` empty or "作文".
bool WrittenAnswerIsTall(const QString &item2);

// The answer key: per question "第N题：<answer>", per section heading its title, with every "|"
// turned into "，".
QStringList AnswerKeyLines(const QList<PaperItem> &items);
// The answer text of one question item, before the "|" replacement.
QString AnswerText(const PaperItem &item);

// Where a paper and its media live. The picture and sound names come from the paper: a name that
// would lead outside the content folder gives an empty path, and nothing is opened.
QString PaperFilePath(const ContentLayout &layout, const QString &bookFolder,
                      const QString &paperName);
// An item picture or picture option; every "ɡ" (U+0261) of the name is read as "g".
QString PaperPicturePath(const ContentLayout &layout, const QString &bookFolder,
                         const QString &fileName);
// The listening file of an item: the file-name form of `topicsnd` with ".mp3".
QString PaperListeningPath(const ContentLayout &layout, const QString &topicsnd);
// A sound option: the file-name form of the option text, which carries its own extension.
QString PaperSoundOptionPath(const ContentLayout &layout, const QString &option);
