#pragma once

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

// The readable sources of a content edition, as a teacher writes them: one file per volume
// (units, words, key points, lesson pages), one file of test papers, one of feedback sounds and
// pictures, and one of edition settings. Every source is line-based UTF-8 ("key: value"),
// '#' starts a comment line, and a line starting with "> " continues the previous value on a
// new line.

struct SourceError {
    QString file;
    int line = 0;
    QString message;
    QString toString() const;
};

struct ExampleSentence {
    QString english;
    QString chinese;
};

// A drawn picture: a large symbol on a coloured card, with an optional caption under it.
struct PictureSpec {
    QString symbol;
    QString color; // "#rrggbb"
    QString caption;
    bool isValid() const { return !symbol.isEmpty(); }
};

struct SourceWord {
    QString english;
    QString chinese;
    QString yinbiao;
    QString info;
    PictureSpec picture;
    QList<ExampleSentence> examples;
    QSize pictureSize = QSize(240, 240); // pic-size: pictures need not be square
};

struct SourceUnit {
    QString caption;
    QString keyPoints;
    bool keyPointsAsRtf = false;
    QList<SourceWord> words;
};

// One block of a lesson page, in reading order.
struct PageBlock {
    enum Kind {
        LessonStart, // starts a lesson: text = lesson name, english = its title
        Title,       // a heading
        Say,         // a spoken sentence (region type 2); speaker may be empty
        SaySized,    // a spoken sentence whose translation bubble is sized (type 3)
        WordCard,    // a word shown with its meaning; reads the word (type 3 without span)
        Words,       // a box of words (type 1 each)
        Note,        // a note with an explanation (type 4)
        Text,        // plain text, no region
        Picture,     // an illustration, no region
        Link,        // a link to a lesson's page (type 0): words = {page, lesson}
        ColumnBreak  // continue in the right-hand column
    };
    Kind kind = Text;
    QString speaker;
    QString english;
    QString chinese;
    QStringList words;
    QString lessonName;
    PictureSpec picture;
};

struct SourcePage {
    QString name;
    QList<PageBlock> blocks;
};

struct SourceVolume {
    int number = 0;
    QString caption;
    QList<SourceUnit> units;
    QList<SourcePage> pages;
};

// A drawn test picture, placed in the TestPicture book folder under `fileName`.
struct SourceTestPicture {
    int book = 0;
    QString fileName;
    PictureSpec picture;
};

// One item of a paper: its attributes by name, in the order written.
struct SourcePaperItem {
    QList<QPair<QString, QString>> attributes;
    QString value(const QString &name) const;
};

struct SourcePaper {
    int book = 0;
    QString name;
    QList<SourcePaperItem> items;
};

struct SourcePapers {
    QList<SourcePaper> papers;
    QList<SourceTestPicture> pictures;
};

// A feedback sound: a short tune of named notes ("C5 E5 G5") and/or a spoken phrase.
struct SourceFeedbackSound {
    QString fileName;
    QStringList notes;
    QString speech;
};

// A feedback animation or paper mark, drawn from a symbol and a colour.
struct SourceFeedbackPicture {
    QString fileName;
    PictureSpec picture;
    int size = 0; // marks: edge length in pixels
};

struct SourceFeedback {
    QList<SourceFeedbackSound> sounds;
    QList<SourceFeedbackPicture> animations;
    QList<SourceFeedbackPicture> marks;
};

struct SourceEdition {
    QMap<QString, QString> basicSet; // Set.ini [BasicSet] keys
    QString treeCaption;             // caption of the content tree's top node
};

// Parsers: each returns false and appends to `errors` (with file and line) on any fault, so a
// teacher sees every problem of a source at once.
bool ParseVolumeSource(const QString &fileName, const QString &text, SourceVolume &volume,
                       QList<SourceError> &errors);
bool ParsePaperSource(const QString &fileName, const QString &text, SourcePapers &papers,
                      QList<SourceError> &errors);
bool ParseFeedbackSource(const QString &fileName, const QString &text, SourceFeedback &feedback,
                         QList<SourceError> &errors);
bool ParseEditionSource(const QString &fileName, const QString &text, SourceEdition &edition,
                        QList<SourceError> &errors);

// "name | #color | caption" or "symbol | #color | caption".
PictureSpec ParsePictureSpec(const QString &value);
