// The key-points window: reading a unit's key points from the volume's file (equal element
// names, missing files, RTF from Chinese editors, huge texts), and Escape closing the windows.

#include "DrillPanelFixture.h"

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
};

// --- key points --------------------------------------------------------------------------------

void TestKeyPointsWindow::keyPointsEqualElementName_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lesson3, not lesson30") << 3 << QStringLiteral("第三单元要点");
    QTest::newRow("lesson30") << 30 << QStringLiteral("第三十单元要点");
    QTest::newRow("no element") << 4 << QString();
    QTest::newRow("rtf") << 5 << QStringLiteral("Bold point");
}

void TestKeyPointsWindow::keyPointsEqualElementName() {
    QFETCH(int, unit);
    QFETCH(QString, shown);
    const QString rtf =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  point\\par}");
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n"
                       "<lesson30 LessonInfo=\"%1\"/>\n<lesson3 LessonInfo=\"%2\"/>\n"
                       "<lesson5 LessonInfo=\"%3\"/>\n</book>\n")
            .arg(EncodeField(QStringLiteral("第三十单元要点")).toHtmlEscaped(),
                 EncodeField(QStringLiteral("第三单元要点")).toHtmlEscaped(),
                 EncodeField(rtf).toHtmlEscaped());
    QFile file(m_context->layout().keyPointsFile(2));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    KeyPointsWindow window(*m_context);
    window.setUnit(14, unit);
    window.loadKeyPoints();
    QCOMPARE(window.textView()->toPlainText().trimmed(), shown);
    QCOMPARE(m_dialogs.shown.size(), 0);
    if (unit == 5)
        QVERIFY(window.textView()->toHtml().contains(QStringLiteral("font-weight")));
}

void TestKeyPointsWindow::keyPointsMissingFile() {
    QFile::remove(m_context->layout().keyPointsFile(3));
    KeyPointsWindow window(*m_context);
    window.setUnit(15, 1);
    window.loadKeyPoints();
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("课文要点文件丢失或损坏"));
    QVERIFY(window.textView()->toPlainText().isEmpty());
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
    QCOMPARE(window.textView()->toPlainText(), QStringLiteral("重点abc\n第二行3点"));
}

void TestKeyPointsWindow::keyPointsHugeTextIsCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QString line = QStringLiteral("一般现在时 simple present 0123456789");
    const qsizetype lines = KeyPointsDocument::ShownCharacters / (line.size() + 1);
    QTest::newRow("plain, cut") << (line + u'\n').repeated(lines + 100) << true;
    QTest::newRow("plain, under the limit") << (line + u'\n').repeated(lines) << false;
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
    QCOMPARE(shown.endsWith(KeyPointsDocument::CutNote()), cut);
    QVERIFY(shown.size() <=
            KeyPointsDocument::ShownCharacters + KeyPointsDocument::CutNote().size() + 1);
    if (cut)
        QVERIFY(shown.size() > KeyPointsDocument::ShownCharacters - 100);
    QVERIFY(shown.startsWith(QStringLiteral("一般现在时 simple present")));
}

void TestKeyPointsWindow::escapeClosesWindows() {
    writeKeyPoints(1, {{QStringLiteral("lesson1"), QStringLiteral("要点")}});
    KeyPointsWindow keyPoints(*m_context);
    keyPoints.setUnit(13, 1);
    keyPoints.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyPoints));
    QCOMPARE(keyPoints.textView()->toPlainText(), QStringLiteral("要点"));
    QTest::keyClick(keyPoints.textView(), Qt::Key_Escape);
    QVERIFY(!keyPoints.isVisible());

    chooseUnit(3);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {u"apple"_qs, u"x"_qs}, wordFile(), QPoint(0, 0));
    QVERIFY(results.isVisible());
    QTest::keyClick(results.list(), Qt::Key_Escape);
    QVERIFY(!results.isVisible());
    QCOMPARE(results.list()->rowCount(), 0);
}

QTEST_MAIN(TestKeyPointsWindow)
#include "tst_keypointswindow.moc"
