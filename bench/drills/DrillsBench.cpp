// Drill speed: the time from a learner's answer to the next word painted on screen, including the
// save of the word file where the answer is counted, leaving out the drills' own pauses and
// animations (their timers are fired by hand). The word file holds 2,000 records; the drilled
// unit is 20 of them. Prints the median and the slowest of each drill in milliseconds.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "drills/DictationPanel.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/WordMemoryPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Two thousand records at 20 per unit fill units 1 to 100. Records 1980 to 1999 would form unit
// 100, but the key is capped at 99 (see qMin below), so the last key holds 40 records.
constexpr int Records = 2000;
constexpr int UnitWords = 20;
constexpr int Runs = 15;

// Builds the whole word file in memory. Each record is one element named by its unit key, then "w"
// and its index. Every text field goes through EncodeField. Every record starts with 3 tests and 1
// right, so each counted answer changes a record that already has counts.
QByteArray wordFile() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    for (int i = 0; i < Records; ++i) {
        // Integer division groups 20 records per unit. For example, i = 985 gives 1 + 49 = 50, so
        // records 980 to 999 make unit 50, the unit drilled below.
        const int unit = 1 + i / UnitWords;
        const QString word = QStringLiteral("word%1").arg(i);
        xml +=
            "  <" + UnitKey(1, qMin(unit, 99)).toUtf8() + "w" + QByteArray::number(i) +
            " English=\"" + EncodeField(word).toUtf8() + "\" Chinese=\"" +
            EncodeField(QStringLiteral("单词%1").arg(i)).toUtf8() +
            "\" yinbiao=\"/wɜːd/\" info=\"" + EncodeField(QStringLiteral("(n.名词)")).toUtf8() +
            "\" juzi1=\"" +
            EncodeField(QStringLiteral("This is an example sentence for %1.").arg(word)).toUtf8() +
            "\" TestTotal=\"3\" TestRight=\"1\" Fav=\"0\"/>\n";
    }
    xml += "</hanzi>\n";
    return xml;
}

// Notes when a widget is painted.
class PaintWatch : public QObject {
public:
    // Object name of the one widget whose paint ends a wait. Each drill block sets it before it
    // measures.
    QString name;
    // Set by the filter. The measure function clears it after the untimed pause, so only a paint
    // that follows the next step counts.
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == name)
            painted = true;
        // Returning false lets every event go on to its widget. The filter only watches.
        return false;
    }
};

struct Figures {
    double median = 0;
    double slowest = 0;
};

// Takes the list by value, so sorting leaves the caller's list unchanged. The median is the upper
// middle value: with 15 values it is index 7. An empty list gives 0 for both figures.
Figures figures(QList<double> values) {
    std::sort(values.begin(), values.end());
    return {values.isEmpty() ? 0 : values[values.size() / 2], values.isEmpty() ? 0 : values.last()};
}

// Shared by measure, which appends, and print, which reads and clears. Each printed line therefore
// covers only the runs since the last print.
QList<double> answerParts; // the answer's own share (the save of the word file among it)
QList<double> cpuTimes;    // processor time of the whole, without waits for the disk

// Processor time of all the process's threads in milliseconds. For example, 2 s and 500000 ns give
// 2000.5 ms. Time spent blocked on the disk does not count.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs `answer` (timed), then `untimedPause` (the drill's pause, fired by hand), then
// `next` (timed) and waits until `painted` names a widget painted again.
double measure(QApplication &app, PaintWatch &watch, const std::function<void()> &answer,
               const std::function<void()> &untimedPause, const std::function<void()> &next) {
    const double cpuStart = cpuMs();
    QElapsedTimer clock;
    clock.start();
    answer();
    // Both clocks are read before the pause runs, so the answer's share leaves the pause out.
    const double cpuAnswered = cpuMs() - cpuStart;
    const qint64 answered = clock.nsecsElapsed();
    answerParts.append(answered / 1e6);
    if (untimedPause)
        untimedPause();
    watch.painted = false;
    const double cpuNext = cpuMs();
    clock.restart();
    next();
    // Spins the event loop in slices of at most 1 ms until the watched widget paints. If no paint
    // comes within 2000 ms, the run still returns, and it shows up as a slowest time near 2 s.
    while (!watch.painted && clock.elapsed() < 2000)
        app.processEvents(QEventLoop::AllEvents, 1);
    // The processor figure adds the answer's share to everything from the next step through the
    // paint. The untimed pause is left out here too.
    cpuTimes.append(cpuAnswered + cpuMs() - cpuNext);
    // Wall time is the answer plus the next step through the paint. The clock was restarted after
    // the pause, so the pause never counts.
    return (answered + clock.nsecsElapsed()) / 1e6;
}

// Works out all three sets of figures before clearing the shared lists, so that the next drill
// starts empty.
void print(const char *what, const QList<double> &values) {
    const Figures f = figures(values);
    const Figures answer = figures(answerParts);
    const Figures cpu = figures(cpuTimes);
    answerParts.clear();
    cpuTimes.clear();
    std::printf("%-36s median %6.2f ms   slowest %6.2f ms   processor %5.2f ms   (%lld answers; "
                "the answer with its save: median %.2f ms)\n",
                what, f.median, f.slowest, cpu.median, static_cast<long long>(values.size()),
                answer.median);
}

} // namespace

int main(int argc, char **argv) {
    // Falls back to the offscreen platform only when no platform or display is set. SDL gets the
    // dummy audio driver, so sound needs no device.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid() || !WriteSampleContent(dir.path()))
        return 1;
    const QByteArray bytes = wordFile();
    {
        QFile file(dir.path() + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0)
            return 1;
    }
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    ProgramContext context(dir.path(), LoadSettings(ContentPaths(dir.path())).settings, dialogs,
                           random, sound);
    context.unit.volume = 1;
    // Unit 50 holds records 980 to 999.
    context.unit.unit = 50; // in the middle of the file
    context.unit.title = QStringLiteral("七年级上册→【Unit 50】");
    context.unit.wordFilePath = context.layout().wordFile(1);
    context.unit.unitKey = UnitKey(1, 50);
    // The printed word count shows how many words of unit 50 were read back; the generated file
    // puts 20 there.
    ReadUnitWords(context.unit.wordFilePath, context.unit.unitKey, context.unit.words);
    std::printf("platform %s; word file of %d records, %.1f MB; unit of %lld words\n",
                qPrintable(QGuiApplication::platformName()), Records, bytes.size() / 1e6,
                static_cast<long long>(context.unit.words.english.size()));

    PaintWatch watch;
    // The filter is installed on the application, so it sees paint events of every widget.
    app.installEventFilter(&watch);
    // These two timers are handed to each panel. The word-memory run checks whether second is
    // active to drive the shrink by hand.
    QTimer first, second;

    {
        // Each panel lives in its own block and is destroyed before the next drill starts. The
        // timers outlive them all.
        WordMemoryPanel panel(context, &first, &second);
        panel.resize(1084, 620);
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return 1;
        panel.start();
        watch.name = QStringLiteral("lblword");
        QList<double> times;
        for (int run = 0; run < Runs; ++run)
            times.append(measure(
                app, watch, [&] { panel.markForgotten(); },
                [&] {
                    // All but the last step of the shrink, which shows the next word.
                    for (int i = 0; i < 54 && second.isActive(); ++i)
                        panel.shrinkTick();
                },
                [&] {
                    // The tick that stops the second timer is the one that shows the next word.
                    // The paint of lblword then ends the wait.
                    while (second.isActive())
                        panel.shrinkTick();
                }));
        print("word memory, \"没记住\" (flag saved)", times);
    }
    {
        ListeningChoicePanel panel(context, &first, &second);
        panel.resize(1084, 620);
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return 1;
        panel.start();
        watch.name = QStringLiteral("lbl_tylx_word");
        QList<double> times;
        // Stops early if the drill is absent or has finished, so a drill with fewer questions
        // yields fewer answers.
        for (int run = 0; run < Runs && panel.drill() && !panel.drill()->finished(); ++run)
            times.append(measure(
                app, watch, [&] { panel.choose(panel.drill()->question().answerIndex); }, {},
                [&] { panel.nextQuestionTimeout(); }));
        print("listening choice, right answer", times);
    }
    {
        LetterCompletionPanel panel(context, &first, &second);
        panel.resize(1084, 620);
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return 1;
        panel.start();
        watch.name = QStringLiteral("lbl_bqdc_total");
        QList<double> times;
        // Every blank is filled with its right letter before measuring, so only judging and the
        // next question are timed.
        for (int run = 0; run < Runs && !panel.drill()->finished(); ++run) {
            for (const auto &cell : panel.drill()->cells())
                if (cell.blank)
                    panel.enterLetter(cell.character);
            times.append(measure(
                app, watch, [&] { panel.judge(); }, {}, [&] { panel.judgementTimeout(); }));
        }
        print("letter completion, right answer", times);
    }
    {
        DictationPanel panel(context, &first, &second);
        panel.resize(1084, 620);
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel))
            return 1;
        panel.enter();
        panel.startTyping();
        watch.name = QStringLiteral("lbl_wnnx_state");
        QList<double> times;
        // The answer step is empty, so only the step to the next word is timed. The answer's share
        // stays near zero.
        for (int run = 0; run < Runs; ++run)
            times.append(measure(
                app, watch, [] {}, {}, [&] { panel.step(); }));
        print("dictation, next word", times);
    }
    // The budget is only printed. The return value does not depend on any time.
    std::printf("budget: 16 ms from an answer to the next word\n");
    return 0;
}
