// Exporting the new-word book of a 2,000-record volume in which every record is a new word with
// five example sentences: reading the words, and writing them as a tab-separated file and as a
// PDF word list (laying out the sheet, drawing the pages, writing the file). Prints the median
// and the largest of five runs in milliseconds, with the size of each file and the PDF's pages.
#include "content/FieldCodec.h"
#include "printing/PrintSheet.h"
#include "wordbook/NewWordExport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Records = 2000;
constexpr int Runs = 5;

QByteArray field(const QString &text) {
    return EncodeField(text).replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")).toUtf8();
}

QByteArray wordFile() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    for (int i = 0; i < Records; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        xml += "  <lesson1" + QByteArray::number(10 + i / 40) + " English=\"" + field(word) +
               "\" Chinese=\"" + field(QStringLiteral("单词%1号").arg(i)) +
               "\" yinbiao=\"/wɜːd/\" Fav=\"1\"";
        for (int s = 1; s <= 5; ++s)
            xml += " juzi" + QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("This is example sentence %1 for the word %2.")
                             .arg(s)
                             .arg(word)) +
                   "\"";
        xml += "/>\n";
    }
    return xml + "</hanzi>\n";
}

void report(const char *what, QList<double> times, const QString &extra) {
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.1f ms   max %8.1f ms   %s\n", what, times[times.size() / 2],
                times.last(), qPrintable(extra));
}

QList<double> timed(const std::function<void()> &run) {
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.append(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("hanzi1.xml"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(wordFile()) <= 0)
            return 1;
    }
    std::printf("new-word book of %d records, every one a new word with five sentences\n", Records);
    // Each figure is taken before what it reports on is read.
    QList<NewWordEntry> entries;
    QList<double> times = timed([&] { entries = ReadNewWordEntries(source); });
    report("read the new words", times, QStringLiteral("%1 words").arg(entries.size()));

    const QString volume = QStringLiteral("七年级上册");
    const QString tsv = dir.filePath(QStringLiteral("words.tsv"));
    times = timed([&] { ExportNewWords(entries, NewWordExportFormat::Tsv, tsv, volume); });
    report("write the TSV file", times, QStringLiteral("%1 KB").arg(QFileInfo(tsv).size() / 1024));

    times = timed([&] {
        PrintSheet sheet(NewWordListWidth);
        BuildNewWordList(sheet, volume, entries);
    });
    report("lay out the word list", times, QString());

    const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
    int pages = 0;
    times = timed([&] { ExportNewWords(entries, NewWordExportFormat::Pdf, pdf, volume, &pages); });
    report("write the PDF word list", times,
           QStringLiteral("%1 pages, %2 KB").arg(pages).arg(QFileInfo(pdf).size() / 1024));
    return 0;
}
