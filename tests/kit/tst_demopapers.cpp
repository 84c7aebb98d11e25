// Every paper of the demo edition, opened as the learner opens it: answered wholly right it
// scores 100, left untouched it loses exactly the points of its judged answers.
#include "DemoPapers.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperLint.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"
#include "tools/kit/ContentChecker.h"
#include "tools/kit/DemoBuilder.h"
#include "tools/kit/PaperCommands.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Gives every judged control its right answer the way a learner would.
void AnswerRight(const QList<AnswerControl *> &controls) {
    // Each control is tried against five control kinds in turn, and a control of none of these
    // kinds is left unanswered.
    for (AnswerControl *control : controls) {
        if (auto *blank = dynamic_cast<BlankBox *>(control)) {
            blank->setText(blank->expected());
        } else if (auto *choice = dynamic_cast<TrueFalseBox *>(control)) {
            // Selects the item whose text equals the expected answer, as a learner picking from
            // the list would.
            choice->setCurrentIndex(choice->findText(choice->expected()));
        } else if (auto *panel = dynamic_cast<ChoicePanel *>(control)) {
            const QList<QAbstractButton *> &options = panel->options();
            // The panel's kind is judged from its first option only: radio panels spell answers as
            // letters counted from 'A', other panels as digits counted from 1, and an empty panel
            // counts as not radio.
            const bool radio = !options.isEmpty() && qobject_cast<QRadioButton *>(options.first());
            for (QChar answer : panel->expected()) {
                // For example, radio answer 'C' gives index 2 and non-radio answer '3' also gives
                // index 2, while a non-digit character gives digitValue -1 and so index -2.
                const int index = radio ? answer.unicode() - u'A' : answer.digitValue() - 1;
                // Characters that map outside the option list are skipped rather than clicked.
                if (index >= 0 && index < options.size())
                    options.at(index)->click();
            }
        } else if (auto *matching = dynamic_cast<MatchingArea *>(control)) {
            // The expected pairs are read as single digits, each naming a label lbl_pd<digit>
            // clicked in the given order; for example "31" clicks lbl_pd3 and then lbl_pd1.
            const QString pairs = matching->judge().expectedPairs();
            for (QChar number : pairs) {
                auto *entry = matching->findChild<QLabel *>(u"lbl_pd"_s +
                                                            QString::number(number.digitValue()));
                // A digit with no matching label is skipped.
                if (entry)
                    ClickControl(entry);
            }
        } else if (auto *word = dynamic_cast<StrikeWord *>(control)) {
            // The right word of the pair is the one whose striking makes the pair right.
            if (word->verdict() == Verdict::Wrong) {
                // A word already judged right is left alone, so no click can undo a right pair;
                // the partner is struck only when striking this word alone left the pair wrong.
                ClickControl(word);
                if (word->verdict() == Verdict::Wrong && word->partner())
                    ClickControl(word->partner());
            }
        }
    }
}

} // namespace

// Builds the demo edition once into a temporary folder, then checks every paper's scoring and the
// print-paper command against that one build.
class TestDemoPapers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void scores_data();
    void scores();
    void printPaperCommand();

private:
    // Holds the built edition for all test functions and rows; it is removed together with the
    // test object.
    QTemporaryDir m_out;
};

// A failed build stops the whole run, with the builder's errors joined one per line as the
// message.
void TestDemoPapers::initTestCase() {
    QVERIFY(m_out.isValid());
    QStringList errors;
    QVERIFY2(BuildDemoEdition(QStringLiteral(VELTARO_DEMO_SOURCES), m_out.path(), errors),
             qPrintable(errors.join(u'\n')));
}

void TestDemoPapers::scores_data() {
    QTest::addColumn<QString>("bookFolder");
    QTest::addColumn<QString>("paperName");
    // Reads papers from the build made in initTestCase, which QtTest runs before this data
    // function.
    const QList<DemoPaper> papers = DemoPapersIn(m_out.path());
    for (const DemoPaper &paper : papers)
        QTest::newRow(qPrintable(paper.bookFolder + u'/' + paper.name))
            << paper.bookFolder << paper.name;
    // Checked after the rows are added, so an empty edition fails instead of quietly running no
    // rows.
    QVERIFY2(!papers.isEmpty(), "the demo edition has no papers");
}

void TestDemoPapers::scores() {
    QFETCH(QString, bookFolder);
    QFETCH(QString, paperName);
    // Each paper is opened afresh for each pass, so answers from one pass cannot leak into the
    // other.
    for (const bool answered : {false, true}) {
        OpenedPaper opened(m_out.path(), {bookFolder, paperName}, QSize(1366, 768));
        PaperWindow &window = opened.window;
        QVERIFY(window.builder());
        // The points at stake come from the paper file itself, not from the widgets under test.
        const qint64 judgedPoints = PaperPointsAtStake(ReadPaper(window.paperFile()));
        QVERIFY(judgedPoints > 0);
        if (answered) {
            AnswerRight(window.builder()->answerControls());
            // Every control must already be judged not wrong before scoring; a failure names the
            // control's object name.
            for (AnswerControl *control : window.builder()->answerControls())
                QVERIFY2(control->verdict() != Verdict::Wrong,
                         qPrintable(control->widget()->objectName()));
        }
        ClickControl(window.findChild<QWidget *>(u"btnkey"_s));
        // For example, a paper with 30 judged points scores "70分" when left untouched and "100分"
        // when answered.
        const qint64 expected = answered ? 100 : 100 - judgedPoints;
        QCOMPARE(window.findChild<QLabel *>(u"lbl_pingjia"_s)->text(),
                 QString::number(expected) + u"分"_s);
        // Answered wholly right means no wrong questions; untouched means no right ones.
        if (answered)
            QCOMPARE(window.findChild<QLabel *>(u"lbl_wrong"_s)->text(), u"0题"_s);
        else
            QCOMPARE(window.findChild<QLabel *>(u"lbl_right"_s)->text(), u"0题"_s);
    }
}

void TestDemoPapers::printPaperCommand() {
    // A default KitCommand has no run function, so a lookup that finds nothing fails the QVERIFY
    // below.
    KitCommand print;
    for (const KitCommand &command : paperCommands())
        if (command.name == u"print-paper")
            print = command;
    QVERIFY(print.run);
    // The first XML paper found anywhere under Data/RJ/ceshi is used; which one depends on
    // iteration order.
    QDirIterator papers(m_out.path() + u"/Data/RJ/ceshi"_s, {u"*.xml"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
    QVERIFY(papers.hasNext());
    const QString paper = papers.next();
    const QString pdf = m_out.filePath(u"out.pdf"_s);
    QCOMPARE(print.run({paper, pdf, u"--size"_s, u"3"_s}), kit::ExitOk);
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Only the five-byte PDF signature is checked, not the page contents.
    QVERIFY(written.read(5) == "%PDF-");

    // Bad input never writes a file and says why.
    const QString none = m_out.filePath(u"none.pdf"_s);
    QCOMPARE(print.run({m_out.filePath(u"missing.xml"_s), none}), kit::ExitFailure);
    // A size of 6 is rejected although 3 is accepted above.
    QCOMPARE(print.run({paper, none, u"--size"_s, u"6"_s}), kit::ExitFailure);
    // Without an output path the command reports a usage error rather than a failure.
    QCOMPARE(print.run({paper}), kit::ExitUsage);
    // None of the three failed runs created none.pdf.
    QVERIFY(!QFile::exists(none));
    // An output folder that does not exist also fails.
    QCOMPARE(print.run({paper, m_out.filePath(u"no/such/folder/out.pdf"_s)}), kit::ExitFailure);
}

QTEST_MAIN(TestDemoPapers)
#include "tst_demopapers.moc"
