// The mistakes book on the demo papers: a paper handed in with wrong answers through the real
// 交卷 leaves its wrong items in 错题本, with the learner's answers and the key; 重做错题 shows
// only them, numbered as on the paper; answered right twice they leave the book. Taking an item
// out, keeping a half-done paper, and printing a volume's book.
#include "DemoPapers.h"
#include "content/AtomicFile.h"
#include "content/MistakesBook.h"
#include "content/PaperRecords.h"
#include "content/RecordsBackup.h"
#include "testpaper/MistakesBookWindow.h"
#include "testpaper/MistakesPrinting.h"
#include "testpaper/PaperAttemptRecord.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperSheet.h"
#include "tools/kit/PaperCommands.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The items a paper's submission judges: questions that are not left to a person.
QList<int> JudgedPositions(const QList<PaperItem> &items) {
    // Collects item positions, not list indices. Written answers and the two kinds of open blanks
    // are left to a person and are never judged.
    QList<int> positions;
    for (const PaperItem &item : items)
        if (PaperType::IsQuestion(item.type) && item.type != PaperType::WrittenAnswer &&
            item.type != PaperType::OpenBracketBlanks &&
            item.type != PaperType::OpenUnderlineBlanks)
            positions.append(item.position);
    return positions;
}

// The first blank of the sheet that is judged (not one left to a person).
QLineEdit *FirstJudgedBlank(PaperWindow &window) {
    // Only a BlankBox whose verdict is not Unjudged counts. Null comes back when the paper has no
    // such blank, and callers then skip typing.
    for (AnswerControl *control : window.builder()->answerControls())
        if (auto *blank = dynamic_cast<BlankBox *>(control);
            blank && blank->verdict() != Verdict::Unjudged)
            return blank;
    return nullptr;
}

// Shows a window of its own and makes it the active one, so that its keys reach it.
void Activate(QWidget &window) {
    // The wait fails the calling test if the window never becomes active; later key clicks depend
    // on this.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void Submit(OpenedPaper &opened) {
    // The answer is queued before the click because handing in with unanswered items asks for
    // confirmation, and the recording dialogs answer from this queue.
    opened.dialogs.questionAnswers.enqueue(true); // "还有…题没有作答，确定交卷吗？"
    ClickControl(opened.window.findChild<QWidget *>(u"btnkey"_s));
}

// Clicks the row of the tree as a learner does.
void ClickRow(QTreeWidget *tree, QTreeWidgetItem *row) {
    // Scrolling first keeps the row's rectangle inside the viewport, so the click lands on the
    // row.
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
}

QTreeWidgetItem *PaperRow(QTreeWidget *tree, const QString &paper) {
    // Paper rows sit one level below the volume rows. The name must be followed by the full-width
    // bracket, so a paper whose name begins another's is not matched; the first match across
    // volumes is returned.
    for (int v = 0; v < tree->topLevelItemCount(); ++v)
        for (int p = 0; p < tree->topLevelItem(v)->childCount(); ++p)
            if (tree->topLevelItem(v)->child(p)->text(0).startsWith(paper + u'（'))
                return tree->topLevelItem(v)->child(p);
    return nullptr;
}

} // namespace

class TestMistakesBook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void wrongItemsLeaveWhenRightTwice_data();
    void wrongItemsLeaveWhenRightTwice();
    void sheetOfMistakesKeepsNumberingAndPassages();
    void learnerTakesAnItemOut();
    void halfDonePaperIsResumed_data();
    void halfDonePaperIsResumed();
    void damagedRecordsAreNotWrittenOver();
    void attemptCutShortIsRecordedOnce();
    void volumePrints();

private:
    // init() deletes this file before each test function and each data row, so every case starts
    // with no attempts and no progress.
    QString recordsFile() const { return m_out.path() + u"/Data/RJ/xml/paperrecords.xml"_s; }
    // Reads the file again on every call, so each check sees what is on disk at that moment.
    PaperRecords records() const { return ReadPaperRecords(recordsFile()).records; }
    QTemporaryDir m_out;
    QList<DemoPaper> m_papers;
};

void TestMistakesBook::initTestCase() {
    QVERIFY(m_out.isValid());
    QStringList errors;
    QVERIFY2(BuildDemoEdition(QStringLiteral(VELTARO_DEMO_SOURCES), m_out.path(), errors),
             qPrintable(errors.join(u'\n')));
    // The demo papers found in the built edition supply the rows and the papers used by the
    // single-paper tests.
    m_papers = DemoPapersIn(m_out.path());
    QVERIFY(!m_papers.isEmpty());
}

void TestMistakesBook::init() {
    QFile::remove(recordsFile());
}

void TestMistakesBook::wrongItemsLeaveWhenRightTwice_data() {
    QTest::addColumn<QString>("bookFolder");
    QTest::addColumn<QString>("paperName");
    for (const DemoPaper &paper : std::as_const(m_papers))
        QTest::newRow(qPrintable(paper.bookFolder + u'/' + paper.name))
            << paper.bookFolder << paper.name;
}

void TestMistakesBook::wrongItemsLeaveWhenRightTwice() {
    QFETCH(QString, bookFolder);
    QFETCH(QString, paperName);
    // Declared outside the block so the redo rounds can compare against the positions judged on
    // the first hand-in.
    QList<int> positions;
    {
        // Handed in with one blank typed wrong and nothing else answered.
        OpenedPaper opened(m_out.path(), {bookFolder, paperName}, QSize(1366, 768));
        QVERIFY(opened.window.builder());
        positions = JudgedPositions(opened.window.itemsOnSheet());
        QVERIFY(!positions.isEmpty());
        QLineEdit *typed = nullptr;
        // The misspelling makes the answer wrong for any key. When the paper has no judged blank,
        // nothing is typed and every judged item stays unanswered.
        typed = FirstJudgedBlank(opened.window);
        if (typed)
            QTest::keyClicks(typed, u"wrnog"_s);
        Submit(opened);
        QVERIFY(opened.window.submitted());

        const PaperRecords kept = records();
        // Exactly one attempt, because init() removed the records file.
        QCOMPARE(kept.attempts.size(), 1);
        const PaperAttempt &attempt = kept.attempts.first();
        QCOMPARE(attempt.book, bookFolder);
        QCOMPARE(attempt.paper, paperName);
        QCOMPARE(u"%1分"_s.arg(attempt.score),
                 opened.window.findChild<QLabel *>(u"lbl_pingjia"_s)->text());
        // One record per judged item, unanswered ones included.
        QCOMPARE(attempt.items.size(), positions.size());
        if (typed) {
            bool found = false;
            for (const PaperItemRecord &item : attempt.items)
                for (const PaperUnitRecord &unit : item.units)
                    found = found || (unit.answer == u"wrnog"_s && !unit.right);
            QVERIFY2(found, "the typed answer is recorded as wrong");
        }

        // In the book: every judged item, under its volume and paper, with answer and key.
        MistakesBookWindow book(opened.context);
        book.show();
        QTreeWidget *tree = book.findChild<QTreeWidget *>(u"tree_ctb"_s);
        QTreeWidgetItem *paperRow = PaperRow(tree, paperName);
        QVERIFY(paperRow);
        // The paper row's parent is its volume row, captioned by BookCaption of the book folder.
        QCOMPARE(paperRow->parent()->text(0), BookCaption(bookFolder));
        // Nothing is right, so every judged item is a mistake and gets its own row.
        QCOMPARE(paperRow->childCount(), positions.size());
        for (int i = 0; i < paperRow->childCount(); ++i) {
            QVERIFY(!paperRow->child(i)->text(0).isEmpty());
            QVERIFY(!paperRow->child(i)->text(1).isEmpty()); // "（未答）" where nothing was given
            QVERIFY(!paperRow->child(i)->text(2).isEmpty());
        }
        QSignalSpy redo(&book, &MistakesBookWindow::redoRequested);
        ClickRow(tree, paperRow->child(0));
        ClickControl(book.findChild<QPushButton *>(u"btn_redo"_s));
        QCOMPARE(redo.size(), 1);
        // Only the first mistake row was clicked, yet the third signal argument must carry the
        // positions of all the paper's mistakes.
        QCOMPARE(redo.first().at(2).value<QList<int>>(), positions);
    }

    // Done again, right, twice: the first time they stay (right once), then they leave.
    for (int round = 1; round <= 2; ++round) {
        // The rounds use the smallest window size so the restricted sheet is also built at that
        // size.
        OpenedPaper opened(m_out.path(), {bookFolder, paperName}, QSize(800, 600));
        // The window is hidden while restricted to the mistakes and shown again; the comparison
        // below checks that the sheet then holds exactly those positions.
        opened.window.hide();
        opened.window.setMistakesOnly(positions);
        opened.window.show();
        QVERIFY(opened.window.builder());
        QCOMPARE(JudgedPositions(opened.window.itemsOnSheet()), positions);
        // An empty result means every control was answered from the key; otherwise it holds the
        // reason.
        const QString why = AnswerSheetFromKey(opened.window);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        Submit(opened);
        QCOMPARE(opened.window.findChild<QLabel *>(u"lbl_wrong"_s)->text(), u"0题"_s);
        const QList<MistakePaper> book = MistakesBook(records());
        // Each round adds one attempt to the first, and that attempt is marked as a redo.
        QCOMPARE(records().attempts.size(), round + 1);
        QVERIFY(records().attempts.last().redo);
        // After one right answer an item stays with rightRun 1; the second round removes every
        // item and so the whole paper.
        if (round == 1) {
            QCOMPARE(book.size(), 1);
            QCOMPARE(book.first().positions(), positions);
            QCOMPARE(book.first().items.first().rightRun, 1);
        } else {
            QVERIFY(book.isEmpty());
        }
    }
}

void TestMistakesBook::sheetOfMistakesKeepsNumberingAndPassages() {
    // Of each paper, the last question: shown under its section heading and any passage, and its
    // key line numbered as on the whole paper.
    for (const DemoPaper &paper : std::as_const(m_papers)) {
        OpenedPaper whole(m_out.path(), paper, QSize(1366, 768));
        const QList<PaperItem> items = whole.window.itemsOnSheet();
        const QStringList wholeKey = whole.window.answerKey().split(u'\n');
        // Walks back past trailing non-question items such as headings to the last question.
        int last = int(items.size()) - 1;
        while (last >= 0 && !PaperType::IsQuestion(items[last].type))
            --last;
        QVERIFY(last >= 0);
        // Takes positions and returns indices into `items`. The result must start with the section
        // heading and may add passages, but it holds no question other than the chosen one.
        const QList<int> shown = MistakeSheetItems(items, {items[last].position});
        QVERIFY(shown.contains(last));
        QCOMPARE(items[shown.first()].type, int(PaperType::SectionHeading));
        for (int index : shown)
            QVERIFY(index == last || !PaperType::IsQuestion(items[index].type));
        const QStringList key = AnswerKeyLinesOf(items, shown);
        // The last key line equals the whole paper's last line, so the question keeps its number
        // from the full paper rather than being renumbered from 1.
        QCOMPARE(key.last(), wholeKey.last());
    }
}

void TestMistakesBook::learnerTakesAnItemOut() {
    const DemoPaper paper = m_papers.first();
    OpenedPaper opened(m_out.path(), paper, QSize(1366, 768));
    // Nothing is answered, so every judged item lands in the book; the test needs at least two,
    // since it uses the second row.
    Submit(opened);
    const int before = int(MistakesBook(records()).first().items.size());
    MistakesBookWindow book(opened.context);
    Activate(book);
    auto *tree = book.findChild<QTreeWidget *>(u"tree_ctb"_s);
    QTreeWidgetItem *paperRow = PaperRow(tree, paper.name);
    const QString taken = paperRow->child(1)->text(0);
    ClickRow(tree, paperRow->child(1));
    // Declining the confirmation must leave the book unchanged.
    opened.dialogs.questionAnswers.enqueue(false); // thought better of it
    ClickControl(book.findChild<QPushButton *>(u"btn_remove"_s));
    QCOMPARE(MistakesBook(records()).first().items.size(), before);
    // The row is looked up again after each change, because the tree may have been rebuilt and an
    // old item pointer may no longer be valid.
    paperRow = PaperRow(tree, paper.name);
    ClickRow(tree, paperRow->child(1));
    opened.dialogs.questionAnswers.enqueue(true);
    // The Delete key goes through the same confirmation as the button, which the dialog title
    // check confirms.
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(opened.dialogs.last().title, u"移出错题本"_s);
    QCOMPARE(MistakesBook(records()).first().items.size(), before - 1);
    paperRow = PaperRow(tree, paper.name);
    QCOMPARE(paperRow->childCount(), before - 1);
    for (int i = 0; i < paperRow->childCount(); ++i)
        QVERIFY(paperRow->child(i)->text(0) != taken);
}

void TestMistakesBook::halfDonePaperIsResumed_data() {
    QTest::addColumn<bool>("resume");
    QTest::newRow("resumed") << true;
    QTest::newRow("started afresh") << false;
}

void TestMistakesBook::halfDonePaperIsResumed() {
    QFETCH(bool, resume);
    const DemoPaper paper = m_papers.first();
    QStringList given;
    {
        OpenedPaper opened(m_out.path(), paper, QSize(1366, 768));
        // The sheet is answered completely from the key, so a resumed paper can score 100.
        QVERIFY(AnswerSheetFromKey(opened.window).isEmpty());
        // Each tick counts one second, as the later check of 75 seconds shows.
        for (int i = 0; i < 75; ++i)
            opened.window.tick();
        for (AnswerControl *control : opened.window.builder()->answerControls())
            given.append(control->answerText());
        ClickControl(opened.window.findChild<QWidget *>(u"btnsave"_s));
        QCOMPARE(opened.dialogs.last().title, u"保存进度"_s);
    }
    // Asked on opening, before anything else.
    OpenedPaper again(m_out.path(), paper, QSize(1366, 768), {resume});
    QVERIFY(again.window.builder());
    QCOMPARE(again.dialogs.shown.first().title, u"接着做题"_s);
    QStringList now;
    for (AnswerControl *control : again.window.builder()->answerControls())
        now.append(control->answerText());
    // Starting afresh resets the clock to 0 and gives answers that differ from the saved ones.
    if (!resume) {
        QCOMPARE(again.window.clockSeconds(), 0);
        QVERIFY(now != given);
        return;
    }
    QCOMPARE(now, given);
    QCOMPARE(again.window.clockSeconds(), 75);
    Submit(again);
    QCOMPARE(again.window.findChild<QLabel *>(u"lbl_pingjia"_s)->text(), u"100分"_s);
    // Handed in: the kept progress is gone, the attempt is there.
    QVERIFY(!records().progressOf(paper.bookFolder, paper.name));
    QCOMPARE(records().attempts.size(), 1);
    QCOMPARE(records().attempts.first().seconds, 75);
}

void TestMistakesBook::damagedRecordsAreNotWrittenOver() {
    QFile file(recordsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A truncated records file that cannot be read as XML.
    file.write("<paperrecords version=\"1\"><attempt");
    file.close();
    OpenedPaper opened(m_out.path(), m_papers.first(), QSize(1366, 768));
    Submit(opened);
    QVERIFY(opened.window.submitted());
    bool told = false;
    for (const RecordingDialogs::Shown &box : opened.dialogs.shown)
        told = told || (box.title == u"试卷记录"_s && box.text.contains(u"没有保存"_s));
    // The learner is told the attempt was not saved, and the damaged bytes stay exactly as they
    // were.
    QVERIFY(told);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<paperrecords version=\"1\"><attempt"));
}

void TestMistakesBook::attemptCutShortIsRecordedOnce() {
    const DemoPaper paper = m_papers.first();
    // The side file sits next to the records file; a submission writes its attempt there before
    // switching the records in.
    const QString side = PendingPaperAttemptPath(recordsFile());
    // What a submission killed before its records were switched in leaves: its side file.
    auto cutShort = [&](const PaperAttempt &attempt) {
        PaperRecords single;
        single.attempts.append(attempt);
        QVERIFY(WriteFileAtomically(side, FormatPaperRecords(single)));
    };
    PaperAttempt first;
    {
        OpenedPaper opened(m_out.path(), paper, QSize(1366, 768));
        Submit(opened);
        // A submission that finishes removes its side file.
        QVERIFY(!QFile::exists(side));
        QCOMPARE(records().attempts.size(), 1);
        first = records().attempts.first();
        PaperAttempt killed = first;
        // An hour earlier and scored 7, so the folded-in attempt can be told apart from the real
        // one.
        killed.time = first.time.addSecs(-3600);
        killed.score = 7;
        cutShort(killed);

        // 错题本 shows it, and the records are rewritten with it once; the day's backup keeps
        // the side file with the records it went with.
        const QString relative = opened.context.backup().relativeOf(side);
        const QString recordsDir = opened.context.backup().recordsDir();
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        QFile::remove(RecordsBackup::CopyOf(recordsDir, today, relative));
        // Opening the book folds the side file into the records: the side file is gone and a
        // second attempt scored 7 appears last.
        MistakesBookWindow book(opened.context);
        Activate(book);
        QVERIFY(PaperRow(book.findChild<QTreeWidget *>(u"tree_ctb"_s), paper.name));
        QVERIFY(!QFile::exists(side));
        QVERIFY(RecordsBackup::Files(recordsDir, today).contains(relative));
        QCOMPARE(records().attempts.size(), 2);
        QCOMPARE(records().attempts.last().score, 7);
        // Closing and activating again must not add the same attempt a second time.
        book.close();
        Activate(book);
        QCOMPARE(records().attempts.size(), 2);
    }

    // Handed in while a side file is left: both attempts are recorded, each once.
    PaperAttempt killed = first;
    killed.time = first.time.addSecs(-1800);
    killed.score = 9;
    cutShort(killed);
    OpenedPaper opened(m_out.path(), paper, QSize(1366, 768));
    Submit(opened);
    QVERIFY(!QFile::exists(side));
    const PaperRecords kept = records();
    QCOMPARE(kept.attempts.size(), 4);
    QCOMPARE(kept.attempts[2].score, 9);
    QCOMPARE(kept.attempts[3].score, first.score);
    QVERIFY(kept.attempts[3].time >= first.time);
}

void TestMistakesBook::volumePrints() {
    const DemoPaper paper = m_papers.first();
    OpenedPaper opened(m_out.path(), paper, QSize(1366, 768));
    QLineEdit *typed = nullptr;
    typed = FirstJudgedBlank(opened.window);
    if (typed)
        QTest::keyClicks(typed, u"wrnog"_s);
    Submit(opened);
    const QList<MistakePaper> book = MistakesOfBook(MistakesBook(records()), paper.bookFolder);
    const PrintSheet sheet = MistakesSheet(BookCaption(paper.bookFolder), book, 13);
    QString printed;
    // Joins the text of every text element, so each check below is a plain substring search.
    for (const PrintElement &element : sheet.elements())
        if (element.text)
            printed += element.text->text() + u'\n';
    QVERIFY(printed.contains(paper.name));
    for (const MistakeItem &item : book.first().items) {
        QVERIFY(printed.contains(item.text));
        QVERIFY(printed.contains(u"你的答案："_s + item.lastAnswer));
        QVERIFY(printed.contains(u"正确答案："_s + item.key));
    }
    // The misspelled answer appears in the print exactly when a blank was typed.
    QVERIFY(printed.contains(u"你的答案：wrnog"_s) == (typed != nullptr));

    // From the window: the volume of the chosen row, through the print preview.
    opened.dialogs.printPreviewPdf = m_out.path() + u"/book.pdf"_s;
    MistakesBookWindow window(opened.context);
    Activate(window);
    auto *tree = window.findChild<QTreeWidget *>(u"tree_ctb"_s);
    // Selecting a volume row and pressing Ctrl+P prints that volume through the preview; more than
    // 1000 bytes is taken to mean a PDF with content.
    ClickRow(tree, tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(opened.dialogs.last().kind, RecordingDialogs::Kind::PrintPreview);
    QVERIFY(QFile(opened.dialogs.printPreviewPdf).size() > 1000);

    // The kit prints the same book from the records.
    int (*printMistakes)(const QStringList &) = nullptr;
    for (const KitCommand &command : paperCommands())
        if (command.name == u"print-mistakes"_s)
            printMistakes = command.run;
    QVERIFY(printMistakes);
    const QString pdf = m_out.path() + u"/kit.pdf"_s;
    // "book13".mid(4) is "13", so 13 - 12 gives volume 1.
    const int volume = paper.bookFolder.mid(4).toInt() - 12;
    QCOMPARE(printMistakes({m_out.path(), QString::number(volume), pdf}), 0);
    QVERIFY(QFile(pdf).size() > 1000);
    // Volume 6 must be refused with a non-zero result.
    QVERIFY(printMistakes({m_out.path(), u"6"_s, pdf}) != 0);
}

QTEST_MAIN(TestMistakesBook)
#include "tst_mistakesbook.moc"
