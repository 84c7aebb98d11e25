// Progress view speed: opening "学习进度" on a volume of 2,000 records in 50 units (every record
// with five example sentences, so the file is as large as a real one; one in three practised):
// reading the word file, adding up the counters and the first paint of the window at 1366 x 768.
// The first opening creates the window; the others show it again and read the file afresh.
// Prints the median and the maximum in milliseconds (target: 200 ms).
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/Settings.h"
#include "context/ProgramContext.h"
#include "wordbook/StudyProgressWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Records = 2000;
constexpr int Units = 50;

// EncodeField's output has each "\r\n" turned into the character references "&#13;&#10;", so a
// line break inside a value is kept as text in the attribute rather than written raw into the XML.
QByteArray field(const QString &text) {
    return EncodeField(text).replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")).toUtf8();
}

QByteArray wordFile() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hanzi>\n";
    for (int i = 0; i < Records; ++i) {
        const QString word = QStringLiteral("word%1").arg(i);
        // 2000 / 50 gives 40 records a unit, so records 0 to 39 fall in unit 1 and record 1999 in
        // unit 50.
        const int unit = 1 + i / (Records / Units);
        // The element name joins "lesson1", the two-digit unit and the record index: record 45 in
        // unit 2 becomes lesson102w45.
        xml += "  <lesson1" + QString::asprintf("%02d", unit).toLatin1() + "w" +
               QByteArray::number(i) + " English=\"" + field(word) + "\" Chinese=\"" +
               field(QStringLiteral("单词%1号").arg(i)) + "\" yinbiao=\"/wɜːd/\"";
        for (int s = 1; s <= 5; ++s) {
            const QString sentence =
                QStringLiteral("This is example sentence %1 for the word %2.").arg(s).arg(word);
            xml += " juzi" + QByteArray::number(s) + "=\"" + field(sentence) + "\" juyi" +
                   QByteArray::number(s) + "=\"" +
                   field(QStringLiteral("这是单词%1的第%2个例句。").arg(word).arg(s)) + "\"";
        }
        // Only every third record gets counters: TestTotal runs from 1 to 7 (i % 7 + 1) and
        // TestRight from 0 to 4 (i % 5).
        if (i % 3 == 0)
            xml += " TestTotal=\"" + QByteArray::number(i % 7 + 1) + "\" TestRight=\"" +
                   QByteArray::number(i % 5) + "\"";
        // Every tenth record is also marked as a favourite.
        if (i % 10 == 0)
            xml += " Fav=\"1\"";
        xml += "/>\n";
    }
    xml += "</hanzi>\n";
    return xml;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Fifty units of one word each give the unit tree the 50 units the generated word file refers
    // to.
    SampleContentOptions options;
    options.unitsPerVolume = Units;
    options.wordsPerUnit = 1;
    if (!dir.isValid() || !WriteSampleContent(dir.path(), options)) {
        std::fprintf(stderr, "cannot write the content folder\n");
        return 1;
    }
    const SettingsLoad load = LoadSettings(ContentPaths(dir.path()));
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(11);
    ProgramContext context(dir.path(), load.settings, dialogs, random, sound);
    // The context's tree is filled from the unit tree file the sample content just wrote.
    context.tree = ReadContentTree(context.layout().unitTreeFile());
    QFile file(context.layout().wordFile(1));
    // Truncate replaces the sample word file of volume 1 with the generated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(wordFile()) < 0) {
        std::fprintf(stderr, "cannot write the word file\n");
        return 1;
    }
    file.close();

    // The owner is the window's parent, so the window, created once, is deleted with it when main
    // returns.
    QWidget owner;
    QList<double> times;
    StudyProgressWindow *window = nullptr;
    // Eleven runs give one first opening and ten reopenings; after takeFirst, times[10 / 2] is the
    // upper of the two middle values.
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!window)
            window = new StudyProgressWindow(context, &owner);
        window->setGeometry(0, 0, 1366, 768);
        window->showVolume(1);
        window->show();
        window->repaint();
        window->chart()->repaint();
        QApplication::processEvents();
        times.append(timer.nsecsElapsed() / 1e6);
        // The count check stops the bench with an error rather than timing a window that counted
        // the wrong number of records.
        if (window->chart()->progress().total.words != Records) {
            std::fprintf(stderr, "counted %d words, not %d\n",
                         window->chart()->progress().total.words, Records);
            return 1;
        }
        // Hiding the window makes the next run's show a real reopening.
        window->hide();
    }
    // The first time is taken out before sorting, so it is reported apart and the sorted list's
    // last entry is the reopenings' maximum.
    const double first = times.takeFirst();
    std::sort(times.begin(), times.end());
    std::printf("progress view, %d records in %d units\n", Records, Units);
    std::printf("  first opening:      %7.1f ms\n", first);
    std::printf("  opening again:      median %7.1f ms, max %7.1f ms (of %lld)\n",
                times[times.size() / 2], times.last(), static_cast<long long>(times.size()));
    return 0;
}
