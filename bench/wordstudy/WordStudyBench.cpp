// Word study speed. (1) The list view of a 60-word unit, every word with five example sentences:
// time from "全部单词" to the first rows on screen (the first paint of the first word), and to
// the complete list. (2) The word table's search through the word files of all five volumes of a
// 2,000-word edition (400 words a volume, five sentences each): an English hit, a Chinese hit
// and no hit. (3) The list view of a unit of 16,667 words, which the list caps at its first
// MaxListWords: time to the complete list and the memory it takes. Prints medians in
// milliseconds.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "lessons/WordStudyWindow.h"
#include "lessons/WordTableModel.h"
#include "lessons/WordTableWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int WordsPerVolume = 400;
constexpr int ListUnitWords = 60;
constexpr int WordsPerUnit = 20;

QByteArray field(const QString &text) {
    return EncodeField(text).replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")).toUtf8();
}

// Volume 1 starts with the 60-word unit; the rest of every volume has units of 20 words.
QByteArray wordFile(int volume) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    int unit = 1;
    int inUnit = 0;
    for (int i = 0; i < WordsPerVolume; ++i) {
        const int unitSize = volume == 1 && unit == 1 ? ListUnitWords : WordsPerUnit;
        if (inUnit == unitSize) {
            ++unit;
            inUnit = 0;
        }
        ++inUnit;
        const QString word = QStringLiteral("word%1x%2").arg(volume).arg(i);
        xml += "  <" + UnitKey(volume, unit).toUtf8() + "w" + QByteArray::number(i) +
               " English=\"" + field(word) + "\" Chinese=\"" +
               field(QStringLiteral("单词%1号%2").arg(volume).arg(i)) +
               "\" yinbiao=\"/wɜːd/\" info=\"" + field(QStringLiteral("(n.名词)")) + "\"";
        for (int s = 1; s <= 5; ++s) {
            const QString sentence =
                QStringLiteral("This is example sentence %1 for the word %2.").arg(s).arg(word);
            xml += " juzi" + QByteArray::number(s) + "=\"" + field(sentence) + "\" juyi" +
                   QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("这是单词%1的第%2个例句。").arg(word).arg(s)) +
                   "\" snd_juzi" + QByteArray::number(s) + "=\"" +
                   field(u'"' + sentence + QStringLiteral("\",\"") + word + u'"') + "\"";
        }
        xml += "/>\n";
    }
    xml += "</hanzi>\n";
    return xml;
}

// A unit of `count` words, each with five sentences, as the one unit of volume `volume`.
QByteArray bigUnitFile(int volume, int count) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    for (int i = 0; i < count; ++i) {
        const QString word = QStringLiteral("big%1").arg(i);
        xml += "  <" + UnitKey(volume, 1).toUtf8() + "w" + QByteArray::number(i) + " English=\"" +
               field(word) + "\" Chinese=\"" + field(QStringLiteral("大%1").arg(i)) + "\"";
        for (int s = 1; s <= 5; ++s)
            xml += " juzi" + QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("Sentence %1 of %2.").arg(s).arg(word)) + "\" juyi" +
                   QByteArray::number(s) + "=\"" + field(QStringLiteral("第%1句。").arg(s)) + "\"";
        xml += "/>\n";
    }
    xml += "</hanzi>\n";
    return xml;
}

// Resident memory of the process in megabytes, from /proc (0 where there is none).
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Notes when a widget is painted for the first time.
class PaintWatch : public QObject {
public:
    QString name;
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == name)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid() || !WriteSampleContent(dir.path()))
        return 1;
    qint64 editionBytes = 0;
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        QFile file(dir.path() + QStringLiteral("/Data/RJ/xml/hanzi%1.xml").arg(volume));
        const QByteArray bytes = wordFile(volume);
        editionBytes += bytes.size();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0)
            return 1;
    }
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    ProgramContext context(dir.path(), LoadSettings(ContentPaths(dir.path())).settings, dialogs,
                           random, sound);
    context.tree = ReadContentTree(context.layout().unitTreeFile());
    context.unit.volume = 1;
    context.unit.unit = 1;
    context.unit.wordFilePath = context.layout().wordFile(1);
    context.unit.unitKey = UnitKey(1, 1);
    ReadUnitWords(context.unit.wordFilePath, context.unit.unitKey, context.unit.words);

    std::printf("platform %s; edition of %d words in %d files, %.1f MB\n",
                qPrintable(QGuiApplication::platformName()), WordsPerVolume * VolumeCount,
                VolumeCount, editionBytes / 1e6);

    // (1) The list view, after the window's first card (which the program may show at start).
    QElapsedTimer cold;
    cold.start();
    WordStudyWindow window(context);
    const double created = cold.nsecsElapsed() / 1e6;
    window.resize(1100, 640);
    window.show();
    const double shown = cold.nsecsElapsed() / 1e6;
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    std::printf("word study window: created %.1f ms, first card shown %.1f ms, on screen %.1f ms "
                "(first in the process)\n",
                created, shown, cold.nsecsElapsed() / 1e6);
    PaintWatch watch;
    watch.name = QStringLiteral("lbl_listword01");
    app.installEventFilter(&watch);
    QList<double> firstRows;
    QList<double> complete;
    constexpr int ListRuns = 9;
    for (int run = 0; run < ListRuns; ++run) {
        watch.painted = false;
        bool done = false;
        const auto connection =
            QObject::connect(&window, &WordStudyWindow::listCompleted, [&done] { done = true; });
        QElapsedTimer clock;
        clock.start();
        window.openList();
        while (!watch.painted && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        firstRows.append(clock.nsecsElapsed() / 1e6);
        while (!done && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        complete.append(clock.nsecsElapsed() / 1e6);
        QObject::disconnect(connection);
    }
    app.removeEventFilter(&watch);
    std::printf("list view of a %d-word unit (5 sentences a word): first rows on screen %.1f ms "
                "(target < 300), whole list %.1f ms; median of %d\n",
                int(context.unit.words.english.size()), median(firstRows), median(complete),
                ListRuns);

    // (2) The search.
    const struct {
        const char *what;
        QString text;
    } searches[] = {{"English hit", QStringLiteral("WORD3x12")},
                    {"Chinese hit", QStringLiteral("单词4号3")},
                    {"no hit", QStringLiteral("xylophone")}};
    for (const auto &search : searches) {
        QList<double> times;
        qsizetype hits = 0;
        for (int run = 0; run < 21; ++run) {
            QElapsedTimer clock;
            clock.start();
            hits = SearchAllVolumes(context.layout(), context.tree, search.text).size();
            times.append(clock.nsecsElapsed() / 1e6);
        }
        std::printf("search of all five volumes, %s (%lld rows): %.1f ms (target < 50); median "
                    "of 21\n",
                    search.what, static_cast<long long>(hits), median(times));
    }

    // The same searches in the word table, the hits listed and the first one chosen.
    WordTableWindow table(context);
    table.resize(1100, 640);
    table.show();
    if (!QTest::qWaitForWindowExposed(&table))
        return 1;
    auto *find = table.findChild<QLineEdit *>(QStringLiteral("txtwordfind"));
    for (const auto &search : searches) {
        QList<double> times;
        for (int run = 0; run < 11; ++run) {
            find->setText(search.text);
            QElapsedTimer clock;
            clock.start();
            table.search();
            times.append(clock.nsecsElapsed() / 1e6);
        }
        std::printf("word table search, %s, listed: %.1f ms; median of 11\n", search.what,
                    median(times));
    }
    table.close();

    // (3) The list view of a huge unit.
    constexpr int HugeUnit = 16667;
    {
        QFile file(dir.path() + QStringLiteral("/Data/RJ/xml/hanzi5.xml"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bigUnitFile(5, HugeUnit)) < 0)
            return 1;
    }
    context.unit.volume = 5;
    context.unit.wordFilePath = context.layout().wordFile(5);
    context.unit.unitKey = UnitKey(5, 1);
    ReadUnitWords(context.unit.wordFilePath, context.unit.unitKey, context.unit.words);
    auto *huge = new WordStudyWindow(context);
    huge->resize(1100, 640);
    QElapsedTimer hugeClock;
    hugeClock.start();
    huge->show(); // reads the examples of every word
    const double loaded = hugeClock.nsecsElapsed() / 1e6;
    const double before = residentMegabytes();
    bool hugeDone = false;
    QObject::connect(huge, &WordStudyWindow::listCompleted, [&hugeDone] { hugeDone = true; });
    hugeClock.restart();
    huge->openList();
    while (!hugeDone && hugeClock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("list view of a %lld-word unit: window shown %.0f ms, list of its first %d words "
                "complete %.0f ms (before the cap: 54 s), %+.0f MB resident (before: 530 MB)\n",
                static_cast<long long>(context.unit.words.english.size()), loaded,
                ListedWordCount(HugeUnit), hugeClock.nsecsElapsed() / 1e6,
                residentMegabytes() - before);
    delete huge;
    return 0;
}
