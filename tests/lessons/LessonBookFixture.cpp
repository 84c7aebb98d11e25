/*
 * Writes a small lesson book under a program folder for tests: a settings file with page lists, a
 * PNG for each listed page, one region file per lesson and a stepped recording per lesson of book
 * 13. WriteLessonBook calls the pieces in turn, and the record lists it writes are also returned
 * by ContentsRecords, Unit1Records and Unit2Records so tests can compare against them. Every
 * writer creates missing folders and returns false on failure.
 */
#include "LessonBookFixture.h"

#include "SoundTestSupport.h"
#include "content/FieldCodec.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace LessonFixture {

namespace {

// Ends in a slash so callers can append "Lesson/" or "picture/" directly; book 13 gives
// <programDir>/Data/RJ/Lesson/book13/.
QString lessonFolder(const QString &programDir, int book) {
    return programDir + QStringLiteral("/Data/RJ/Lesson/book%1/").arg(book);
}

// True only when the file opened and the write returned the full byte count. An empty array writes
// 0 == 0 bytes, so an empty file counts as success.
bool writeBytes(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

// Each contents record names a first page in <…> and, before ＠, the lesson whose file
// WriteLessonBook writes: Starter, Unit1, Unit2.
QStringList ContentsRecords() {
    return {
        QStringLiteral("｛目录,100,100,300,40,0｝<S1>Starter＠Starter Unit"),
        QStringLiteral("｛目录,100,200,300,40,0｝<1-2>Unit1＠Unit 1  My Class"),
        QStringLiteral("｛目录,100,300,300,40,0｝<3-4>Unit2＠Unit 2  My Family"),
    };
}

// Covers each region type: a sentence with a span, a word with surrounding blanks, a note whose
// "#13 " splits lines, a sized sentence without a span, a sized sentence with a span but an empty
// translation, a record for page 12, which book 13's page list does not include, and one on the
// shared page 3-4.
QStringList Unit1Records() {
    return {
        QStringLiteral("｛1-2,100,100,400,50,2｝[0:01,0:02]Good morning.＠早上好，同学们。"),
        QStringLiteral("｛1-2,100,200,120,40,1｝ apple "),
        QStringLiteral("｛1-2,100,300,300,50,4｝Note＠第一行#13 第二行"),
        QStringLiteral("｛1-2,700,30,300,50,3｝banana＠香蕉"),
        QStringLiteral("｛1-2,100,400,300,50,3｝[0:01,0:02]Good morning.＠"),
        QStringLiteral("｛12,100,100,400,50,2｝[0:00,0:01]Page twelve.＠第十二页"),
        QStringLiteral("｛3-4,100,500,400,50,2｝[0:02,0:03]See you.＠再见。"),
    };
}

// Includes a fractional start time (0:00.5), a link back to 1-2 with no translation, and a record
// whose type field is "X"; the parser refuses non-numeric fields.
QStringList Unit2Records() {
    return {
        QStringLiteral("｛3-4,900,500,400,50,2｝[0:00.5,0:01]Hi there.＠你好。"),
        QStringLiteral("｛3-4,100,700,400,50,2｝[0:01,0:02]This is my family.＠这是我的家人。"),
        QStringLiteral("｛3-4,900,100,300,40,0｝<1-2>Unit1＠"),
        QStringLiteral("｛3-4,900,300,300,40,X｝strange"),
    };
}

// pageCounts goes verbatim after "page=", and list i becomes key page<i+1>. For example, a second
// list {目录, 1} yields "page2=目录,1". Lines end in CRLF and the file is written as UTF-8.
bool WriteSettings(const QString &programDir, const QString &pageCounts,
                   const QList<QStringList> &pageLists) {
    QString ini = QStringLiteral("[BasicSet]\r\nDianDu=1\r\nJiaoCai=人民教育出版社\r\nBanBen=RJ\r\n"
                                 "GBegin=0\r\n[Book]\r\npage=") +
                  pageCounts + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < pageLists.size(); ++i)
        ini += QStringLiteral("page%1=%2\r\n").arg(i + 1).arg(pageLists[i].join(u','));
    return writeBytes(programDir + QStringLiteral("/Data/systxt/Set.ini"), ini.toUtf8());
}

bool WriteRegionFile(const QString &programDir, int book, const QString &lesson,
                     const QStringList &records) {
    QByteArray bytes;
    for (const QString &record : records)
        bytes += EncodeField(record).remove(u'\n').toLatin1() + "\r\n";
    return writeBytes(lessonFolder(programDir, book) + QStringLiteral("Lesson/") + lesson +
                          QStringLiteral(".lrc"),
                      bytes);
}

bool WritePicture(const QString &programDir, int book, const QString &page, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(250, 246, 230));
    // A band whose height tells the pages apart; no text, so no fonts are needed.
    QPainter painter(&image);
    // The band height is 4 + (hash mod 20), so it ranges from 4 to 23 pixels.
    painter.fillRect(0, 0, size.width(), 4 + int(qHash(page) % 20), QColor(60, 90, 160));
    // Painting must be ended before the image is saved.
    painter.end();
    const QString path =
        lessonFolder(programDir, book) + QStringLiteral("picture/") + page + QStringLiteral(".png");
    // This path does not go through writeBytes, so the folder is created here.
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path);
}

bool WriteRecording(const QString &programDir, int book, const QString &lesson, int seconds,
                    int base) {
    const QString path = lessonFolder(programDir, book) + QStringLiteral("Lesson/") + lesson +
                         QStringLiteral(".mp3");
    QDir().mkpath(QFileInfo(path).path());
    // The frame count is seconds × 44100, computed in 64 bits. Sample = base + 100 × whole seconds
    // elapsed. For Unit1 (base 3000), frame 50000 falls in second 1 and gives 3100, so its four
    // seconds step through 3000, 3100, 3200 and 3300.
    return SoundTest::WriteWav(path, qint64(seconds) * RecordingRate, [base](qint64 frame) {
        return qint16(base + 100 * (frame / RecordingRate));
    });
}

bool WriteLessonBook(const QString &programDir) {
    const QStringList book13 = {QStringLiteral("目录"), QStringLiteral("S1"),
                                QStringLiteral("1-2"),  QStringLiteral("3-4"),
                                QStringLiteral("5-6"),  QStringLiteral("7-8")};
    const QStringList book14 = {QStringLiteral("目录"), QStringLiteral("1")};
    // Five page counts and five lists: the first two lists are book 13's and book 14's, and the
    // other three hold only 目录.
    bool ok = WriteSettings(programDir, QStringLiteral("14,5,1,1,1"),
                            {book13,
                             book14,
                             {QStringLiteral("目录")},
                             {QStringLiteral("目录")},
                             {QStringLiteral("目录")}});
    // Pages 5-6 and 7-8 get pictures, although no record written here names them.
    for (const QString &page : book13)
        ok &= WritePicture(programDir, 13, page, QSize(151, 105));
    for (const QString &page : book14)
        ok &= WritePicture(programDir, 14, page, QSize(151, 105));
    ok &= WriteRegionFile(programDir, 13, QStringLiteral("目录"), ContentsRecords());
    ok &= WriteRegionFile(programDir, 13, QStringLiteral("Starter"),
                          {QStringLiteral("｛S1,200,200,400,50,2｝[0:00.5,0:01.5]Hello!＠你好！")});
    ok &= WriteRegionFile(programDir, 13, QStringLiteral("Unit1"), Unit1Records());
    ok &= WriteRegionFile(programDir, 13, QStringLiteral("Unit2"), Unit2Records());
    ok &= WriteRegionFile(programDir, 14, QStringLiteral("目录"),
                          {QStringLiteral("｛目录,100,100,300,40,0｝<1>Lesson1＠Lesson 1")});
    // An empty record list leaves an empty Lesson1.lrc, which still counts as success.
    ok &= WriteRegionFile(programDir, 14, QStringLiteral("Lesson1"), {});
    // Only book 13's lessons get recordings, of 2, 4 and 3 seconds.
    ok &= WriteRecording(programDir, 13, QStringLiteral("Starter"), 2, StarterBase);
    ok &= WriteRecording(programDir, 13, QStringLiteral("Unit1"), 4, Unit1Base);
    ok &= WriteRecording(programDir, 13, QStringLiteral("Unit2"), 3, Unit2Base);
    // Because of &=, every writer runs even after a failure; the result is false if any of them
    // failed.
    return ok;
}

} // namespace LessonFixture
