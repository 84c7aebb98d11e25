// The word memory drill panel, driven on a small content folder: what each learner action
// shows and what it writes into the word file.

#include "DrillPanelFixture.h"

class TestWordMemoryPanel : public DrillPanelFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void wordMemoryNotRememberedFlagsOnceAndRequeues();
    void wordMemoryOptionClearedWritesNothing();
    void wordMemoryOneWordUnit();
    void wordMemorySlideIn();
    void wordMemoryButtonsAndKeys();
    void wordMemoryLongPhraseStaysBetweenBands_data();
    void wordMemoryLongPhraseStaysBetweenBands();
    void wordMemoryPhraseKeepsOffTheEdges_data();
    void wordMemoryPhraseKeepsOffTheEdges();
    void wordMemorySummaryAndPractiseAgain();
    void wordMemorySmallAreas_data();
    void wordMemorySmallAreas();
};

// --- word memory -------------------------------------------------------------------------------

void TestWordMemoryPanel::wordMemoryNotRememberedFlagsOnceAndRequeues() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("apple"));
    // Made while the panel was already up, the controls must still show.
    for (const char *name : {"lblword", "btn_remember", "btn_shengci", "btnexit", "chkauto"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("pnl_dcjy_total"))->text(),
             QStringLiteral("剩余词：5个"));
    QVERIFY(panel->findChild<QCheckBox *>(QStringLiteral("chkauto"))->isChecked());

    SaveCounter saves(wordFile());
    panel->findChild<QPushButton *>(QStringLiteral("btn_shengci"))->click();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).fav, QStringLiteral("1"));
    QCOMPARE(record(1).testTotal, 0); // this drill never counts
    QVERIFY(m_timers[1]->isActive());

    // The shrink runs until the font is gone, then the next word comes down from above.
    int ticks = 0;
    while (m_timers[1]->isActive() && ticks++ < 200)
        panel->shrinkTick();
    QVERIFY(!m_timers[1]->isActive());
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("banana"));
    QCOMPARE(panel->wordLabel()->font().pointSize(), WordMemoryDrill::WordFontPoints);
    QVERIFY(panel->wordLabel()->y() < 0);
    QVERIFY(m_timers[0]->isActive());
    QCOMPARE(panel->drill()->remaining(), 5); // apple waits at the back
}

void TestWordMemoryPanel::wordMemoryOptionClearedWritesNothing() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // A click on the label toggles the option.
    QTest::mouseClick(panel->findChild<QLabel *>(QStringLiteral("Label6")), Qt::LeftButton);
    QVERIFY(!panel->findChild<QCheckBox *>(QStringLiteral("chkauto"))->isChecked());
    SaveCounter saves(wordFile());
    panel->markForgotten();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(record(1).fav, QStringLiteral("0"));
}

void TestWordMemoryPanel::wordMemoryOneWordUnit() {
    chooseUnit(2);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &WordMemoryPanel::leave);
    panel->start();
    panel->markForgotten();
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("Good afternoon!"));
    QCOMPARE(left.count(), 0);

    SaveCounter saves(wordFile());
    panel->markRemembered();
    // The word missed once is listed; "返回" there goes back.
    QVERIFY(panel->summary()->isVisible());
    QCOMPARE(left.count(), 0);
    click(panel->summary(), "btnmissedback");
    QCOMPARE(left.count(), 1);
    QCOMPARE(m_dialogs.last().title, WordMemoryDoneTitle());
    QCOMPARE(m_dialogs.last().text, WordMemoryDoneText());
    QCOMPARE(saves.take(), 0);
    QCOMPARE(record(6).testTotal, 0);
}

void TestWordMemoryPanel::wordMemorySlideIn() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QCOMPARE(panel->wordLabel()->y(), WordMemoryDrill::StartTop);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    int previous = panel->wordLabel()->y();
    while (m_timers[0]->isActive()) {
        panel->slideInTick();
        QVERIFY(panel->wordLabel()->y() == previous + 30 || !m_timers[0]->isActive());
        previous = panel->wordLabel()->y();
    }
    const int target = panel->height() / 2 - panel->wordLabel()->height() / 2 - 60;
    QVERIFY(panel->wordLabel()->y() >= target);
    QVERIFY(panel->wordLabel()->y() < target + 30);
}

void TestWordMemoryPanel::wordMemoryButtonsAndKeys() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &WordMemoryPanel::leave);
    panel->start();
    auto *remaining = child<QLabel>(panel, "pnl_dcjy_total");

    click(panel, "btn_remember");
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：4个"));
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("banana"));
    // The keys the tooltips name: Enter and Space remember, N does not.
    QVERIFY(child(panel, "btn_remember")->toolTip().contains(QStringLiteral("回车")));
    QVERIFY(child(panel, "btn_shengci")->toolTip().contains(u'N'));
    QTest::keyClick(panel, Qt::Key_Return);
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：3个"));
    QTest::keyClick(panel, Qt::Key_Space);
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：2个"));
    // A key held down does not run through the words.
    pressKey(panel, Qt::Key_Space, QStringLiteral(" "), true);
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：2个"));
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("dog"));

    // The word and the meaning are read on a click.
    click(panel, "lblword");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("dog")));
    click(panel, "btn_chinese_dcjy");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("狗")));

    SaveCounter saves(wordFile());
    QTest::keyClick(panel, Qt::Key_N);
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(4).fav, QStringLiteral("1"));
    QVERIFY(m_timers[1]->isActive());
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("egg"));

    click(panel, "btn_shengci");
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(5).fav, QStringLiteral("1"));
    while (m_timers[1]->isActive())
        panel->shrinkTick();

    click(panel, "chkauto");
    QVERIFY(!child<QCheckBox>(panel, "chkauto")->isChecked());
    click(panel, "btnexit");
    QCOMPARE(left.count(), 1);
    QVERIFY(!m_timers[0]->isActive());
}

void TestWordMemoryPanel::wordMemoryLongPhraseStaysBetweenBands_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

void TestWordMemoryPanel::wordMemoryLongPhraseStaysBetweenBands() {
    QFETCH(QSize, area);
    chooseUnit(6);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    while (m_timers[0]->isActive())
        panel->slideInTick();
    QLabel *word = panel->wordLabel();
    QCOMPARE(word->text(), QStringLiteral("What's your telephone number?"));
    const QRect top = child(panel, "Panel6")->geometry();
    const QRect bottom = child(panel, "Panel2")->geometry();
    // The whole phrase shows between the bands: the label is as high as its wrapped text.
    QVERIFY2(word->geometry().top() > top.bottom(), qPrintable(QString::number(word->y())));
    QVERIFY(word->geometry().bottom() < bottom.top());
    QVERIFY(word->heightForWidth(word->width()) <= word->height());
    QVERIFY(word->font().pointSize() >= 12);
    QVERIFY(child(panel, "pnl_dcjy_total")->isVisible());

    // "朗读中文" reads the meaning, not the English phrase.
    click(panel, "btn_chinese_dcjy");
    QCOMPARE(m_sound.played.last(),
             m_context->layout().soundFile(QStringLiteral("你的电话号码是多少？")));

    // After "没记住" the next word comes back at full size.
    click(panel, "btn_shengci");
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(word->text(), QStringLiteral("cat"));
    QCOMPARE(word->font().pointSize(), WordMemoryDrill::WordFontPoints);
}

void TestWordMemoryPanel::wordMemoryPhraseKeepsOffTheEdges_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("unit");
    for (const int unit : {6, 8, 9}) {
        QTest::addRow("1366 x 768, unit %d", unit) << Area1366 << unit;
        QTest::addRow("1024 x 600, unit %d", unit) << Area1024 << unit;
        QTest::addRow("800 x 600, unit %d", unit) << Area800 << unit;
    }
}

// Every line of a long phrase at rest keeps clear of the panel's sides: the size is chosen for
// the width the text is wrapped at.
void TestWordMemoryPanel::wordMemoryPhraseKeepsOffTheEdges() {
    QFETCH(QSize, area);
    QFETCH(int, unit);
    chooseUnit(unit);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    while (m_timers[0]->isActive())
        panel->slideInTick();
    QLabel *word = panel->wordLabel();
    QVERIFY(word->text().size() > 20);
    const QFontMetrics metrics(word->font());
    const QRect drawn =
        metrics.boundingRect(word->geometry(), Qt::AlignCenter | Qt::TextWordWrap, word->text());
    QVERIFY2(drawn.left() >= 8 && drawn.right() < area.width() - 8,
             qPrintable(QStringLiteral("%1..%2 of %3 at %4 pt")
                            .arg(drawn.left())
                            .arg(drawn.right())
                            .arg(area.width())
                            .arg(word->font().pointSize())));
    QVERIFY(word->geometry().contains(drawn));
}

// At the end, the words not remembered at once are listed with their tries; "再练这些词" runs
// the drill on them alone, and a run without a miss ends as before.
void TestWordMemoryPanel::wordMemorySummaryAndPractiseAgain() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QSignalSpy left(panel, &WordMemoryPanel::leave);
    const auto forget = [&] {
        click(panel, "btn_shengci");
        while (m_timers[1]->isActive())
            panel->shrinkTick();
    };
    // apple banana cat dog egg: apple, cat and dog are missed, cat twice.
    forget();                     // apple
    click(panel, "btn_remember"); // banana
    forget();                     // cat
    forget();                     // dog
    click(panel, "btn_remember"); // egg
    click(panel, "btn_remember"); // apple
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("cat"));
    forget();                     // cat
    click(panel, "btn_remember"); // dog
    click(panel, "btn_remember"); // cat
    QVERIFY(panel->drill()->finished());
    QCOMPARE(m_dialogs.last().text, WordMemoryDoneText());
    QCOMPARE(left.count(), 0);
    MissedWordsView *summary = panel->summary();
    QVERIFY(summary->isVisible());
    QVERIFY(panel->rect().contains(summary->geometry()));
    QTableWidget *table = summary->table();
    QCOMPARE(table->rowCount(), 3);
    const QStringList expected[] = {
        {QStringLiteral("apple"), QStringLiteral("苹果"), QStringLiteral("2")},
        {QStringLiteral("cat"), QStringLiteral("猫"), QStringLiteral("3")},
        {QStringLiteral("dog"), QStringLiteral("狗"), QStringLiteral("2")}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(table->item(r, c)->text(), expected[r][c]);
    // Keys of the drill do nothing over the summary.
    QTest::keyClick(panel, Qt::Key_Return);
    QCOMPARE(m_dialogs.shown.size(), 1);

    click(summary, "btnagain");
    QVERIFY(!summary->isVisible());
    QCOMPARE(panel->drill()->remaining(), 3);
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("apple"));
    for (int i = 0; i < 3; ++i)
        click(panel, "btn_remember");
    QVERIFY(panel->drill()->finished());
    QCOMPARE(m_dialogs.shown.size(), 2);
    QVERIFY(!summary->isVisible());
    QCOMPARE(left.count(), 1);

    // "返回" on the summary leaves too.
    panel->start();
    forget();
    while (!panel->drill()->finished())
        click(panel, "btn_remember");
    QVERIFY(summary->isVisible());
    QCOMPARE(summary->table()->rowCount(), 1);
    click(summary, "btnmissedback");
    QCOMPARE(left.count(), 2);
}

void TestWordMemoryPanel::wordMemorySmallAreas_data() {
    wordMemoryLongPhraseStaysBetweenBands_data();
}

void TestWordMemoryPanel::wordMemorySmallAreas() {
    QFETCH(QSize, area);
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    while (m_timers[0]->isActive())
        panel->slideInTick();
    checkAllInside(panel);
    // "没记住" leaves the option's label free.
    const QRect option = child(panel, "Label6")->geometry();
    for (const char *name : {"btn_shengci", "btn_remember", "btnexit"})
        QVERIFY2(!child(panel, name)->geometry().intersects(option), name);
    // The keys show on their buttons.
    checkKeyBadge(child<QPushButton>(panel, "btn_remember"), QStringLiteral("Enter"));
    checkKeyBadge(child<QPushButton>(panel, "btn_shengci"), QStringLiteral("N"));
    // Still the real buttons answer.
    click(panel, "btn_remember");
    QCOMPARE(panel->drill()->remaining(), 4);
}

QTEST_MAIN(TestWordMemoryPanel)
#include "tst_wordmemorypanel.moc"
