#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// Lesson pages and their region files. A book's pages are pictures; each lesson has a region
// file (".lrc": one base64 line per record) and a recording. A record
//   "｛" page "," x "," y "," w "," h "," type "｝" payload
// lays a clickable region over a page; the contents file "目录.lrc" is both the contents page's
// region file and the table of lessons.

// The page number of a page name: its first "-"-separated field; pages of the starter units
// ("S1") count from -49 so that they sort before page 1. Nothing when the field is no number.
std::optional<int> PageNumber(const QString &pageName);

// The text after the first `a` of `record` up to the first `b` of the record; empty when `a` is
// missing, or `b` is missing or comes before `a`.
QString TextBetween(const QString &record, const QString &a, const QString &b);
// The text after the first `a`, or empty when there is none.
QString TextAfter(const QString &record, const QString &a);

// A span of the lesson recording, in seconds.
struct TimeSpan {
    double start = 0;
    double end = 0;
};
// "m:s,m:s" (seconds with a decimal point): "0:05.5,1:02" is 5.5 to 62 seconds.
std::optional<TimeSpan> ParseTimeSpan(const QString &text);

enum class RegionType {
    ContentsLink = 0,
    Word = 1,
    Sentence = 2,
    SizedSentence = 3,
    Note = 4,
    Other = -1
};

// One region of a page as the viewer uses it.
struct LessonRegion {
    int number = 0; // from 1, in page order
    QString pageName;
    QRect nominal; // pixels of the nominal page size
    QString typeText;
    RegionType type = RegionType::Other;
    QString record; // the decoded record
    bool fromPreviousLesson = false;

    // Contents links: the first page of the lesson and its name.
    QString targetPage() const {
        return TextBetween(record, QStringLiteral("<"), QStringLiteral(">"));
    }
    QString lessonName() const {
        return TextBetween(record, QStringLiteral(">"), QStringLiteral("＠"));
    }
    // Words: the word after "｝".
    QString word() const { return TextAfter(record, QStringLiteral("｝")); }
    // Sentences: the span text between "[" and "]", and the translation after "＠".
    QString spanText() const {
        return TextBetween(record, QStringLiteral("["), QStringLiteral("]"));
    }
    std::optional<TimeSpan> span() const;
    QString translation() const { return TextAfter(record, QStringLiteral("＠")); }
    // Sized sentences whose span text is shorter than 6 characters play the word between "｝"
    // and "＠" instead (empty: the region only shows its translation).
    bool playsWordInstead() const;
    QString fallbackWord() const {
        return TextBetween(record, QStringLiteral("｝"), QStringLiteral("＠"));
    }
    // Notes: the explanation after "＠", "#13 " standing for a line break.
    QString explanation() const;
    // The text `veltaro-kit regions` shows for the region.
    QString shownText() const;
};

// The page name of a record: the text between "｛" and the first ",".
QString RecordPageName(const QString &record);

// x, y, w and h of a region lie within ±this many pixels of the nominal page: a page is a
// few thousand pixels wide, and larger values overflowed the rectangle's right edge.
inline constexpr int MaxRegionCoordinate = 100000;
// A record read as a region, or why it is none: fewer than five fields, or x, y, w or h no
// integer or out of range. A type other than "0".."4" is a region that reacts to nothing.
struct RegionParse {
    std::optional<LessonRegion> region;
    QString error; // English, for `veltaro-kit check`
};
RegionParse ParseRegionRecord(const QString &record);
// The region of a record, or nothing when its five fields cannot be read.
std::optional<LessonRegion> ParseRegion(const QString &record);

// One line of a region file as the viewer reads it: blank lines are skipped, every other line
// is decoded with the field codec (bytes that are no base64, a byte-order mark among them, do
// not count). A line that does not decode stands as it is, and matches no page.
struct RegionLine {
    int line = 0; // from 1
    QString record;
    bool decoded = true;
};
bool ReadRegionLines(const QString &path, QList<RegionLine> *lines);
// The records of a region file, in file order. False when the file cannot be read.
bool ReadRegionFile(const QString &path, QStringList *records);

// One lesson of the contents file: its first page and its name.
struct ContentsEntry {
    QString firstPage;
    QString lesson;
};
QList<ContentsEntry> ContentsEntries(const QStringList &contentsRecords);

// The lesson a page belongs to and the lesson before it, whose last sentences may lie on the
// same picture (empty when there is none).
struct PageLessons {
    QString current;
    QString previous;
};
PageLessons LessonOfPage(const QList<ContentsEntry> &contents, const QString &pageName);

// The regions of page `pageName`: those of the previous lesson's records, then the current
// lesson's, each record belonging to the page when its page name equals it. Numbered from 1,
// records whose fields cannot be read skipped, at most 320.
inline constexpr int MaxRegionsPerPage = 320;
QList<LessonRegion> RegionsOfPage(const QString &pageName, const QStringList &previousRecords,
                                  const QStringList &currentRecords);

// Where a region lies on the screen for a picture at `pictureTopLeft` shown at `scalePercent`.
QRect PlaceRegion(const QRect &nominal, int scalePercent, QPoint pictureTopLeft);
