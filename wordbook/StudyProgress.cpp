/*
 * Counts a volume's word records into per-unit progress and a volume total, reads unit captions
 * from the content tree, and works out the pixel geometry the chart draws into. ReadVolumeProgress
 * takes the records from ReadWordRecords and finds each record's unit from the two digits after
 * "lesson<volume>" in its element name. It then passes the record to count for both that unit and
 * the total. LayOutProgressChart is plain arithmetic on width, row count and scale, so sizing and
 * painting can each call it and get the same rectangles; BarRect then fills a share of one track.
 */
#include "wordbook/StudyProgress.h"

#include "content/ContentTree.h"
#include "content/WordFile.h"

#include <QtMath>
#include <algorithm>

// The min keeps the result at most 100; for example, 7 right of 9 answers gives 700 / 9 = 77.
int UnitProgress::ratePercent() const {
    if (answers <= 0)
        return -1;
    return int(std::min(right, answers) * 100 / answers);
}

namespace {

// The unit number after "lesson<volume>" in an element name, or 0.
int unitOf(const QString &elementName, const QString &prefix) {
    const qsizetype at = elementName.indexOf(prefix);
    // Two characters must follow the prefix; for example, with prefix "lesson3" the name
    // "lesson312" gives 1 * 10 + 2 = 12.
    if (at < 0 || at + prefix.size() + 2 > elementName.size())
        return 0;
    const QChar tens = elementName[at + prefix.size()];
    const QChar ones = elementName[at + prefix.size() + 1];
    if (!tens.isDigit() || !ones.isDigit())
        return 0;
    return tens.digitValue() * 10 + ones.digitValue();
}

// Every record adds a word, but a record adds to practised only when its total is above zero. A
// negative total counts as 0, and right is clamped into 0..total, so no record adds more right
// answers than answers.
void count(UnitProgress &unit, const WordRecord &record) {
    ++unit.words;
    if (record.testTotal > 0)
        ++unit.practised;
    // Counters as long as the largest value must not wrap when added up.
    const qint64 total = std::max<qint64>(record.testTotal, 0);
    const qint64 right = std::clamp<qint64>(record.testRight, 0, total);
    unit.answers = total > std::numeric_limits<qint64>::max() - unit.answers
                       ? std::numeric_limits<qint64>::max()
                       : unit.answers + total;
    // The outer min keeps right at or below answers even after both have saturated at the qint64
    // maximum.
    unit.right = std::min(unit.answers, right > std::numeric_limits<qint64>::max() - unit.right
                                            ? std::numeric_limits<qint64>::max()
                                            : unit.right + right);
    if (record.isNewWord())
        ++unit.newWords;
}

} // namespace

VolumeProgress ReadVolumeProgress(const QString &wordFile, int volume,
                                  const QStringList &unitCaptions) {
    VolumeProgress progress;
    progress.volume = volume;
    for (const QString &caption : unitCaptions)
        progress.units.append(UnitProgress{caption});
    QList<WordRecord> records;
    // If reading fails, the caption units are still returned with zero counts, and whatever
    // records holds is counted.
    progress.readable = ReadWordRecords(wordFile, records);
    const QString prefix = QStringLiteral("lesson") + QString::number(volume);
    for (const WordRecord &record : std::as_const(records)) {
        const int unit = unitOf(record.elementName, prefix);
        // Records without the prefix, or with unit 00, count nowhere, not even in the total.
        if (unit <= 0)
            continue;
        // Pads missing units by position; for example, with 3 captions, a record of unit 5 appends
        // "第4单元" and "第5单元".
        while (progress.units.size() < unit)
            progress.units.append(
                UnitProgress{QStringLiteral("第%1单元").arg(progress.units.size() + 1)});
        count(progress.units[unit - 1], record);
        count(progress.total, record);
    }
    return progress;
}

// Volumes are the children of the first top-level node and are numbered from 1; an empty tree or
// an out-of-range volume gives an empty list.
QStringList UnitCaptions(const ContentTree &tree, int volume) {
    QStringList captions;
    if (tree.topLevel.isEmpty() || volume < 1)
        return captions;
    const QList<ContentTreeNode> &volumes = tree.topLevel.first().children;
    if (volume > volumes.size())
        return captions;
    for (const ContentTreeNode &unit : volumes[volume - 1].children)
        captions.append(unit.caption);
    return captions;
}

// For example, at width 600 and scale 1: margin 8, inner 584, caption 175 (three tenths, within
// 80..260), and each track (584 - 175 - 36) / 3 = 124.
ProgressChartGeometry LayOutProgressChart(int width, int rowCount, qreal scale) {
    auto px = [scale](int value) {
        return qRound(value * scale);
    };
    const int margin = px(8);
    const int gap = px(12);
    const int rowHeight = px(30);
    const int barHeight = px(16);
    const int inner = std::max(0, width - 2 * margin);
    // The caption column takes three tenths, within bounds; the tracks share the rest.
    const int captionWidth = std::min(std::clamp(inner * 3 / 10, px(80), px(260)), inner / 2);
    const int trackWidth = std::max(0, (inner - captionWidth - 3 * gap) / 3);

    auto row = [&](int top, int height, int barHeightHere) {
        ProgressRowGeometry geometry;
        geometry.caption = QRect(margin, top, captionWidth, height);
        // This centres the bar in its row; a 30-pixel row with a 16-pixel bar puts the bar 7
        // pixels down. The header passes the full row height.
        const int barTop = top + (height - barHeightHere) / 2;
        int left = margin + captionWidth + gap;
        for (QRect *track : {&geometry.practised, &geometry.rate, &geometry.newWords}) {
            *track = QRect(left, barTop, trackWidth, barHeightHere);
            left += trackWidth + gap;
        }
        return geometry;
    };
    ProgressChartGeometry chart;
    chart.header = row(margin, rowHeight, rowHeight);
    // Rows start below the header, so 4 rows at scale 1 need 8 + 5 * 30 + 8 = 166 pixels.
    int top = margin + rowHeight;
    for (int i = 0; i < rowCount; ++i) {
        chart.rows.append(row(top, rowHeight, barHeight));
        top += rowHeight;
    }
    chart.height = top + margin;
    return chart;
}

// The fill is proportional and rounded, with part clamped so it never passes the track; for
// example, 45 of 120 on a 124-pixel track gives 46.5 + 0.5, which is 47 pixels.
QRect BarRect(const QRect &track, qint64 part, qint64 whole) {
    if (whole <= 0 || part <= 0)
        return QRect(track.topLeft(), QSize(0, track.height()));
    const qint64 clamped = std::min(part, whole);
    const int width = int(qreal(track.width()) * qreal(clamped) / qreal(whole) + 0.5);
    return QRect(track.topLeft(), QSize(width, track.height()));
}
