#pragma once

#include "tools/kit/PageLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Lesson recordings and their region files. A recording is the lesson's sentences spoken one
// after another, with a short lead-in and a pause after each; a sentence region's span is the
// exact stretch of the recording that holds its sentence.

struct SentenceSpan {
    qint64 startSample = 0;
    qint64 endSample = 0;
};

struct RecordingPlan {
    int sampleRate = 22050;
    qint64 leadSamples = 0;
    qint64 gapSamples = 0;
    QList<SentenceSpan> spans;
    qint64 totalSamples = 0;
};

// Where each sentence lies in a recording that plays them in order.
RecordingPlan PlanRecording(const QList<qint64> &sentenceSamples, int sampleRate,
                            double leadSeconds = 0.4, double gapSeconds = 0.6);

// "m:ss.ss" for a time in seconds: 65.5 gives "1:05.50".
QString FormatSpanTime(double seconds);

// "start,end" of a span, the start rounded down and the end up to hundredths, so the span holds
// the whole sentence.
QString FormatSpan(const SentenceSpan &span, int sampleRate);

// The decoded text of a region record: "｛page,x,y,w,h,type｝payload".
QString RegionRecord(const QString &pageName, const PageRegion &region, const QString &span);

// A region file: one base64 line (UTF-8, without line breaks) per record, CR LF after each.
QByteArray RegionFileBytes(const QStringList &records);
