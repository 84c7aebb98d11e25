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
