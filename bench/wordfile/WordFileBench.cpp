// Word-file speed: a counted answer (load, change, atomic save) against a bare pugixml load and
// save of the same file, and reading one unit's words. Prints medians in milliseconds.
#include "content/FieldCodec.h"
#include "content/WordFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <pugixml.hpp>
#include <vector>

namespace {

// 2,000 records at 40 a unit give 50 units.
constexpr int RecordCount = 2000;
constexpr int WordsPerUnit = 40;
// An odd run count makes the median a single middle value, index 20 of 41.
constexpr int Runs = 41;

// Each unit's first record is preceded by a comment. The element name is UnitKey(1 + unit / 13,
// unit % 13 + 1) plus "_" and the record index, so record 0 (unit 1) gets UnitKey(1, 2) and record
// 480 (unit 13) gets UnitKey(2, 1).
QByteArray makeWordFile() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    // CR LF becomes character references because XML parsing normalises literal line breaks in
    // attribute values.
    const auto field = [](const QString &text) {
        return EncodeField(text)
            .replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;"))
            .toUtf8();
    };
    for (int i = 0; i < RecordCount; ++i) {
        const int unit = i / WordsPerUnit + 1;
        if (i % WordsPerUnit == 0)
            xml += "  <!-- unit " + QByteArray::number(unit) + " -->\n";
        const QString word = QStringLiteral("word%1").arg(i);
        xml += "  <" + UnitKey(1 + unit / 13, unit % 13 + 1).toUtf8() + "_" +
               QByteArray::number(i) + " English=\"" + field(word) + "\" Chinese=\"" +
               field(QStringLiteral("单词%1").arg(i)) + "\" yinbiao=\"wɜːd\" info=\"" +
               field(QStringLiteral("(n.名词)")) + "\"";
        for (int s = 1; s <= 3; ++s) {
            xml += " juzi" + QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("This is example sentence %1 for the word %2, long enough.")
                             .arg(s)
                             .arg(word)) +
                   "\" juyi" + QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("这是单词%1的第%2个例句。").arg(word).arg(s)) +
                   "\" snd_juzi" + QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("%1_s%2").arg(word).arg(s)) + "\"";
        }
        // Only every third record carries test counters, with values i % 17 and i % 5, so the file
        // mixes records with and without them.
        if (i % 3 == 0)
            xml += " TestTotal=\"" + QByteArray::number(i % 17) + "\" TestRight=\"" +
                   QByteArray::number(i % 5) + "\"";
        xml += "/>\n";
    }
    xml += "</hanzi>\n";
    return xml;
}

// Reads the process's CPU clock in milliseconds, so time spent waiting on the disk or on other
// processes is excluded.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Median wall-clock and CPU milliseconds of `work`. CPU time stays meaningful on a busy
// machine; wall time includes waiting for the disk.
struct Timing {
    double wall;
    double cpu;
};

// Wall and CPU times are sorted separately, so the two medians may come from different runs.
Timing median(const std::function<void()> &work) {
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = cpuMs();
        timer.start();
        work();
        walls.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpus.push_back(cpuMs() - cpuStart);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Setting BENCH_KEEP leaves the temporary folder on disk after exit so the files can be
    // inspected.
    if (qEnvironmentVariableIsSet("BENCH_KEEP"))
        dir.setAutoRemove(false);
    const QString path = dir.filePath(QStringLiteral("hanzi1.xml"));
    const QString barePath = dir.filePath(QStringLiteral("bare.xml"));
    const QByteArray content = makeWordFile();
    // Both files get the same bytes, so the counted update and the bare load and save start from
    // identical content. Each then rewrites only its own file.
    for (const QString &target : {path, barePath}) {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
    }

    // 2000 / 2 + 2000 / 2 / 40 + 1 = 1000 + 25 + 1 = 1026, a position about halfway down the file.
    const QString position =
        QStringLiteral("%1").arg(RecordCount / 2 + RecordCount / 2 / WordsPerUnit + 1);
    // Every run repeats the same update on the same record, so the file is loaded and saved 41
    // times.
    const Timing update = median([&] {
        UpdateWordRecord(path, position, QStringLiteral("TestRight"), QString(),
                         QStringLiteral("TestTotal"), QString());
    });
    // The path is converted once, outside the timed work, into the local 8-bit form that pugixml's
    // char overloads take.
    const QByteArray bareName = barePath.toLocal8Bit();
    const Timing bare = median([&] {
        pugi::xml_document doc;
        // parse_comments keeps the unit comments, so the bare save writes the same nodes as the
        // file holds.
        doc.load_file(bareName.constData(), pugi::parse_default | pugi::parse_comments);
        doc.save_file(bareName.constData());
    });
    UnitWords words;
    // UnitKey(2, 5) is unit 17 in makeWordFile's numbering (1 + 17 / 13 = 2, 17 % 13 + 1 = 5),
    // which covers records 640 to 679, so 40 words.
    const QString key = UnitKey(2, 5);
    const Timing read = median([&] { ReadUnitWords(path, key, words); });

    std::printf("word file: %d records, %lld bytes, unit %s has %lld words\n", RecordCount,
                static_cast<long long>(content.size()), qPrintable(key),
                static_cast<long long>(words.english.size()));
    std::printf("median of %d runs            wall ms    cpu ms\n", Runs);
    std::printf("UpdateWordRecord (atomic):  %8.3f  %8.3f   (target < 5 ms)\n", update.wall,
                update.cpu);
    std::printf("bare pugixml load + save:   %8.3f  %8.3f\n", bare.wall, bare.cpu);
    // Ratios above 1 mean the counted update costs more than a plain pugixml round trip.
    std::printf("ratio update / bare:        %8.2f  %8.2f   (target <= 1.3)\n",
                update.wall / bare.wall, update.cpu / bare.cpu);
    std::printf("ReadUnitWords (one unit):   %8.3f  %8.3f   (target < 2 ms)\n", read.wall,
                read.cpu);
    return 0;
}
