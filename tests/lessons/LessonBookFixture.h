#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// A small lesson book for the viewer's tests, written under a program folder that already has
// the sample content. Book 13 lists 目录, S1, 1-2, 3-4, 5-6 and 7-8 (page count 14: three grid
// rows); book 14 lists 目录 and 1 (page count 5: one row).
//
// Lessons: Starter from S1, Unit1 from 1-2, Unit2 from 3-4. Page 3-4 is shared: Unit1's last
// sentence lies in its left half. Each recording is a staircase whose samples tell the lesson
// and the second: lesson base + 100 x second (Starter 1000, Unit1 3000, Unit2 6000).
namespace LessonFixture {

inline constexpr int StarterBase = 1000;
inline constexpr int Unit1Base = 3000;
inline constexpr int Unit2Base = 6000;
inline constexpr int RecordingRate = 44100;

// The decoded records of each file.
QStringList ContentsRecords();
QStringList Unit1Records();
QStringList Unit2Records();

bool WriteLessonBook(const QString &programDir);

// Pieces, for other books.
bool WriteSettings(const QString &programDir, const QString &pageCounts,
                   const QList<QStringList> &pageLists);
bool WriteRegionFile(const QString &programDir, int book, const QString &lesson,
                     const QStringList &records);
bool WritePicture(const QString &programDir, int book, const QString &page, QSize size);
bool WriteRecording(const QString &programDir, int book, const QString &lesson, int seconds,
                    int base);

} // namespace LessonFixture
