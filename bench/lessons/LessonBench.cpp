// Click-to-read viewer speed on a generated book of full-size pages (1506 x 1050 PNG, drawn with
// lines of text so they compress as real pages do):
// (1) showing a page of 320 regions once its picture is decoded: the region files read, the
//     regions found and placed, and the page area painted;
// (2) turning to another page in all: the grid cell opened, the picture decoded and stretched,
//     the regions placed and the page area painted;
// (3) a click on a sentence region until the span plays: the recording opened (a three-minute
//     mp3), the span's start sought and playing begun. The sound device adds its own buffer.
// Prints medians in milliseconds.
#include "LessonBookFixture.h"
#include "RecordingSound.h"
#include "SampleContent.h"
#include "SoundTestSupport.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"
#include "lessons/LessonBook.h"
#include "lessons/LessonClickWindow.h"
#include "sound/LessonChannel.h"
#include "sound/SoundPlayback.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 20;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

bool writePage(const QString &root, const QString &page, int seed) {
    QImage image(1506, 1050, QImage::Format_RGB32);
    image.fill(QColor(253, 250, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    for (int column = 0; column < 2; ++column) {
        painter.fillRect(60 + column * 730, 40, 660, 60, QColor(50, 110, 180));
        for (int line = 0; line < 30; ++line) {
            painter.setPen(line % 4 == 0 ? QColor(180, 60, 50) : QColor(40, 40, 40));
            painter.drawText(
                60 + column * 730, 140 + line * 30,
                QStringLiteral("Line %1 of page %2: the quick brown fox jumps %3 times.")
                    .arg(line)
                    .arg(page)
                    .arg(line * 7 + seed));
        }
    }
    painter.end();
    const QString path =
        root + QStringLiteral("/Data/RJ/Lesson/book13/picture/") + page + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path);
}

QString spanTime(double seconds) {
    const int minutes = int(seconds) / 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds - minutes * 60, 0, 'f', 1);
}

QStringList sentenceRecords(const QString &page, int count) {
    QStringList records;
    for (int i = 0; i < count; ++i) {
        const int x = 40 + (i % 4) * 360;
        const int y = 20 + (i / 4) * 12;
        const double start = 10.5 + i % 150;
        records.append(QStringLiteral("｛%1,%2,%3,340,11,2｝[%4,%5]Sentence %6.＠句子%6。")
                           .arg(page)
                           .arg(x)
                           .arg(y)
                           .arg(spanTime(start), spanTime(start + 1.2))
                           .arg(i));
    }
    return records;
}

} // namespace

int main(int argc, char **argv) {
    // The click is measured up to the span playing in the program, on SDL's dummy device unless
    // SDL_AUDIODRIVER names another (without any device no span would play at all); the
    // device's own buffer is measured by the audio benchmark.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path();
    using namespace LessonFixture;
    bool ok = WriteSampleContent(root);
    ok &= WriteSettings(root, QStringLiteral("8,1,1,1,1"),
                        {{QStringLiteral("目录"), QStringLiteral("1-2"), QStringLiteral("3-4")},
                         {QStringLiteral("目录")},
                         {QStringLiteral("目录")},
                         {QStringLiteral("目录")},
                         {QStringLiteral("目录")}});
    ok &= writePage(root, QStringLiteral("目录"), 0);
    ok &= writePage(root, QStringLiteral("1-2"), 1);
    ok &= writePage(root, QStringLiteral("3-4"), 2);
    ok &= WriteRegionFile(root, 13, QStringLiteral("目录"),
                          {QStringLiteral("｛目录,100,100,300,40,0｝<1-2>Unit1＠Unit 1")});
    ok &= WriteRegionFile(root, 13, QStringLiteral("Unit1"),
                          sentenceRecords(QStringLiteral("1-2"), 340) +
                              sentenceRecords(QStringLiteral("3-4"), 320));
    const QString recording = root + QStringLiteral("/Data/RJ/Lesson/book13/Lesson/Unit1.mp3");
    ok &= SoundTest::WriteTone(recording, SoundTest::Format::Mp3, 180.0);
    if (!ok) {
        std::fprintf(stderr, "cannot write the book\n");
        return 1;
    }

    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    const SettingsLoad load = LoadSettings(ContentPaths(root));
    ProgramContext context(root, load.settings, dialogs, random, sound);
    context.playback().engine().open();
    QWidget main;
    context.mainWindow = &main;
    auto *viewer = new LessonClickWindow(context);
    viewer->resize(1366, 768);
    viewer->show();
    if (!QTest::qWaitForWindowExposed(viewer))
        return 1;
    LessonBook &book = viewer->book();
    QWidget *pageArea = viewer->findChild<QScrollArea *>(QStringLiteral("sbox"))->viewport();

    QList<double> show;
    QList<double> turn;
    QList<double> click;
    QElapsedTimer timer;
    book.selectCell(0, 1);
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        book.showAgain();
        pageArea->repaint();
        show.append(timer.nsecsElapsed() / 1e6);
    }
    const qsizetype regions = book.regions().size();
    QList<double> decode;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        const QImage image(book.picturePath());
        decode.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        const QImage scaled =
            image.scaled(pageArea->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(scaled);
    }
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        book.selectCell(0, run % 2 == 0 ? 2 : 1);
        pageArea->repaint();
        turn.append(timer.nsecsElapsed() / 1e6);
    }
    book.selectCell(0, 1);
    for (int run = 0; run < Runs; ++run) {
        // Sentences spread over the recording, up to two and a half minutes in.
        const int number = 1 + (run * 37) % int(regions);
        timer.start();
        viewer->regionClicked(number);
        const bool playing = viewer->lessonChannel().slot().isPlaying();
        click.append(timer.nsecsElapsed() / 1e6);
        if (!playing)
            std::fprintf(stderr, "region %d did not play\n", number);
    }
    std::printf("page of %lld regions shown after decode: %.2f ms (target < 30)\n",
                qlonglong(regions), median(show));
    std::printf("turning to a 1506 x 1050 PNG page in all: %.2f ms (target < 60)\n", median(turn));
    std::printf("  of which decoding the PNG: %.2f ms\n", median(decode));
    std::printf("click on a sentence to playing: %.2f ms (target < 25)\n", median(click));
    viewer->close();
    return dialogs.shown.isEmpty() ? 0 : 1;
}
