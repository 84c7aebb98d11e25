// The key-points window: reading a unit's key points from the volume's file (equal element
// names, missing files, RTF from Chinese editors, huge texts), and Escape closing the windows.

#include "DrillPanelFixture.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QWheelEvent>

// The fixture provides the context, the recorded dialogs and the helpers writeKeyPoints,
// chooseUnit and wordFile used below. init and cleanup rebuild them for every test.
class TestKeyPointsWindow : public DrillPanelFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void keyPointsEqualElementName_data();
    void keyPointsEqualElementName();
    void keyPointsMissingFile();
    void keyPointsRtfFromChineseEditors();
    void keyPointsHugeTextIsCut_data();
    void keyPointsHugeTextIsCut();
    void escapeClosesWindows();
    void zoomByKeysAndWheel();
    void findByKeys();
};

// --- key points --------------------------------------------------------------------------------

void TestKeyPointsWindow::keyPointsEqualElementName_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shown");
    // lesson30 comes first in the file, so a lookup that matched lesson3 by prefix would show the
    // unit 30 text here.
    QTest::newRow("lesson3, not lesson30") << 3 << QStringLiteral("第三单元要点");
    QTest::newRow("lesson30") << 30 << QStringLiteral("第三十单元要点");
    QTest::newRow("no element") << 4 << QString();
    // Unit 5 holds RTF, which must be shown as formatted text rather than as its source.
    QTest::newRow("rtf") << 5 << QStringLiteral("Bold point");
}

void TestKeyPointsWindow::keyPointsEqualElementName() {
    QFETCH(int, unit);
    QFETCH(QString, shown);
    const QString rtf =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  point\\par}");
    // The encoded fields are HTML-escaped so that quotes or ampersands in them cannot end the
    // attribute early.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n"
                       "<lesson30 LessonInfo=\"%1\"/>\n<lesson3 LessonInfo=\"%2\"/>\n"
                       "<lesson5 LessonInfo=\"%3\"/>\n</book>\n")
            .arg(EncodeField(QStringLiteral("第三十单元要点")).toHtmlEscaped(),
                 EncodeField(QStringLiteral("第三单元要点")).toHtmlEscaped(),
                 EncodeField(rtf).toHtmlEscaped());
    // Written to the file of volume 2, the one that setUnit(14, …) reads below.
    QFile file(m_context->layout().keyPointsFile(2));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    KeyPointsWindow window(*m_context);
    window.setUnit(14, unit);
    // Loaded directly without showing the window, so no event loop is needed.
    window.loadKeyPoints();
    // Trimmed because the RTF ends with \par, which leaves a trailing newline.
    QCOMPARE(window.textView()->toPlainText().trimmed(), shown);
    QCOMPARE(m_dialogs.shown.size(), 0);
    if (unit == 5)
        QVERIFY(window.textView()->toHtml().contains(QStringLiteral("font-weight")));
}

void TestKeyPointsWindow::keyPointsMissingFile() {
    // With the volume 3 file gone, loading must raise an error dialog with this title and leave
    // the view empty.
    QFile::remove(m_context->layout().keyPointsFile(3));
    KeyPointsWindow window(*m_context);
    window.setUnit(15, 1);
    window.loadKeyPoints();
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("课文要点文件丢失或损坏"));
    QVERIFY(window.textView()->toPlainText().isEmpty());
    // Either form of modality is accepted.
    QVERIFY(window.isModal() || window.windowModality() == Qt::ApplicationModal);
}

void TestKeyPointsWindow::keyPointsRtfFromChineseEditors() {
    // Bytes in the code page followed at once by letters, and Chinese right after \par.
    writeKeyPoints(1, {{QStringLiteral("lesson2"),
                        QStringLiteral("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d8\\'b5\\'e3abc"
                                       "\\par第二行\\b 3\\'b5\\'e3}")}});
    KeyPointsWindow window(*m_context);
    window.setUnit(13, 2);
    window.loadKeyPoints();
    // \par becomes one newline. There is none at the end because the text does not end with \par.
    // The space after \b is a delimiter and is not shown.
    QCOMPARE(window.textView()->toPlainText(), QStringLiteral("重点abc\n第二行3点"));
}

void TestKeyPointsWindow::keyPointsHugeTextIsCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QString line = QStringLiteral("一般现在时 simple present 0123456789");
    // The line is 31 characters plus its newline, 32 in all. lines is therefore how many whole
    // lines fit within ShownCharacters.
    const qsizetype lines = KeyPointsDocument::ShownCharacters / (line.size() + 1);
    // 100 lines over the limit must be cut.
    QTest::newRow("plain, cut") << (line + u'\n').repeated(lines + 100) << true;
    // Exactly the lines that fit, so the text is at or under the limit and must be left whole.
    QTest::newRow("plain, under the limit") << (line + u'\n').repeated(lines) << false;
    // The same lines, each in a bold group ending with \par, so the limit is tested on converted
    // RTF as well.
    QTest::newRow("rtf, cut")
        << QStringLiteral("{\\rtf1\\ansi ") +
               (QStringLiteral("{\\b ") + line + QStringLiteral("}\\par ")).repeated(lines + 100) +
               u'}'
        << true;
}

void TestKeyPointsWindow::keyPointsHugeTextIsCut() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    writeKeyPoints(1, {{QStringLiteral("lesson1"), text}});
    KeyPointsWindow window(*m_context);
    window.setUnit(13, 1);
    window.loadKeyPoints();
    const QString shown = window.textView()->toPlainText();
    // The cut note appears at the end exactly when the text was cut.
    QCOMPARE(shown.endsWith(KeyPointsDocument::CutNote()), cut);
    // An upper bound: the limit plus the note and one more character.
    QVERIFY(shown.size() <=
            KeyPointsDocument::ShownCharacters + KeyPointsDocument::CutNote().size() + 1);
    if (cut)
        QVERIFY(shown.size() > KeyPointsDocument::ShownCharacters - 100);
    // Cutting keeps the start of the text.
    QVERIFY(shown.startsWith(QStringLiteral("一般现在时 simple present")));
}

void TestKeyPointsWindow::escapeClosesWindows() {
    writeKeyPoints(1, {{QStringLiteral("lesson1"), QStringLiteral("要点")}});
    KeyPointsWindow keyPoints(*m_context);
    keyPoints.setUnit(13, 1);
    keyPoints.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyPoints));
    // Plain text without RTF is shown as written, once the window is shown.
    QCOMPARE(keyPoints.textView()->toPlainText(), QStringLiteral("要点"));
    QTest::keyClick(keyPoints.textView(), Qt::Key_Escape);
    // Escape pressed in the text view must hide the whole window.
    QVERIFY(!keyPoints.isVisible());

    chooseUnit(3);
    DictationListWindow results(*m_context);
    // Shows the results list for the unit's words, with the answers "apple" and "x".
    results.showResults(m_context->unit.words, {u"apple"_qs, u"x"_qs}, wordFile(), QPoint(0, 0));
    QVERIFY(results.isVisible());
    QTest::keyClick(results.list(), Qt::Key_Escape);
    QVERIFY(!results.isVisible());
    // Closing with Escape must also empty the list.
    QCOMPARE(results.list()->rowCount(), 0);
}

namespace {

// The size of the text at `position` as drawn: its own size, else the view's.
// Chinese comes through the input method.
void commit(QWidget *target, const QString &text) {
    // A commit string with no preedit text inserts the text as typed, which QTest::keyClicks
    // cannot do for Chinese characters.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

double sizeAt(KeyPointsWindow &window, int position) {
    QTextCursor cursor(window.textView()->document());
    // QTextCursor::charFormat gives the format of the character before the cursor, so position + 1
    // reads the character at position.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (format.hasProperty(QTextFormat::FontPointSize))
        return format.fontPointSize();
    // Without its own size the character is drawn in the view's font, whose pixel size is returned
    // instead.
    return window.textView()->font().pixelSize();
}

} // namespace

// Ctrl +/− and Ctrl+wheel make all the text larger or smaller, that in its own size too (RTF
// \fs), and Ctrl+0 brings the sizes as read back.
void TestKeyPointsWindow::zoomByKeysAndWheel() {
    // \fs counts half-points, so \fs40 and \fs20 are read as 20 and 10 points.
    writeKeyPoints(1, {{QStringLiteral("lesson2"),
                        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\fs40 Big\\par "
                                       "\\fs20 small\\par}")}});
    KeyPointsWindow window(*m_context);
    window.setUnit(13, 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextBrowser *view = window.textView();
    const QString plain = view->toPlainText();
    const int big = int(plain.indexOf(u"Big"));
    const int small = int(plain.indexOf(u"small"));
    QCOMPARE(sizeAt(window, big), 20.0);
    QCOMPARE(sizeAt(window, small), 10.0);
    const int viewPixels = view->font().pixelSize();

    // One Ctrl+Plus takes the zoom from 100 to 110: 20 × 1.1 = 22 and 10 × 1.1 = 11.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(window.zoom(), 110);
    QCOMPARE(sizeAt(window, big), 22.0);
    QCOMPARE(sizeAt(window, small), 11.0);
    QVERIFY(view->font().pixelSize() > viewPixels);

    // An angle delta of 120 is one wheel notch. With Ctrl held it takes the zoom from 110 to 125,
    // and Big becomes 20 × 1.25 = 25.
    QWheelEvent up(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &up);
    QCOMPARE(window.zoom(), 125);
    QCOMPARE(sizeAt(window, big), 25.0);

    // Four Ctrl+Minus steps from 125 reach 80, so small becomes 10 × 0.8 = 8.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(window.zoom(), 80);
    QCOMPARE(sizeAt(window, small), 8.0);
    // To and fro, the sizes never drift; Ctrl+0 gives them as read.
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(window.zoom(), 100);
    QCOMPARE(sizeAt(window, big), 20.0);
    QCOMPARE(sizeAt(window, small), 10.0);
    QCOMPARE(view->font().pixelSize(), viewPixels);
    // The zoom holds for the next unit shown.
    QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
    // Reloading rebuilds the document, and Big is still 22 points, so the zoom is applied to the
    // new text.
    window.loadKeyPoints();
    QCOMPARE(sizeAt(window, big), 22.0);
}

// Ctrl+F opens a find line: Enter selects the next place, round from the top, and a word that
// is not there is said so.
void TestKeyPointsWindow::findByKeys() {
    // "一般" starts at 0 and 12. Each of the first two lines is 5 characters plus a newline, so the
    // third starts at 12.
    writeKeyPoints(
        1, {{QStringLiteral("lesson2"), QStringLiteral("一般现在时\n现在进行时\n一般过去时")}});
    KeyPointsWindow window(*m_context);
    window.setUnit(13, 2);
    window.show();
    window.activateWindow();
    // The window must be active, or the focus check on the find line below would fail.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTextBrowser *view = window.textView();
    auto *find = window.findChild<QLineEdit *>(QStringLiteral("txtfind"));
    QVERIFY(!find->isVisible());
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QVERIFY(find->hasFocus());
    commit(find, QStringLiteral("一般"));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(view->textCursor().selectedText(), QStringLiteral("一般"));
    QCOMPARE(view->textCursor().selectionStart(), 0);
    QTest::keyClick(find, Qt::Key_Return);
    // The second Return finds the match at 12. The third finds none further on, so it wraps to 0.
    QCOMPARE(view->textCursor().selectionStart(), 12);
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(view->textCursor().selectionStart(), 0);
    // Shift+Return searches backward from 0 and wraps round to the last match at 12.
    QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(view->textCursor().selectionStart(), 12);
    // Cleared first so that the commit replaces the old search rather than adding to it.
    find->clear();
    commit(find, QStringLiteral("将来时"));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblfindresult"))->text(),
             QStringLiteral("找不到“将来时”"));
    // Esc closes the find line first, then the window.
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestKeyPointsWindow)
#include "tst_keypointswindow.moc"
