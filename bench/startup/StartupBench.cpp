// Start-up benchmark: runs Veltaro's start-up probe and the bare tree window alternately, each
// as a fresh process, and prints the median time from process launch to the first drawn frame,
// the ratio of the two and the peak memory. A second yardstick, the bare window with its entries
// in Chinese, is measured alongside: its ratio shows how much of the difference is Chinese text.
// With valgrind installed each program also runs once under callgrind, and the instructions to
// the first frame are compared with the Chinese window's: unlike times, they do not swing with
// the load of the machine.
//
//   veltaro-startup-bench [--runs N] [--module lesson|wordstudy|both] [--program-dir DIR]
//                         [--no-instructions]
//   veltaro-startup-bench --write-sample DIR    (only writes the sample content folder)
//
// Without --program-dir a content folder the size of a full edition is written to a temporary
// folder first, once with the lesson module and once with word study as the first module (the
// demo edition can be measured by passing the folder that holds its Data).
#include "SampleContent.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Sample {
    double ms = 0;    // wall time from launch to the first frame
    double cpuMs = 0; // user + system time of the whole child process
    long peakKb = 0;
};

double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

bool runOnce(const QString &program, const QStringList &arguments, Sample &sample) {
    const double cpuBefore = childrenCpuMs();
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    QByteArray output;
    while (!output.contains('\n')) {
        if (!process.waitForReadyRead(20000))
            return false;
        output += process.readAllStandardOutput();
    }
    sample.ms = clock.nsecsElapsed() / 1e6;
    process.waitForFinished(5000);
    sample.cpuMs = childrenCpuMs() - cpuBefore;
    const QList<QByteArray> fields = output.trimmed().split(' ');
    if (fields.value(0) != "shown")
        return false;
    sample.peakKb = fields.value(1).toLong();
    return true;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double ms = 0, cpu = 0;
    long peakKb = 0;
    qint64 instructions = 0; // to the first frame, under callgrind; 0 when not counted
};

// The instructions `program` executes from launch to its first frame, counted by callgrind
// (0 when it fails). The count of one run is exact: no median is needed.
qint64 countInstructions(const QString &valgrind, const QString &program,
                         const QStringList &arguments) {
    QTemporaryDir scratch;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"),
                                        QStringLiteral("--callgrind-out-file=") +
                                            scratch.filePath(QStringLiteral("callgrind.out"))} +
                                QStringList{program} + arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(300000))
        return 0;
    const QString output = QString::fromLocal8Bit(process.readAllStandardError());
    static const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    const QRegularExpressionMatch match = collected.match(output);
    return match.hasMatch() && process.readAllStandardOutput().startsWith("shown")
               ? match.captured(1).toLongLong()
               : 0;
}

// Runs the three probes in turn `runs` times on the content in `programDir`; with `valgrind`,
// counts the instructions of each once (those of a bare window already counted are kept).
bool measure(const QString &programDir, int runs, const QString &valgrind, Figures &veltaro,
             Figures &bare, Figures &bareChinese) {
    const QString here = QCoreApplication::applicationDirPath();
    struct Probe {
        QString program;
        QStringList arguments;
        const char *name;
        Figures *figures;
        QList<double> ms, cpu;
    };
    Probe probes[] = {
        {here + QStringLiteral("/veltaro-startup-probe"),
         {programDir},
         "Veltaro",
         &veltaro,
         {},
         {}},
        {here + QStringLiteral("/bare-tree-probe"), {}, "bare tree", &bare, {}, {}},
        {here + QStringLiteral("/bare-chinese-tree-probe"),
         {},
         "bare Chinese tree",
         &bareChinese,
         {},
         {}},
    };
    // One warm-up run each, so that all start from a warm file cache.
    Sample sample;
    for (const Probe &probe : probes)
        runOnce(probe.program, probe.arguments, sample);
    for (int run = 0; run < runs; ++run) {
        for (Probe &probe : probes) {
            if (!runOnce(probe.program, probe.arguments, sample)) {
                std::fprintf(stderr, "the %s probe did not report a shown window\n", probe.name);
                return false;
            }
            probe.ms.append(sample.ms);
            probe.cpu.append(sample.cpuMs);
            probe.figures->peakKb = std::max(probe.figures->peakKb, sample.peakKb);
        }
    }
    for (const Probe &probe : probes) {
        probe.figures->ms = median(probe.ms);
        probe.figures->cpu = median(probe.cpu);
    }
    if (valgrind.isEmpty())
        return true;
    for (const Probe &probe : probes) {
        if (probe.figures->instructions > 0)
            continue;
        probe.figures->instructions = countInstructions(valgrind, probe.program, probe.arguments);
        if (probe.figures->instructions == 0)
            std::fprintf(stderr, "the %s probe could not be counted under callgrind\n", probe.name);
    }
    return true;
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0.0;
}

void print(const char *module, double target, const Figures &v, const Figures &b,
           const Figures &c) {
    std::printf("%s first\n", module);
    std::printf("                             to first frame    cpu time    peak memory\n");
    std::printf("veltaro start-up median:     %8.1f ms     %8.1f ms   %6.1f MB\n", v.ms, v.cpu,
                v.peakKb / 1024.0);
    std::printf("bare tree window median:     %8.1f ms     %8.1f ms   %6.1f MB\n", b.ms, b.cpu,
                b.peakKb / 1024.0);
    std::printf("ratio veltaro / bare window: %8.2f        %8.2f\n", b.ms > 0 ? v.ms / b.ms : 0.0,
                b.cpu > 0 ? v.cpu / b.cpu : 0.0);
    // The same window drawing Chinese in the interface's faces: what Chinese text costs at all.
    std::printf("bare Chinese tree median:    %8.1f ms     %8.1f ms   %6.1f MB\n", c.ms, c.cpu,
                c.peakKb / 1024.0);
    std::printf("ratio veltaro / Chinese one: %8.2f        %8.2f\n", c.ms > 0 ? v.ms / c.ms : 0.0,
                c.cpu > 0 ? v.cpu / c.cpu : 0.0);
    if (v.instructions > 0 && c.instructions > 0) {
        std::printf("instructions to first frame: veltaro %.1f M, bare tree %.1f M, bare Chinese "
                    "tree %.1f M\n",
                    v.instructions / 1e6, b.instructions / 1e6, c.instructions / 1e6);
    }
    // The floor that matters: a window drawing Chinese in the interface's faces.
    std::printf("%s first / Chinese window: by instructions %.2f, by time %.2f", module,
                ratio(v.instructions, c.instructions), ratio(v.ms, c.ms));
    if (target > 0)
        std::printf(" (target by instructions: at most %.2f)", target);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[]) {
    // Without a display the probes could not start at all; measure on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("runs"), QStringLiteral("runs of each program"),
                      QStringLiteral("N"), QStringLiteral("15")});
    parser.addOption({QStringLiteral("program-dir"),
                      QStringLiteral("folder holding the Data to start on (its Set.ini says "
                                     "which module opens first)"),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("module"),
                      QStringLiteral("the module that opens first on the sample content: lesson, "
                                     "wordstudy or both"),
                      QStringLiteral("MODULE"), QStringLiteral("both")});
    parser.addOption({QStringLiteral("no-instructions"),
                      QStringLiteral("do not count instructions under callgrind (valgrind)")});
    parser.addOption({QStringLiteral("write-sample"),
                      QStringLiteral("write the sample content under DIR and stop"),
                      QStringLiteral("DIR")});
    parser.addHelpOption();
    parser.process(app);
    SampleContentOptions options;
    options.unitsPerVolume = 12;
    options.wordsPerUnit = 40;
    if (parser.isSet(QStringLiteral("write-sample")))
        return WriteSampleContent(parser.value(QStringLiteral("write-sample")), options) ? 0 : 1;
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());
    const QString module = parser.value(QStringLiteral("module"));
    if (module != QStringLiteral("lesson") && module != QStringLiteral("wordstudy") &&
        module != QStringLiteral("both")) {
        std::fprintf(stderr, "--module takes lesson, wordstudy or both\n");
        return 2;
    }

    // Each measured case: a name, the folder holding its Data and the instruction ratio it
    // must keep to (0: none).
    struct Case {
        QByteArray name;
        QString folder;
        double target = 0;
    };
    QList<Case> cases;
    QTemporaryDir lessonSample, wordStudySample;
    const QString programDir = parser.value(QStringLiteral("program-dir"));
    if (!programDir.isEmpty()) {
        cases.append({"the content's own module", programDir, 0});
    } else {
        auto sample = [&](QTemporaryDir &dir, const char *dianDu, const char *name, double target) {
            options.dianDu = QString::fromLatin1(dianDu);
            if (!dir.isValid() || !WriteSampleContent(dir.path(), options)) {
                std::fprintf(stderr, "cannot write the sample content\n");
                return false;
            }
            cases.append({name, dir.path(), target});
            return true;
        };
        // Word study's first frame draws more: its card's word, transcription and meaning.
        if (module != QStringLiteral("wordstudy") &&
            !sample(lessonSample, "1", "lesson module", 1.30))
            return 1;
        if (module != QStringLiteral("lesson") && !sample(wordStudySample, "0", "word study", 1.45))
            return 1;
    }

    const QString valgrind = parser.isSet(QStringLiteral("no-instructions"))
                                 ? QString()
                                 : QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    std::printf(
        "platform: %s, runs: %d, instructions: %s\n",
        qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")).toUtf8().constData(),
        runs, valgrind.isEmpty() ? "not counted (no valgrind)" : "counted by callgrind");
    // The bare windows do not depend on the content: counted once, kept for every case.
    Figures bare, bareChinese;
    for (const Case &c : std::as_const(cases)) {
        Figures veltaro;
        if (!measure(c.folder, runs, valgrind, veltaro, bare, bareChinese))
            return 1;
        print(c.name.constData(), c.target, veltaro, bare, bareChinese);
    }
    std::printf("targets: instructions at most 1.30 (lesson module first) and 1.45 (word study "
                "first) times the Chinese window's; peak memory under 60 MB\n");
    return 0;
}
