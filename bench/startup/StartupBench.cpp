// Start-up benchmark: runs Veltaro's start-up probe and the bare tree window alternately, each
// as a fresh process, and prints the median time from process launch to the first drawn frame,
// the ratio of the two and the peak memory. A second yardstick, the bare window with its entries
// in Chinese, is measured alongside: its ratio shows how much of the difference is Chinese text.
//
//   veltaro-startup-bench [--runs N] [--module lesson|wordstudy|both] [--program-dir DIR]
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
};

// Runs the three probes in turn `runs` times on the content in `programDir`.
bool measure(const QString &programDir, int runs, Figures &veltaro, Figures &bare,
             Figures &bareChinese) {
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
    return true;
}

void print(const char *module, const Figures &v, const Figures &b, const Figures &c) {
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

    // Each measured case: a name and the folder holding its Data.
    QList<std::pair<QByteArray, QString>> cases;
    QTemporaryDir lessonSample, wordStudySample;
    const QString programDir = parser.value(QStringLiteral("program-dir"));
    if (!programDir.isEmpty()) {
        cases.append({"the content's own module", programDir});
    } else {
        auto sample = [&](QTemporaryDir &dir, const char *dianDu, const char *name) {
            options.dianDu = QString::fromLatin1(dianDu);
            if (!dir.isValid() || !WriteSampleContent(dir.path(), options)) {
                std::fprintf(stderr, "cannot write the sample content\n");
                return false;
            }
            cases.append({name, dir.path()});
            return true;
        };
        if (module != QStringLiteral("wordstudy") && !sample(lessonSample, "1", "lesson module"))
            return 1;
        if (module != QStringLiteral("lesson") && !sample(wordStudySample, "0", "word study"))
            return 1;
    }

    std::printf(
        "platform: %s, runs: %d\n",
        qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")).toUtf8().constData(),
        runs);
    for (const auto &[name, folder] : std::as_const(cases)) {
        Figures veltaro, bare, bareChinese;
        if (!measure(folder, runs, veltaro, bare, bareChinese))
            return 1;
        print(name.constData(), veltaro, bare, bareChinese);
    }
    std::printf("target: each ratio (time and cpu) at most 1.50, peak memory under 60 MB\n");
    return 0;
}
