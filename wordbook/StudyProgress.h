#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct ContentTree;

// What the counters already kept in a word file say about one unit.
struct UnitProgress {
    QString caption;
    int words = 0;
    int practised = 0;  // words answered at least once (TestTotal > 0)
    qint64 answers = 0; // all TestTotal of the unit
    qint64 right = 0;   // all TestRight, never more than the answers
    int newWords = 0;   // words in the new-word book (Fav)

    // Right answers in percent, rounded down; -1 before the first answer.
    int ratePercent() const;
};

struct VolumeProgress {
    int volume = 0;
    bool readable = false; // false when the word file could not be read
    QList<UnitProgress> units;
    UnitProgress total; // the whole volume, caption empty
};

// One reading of the word file of `volume`: its records are counted by unit (the unit number
// follows "lesson<volume>" in a record's element name). Units are named by `unitCaptions` (the
// units of the volume in the content tree, in order); a unit with words but no caption is
// named "第N单元", so no counted word is left out.
VolumeProgress ReadVolumeProgress(const QString &wordFile, int volume,
                                  const QStringList &unitCaptions);

// The unit captions of `volume` (1..) in the content tree: the children of its volume node.
QStringList UnitCaptions(const ContentTree &tree, int volume);

// Where the chart draws: a header row and, per unit, its caption and three bar tracks
// (words practised, right answers, new words), for a chart `width` pixels wide at `scale`.
struct ProgressRowGeometry {
    QRect caption;
    QRect practised;
    QRect rate;
    QRect newWords;
};
struct ProgressChartGeometry {
    ProgressRowGeometry header;
    QList<ProgressRowGeometry> rows;
    int height = 0; // what the chart needs
};
ProgressChartGeometry LayOutProgressChart(int width, int rowCount, qreal scale);

// The filled part of `track` for `part` of `whole` (nothing when `whole` is 0).
QRect BarRect(const QRect &track, qint64 part, qint64 whole);
