// Mistakes book speed: opening "错题本" over 200 attempts of 26-item papers (ten papers of five
// volumes, every item with two answers and one in three wrong, texts as long as real ones):
// reading the records, working out the book and the first paint of the window at 1366 x 768.
// Also the score history page and one submission's save (read, add, write through the atomic
// writer). Prints the median and the maximum in milliseconds (target for 错题本: 100 ms).
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/MistakesBook.h"
#include "content/PaperRecords.h"
#include "content/Settings.h"
#include "context/ProgramContext.h"
#include "testpaper/MistakesBookWindow.h"
#include "wordbook/ScoreHistoryView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// 200 attempts of 26 items make 5200 item records, each with two answers.
constexpr int Attempts = 200;
constexpr int ItemsPerPaper = 26;
constexpr int Runs = 15;

PaperRecords records() {
    PaperRecords records;
    for (int a = 0; a < Attempts; ++a) {
        PaperAttempt attempt;
        // The book is a % 5 and the paper is a % 10. Since a % 10 fixes a % 5, there are only 10
        // pairs of book and paper, each tried 20 times. For example, a = 7 gives book15, paper 8.
        attempt.book = QStringLiteral("book%1").arg(13 + a % 5);
        attempt.paper = QStringLiteral("第%1单元测试").arg(a % 10 + 1);
        // Attempts are an hour apart from a fixed start, so the last one comes 199 hours after the
        // first. Scores run from 60 (a % 41 = 0) to 100.
        attempt.time = QDateTime(QDate(2026, 9, 1), QTime(8, 0)).addSecs(3600 * a);
        attempt.score = 60 + a % 41;
        attempt.seconds = 900 + a;
        for (int i = 1; i <= ItemsPerPaper; ++i) {
            PaperItemRecord item;
            // Positions run from 2 to 27, one ahead of the item index.
            item.position = i + 1;
            item.text =
                QStringLiteral("%1. 根据句意和首字母提示，写出单词的正确形式，使句子完整通顺："
                               "My brother often (        ) football after school.")
                    .arg(i);
            item.key = QStringLiteral("plays，watched");
            // The first answer is wrong when (a + i) % 3 == 0. For a = 0 that is items 3, 6, and
            // so on up to 24: 8 of 26. The second answer is always right.
            const bool wrong = (a + i) % 3 == 0;
            item.units.append({!wrong, wrong ? QStringLiteral("play") : QStringLiteral("plays")});
            item.units.append({true, QStringLiteral("watched")});
            attempt.items.append(item);
        }
        records.attempts.append(attempt);
    }
    return records;
}

// Sorts its own copy. The median is the upper middle value, index 7 of 15. A positive target is
// compared with the median; 0 means no target is shown.
void report(const char *what, QList<double> times, double target) {
    std::sort(times.begin(), times.end());
    std::printf(
        "%-48s median %7.1f ms, max %7.1f ms%s\n", what, times[times.size() / 2], times.last(),
        target > 0 ? (times[times.size() / 2] <= target ? "  (target met)" : "  (over target)")
                   : "");
}

// Each run gets its own timer and time, so the report sees all 15 separately.
QList<double> timed(const std::function<void()> &run) {
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteSampleContent(dir.path())) {
        std::fprintf(stderr, "cannot write the content folder\n");
        return 1;
    }
    const SettingsLoad load = LoadSettings(ContentPaths(dir.path()));
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(11);
    ProgramContext context(dir.path(), load.settings, dialogs, random, sound);
    const QString path = context.layout().paperRecordsFile();
    const PaperRecords kept = records();
    if (!SavePaperRecords(path, kept)) {
        std::fprintf(stderr, "cannot write the records\n");
        return 1;
    }
    // The book's item count comes from a lambda called in place, which sums the items of every
    // paper MistakesBook yields.
    std::printf("%d attempts of %d items: records file of %lld bytes; %lld items in the book\n",
                Attempts, ItemsPerPaper, QFileInfo(path).size(), [&] {
                    qint64 count = 0;
                    for (const MistakePaper &paper : MistakesBook(kept))
                        count += paper.items.size();
                    return count;
                }());

    report("read the records", timed([&] { ReadPaperRecords(path); }), 0);
    report("work out the book", timed([&] { MistakesBook(kept); }), 0);
    MistakesBookWindow *book = nullptr;
    // The window is built and sized only on the first run, so only that run includes construction.
    // Hiding it at the end lets the next show run again.
    report("open 错题本 (read, book, window, first paint)", timed([&] {
               if (!book) {
                   book = new MistakesBookWindow(context);
                   book->resize(1366, 768);
               }
               book->show(); // reads the records afresh
               book->grab(); // the first paint
               book->hide();
           }),
           100);
    ScoreHistoryView *history = nullptr;
    // Built the same way as the book window: created once, shown, grabbed, then hidden on each
    // run.
    report("open 成绩记录 (read, history, first paint)", timed([&] {
               if (!history) {
                   history = new ScoreHistoryView(context);
                   history->resize(1366, 768);
               }
               history->show();
               history->grab();
               history->hide();
           }),
           0);
    PaperRecords growing = kept;
    // Each run reads the file the last run wrote and adds one more attempt. Run 15 therefore
    // writes 215 attempts, and its time includes that growth.
    report("one submission's save (read, add, atomic write)", timed([&] {
               PaperRecordsRead read = ReadPaperRecords(path);
               read.records.attempts.append(kept.attempts.first());
               SavePaperRecords(path, read.records);
           }),
           0);
    // Neither window has a parent, so both are deleted here.
    delete book;
    delete history;
    return 0;
}
