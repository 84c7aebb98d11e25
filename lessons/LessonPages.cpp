/*
 * Turns lesson region files into regions on a page. Each file line is decoded into a record, and
 * each record is cut into a page name, a rectangle, a type and a payload by searching for its
 * delimiters. The contents file's records become the list of lessons with their first pages.
 * LessonOfPage picks a page's lesson and the lesson before it, RegionsOfPage keeps those two
 * lessons' records that name the page, and PlaceRegion scales each region onto the shown picture.
 * The text helpers look only at first occurrences, so the fields depend on their delimiters coming
 * in record order.
 */
#include "lessons/LessonPages.h"

#include "content/DelimitedList.h"
#include "content/FieldCodec.h"

#include <QFile>
#include <algorithm>
#include <climits>

// Only the text before the first "-" counts, so "20-21" gives 20. Any S is removed and shifts the
// number by -50, so "S3" gives -47. A bare "S" is empty after removal, toInt fails, and the result
// is nothing.
std::optional<int> PageNumber(const QString &pageName) {
    QString field = pageName.section(u'-', 0, 0);
    int offset = 0;
    if (field.contains(u'S')) {
        field.remove(u'S');
        offset = -50;
    }
    bool ok = false;
    const int number = field.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number + offset;
}

// Both indexes are first occurrences. A `b` that lies before or inside `a` gives empty even if a
// later `b` follows. For "｛12,3" with "｛" and ",": start 0, end 3, result "12".
QString TextBetween(const QString &record, const QString &a, const QString &b) {
    const qsizetype start = record.indexOf(a);
    const qsizetype end = record.indexOf(b);
    if (start < 0 || end < 0 || end < start + a.size())
        return {};
    return record.mid(start + a.size(), end - start - a.size());
}

QString TextAfter(const QString &record, const QString &a) {
    const qsizetype start = record.indexOf(a);
    return start < 0 ? QString() : record.mid(start + a.size());
}

namespace {

// Splits at the first colon. The trimmed minutes must be an integer and the seconds a decimal, so
// "1:02" is 62.0 and "1.5:00" fails.
std::optional<double> parseTime(const QString &text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    bool minutesOk = false;
    bool secondsOk = false;
    const int minutes = text.left(colon).trimmed().toInt(&minutesOk);
    const double seconds = text.mid(colon + 1).trimmed().toDouble(&secondsOk);
    if (!minutesOk || !secondsOk)
        return std::nullopt;
    return minutes * 60.0 + seconds;
}

} // namespace

// Only the first comma splits, so "0:01,0:02,0:03" fails: its end part "0:02,0:03" has seconds
// that are no number.
std::optional<TimeSpan> ParseTimeSpan(const QString &text) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const auto start = parseTime(text.left(comma));
    const auto end = parseTime(text.mid(comma + 1));
    if (!start || !end)
        return std::nullopt;
    return TimeSpan{*start, *end};
}

std::optional<TimeSpan> LessonRegion::span() const {
    return ParseTimeSpan(spanText());
}

// The shortest span text that can parse is "0:0,0:0", at 7 characters, so a text under 6
// characters can never be a span. Only its length is checked, not whether it parses.
bool LessonRegion::playsWordInstead() const {
    return type == RegionType::SizedSentence && spanText().size() < 6;
}

// Only "#13 " with its trailing space becomes a break; a bare "#13" stays in the text.
QString LessonRegion::explanation() const {
    return TextAfter(record, QStringLiteral("＠"))
        .replace(QStringLiteral("#13 "), QStringLiteral("\n"));
}

QString LessonRegion::shownText() const {
    switch (type) {
    case RegionType::ContentsLink:
        return lessonName();
    case RegionType::Word:
        return word();
    case RegionType::Sentence:
    case RegionType::SizedSentence:
        return translation();
    case RegionType::Note:
        return explanation();
    case RegionType::Other:
        break;
    }
    return {};
}

QString RecordPageName(const QString &record) {
    return TextBetween(record, QStringLiteral("｛"), QStringLiteral(","));
}

// The fields are taken between the first "," (the one ending the page name) and "｝", so the page
// name is not among them. Fields after the fifth are ignored. The first failing check sets the
// error and leaves region empty.
RegionParse ParseRegionRecord(const QString &record) {
    RegionParse parse;
    if (!record.contains(u'｛') || !record.contains(u'｝')) {
        parse.error = QStringLiteral("it has no \"｛...｝\"");
        return parse;
    }
    const QStringList fields =
        SplitDelimited(TextBetween(record, QStringLiteral(","), QStringLiteral("｝")));
    if (fields.size() < 5) {
        parse.error =
            QStringLiteral("it has %1 of the five fields x, y, w, h and type").arg(fields.size());
        return parse;
    }
    static const char *const names[] = {"x", "y", "w", "h"};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i].toInt(&ok);
        // The error message quotes at most 20 characters of the bad field.
        if (!ok || values[i] < -MaxRegionCoordinate || values[i] > MaxRegionCoordinate) {
            parse.error = QStringLiteral("%1 \"%2\" is no integer within ±%3")
                              .arg(QLatin1String(names[i]), fields[i].left(20))
                              .arg(MaxRegionCoordinate);
            return parse;
        }
    }
    LessonRegion region;
    region.pageName = RecordPageName(record);
    region.nominal = QRect(values[0], values[1], values[2], values[3]);
    region.typeText = fields[4];
    region.record = record;
    static const QStringList known = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4")};
    // The index in this list is the enum value, so the type must equal "0".."4" exactly; "01"
    // becomes Other.
    const qsizetype type = known.indexOf(region.typeText);
    region.type = type < 0 ? RegionType::Other : RegionType(type);
    parse.region = region;
    return parse;
}

std::optional<LessonRegion> ParseRegion(const QString &record) {
    return ParseRegionRecord(record).region;
}

// Lines split on '\n' only, and trimmed() drops a trailing '\r'. The line number also counts blank
// lines, so it matches the file. An empty path or a file that cannot be opened returns false and
// leaves `lines` as it was; otherwise the list is cleared first.
bool ReadRegionLines(const QString &path, QList<RegionLine> *lines) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    lines->clear();
    int number = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        ++number;
        const QString trimmed = QString::fromLatin1(line).trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString record = DecodeField(trimmed);
        // The codec gives back what it cannot decode.
        lines->append({number, record, record != trimmed});
    }
    return true;
}

bool ReadRegionFile(const QString &path, QStringList *records) {
    QList<RegionLine> lines;
    if (!ReadRegionLines(path, &lines))
        return false;
    records->clear();
    records->reserve(lines.size());
    for (const RegionLine &line : std::as_const(lines))
        records->append(line.record);
    return true;
}

// Every record yields an entry, even one without "<", ">" or "＠" (it gets empty strings), so the
// entries keep the records' order and count.
QList<ContentsEntry> ContentsEntries(const QStringList &contentsRecords) {
    QList<ContentsEntry> entries;
    for (const QString &record : contentsRecords)
        entries.append({TextBetween(record, QStringLiteral("<"), QStringLiteral(">")),
                        TextBetween(record, QStringLiteral(">"), QStringLiteral("＠"))});
    return entries;
}

// An exact match on a first page gives that lesson, with the entry before it as previous. A page
// strictly between two consecutive first pages gives the earlier lesson with no previous. Anything
// else falls to the last lesson. With first pages "1", "5", "9": "5" gives lesson 2 after lesson
// 1, "7" gives lesson 2 alone, "12" gives lesson 3.
PageLessons LessonOfPage(const QList<ContentsEntry> &contents, const QString &pageName) {
    if (pageName == u"目录")
        return {pageName, QString()};
    const std::optional<int> page = PageNumber(pageName);
    const qsizetype n = contents.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (contents[k].firstPage == pageName)
            return {contents[k].lesson, k > 0 ? contents[k - 1].lesson : QString()};
        if (k + 1 < n && page) {
            const auto here = PageNumber(contents[k].firstPage);
            const auto next = PageNumber(contents[k + 1].firstPage);
            if (here && next && *here < *page && *page < *next)
                return {contents[k].lesson, QString()};
        }
    }
    return {n > 0 ? contents.last().lesson : QString(), QString()};
}

// The previous lesson's records come first and take the low numbers. The 320 cap counts both lists
// together, so a full previous lesson leaves no room for current regions. Numbers follow the
// accepted regions, so a skipped record leaves no gap.
QList<LessonRegion> RegionsOfPage(const QString &pageName, const QStringList &previousRecords,
                                  const QStringList &currentRecords) {
    QList<LessonRegion> regions;
    auto take = [&](const QStringList &records, bool previous) {
        for (const QString &record : records) {
            if (regions.size() >= MaxRegionsPerPage)
                return;
            // Only the record's own page name decides: page "2" must not pick up "12" or
            // "20-21", nor a record whose numbers happen to hold a 2.
            if (RecordPageName(record) != pageName)
                continue;
            std::optional<LessonRegion> region = ParseRegion(record);
            if (!region)
                continue;
            region->number = int(regions.size()) + 1;
            region->fromPreviousLesson = previous;
            regions.append(*region);
        }
    };
    take(previousRecords, true);
    take(currentRecords, false);
    return regions;
}

// Each of x, y, w and h is scaled on its own with truncation: at 150%, (3, 5, 7, 9) becomes (4, 7,
// 10, 13) before the offset is added. Clamping to half the int range leaves room to add the
// picture's offset.
QRect PlaceRegion(const QRect &nominal, int scalePercent, QPoint pictureTopLeft) {
    // Wide products, so that absurd coordinates in a region file cannot overflow.
    auto scaled = [scalePercent](int value) {
        return int(std::clamp(qint64(value) * scalePercent / 100, qint64(INT_MIN / 2),
                              qint64(INT_MAX / 2)));
    };
    return QRect(scaled(nominal.x()) + pictureTopLeft.x(), scaled(nominal.y()) + pictureTopLeft.y(),
                 scaled(nominal.width()), scaled(nominal.height()));
}
