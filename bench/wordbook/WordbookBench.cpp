// New-word book and keyboard game speed. (1) Listing the new-word book of a 2,000-record volume
// (every record with five example sentences, so the file is as large as a real one) when every
// record is a new word and when one in ten is: reading the file and filling the list, and the
// first paint after it. (2) One tick of the keyboard game on a 1366 x 768 screen: moving the
// eleven letters, judging what reached the bottom, and repainting the window. (3) The ticks of
// the running game at 50, 38 and 30 ms: how far each interval strays from its nominal length.
// Prints medians, 99th percentiles and maxima in milliseconds.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/Settings.h"
#include "context/ProgramContext.h"
#include "wordbook/KeyboardGameWindow.h"
#include "wordbook/NewWordBookWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Records = 2000;

QByteArray field(const QString &text) {
    return EncodeField(text).replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")).toUtf8();
}

QByteArray wordFile(int newWordEvery) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    for (int i = 0; i < Records; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        xml += "  <lesson1" + QByteArray::number(10 + i / 40) + "w" + QByteArray::number(i) +
               " English=\"" + field(word) + "\" Chinese=\"" +
               field(QStringLiteral("单词%1号").arg(i)) + "\" yinbiao=\"/wɜːd/\"";
        for (int s = 1; s <= 5; ++s) {
            const QString sentence =
                QStringLiteral("This is example sentence %1 for the word %2.").arg(s).arg(word);
            xml += " juzi" + QByteArray::number(s) + "=\"" + field(sentence) + "\" juyi" +
                   QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("这是单词%1的第%2个例句。").arg(word).arg(s)) + "\"";
        }
        if (i % newWordEvery == 0)
            xml += " Fav=\"1\" TestTotal=\"" + QByteArray::number(i % 7 + 1) + "\" TestRight=\"" +
                   QByteArray::number(i % 5) + "\"";
        xml += "/>\n";
    }
    xml += "</hanzi>\n";
    return xml;
}

// CPU time of this thread in milliseconds: the work itself, whatever else the machine runs.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double percentile(QList<double> values, double p) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype index = qMin(values.size() - 1, qsizetype(std::ceil(p * values.size())) - 1);
    return values[qMax<qsizetype>(0, index)];
}

double maximum(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

void benchListing(ProgramContext &context, const QString &programDir) {
    for (const int every : {1, 10}) {
        QFile file(programDir + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(wordFile(every)) <= 0)
            return;
        file.close();
        NewWordBookWindow book(context);
        book.resize(1366, 768);
        book.show();
        if (!QTest::qWaitForWindowExposed(&book))
            return;
        QList<double> listing;
        QList<double> painted;
        for (int run = 0; run < 9; ++run) {
            book.listVolume(1); // another volume in between
            QElapsedTimer timer;
            timer.start();
            book.listVolume(0);
            listing.append(timer.nsecsElapsed() / 1e6);
            book.list()->viewport()->repaint();
            painted.append(timer.nsecsElapsed() / 1e6);
        }
        std::printf("new-word book, %d records, %lld new words: listing median %.1f ms "
                    "(max %.1f), listed and painted median %.1f ms (max %.1f); file %.1f MB\n",
                    Records, static_cast<long long>(book.rows().size()), percentile(listing, 0.5),
                    maximum(listing), percentile(painted, 0.5), maximum(painted),
                    QFileInfo(file).size() / 1e6);
    }
}

void benchTickWork(KeyboardGameWindow &game) {
    game.fallTimer()->stop();
    game.clockTimer()->stop();
    QList<double> wall;
    QList<double> cpu;
    for (int tick = 0; tick < 3000; ++tick) {
        QElapsedTimer timer;
        const double cpuStart = threadMilliseconds();
        timer.start();
        game.fallStep();
        game.repaint(); // the whole window, synchronously
        wall.append(timer.nsecsElapsed() / 1e6);
        cpu.append(threadMilliseconds() - cpuStart);
    }
    std::printf("keyboard game tick (move 11 letters, judge, repaint all %dx%d): work (thread CPU) "
                "median %.3f ms, 99th percentile %.3f ms, max %.3f ms; wall clock median %.3f ms, "
                "99th percentile %.3f ms\n",
                game.width(), game.height(), percentile(cpu, 0.5), percentile(cpu, 0.99),
                maximum(cpu), percentile(wall, 0.5), percentile(wall, 0.99));
}

void benchTickIntervals(KeyboardGameWindow &game) {
    const char *radios[] = {"rb1", "rb2", "rb3"};
    for (const char *radio : radios) {
        game.findChild<QRadioButton *>(QString::fromLatin1(radio))->click();
        const int nominal = game.fallTimer()->interval();
        QList<double> deviations;
        QElapsedTimer clock;
        qint64 last = -1;
        const QMetaObject::Connection watch =
            QObject::connect(game.fallTimer(), &QTimer::timeout, &game, [&] {
                const qint64 now = clock.nsecsElapsed();
                if (last >= 0)
                    deviations.append(std::abs((now - last) / 1e6 - nominal));
                last = now;
            });
        clock.start();
        // A plain event loop: QTest::qWait sleeps between its rounds and would delay the ticks.
        QEventLoop loop;
        QTimer::singleShot(4000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(watch);
        std::printf("keyboard game ticks at %d ms: %lld intervals, deviation median %.2f ms, "
                    "99th percentile %.2f ms, max %.2f ms\n",
                    nominal, static_cast<long long>(deviations.size()), percentile(deviations, 0.5),
                    percentile(deviations, 0.99), maximum(deviations));
    }
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SampleContentOptions options;
    if (!dir.isValid() || !WriteSampleContent(dir.path(), options)) {
        std::fprintf(stderr, "cannot write the content folder\n");
        return 1;
    }
    const SettingsLoad load = LoadSettings(ContentPaths(dir.path()));
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(11);
    ProgramContext context(dir.path(), load.settings, dialogs, random, sound);

    benchListing(context, dir.path());

    KeyboardGameWindow game(context);
    game.setGeometry(0, 0, 1366, 768);
    game.show();
    if (!QTest::qWaitForWindowExposed(&game))
        return 1;
    game.setGeometry(0, 0, 1366, 768);
    benchTickWork(game);
    benchTickIntervals(game);
    return 0;
}
