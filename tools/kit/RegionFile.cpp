/*
 * Places lesson sentences along a recording and writes region records in the base64 line format of
 * region files. PlanRecording turns per-sentence sample counts into spans, FormatSpan turns a span
 * into a "start,end" pair of minute times, RegionRecord builds one record's text around such a
 * span, and RegionFileBytes encodes the records into file bytes.
 */
#include "tools/kit/RegionFile.h"

#include <cmath>

RecordingPlan PlanRecording(const QList<qint64> &sentenceSamples, int sampleRate,
                            double leadSeconds, double gapSeconds) {
    RecordingPlan plan;
    plan.sampleRate = sampleRate;
    // At 22050 Hz the defaults give a lead of 8820 samples and a gap of 13230. Sentences of 1000
    // and 2000 samples get spans 8820..9820 and 23050..25050, and a total of 38280, because the
    // gap after the last sentence is counted too.
    plan.leadSamples = qint64(std::llround(leadSeconds * sampleRate));
    plan.gapSamples = qint64(std::llround(gapSeconds * sampleRate));
    qint64 position = plan.leadSamples;
    for (const qint64 samples : sentenceSamples) {
        plan.spans.append({position, position + samples});
        position += samples + plan.gapSamples;
    }
    plan.totalSamples = position;
    return plan;
}

namespace {

QString formatHundredths(qint64 hundredths) {
    // There are 6000 hundredths in a minute: 6550 gives minutes 1 and rest 550, which prints as
    // "1:05.50".
    const qint64 minutes = hundredths / 6000;
    const qint64 rest = hundredths % 6000;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes)
        .arg(rest / 100, 2, 10, QLatin1Char('0'))
        .arg(rest % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatSpanTime(double seconds) {
    return formatHundredths(std::llround(seconds * 100.0));
}

QString FormatSpan(const SentenceSpan &span, int sampleRate) {
    // Integer arithmetic keeps the rounding exact: start down, end up.
    const qint64 start = span.startSample * 100 / sampleRate;
    // This is ceiling division. With an end sample of 1000 at 22050 Hz, (100000 + 22049) / 22050
    // gives 5, while the start formula on the same sample gives 4.
    const qint64 end = (span.endSample * 100 + sampleRate - 1) / sampleRate;
    return formatHundredths(start) + u',' + formatHundredths(end);
}

QString RegionRecord(const QString &pageName, const PageRegion &region, const QString &span) {
    const QRect &r = region.rect;
    QString record = QStringLiteral("｛%1,%2,%3,%4,%5,%6｝")
                         .arg(pageName)
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(region.type);
    // The span is used only by types 2 and 3, and an empty span leaves out the brackets. Type 4
    // turns each newline of the detail into "#13 ". Any other type gets the header alone.
    switch (region.type) {
    case 0:
        record += u'<' + region.text + u'>' + region.detail + u'＠' + region.detail;
        break;
    case 1:
        record += region.text;
        break;
    case 2:
    case 3:
        if (span.isEmpty())
            record += region.text + u'＠' + region.detail;
        else
            record += u'[' + span + u']' + region.text + u'＠' + region.detail;
        break;
    case 4:
        record +=
            region.text + u'＠' + QString(region.detail).replace(u'\n', QStringLiteral("#13 "));
        break;
    default:
        break;
    }
    return record;
}

QByteArray RegionFileBytes(const QStringList &records) {
    QByteArray bytes;
    for (const QString &record : records)
        bytes += record.toUtf8().toBase64() + "\r\n";
    return bytes;
}
