// Every paper of the demo edition, answered by a learner who follows the paper's own answer key
// (the lines the result panel shows), clicking and typing into the real controls, and submitted
// with the real 交卷 button, scores its full 100 points.
#include "DemoPapers.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"
#include "tools/kit/DemoBuilder.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The answer controls of the paper's item `index` (from 1), in the order they were built.
QList<AnswerControl *> ControlsOfItem(const QList<AnswerControl *> &controls, int index) {
    QList<AnswerControl *> found;
    for (AnswerControl *control : controls)
        if (control->widget()->property("paperItem").toInt() == index)
            found.append(control);
    return found;
}

// Answers one item as the key line says; returns why it could not, or an empty text.
QString AnswerFromKey(const PaperItem &item, const QString &key,
                      const QList<AnswerControl *> &controls) {
    using namespace PaperType;
    switch (item.type) {
    case BracketBlanks:
    case UnderlineBlanks: {
        const QStringList answers = key.split(u'，');
        if (answers.size() != controls.size())
            return u"%1 answers in the key for %2 blanks"_s.arg(answers.size())
                .arg(controls.size());
        for (int i = 0; i < controls.size(); ++i)
            QTest::keyClicks(controls.at(i)->widget(), answers.at(i));
        return {};
    }
    case TrueFalse: {
        const QStringList answers = key.split(u'，');
        if (answers.size() != controls.size())
            return u"%1 marks in the key for %2 drop-downs"_s.arg(answers.size())
                .arg(controls.size());
        for (int i = 0; i < controls.size(); ++i) {
            // Down picks "×", a second Down "√".
            QWidget *box = controls.at(i)->widget();
            QTest::keyClick(box, Qt::Key_Down);
            if (answers.at(i) == u"√")
                QTest::keyClick(box, Qt::Key_Down);
        }
        return {};
    }
    case SingleChoice:
    case ChoiceList:
    case ChoiceRow: {
        auto *panel = dynamic_cast<ChoicePanel *>(controls.value(0));
        if (!panel)
            return u"no answer panel"_s;
        for (QChar letter : key) {
            QAbstractButton *option = panel->options().value(letter.unicode() - u'A');
            if (!option)
                return u"no option %1"_s.arg(letter);
            // On the box itself, which a long caption never moves.
            ClickControl(option, QPoint(8, option->height() / 2));
        }
        return {};
    }
    case Matching: {
        auto *area = dynamic_cast<MatchingArea *>(controls.value(0));
        if (!area)
            return u"no matching area"_s;
        for (QChar number : key) {
            auto *entry = area->findChild<QLabel *>(u"lbl_pd"_s + number);
            if (!entry)
                return u"no entry %1"_s.arg(number);
            ClickControl(entry);
        }
        return {};
    }
    case WordStriking: {
        // The key names the words to strike, pair by pair.
        QString rest = key;
        for (int pair = 0; pair + 1 < controls.size(); pair += 2) {
            auto *first = dynamic_cast<StrikeWord *>(controls.at(pair));
            auto *second = dynamic_cast<StrikeWord *>(controls.at(pair + 1));
            if (!first || !second)
                return u"no word pair"_s;
            StrikeWord *struck = rest.startsWith(first->text())    ? first
                                 : rest.startsWith(second->text()) ? second
                                                                   : nullptr;
            if (!struck)
                return u"the key \"%1\" names neither %2 nor %3"_s.arg(rest, first->text(),
                                                                       second->text());
            rest.remove(0, struck->text().size());
            ClickControl(struck);
        }
        return {};
    }
    default: // never judged
        return {};
    }
}

} // namespace

class TestDemoPaperKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fullPointsFromTheKey_data();
    void fullPointsFromTheKey();

private:
    QTemporaryDir m_out;
};

void TestDemoPaperKeys::initTestCase() {
    QVERIFY(m_out.isValid());
    QStringList errors;
    QVERIFY2(BuildDemoEdition(QStringLiteral(VELTARO_DEMO_SOURCES), m_out.path(), errors),
             qPrintable(errors.join(u'\n')));
}

void TestDemoPaperKeys::fullPointsFromTheKey_data() {
    QTest::addColumn<QString>("bookFolder");
    QTest::addColumn<QString>("paperName");
    QTest::addColumn<QSize>("windowSize");
    const QList<DemoPaper> papers = DemoPapersIn(m_out.path());
    for (const QSize size : {QSize(1366, 768), QSize(1024, 600), QSize(800, 600)})
        for (const DemoPaper &paper : papers)
            QTest::newRow(qPrintable(u"%1/%2 at %3x%4"_s.arg(paper.bookFolder, paper.name)
                                         .arg(size.width())
                                         .arg(size.height())))
                << paper.bookFolder << paper.name << size;
    QVERIFY2(!papers.isEmpty(), "the demo edition has no papers");
}

void TestDemoPaperKeys::fullPointsFromTheKey() {
    QFETCH(QString, bookFolder);
    QFETCH(QString, paperName);
    QFETCH(QSize, windowSize);
    OpenedPaper opened(m_out.path(), {bookFolder, paperName}, windowSize);
    PaperWindow &window = opened.window;
    const RecordingSound &sound = opened.sound;
    QVERIFY(window.builder());
    // Nothing runs past the paper's edge, so the paper never scrolls sideways.
    QCOMPARE(window.sheet()->width(), window.paperArea()->viewport()->width());
    QCOMPARE(window.paperArea()->horizontalScrollBar()->maximum(), 0);
    const PaperRead paper = ReadPaper(window.paperFile());
    QVERIFY(paper.ok);
    // Question N of the key is the Nth question item of the paper.
    QList<int> questionItems;
    for (int i = 0; i < paper.items.size(); ++i)
        if (PaperType::IsQuestion(paper.items.at(i).type))
            questionItems.append(i);
    const QRegularExpression line(u"^第(\\d+)题：(.*)$"_s);
    int answered = 0;
    for (const QString &keyLine : window.answerKey().split(u'\n')) {
        const QRegularExpressionMatch match = line.match(keyLine);
        if (!match.hasMatch())
            continue; // a section heading
        const int question = match.captured(1).toInt();
        QVERIFY(question >= 1 && question <= questionItems.size());
        const int index = questionItems.at(question - 1);
        const QString why =
            AnswerFromKey(paper.items.at(index), match.captured(2),
                          ControlsOfItem(window.builder()->answerControls(), index + 1));
        QVERIFY2(why.isEmpty(), qPrintable(keyLine + u": "_s + why));
        ++answered;
    }
    QVERIFY(answered > 0);
    for (AnswerControl *control : window.builder()->answerControls())
        QVERIFY2(control->verdict() != Verdict::Wrong, qPrintable(control->widget()->objectName()));
    ClickControl(window.findChild<QWidget *>(u"btnkey"_s));
    QVERIFY(window.submitted());
    QCOMPARE(window.findChild<QLabel *>(u"lbl_pingjia"_s)->text(), u"100分"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_wrong"_s)->text(), u"0题"_s);
    QCOMPARE(sound.played.value(0).section(u'/', -1), u"test1.mp3"_s);
    // The result panel opens beside the paper, and the paper still needs no sideways scrolling.
    QApplication::processEvents();
    QVERIFY(window.findChild<QWidget *>(u"pnlkey"_s)->isVisible());
    const bool fits = window.paperArea()->horizontalScrollBar()->maximum() == 0 &&
                      window.sheet()->width() == window.paperArea()->viewport()->width();
    QVERIFY2(fits,
             qPrintable(u"sheet %1 px wide in a paper area of %2"_s.arg(window.sheet()->width())
                            .arg(window.paperArea()->viewport()->width())));
}

QTEST_MAIN(TestDemoPaperKeys)
#include "tst_demopaperkeys.moc"
