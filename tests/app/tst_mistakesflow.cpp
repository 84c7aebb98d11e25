// A learner's way through the mistakes book in the running program, by the real widgets: a paper
// handed in with a wrong answer, the program closed and started again over the same records,
// 专项内容 → 错题本, the wrong item done again until it leaves the book, and 学习进度 → 成绩记录.
#include "ProgramFixture.h"
#include "SamplePaper.h"
#include "content/PaperRecords.h"
#include "testpaper/MistakesBookWindow.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperSheet.h"
#include "wordbook/ScoreHistoryView.h"
#include "wordbook/StudyProgressWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;

// One scenario runs across a restart of the program: the fixture's setUp and tearDown bracket it,
// and the test restarts the program itself in the middle.
class TestMistakesFlow : public ProgramFixture {
    Q_OBJECT
public:
    TestMistakesFlow()
        : ProgramFixture(7) {}

private Q_SLOTS:
    // Qt Test calls init before and cleanup after every test slot, so each slot gets the fixture
    // set up afresh.
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void wrongThenRestartThenRedoThenHistory();

private:
    // Clicks the entry `name` of the 专项内容 menu.
    void chooseSpecial(const QString &name);
    // Types `answers` into the sheet's blanks and hands the paper in with 交卷.
    void answerAndSubmit(const QStringList &answers);
    // Looked up through main() on every call, so after the restart below it follows the new
    // program's window, not one that has been destroyed.
    PaperWindow *paper() const { return main()->paperWindow(); }
};

void TestMistakesFlow::chooseSpecial(const QString &name) {
    // The click on the module button may not return until the menu closes, so the click inside the
    // menu is queued first. The zero-delay timer fires while the menu runs, waits for it to show,
    // then clicks the centre of the entry's rectangle. A failed check inside the lambda only
    // leaves the lambda, so `clicked` stays false and the QTRY_VERIFY after the button click fails
    // instead.
    auto *menu = main()->findChild<QMenu *>(u"popzxxx"_s);
    QAction *entry = menu->findChild<QAction *>(name);
    QVERIFY(entry);
    bool clicked = false;
    QTimer::singleShot(0, menu, [menu, entry, &clicked] {
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        clicked = true;
    });
    QTest::mouseClick(main()->moduleButton(u"zxxx"_s), Qt::LeftButton);
    QTRY_VERIFY(clicked);
}

void TestMistakesFlow::answerAndSubmit(const QStringList &answers) {
    // The sheet's builder appears after the window, hence the wait. `answers` must hold one string
    // per answer control, in the order answerControls lists them, or the size check fails.
    QVERIFY(paper());
    QTRY_VERIFY(paper()->builder());
    const QList<AnswerControl *> &controls = paper()->builder()->answerControls();
    QCOMPARE(controls.size(), answers.size());
    for (qsizetype i = 0; i < answers.size(); ++i)
        QTest::keyClicks(controls[i]->widget(), answers[i]);
    QTest::mouseClick(paper()->findChild<QWidget *>(u"btnkey"_s), Qt::LeftButton);
    QVERIFY(paper()->submitted());
}

void TestMistakesFlow::wrongThenRestartThenRedoThenHistory() {
    QVERIFY(start());
    // Written into the fixture's directory before buildPaperMenu runs, so the rebuilt menu lists
    // it under 七年级上册.
    const QString paperFile = m_dir->path() + u"/Data/RJ/ceshi/book13/第1单元测试.xml"_s;
    // A section heading and two bracket items, keyed am and is. Answering is to both leaves the
    // first wrong and the second right, which the result label reports as 50分.
    QVERIFY(WritePaper(
        paperFile, {PaperItemOf(PaperType::SectionHeading, {{"bt", u"一、用所给词填空"_s}}),
                    PaperItemOf(PaperType::BracketBlanks, {{"bt", u"1. 填空"_s},
                                                           {"item1", u"I (       ) a pupil."_s},
                                                           {"item2", u"am"_s},
                                                           {"item13", u"50"_s}}),
                    PaperItemOf(PaperType::BracketBlanks, {{"bt", u"2. 填空"_s},
                                                           {"item1", u"She (       ) my friend."_s},
                                                           {"item2", u"is"_s},
                                                           {"item13", u"50"_s}})}));
    main()->buildPaperMenu();
    QVERIFY(chooseFromMenu(main()->moduleButton(u"jzlx"_s), {u"七年级上册"_s, u"第1单元测试"_s}));
    QVERIFY(paper());
    answerAndSubmit({u"is"_s, u"is"_s});
    QCOMPARE(paper()->findChild<QLabel *>(u"lbl_pingjia"_s)->text(), u"50分"_s);
    QTest::mouseClick(paper()->findChild<QWidget *>(u"btnexit"_s), Qt::LeftButton);

    // Closed and started again over the same records.
    m_program.reset();
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    m_program->show();

    // The book is a tree of grade, paper and wrong item. Columns 1 and 2 of an item row hold the
    // given answer and the key.
    chooseSpecial(u"mnu_ctb"_s);
    auto *book = main()->findChild<MistakesBookWindow *>(u"frm_ctb"_s);
    QVERIFY(book);
    QTRY_VERIFY(book->isVisible());
    auto *tree = book->findChild<QTreeWidget *>(u"tree_ctb"_s);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), u"七年级上册"_s);
    QTreeWidgetItem *paperRow = tree->topLevelItem(0)->child(0);
    QCOMPARE(paperRow->childCount(), 1);
    QCOMPARE(paperRow->child(0)->text(1), u"is"_s); // the learner's answer
    QCOMPARE(paperRow->child(0)->text(2), u"am"_s); // the key

    // Each round reaches the row afresh through the tree, selects it with a click and redoes it.
    // One right redo leaves it marked 已做对1次; a second removes it, and the grade row with it, so
    // the tree ends empty.
    for (int round = 1; round <= 2; ++round) {
        QTreeWidgetItem *row = tree->topLevelItem(0)->child(0)->child(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
        QTest::mouseClick(book->findChild<QPushButton *>(u"btn_redo"_s), Qt::LeftButton);
        QVERIFY(!book->isVisible());
        QVERIFY(paper() && paper()->mistakesOnly());
        QTRY_VERIFY(paper()->builder());
        QCOMPARE(paper()->shownTitle()->text(), u"七年级上册第1单元测试（错题重做）"_s);
        // The heading it stands under, and only the wrong item, numbered as on the paper.
        QCOMPARE(paper()->itemsOnSheet().size(), 2);
        QCOMPARE(paper()->itemsOnSheet().at(1).title(), u"1. 填空"_s);
        QCOMPARE(paper()->answerKey(), u"一、用所给词填空\n第1题：am"_s);
        // One string, because the redo sheet holds a single blank.
        answerAndSubmit({u"am"_s});
        QTest::mouseClick(paper()->findChild<QWidget *>(u"btnexit"_s), Qt::LeftButton);
        // Back to the book, read again.
        QTRY_VERIFY(book->isVisible());
        if (round == 1)
            QVERIFY(tree->topLevelItem(0)->child(0)->child(0)->text(3).contains(u"已做对1次"_s));
        else
            QCOMPARE(tree->topLevelItemCount(), 0);
    }
    QTest::mouseClick(book->findChild<QPushButton *>(u"btn_close"_s), Qt::LeftButton);

    // The progress window's second tab holds the score record. Only the one handed-in paper
    // counts, at the 50分 scored before the restart.
    chooseSpecial(u"mnu_xxjd"_s);
    auto *progress = main()->findChild<StudyProgressWindow *>(u"frm_xxjd"_s);
    QTRY_VERIFY(progress && progress->isVisible());
    QTabBar *tabs = progress->pages()->tabBar();
    QCOMPARE(tabs->tabText(1), u"成绩记录"_s);
    // Clicked at the tab's centre like a user rather than set by index, so the tab bar's own
    // handling switches the page.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTRY_VERIFY(progress->scores()->isVisible());
    QListWidget *papers = progress->scores()->papers();
    QCOMPARE(papers->count(), 1);
    QCOMPARE(papers->item(0)->text(), u"七年级上册 第1单元测试（1次）"_s);
    QTreeWidget *attempts = progress->scores()->attempts();
    QCOMPARE(attempts->topLevelItemCount(), 1); // the two sheets of mistakes are not scores
    QCOMPARE(attempts->topLevelItem(0)->text(1), u"50分"_s);
    QCOMPARE(progress->scores()->chart()->scores(), (QList<qint64>{50}));
}

QTEST_MAIN(TestMistakesFlow)
#include "tst_mistakesflow.moc"
