// The paper records: the file written and read back, what a damaged or oversized file does, the
// mistakes book and the score history they give, and a save cut short by a kill.
#include "content/AtomicFile.h"
#include "content/MistakesBook.h"
#include "content/PaperRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One unit per entry in rights, each holding the same answer. Text and key follow from the
// position, so Item(9, ...) has the key "key9".
PaperItemRecord Item(int position, QList<bool> rights,
                     const QString &answer = QStringLiteral("x")) {
    PaperItemRecord item;
    item.position = position;
    item.text = QStringLiteral("%1. 第%1题").arg(position);
    item.key = QStringLiteral("key%1").arg(position);
    for (bool right : rights)
        item.units.append({right, answer});
    return item;
}

// All attempts fall on one fixed day at 9:minute, so a larger minute means a later attempt.
// seconds is 60 * minute + 5, so minute 1 gives 65. minute must stay below 60 for the time to be
// valid.
PaperAttempt Attempt(const QString &paper, int minute, QList<PaperItemRecord> items,
                     qint64 score = 80, bool redo = false) {
    PaperAttempt attempt;
    attempt.book = QStringLiteral("book13");
    attempt.paper = paper;
    attempt.time = QDateTime(QDate(2026, 12, 1), QTime(9, minute));
    attempt.score = score;
    attempt.seconds = 60 * minute + 5;
    attempt.redo = redo;
    attempt.items = std::move(items);
    return attempt;
}

// Where each item stands in the book: "position:run" of the items of paper "A".
QStringList BookOf(const PaperRecords &records) {
    // Each entry is "paper/position:rightRun", for example "A/2:0".
    QStringList found;
    for (const MistakePaper &paper : MistakesBook(records))
        for (const MistakeItem &item : paper.items)
            found.append(
                QStringLiteral("%1/%2:%3").arg(paper.paper).arg(item.position).arg(item.rightRun));
    return found;
}

// Cut the child's save after this many bytes by ending the process.
qint64 g_cutAfter = 0;
// Writes at most the remaining budget and reduces it. As soon as a call asks for more than is
// left, it ends the process with _exit(9), with no destructors or exit handlers, as a kill would.
// With a budget of 1 and a 100-byte write, one byte reaches the file and the child exits with 9.
long CutWrite(int fd, const void *data, std::size_t size) {
    const std::size_t now =
        std::min<std::size_t>(size, std::size_t(std::max<qint64>(0, g_cutAfter)));
    if (now > 0)
        ::write(fd, data, now);
    g_cutAfter -= qint64(now);
    if (now < size)
        ::_exit(9); // the program killed in the middle of the save
    return long(now);
}

// Fail the save with a full disk once this many bytes were written.
qint64 g_failAfter = 0;
// A call larger than the remaining budget writes nothing and fails with ENOSPC. Smaller calls go
// through and reduce the budget. With a budget of 10, the first write of more than 10 bytes fails.
long FailWrite(int fd, const void *data, std::size_t size) {
    if (qint64(size) > g_failAfter) {
        errno = ENOSPC;
        return -1;
    }
    g_failAfter -= qint64(size);
    return long(::write(fd, data, size));
}

// The bytes of a submission's side file holding `attempt`.
QByteArray SideFileOf(const PaperAttempt &attempt) {
    // The side file holds the records format of a record with a single attempt. Its size sets the
    // byte offsets in the kill and failure tests.
    PaperRecords single;
    single.attempts.append(attempt);
    return FormatPaperRecords(single);
}

// Thirty attempts of paper "A" and the paper "A" kept half done.
PaperRecords OlderRecords() {
    // Thirty attempts at minutes 0 to 29, with item 2 right on even i. The progress kept for
    // book13/A is there so that addAttempt can be seen dropping it.
    PaperRecords older;
    for (int i = 0; i < 30; ++i)
        older.attempts.append(Attempt(QStringLiteral("A"), i, {Item(2, {i % 2 == 0})}));
    older.setProgress({QStringLiteral("book13"), QStringLiteral("A"), {}, 10, {u"B"_s}});
    return older;
}

} // namespace

class TestPaperRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writtenAndReadBack();
    void unreadableFiles_data();
    void unreadableFiles();
    void elementsPassedOver();
    void tooLargeFileIsNotRead();
    void missingFileIsEmpty();
    void mistakesBook_data();
    void mistakesBook();
    void bookOrderedByVolumeThenNewest();
    void scoreHistoryLeavesOutRedos();
    void progressKeptPerPaper();
    void killDuringSaveKeepsRecords_data();
    void killDuringSaveKeepsRecords();
    void killDuringSubmissionKeepsAttempt_data();
    void killDuringSubmissionKeepsAttempt();
    void failedSubmissionSavesNothing_data();
    void failedSubmissionSavesNothing();
    void unreadableSideFileIsPassedOver();
};

void TestPaperRecords::writtenAndReadBack() {
    PaperRecords records;
    // Texts a learner types: quotes, ampersands, line breaks, Chinese, a control character that
    // XML cannot carry (dropped), and a text far too long (cut).
    PaperItemRecord item = Item(3, {true, false});
    item.units[1].answer = QStringLiteral("a \"b\" & <c>\n第二行\u0001");
    item.key = QString(3000, u'k');
    records.attempts.append(Attempt(QStringLiteral("期中测试"), 5, {item, Item(7, {false})}, -15));
    records.attempts.append(Attempt(QStringLiteral("期中测试"), 9, {Item(3, {true})}, 100, true));
    records.removals.append({QStringLiteral("book13"), QStringLiteral("期中测试"), 7, 1,
                             QDateTime(QDate(2026, 12, 1), QTime(9, 6))});
    records.progress.append({QStringLiteral("book14"),
                             QStringLiteral("期末"),
                             QDateTime(QDate(2026, 12, 2), QTime(8, 0)),
                             75,
                             {QStringLiteral("B"), QString(), QStringLiteral("1-2，3-4")}});

    const PaperRecordsRead read = ParsePaperRecords(FormatPaperRecords(records));
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(u'\n')));
    PaperRecords expected = records;
    expected.attempts[0].items[0].units[1].answer = QStringLiteral("a \"b\" & <c>\n第二行");
    expected.attempts[0].items[0].key = QString(MaxRecordedText, u'k');
    QCOMPARE(read.records, expected);
}

void TestPaperRecords::unreadableFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    // A cut-off document and an empty one both fail as not XML. Another root element and a version
    // of 2 fail with their own messages.
    QTest::newRow("not XML") << QByteArray("<paperrecords version=\"1\"><attempt") << u"not XML"_s;
    QTest::newRow("empty") << QByteArray() << u"not XML"_s;
    QTest::newRow("other document") << QByteArray("<shijuan/>") << u"not <paperrecords>"_s;
    QTest::newRow("newer version") << QByteArray("<paperrecords version=\"2\"/>") << u"version"_s;
}

void TestPaperRecords::unreadableFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const PaperRecordsRead read = ParsePaperRecords(bytes);
    QVERIFY(!read.ok);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
}

// Six elements here are passed over: the item "zero", the item with no units, the attempt with no
// book, the attempt whose time is not a time, the removed element, and note. Six problems are
// expected.
void TestPaperRecords::elementsPassedOver() {
    // What a hand-edited file may hold: each bad element is named and passed over, the rest read.
    const QByteArray xml = R"(<paperrecords version="1">
  <attempt book="book13" paper="A" time="2026-12-01T09:00:00" score="90" seconds="10">
    <item position="2"><unit right="0" answer="x"/></item>
    <item position="zero"><unit right="0"/></item>
    <item position="4"/>
  </attempt>
  <attempt paper="A" time="2026-12-01T09:00:00" score="90" seconds="10"/>
  <attempt book="book13" paper="A" time="yesterday" score="90" seconds="10"/>
  <removed book="book13" paper="A" position="2"/>
  <note/>
</paperrecords>)";
    const PaperRecordsRead read = ParsePaperRecords(xml);
    QVERIFY(read.ok);
    QCOMPARE(read.records.attempts.size(), 1);
    QCOMPARE(read.records.attempts[0].items.size(), 1);
    QCOMPARE(read.records.attempts[0].items[0].position, 2);
    QCOMPARE(read.records.removals.size(), 0);
    QCOMPARE(read.problems.size(), 6);
}

// resize makes a file one byte over the bound. It is refused unread, and tooLarge reports its
// size.
void TestPaperRecords::tooLargeFileIsNotRead() {
    QTemporaryDir dir;
    const QString path = dir.filePath(PaperRecordsFileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(MaxPaperRecordsBytes + 1));
    file.close();
    const PaperRecordsRead read = ReadPaperRecords(path);
    QVERIFY(!read.ok);
    QCOMPARE(read.tooLarge, MaxPaperRecordsBytes + 1);
}

// A missing file reads as ok and empty, as on a first run.
void TestPaperRecords::missingFileIsEmpty() {
    QTemporaryDir dir;
    const PaperRecordsRead read = ReadPaperRecords(dir.filePath(PaperRecordsFileName()));
    QVERIFY(read.ok);
    QCOMPARE(read.records, PaperRecords());
}

// rightRun counts the right answers since the last wrong one, and two in a row take the item out.
// In removal(position, after), after is the number of attempts the removal follows: a wrong answer
// in a later attempt brings the item back, and the rows with after 1 and after 2 show this.
void TestPaperRecords::mistakesBook_data() {
    QTest::addColumn<QList<PaperAttempt>>("attempts");
    QTest::addColumn<QList<PaperRemoval>>("removals");
    QTest::addColumn<QStringList>("book");
    const QString a = QStringLiteral("A");
    auto removal = [](int position, int after) {
        return PaperRemoval{QStringLiteral("book13"), QStringLiteral("A"), position, after, {}};
    };
    QTest::newRow("wrong enters, right stays out")
        << QList{Attempt(a, 1, {Item(2, {false}), Item(3, {true})})} << QList<PaperRemoval>{}
        << QStringList{u"A/2:0"_s};
    QTest::newRow("one wrong unit of two makes the item wrong")
        << QList{Attempt(a, 1, {Item(2, {true, false})})} << QList<PaperRemoval>{}
        << QStringList{u"A/2:0"_s};
    // The redo attempt here still counts toward the run.
    QTest::newRow("right once stays")
        << QList{Attempt(a, 1, {Item(2, {false})}), Attempt(a, 2, {Item(2, {true})}, 100, true)}
        << QList<PaperRemoval>{} << QStringList{u"A/2:1"_s};
    QTest::newRow("right twice in a row leaves")
        << QList{Attempt(a, 1, {Item(2, {false})}), Attempt(a, 2, {Item(2, {true})}),
                 Attempt(a, 3, {Item(2, {true})})}
        << QList<PaperRemoval>{} << QStringList{};
    QTest::newRow("right, wrong, right is not twice in a row")
        << QList{Attempt(a, 1, {Item(2, {false})}), Attempt(a, 2, {Item(2, {true})}),
                 Attempt(a, 3, {Item(2, {false})}), Attempt(a, 4, {Item(2, {true})})}
        << QList<PaperRemoval>{} << QStringList{u"A/2:1"_s};
    QTest::newRow("wrong after leaving comes back")
        << QList{Attempt(a, 1, {Item(2, {false})}), Attempt(a, 2, {Item(2, {true})}),
                 Attempt(a, 3, {Item(2, {true})}), Attempt(a, 4, {Item(2, {false})})}
        << QList<PaperRemoval>{} << QStringList{u"A/2:0"_s};
    QTest::newRow("taken out by the learner")
        << QList{Attempt(a, 1, {Item(2, {false}), Item(5, {false})})} << QList{removal(5, 1)}
        << QStringList{u"A/2:0"_s};
    QTest::newRow("taken out, then wrong again")
        << QList{Attempt(a, 1, {Item(5, {false})}), Attempt(a, 2, {Item(5, {false})})}
        << QList{removal(5, 1)} << QStringList{u"A/5:0"_s};
    QTest::newRow("taken out after the second wrong answer")
        << QList{Attempt(a, 1, {Item(5, {false})}), Attempt(a, 2, {Item(5, {false})})}
        << QList{removal(5, 2)} << QStringList{};
}

// The same book must come both from the records in memory and from them after a format and parse.
void TestPaperRecords::mistakesBook() {
    QFETCH(QList<PaperAttempt>, attempts);
    QFETCH(QList<PaperRemoval>, removals);
    QFETCH(QStringList, book);
    PaperRecords records;
    records.attempts = attempts;
    records.removals = removals;
    QCOMPARE(BookOf(records), book);
    // The file keeps the book as it was.
    QCOMPARE(BookOf(ParsePaperRecords(FormatPaperRecords(records)).records), book);
}

// Expected order: book13 before book15, and within book13 the newest first ("new" at minute 3,
// then "old" at minute 1). Positions come back ascending although the items were given as 4 then
// 2.
void TestPaperRecords::bookOrderedByVolumeThenNewest() {
    PaperRecords records;
    records.attempts.append(
        Attempt(QStringLiteral("old"), 1, {Item(4, {false}), Item(2, {false})}));
    PaperAttempt later = Attempt(QStringLiteral("other volume"), 2, {Item(1, {false}, u"y"_s)});
    later.book = QStringLiteral("book15");
    records.attempts.append(later);
    records.attempts.append(Attempt(QStringLiteral("new"), 3, {Item(9, {false}, u"z"_s)}));
    const QList<MistakePaper> book = MistakesBook(records);
    QCOMPARE(book.size(), 3);
    QCOMPARE(book[0].paper, QStringLiteral("new"));
    QCOMPARE(book[1].paper, QStringLiteral("old"));
    QCOMPARE(book[1].positions(), (QList<int>{2, 4}));
    QCOMPARE(book[2].book, QStringLiteral("book15"));
    QCOMPARE(book[0].items[0].lastAnswer, QStringLiteral("z"));
    QCOMPARE(book[0].items[0].key, QStringLiteral("key9"));
    QCOMPARE(MistakesOfBook(book, QStringLiteral("book15")).size(), 1);
}

// The redo at minute 4 is left out. A's two attempts come oldest first by time (50, then 70), not
// in list order.
void TestPaperRecords::scoreHistoryLeavesOutRedos() {
    PaperRecords records;
    records.attempts.append(Attempt(QStringLiteral("B"), 5, {}, 60));
    records.attempts.append(Attempt(QStringLiteral("A"), 3, {}, 70));
    records.attempts.append(Attempt(QStringLiteral("A"), 4, {}, 100, true));
    records.attempts.append(Attempt(QStringLiteral("A"), 1, {}, 50));
    const QList<PaperHistory> history = ScoreHistory(records);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[0].paper, QStringLiteral("A"));
    QCOMPARE(history[0].attempts.size(), 2);
    QCOMPARE(history[0].attempts[0]->score, 50); // oldest first
    QCOMPARE(history[0].attempts[1]->score, 70);
    // Seconds are padded to two digits: 65 gives 1 minute and 05 seconds.
    QCOMPARE(DurationText(65), QStringLiteral("1分05秒"));
}

// setProgress replaces the entry of the same book and paper, so three calls leave two entries.
// dropProgress removes only that pair.
void TestPaperRecords::progressKeptPerPaper() {
    PaperRecords records;
    records.setProgress(
        {QStringLiteral("book13"), QStringLiteral("A"), {}, 10, {QStringLiteral("1")}});
    records.setProgress({QStringLiteral("book13"), QStringLiteral("B"), {}, 20, {}});
    records.setProgress(
        {QStringLiteral("book13"), QStringLiteral("A"), {}, 30, {QStringLiteral("2")}});
    QCOMPARE(records.progress.size(), 2);
    QCOMPARE(records.progressOf(QStringLiteral("book13"), QStringLiteral("A"))->seconds, 30);
    records.dropProgress(QStringLiteral("book13"), QStringLiteral("A"));
    QVERIFY(!records.progressOf(QStringLiteral("book13"), QStringLiteral("A")));
    QVERIFY(records.progressOf(QStringLiteral("book13"), QStringLiteral("B")));
}

void TestPaperRecords::killDuringSaveKeepsRecords_data() {
    // -1 and -2 stand for one byte and for all but the last byte; they are turned into byte counts
    // at the assignment of g_cutAfter.
    QTest::addColumn<int>("cutPercent"); // of the new file's bytes written when the kill comes
    QTest::newRow("before the first byte") << 0;
    QTest::newRow("after one byte") << -1;
    QTest::newRow("half written") << 50;
    QTest::newRow("all but the last byte") << -2;
    QTest::newRow("save completed") << 100;
}

void TestPaperRecords::killDuringSaveKeepsRecords() {
    QFETCH(int, cutPercent);
    QTemporaryDir dir;
    const QString path = dir.filePath(PaperRecordsFileName());
    PaperRecords older;
    for (int i = 0; i < 30; ++i)
        older.attempts.append(Attempt(QStringLiteral("A"), i, {Item(2, {i % 2 == 0})}));
    QVERIFY(SavePaperRecords(path, older));
    PaperRecords newer = older;
    newer.attempts.append(Attempt(QStringLiteral("A"), 40, {Item(2, {false})}, 55));
    const qint64 size = FormatPaperRecords(newer).size();
    // For example, with 50 on a 2000-byte file the budget is 1000. With 100 the whole file fits,
    // the save finishes and the child exits with 0.
    g_cutAfter = cutPercent == -1 ? 1 : cutPercent == -2 ? size - 1 : size * cutPercent / 100;

    // The kill happens only in the forked child, and the write hook is set only there. The
    // parent's later saves use the normal write.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFile::setWriteFunctionForTesting(CutWrite);
        ::_exit(SavePaperRecords(path, newer) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // 9 means CutWrite ended the save; 0 comes only when the whole file fitted within the budget.
    QCOMPARE(WEXITSTATUS(status), cutPercent == 100 ? 0 : 9);

    // The records read whole: every older attempt, and the new one once its save was done.
    const PaperRecordsRead read = ReadPaperRecords(path);
    QVERIFY2(read.ok, qPrintable(read.error));
    // The file holds either the older or the newer records whole, never a mix.
    QCOMPARE(read.records, cutPercent == 100 ? newer : older);
    // The next save goes through and leaves no half-written file behind.
    PaperRecords again = read.records;
    again.attempts.append(Attempt(QStringLiteral("A"), 50, {Item(2, {true})}, 100));
    QVERIFY(SavePaperRecords(path, again));
    QCOMPARE(ReadPaperRecords(path).records, again);
    // Hidden files are listed too, so a leftover temporary file would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{PaperRecordsFileName()});
}

void TestPaperRecords::killDuringSubmissionKeepsAttempt_data() {
    QTest::addColumn<bool>("inRecords"); // killed writing the records file, else the side file
    QTest::addColumn<int>("cutPercent"); // of that file's bytes written when the kill comes
    for (bool inRecords : {false, true}) {
        const char *file = inRecords ? "records" : "side file";
        QTest::addRow("%s: before the first byte", file) << inRecords << 0;
        QTest::addRow("%s: after one byte", file) << inRecords << -1;
        QTest::addRow("%s: half written", file) << inRecords << 50;
        QTest::addRow("%s: all but the last byte", file) << inRecords << -2;
    }
    // Switched in, but killed before the side file went.
    QTest::newRow("side file left after the save") << true << 100;
}

void TestPaperRecords::killDuringSubmissionKeepsAttempt() {
    QFETCH(bool, inRecords);
    QFETCH(int, cutPercent);
    QTemporaryDir dir;
    const QString path = dir.filePath(PaperRecordsFileName());
    const PaperRecords older = OlderRecords();
    QVERIFY(SavePaperRecords(path, older));
    const PaperAttempt attempt = Attempt(QStringLiteral("A"), 40, {Item(2, {false})}, 55);
    PaperRecords newer = older;
    newer.addAttempt(attempt);
    // addAttempt drops the progress kept for that book and paper.
    QVERIFY(!newer.progressOf(QStringLiteral("book13"), QStringLiteral("A")));
    const qint64 sideSize = SideFileOf(attempt).size();
    const qint64 size = inRecords ? FormatPaperRecords(newer).size() : sideSize;
    // When inRecords is true, the budget first covers all of the side file's bytes, so the cut
    // falls in the records file after a whole side file. When it is false, the cut falls within
    // the side file.
    g_cutAfter = (inRecords ? sideSize : 0) + (cutPercent == -1   ? 1
                                               : cutPercent == -2 ? size - 1
                                                                  : size * cutPercent / 100);

    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFile::setWriteFunctionForTesting(CutWrite);
        ::_exit(SavePaperAttempt(path, newer, attempt) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), cutPercent == 100 ? 0 : 9);
    const QString side = PendingPaperAttemptPath(path);
    // After a finished save the side file is gone. Writing it back reproduces a kill that came
    // after the switch but before the side file was removed.
    if (cutPercent == 100) {
        QVERIFY(!QFile::exists(side));
        QVERIFY(WriteFileAtomically(side, SideFileOf(attempt)));
    }

    // Killed before the side file was whole, the learner was shown no result: the older attempts
    // are all there. After it, the new attempt is there too, once, however often it is read.
    const PaperRecords expected = inRecords ? newer : older;
    // Reading twice must give the attempt exactly once. Reads neither add it again nor remove the
    // side file, as the check after the loop shows.
    for (int read = 0; read < 2; ++read) {
        const PaperRecordsRead found = ReadPaperRecords(path);
        QVERIFY2(found.ok, qPrintable(found.error));
        // pending reports whether a side file is there.
        QCOMPARE(found.pending, inRecords);
        QCOMPARE(found.records, expected);
    }
    QCOMPARE(QFile::exists(side), inRecords);
    // The records rewritten once take the side file's place.
    QVERIFY(SavePaperRecords(path, ReadPaperRecords(path).records));
    QVERIFY(!QFile::exists(side));
    const PaperRecordsRead settled = ReadPaperRecords(path);
    QVERIFY(!settled.pending);
    QCOMPARE(settled.records, expected);

    // The next submission goes through and leaves no half-written file behind.
    PaperRecords again = settled.records;
    const PaperAttempt next = Attempt(QStringLiteral("A"), 50, {Item(2, {true})}, 100);
    again.addAttempt(next);
    QVERIFY(SavePaperAttempt(path, again, next));
    QCOMPARE(ReadPaperRecords(path).records, again);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{PaperRecordsFileName()});
}

void TestPaperRecords::failedSubmissionSavesNothing_data() {
    QTest::addColumn<bool>(
        "inRecords"); // the disk full when writing the records, else the side file
    QTest::newRow("side file") << false;
    QTest::newRow("records") << true;
}

// A budget of 10 fails the side file's first larger write. Adding the side file's size lets the
// side file through and makes the records write fail.
void TestPaperRecords::failedSubmissionSavesNothing() {
    QFETCH(bool, inRecords);
    QTemporaryDir dir;
    const QString path = dir.filePath(PaperRecordsFileName());
    const PaperRecords older = OlderRecords();
    QVERIFY(SavePaperRecords(path, older));
    const PaperAttempt attempt = Attempt(QStringLiteral("A"), 40, {Item(2, {false})}, 55);
    PaperRecords newer = older;
    newer.addAttempt(attempt);
    g_failAfter = inRecords ? SideFileOf(attempt).size() + 10 : 10;
    AtomicFile::setWriteFunctionForTesting(FailWrite);
    QString error;
    const bool saved = SavePaperAttempt(path, newer, attempt, &error);
    // The hook is reset because this test runs without fork, and later saves in this process must
    // write normally.
    AtomicFile::setWriteFunctionForTesting(nullptr);
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    // The learner is told the attempt was not saved: it does not turn up at the next read.
    const PaperRecordsRead read = ReadPaperRecords(path);
    QVERIFY(!read.pending);
    QCOMPARE(read.records, older);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{PaperRecordsFileName()});
}

// A side file one byte over MaxPendingAttemptBytes is reported as a problem mentioning "larger".
// The records still read ok with pending set.
void TestPaperRecords::unreadableSideFileIsPassedOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath(PaperRecordsFileName());
    const PaperRecords older = OlderRecords();
    QVERIFY(SavePaperRecords(path, older));
    const QString side = PendingPaperAttemptPath(path);
    QFile file(side);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(MaxPendingAttemptBytes + 1));
    file.close();
    // Read no further than the bound; the records are read all the same.
    const PaperRecordsRead read = ReadPaperRecords(path);
    QVERIFY(read.ok);
    QVERIFY(read.pending);
    QCOMPARE(read.records, older);
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems[0].contains(u"larger"_s), qPrintable(read.problems[0]));
    // Neither is a side file that is no single attempt.
    QVERIFY(WriteFileAtomically(side, FormatPaperRecords(older)));
    const PaperRecordsRead two = ReadPaperRecords(path);
    QCOMPARE(two.records, older);
    QVERIFY2(two.problems.value(0).contains(u"no single attempt"_s),
             qPrintable(two.problems.value(0)));
}

QTEST_GUILESS_MAIN(TestPaperRecords)
#include "tst_paperrecords.moc"
