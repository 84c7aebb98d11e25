// Start-up benchmark: runs Veltaro's start-up probe and the bare tree window alternately, each
// as a fresh process, and prints the median time from process launch to the first drawn frame,
// the ratio of the two and the peak memory.
//
//   veltaro-startup-bench [--runs N] [--program-dir DIR]
//   veltaro-startup-bench --write-sample DIR    (only writes the sample content folder)
//
// Without --program-dir a content folder the size of a full edition is written to a temporary
// folder first (the demo edition can be measured by passing the folder that holds its Data).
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
                      QStringLiteral("folder holding the Data to start on"),
                      QStringLiteral("DIR")});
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

    QTemporaryDir temporary;
    QString programDir = parser.value(QStringLiteral("program-dir"));
    if (programDir.isEmpty()) {
        if (!temporary.isValid() || !WriteSampleContent(temporary.path(), options)) {
            std::fprintf(stderr, "cannot write the sample content\n");
            return 1;
        }
        programDir = temporary.path();
    }

    const QString here = QCoreApplication::applicationDirPath();
    const QString veltaro = here + QStringLiteral("/veltaro-startup-probe");
    const QString bare = here + QStringLiteral("/bare-tree-probe");
    QList<double> veltaroMs, bareMs, veltaroCpu, bareCpu;
    long veltaroPeak = 0, barePeak = 0;
    // One warm-up run each, so that both start from a warm file cache.
    Sample sample;
    runOnce(veltaro, {programDir}, sample);
    runOnce(bare, {}, sample);
    for (int run = 0; run < runs; ++run) {
        if (!runOnce(veltaro, {programDir}, sample)) {
            std::fprintf(stderr, "the Veltaro probe did not report a shown window\n");
            return 1;
        }
        veltaroMs.append(sample.ms);
        veltaroCpu.append(sample.cpuMs);
        veltaroPeak = std::max(veltaroPeak, sample.peakKb);
        if (!runOnce(bare, {}, sample)) {
            std::fprintf(stderr, "the bare tree probe did not report a shown window\n");
            return 1;
        }
        bareMs.append(sample.ms);
        bareCpu.append(sample.cpuMs);
        barePeak = std::max(barePeak, sample.peakKb);
    }
    const double v = median(veltaroMs);
    const double b = median(bareMs);
    std::printf(
        "platform: %s, runs: %d, content: %s\n",
        qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default")).toUtf8().constData(),
        runs, programDir.toUtf8().constData());
    const double vc = median(veltaroCpu);
    const double bc = median(bareCpu);
    std::printf("                             to first frame    cpu time    peak memory\n");
    std::printf("veltaro start-up median:     %8.1f ms     %8.1f ms   %6.1f MB\n", v, vc,
                veltaroPeak / 1024.0);
    std::printf("bare tree window median:     %8.1f ms     %8.1f ms   %6.1f MB\n", b, bc,
                barePeak / 1024.0);
    std::printf("ratio veltaro / bare window: %8.2f        %8.2f\n", b > 0 ? v / b : 0.0,
                bc > 0 ? vc / bc : 0.0);
    std::printf("target: time ratio at most 2.00, peak memory under 80 MB\n");
    return 0;
}
