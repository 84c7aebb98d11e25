// Content check speed: `veltaro-kit check` on a content folder whose first volume has a word
// file of 15,000 records (about 4 MB, examples included). Every tenth word has its sounds; the
// rest are reported missing. Prints the time of the whole check and per record.
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "tools/kit/ContentChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Records are spread over these 12 units of volume 1 by i % Units, 1,250 in each.
constexpr int RecordCount = 15000;
constexpr int Units = 12;

// Parent folders are made first; the result is false when the file cannot be opened or fewer bytes
// are written.
bool write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Processor time stays meaningful on a busy machine; wall time includes waiting for it.
double cpuSeconds() {
    timespec now{};
    // The process clock adds up the processor time of all the process's threads.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QByteArray field(const QString &text) {
    // Line breaks are written as character references because a literal CR or LF in an attribute
    // value becomes a space when the XML is read.
    return EncodeField(text).replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")).toUtf8();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString data = root.path() + QStringLiteral("/Data/");
    // The edition RJ matches the RJ folder under which the tree, word file and sounds are written
    // below.
    write(data + QStringLiteral("systxt/Set.ini"),
          "[BasicSet]\r\nBanBen=RJ\r\n[Book]\r\npage=1,1,1,1,1\r\npage1=目录\r\npage2=目录\r\n"
          "page3=目录\r\npage4=目录\r\npage5=目录\r\n");
    // Five volume nodes of 12 unit nodes each, so volume 1 has all 12 units that the word keys
    // name.
    QByteArray tree = "<unit><top text=\"英语\" ImageIndex=\"0\" SelectedIndex=\"0\">";
    for (int volume = 1; volume <= 5; ++volume) {
        tree += "<v text=\"v\" ImageIndex=\"1\" SelectedIndex=\"1\">";
        for (int unit = 1; unit <= Units; ++unit)
            tree += "<u text=\"u\" ImageIndex=\"2\" SelectedIndex=\"2\"/>";
        tree += "</v>";
    }
    write(data + QStringLiteral("RJ/xml/unit.xml"), tree + "</top></unit>");

    QByteArray words = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    for (int i = 0; i < RecordCount; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        const QString meaning = QStringLiteral("单词%1").arg(i);
        // The element name is volume 1's unit key for unit i % 12 + 1, then _ and i, so names stay
        // distinct: record 13 goes to unit 2.
        words += "  <" + UnitKey(1, i % Units + 1).toUtf8() + "_" + QByteArray::number(i) +
                 " English=\"" + field(word) + "\" Chinese=\"" + field(meaning) +
                 "\" yinbiao=\"wɜːd\" juzi1=\"" +
                 field(QStringLiteral("This is the example sentence for %1.").arg(word)) +
                 "\" juyi1=\"" + field(QStringLiteral("这是%1的例句。").arg(word)) +
                 "\" snd_juzi1=\"" + field(word + QStringLiteral("_s1")) + "\"/>\n";
        // Records 0, 10, 20 and so on, 1,500 in all, get one-byte sound files for the word, its
        // meaning and its example.
        if (i % 10 == 0) {
            for (const QString &text : {word, meaning, word + QStringLiteral("_s1")})
                write(data + QStringLiteral("RJ/sound/") + FileNameForm(text) +
                          QStringLiteral(".mp3"),
                      "x");
        }
    }
    words += "</hanzi>\n";
    write(data + QStringLiteral("RJ/xml/hanzi1.xml"), words);

    // Only CheckContent is timed, not the building of the folder above.
    QElapsedTimer timer;
    const double cpuStart = cpuSeconds();
    timer.start();
    const QList<ContentProblem> problems = CheckContent(root.path());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("content check: word file of %d records (%lld bytes), %lld problems listed\n",
                RecordCount, static_cast<long long>(words.size()),
                static_cast<long long>(problems.size()));
    std::printf("                  wall s     cpu s\n");
    std::printf("whole check:    %8.3f  %8.3f   (target < 1 s)\n", seconds, cpu);
    // Both per-record figures divide by 15,000: a whole check of 0.6 s gives 40 us per record.
    std::printf("per record:     %8.1f  %8.1f   us\n", seconds * 1e6 / RecordCount,
                cpu * 1e6 / RecordCount);
    return 0;
}
