// New-word practice at work: the choice and spelling drills asked, judged and saved; the views
// are built in NewWordPracticeViews.cpp.

#include "wordbook/NewWordPracticeWindow.h"

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"
#include "wordbook/EnglishFont.h"
#include "wordbook/WindowStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

NewWordPracticeWindow::NewWordPracticeWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
    , m_practice(context.random()) {
    // Created at start with the program: the controls wait for the first show.
    setObjectName(QStringLiteral("Tfrm_shengci_Practice"));
    setWindowTitle(QStringLiteral("生词练习"));
    resize(1000, 680);
    setWindowState(Qt::WindowMaximized);
}

NewWordPracticeWindow::~NewWordPracticeWindow() = default;

// Creates the title label on the first call, hidden and parented to the window. Later calls return
// that same label.
QLabel *NewWordPracticeWindow::titleLabel() {
    if (!m_title) {
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("lblfirsttop"));
        m_title->hide();
    }
    return m_title;
}

// In single-volume mode the settings' single book number, mapped through VolumeOfBook, takes the
// place of the volume given by setVolume. Otherwise m_volume (1 unless set) picks the file through
// the program's layout.
QString NewWordPracticeWindow::wordFile() const {
    const Settings &settings = m_context.settings();
    const int volume =
        settings.singleVolumeMode() ? VolumeOfBook(settings.singleBookNumber()) : m_volume;
    return m_context.layout().wordFile(volume);
}

// The start and spelling views are placed by hand, so switching to either one reruns its layout
// against the stack's current size. The choice view is only switched to.
void NewWordPracticeWindow::showView(QFrame *view) {
    m_views->setCurrentWidget(view);
    if (view == m_startView)
        layOutStart();
    else if (view == m_spellingView)
        layOutSpelling();
}

// Every show resets the window: back to the start view, with the word file loaded again. Words
// changed in the new-word book while this window was hidden are therefore practised as they now
// stand.
void NewWordPracticeWindow::showEvent(QShowEvent *event) {
    // m_built limits the build to the first show. Later shows reuse the controls.
    if (!m_built) {
        build();
        showControlsMadeWhileShowing(this);
    }
    QWidget::showEvent(event);
    // A pending next question or next word from an earlier session is cancelled before the
    // practice is reloaded under it.
    m_passTimer->stop();
    m_pauseTimer->stop();
    showView(m_startView);
    m_practice.load(wordFile());
    m_unitInfo->setText(PracticeUnitInfo(m_practice.count()));
    // The start view is placed again after the unit info text is set.
    layOutStart();
}

// Both timers are stopped so a pending question or word cannot appear over the start view. The
// spelling view and the option frame are enabled again, since a right answer may have left them
// disabled.
void NewWordPracticeWindow::backToStart() {
    m_passTimer->stop();
    m_pauseTimer->stop();
    m_spellingView->setEnabled(true);
    m_options->setEnabled(true);
    showView(m_startView);
}

// The choice drill.

void NewWordPracticeWindow::startChoice() {
    // The rule timer turns texts for the spelling drill only, so it is stopped here.
    m_ruleTimer->stop();
    m_practice.start();
    offerDirections();
    showView(m_choiceView);
    showQuestion();
}

void NewWordPracticeWindow::offerDirections() {
    // Only a direction whose pool has four different texts can be asked; when the one ticked
    // has too few, the other is ticked instead.
    using Direction = NewWordPractice::Direction;
    const bool chinese = m_practice.hasChoiceOptions(Direction::ChooseChinese);
    const bool english = m_practice.hasChoiceOptions(Direction::ChooseEnglish);
    // A button stays enabled when its own pool suffices or when neither pool does. For example,
    // Chinese too few and English enough disables only the Chinese button. With both too few, both
    // stay enabled and showQuestion reports the shortage.
    m_chooseChinese->setEnabled(chinese || !english);
    m_chooseChineseLabel->setEnabled(chinese || !english);
    m_chooseEnglish->setEnabled(english || !chinese);
    m_chooseEnglishLabel->setEnabled(english || !chinese);
    const QString tooFew = QStringLiteral("本册的单词不足四个不同的选项，不能这样选择。");
    m_chooseChinese->setToolTip(chinese ? QString() : tooFew);
    m_chooseEnglish->setToolTip(english ? QString() : tooFew);
    // choiceDirection may answer with the other direction than the ticked one; that answer is
    // ticked. With no answer, the ticks are left as they were.
    const Direction wanted =
        m_chooseChinese->isChecked() ? Direction::ChooseChinese : Direction::ChooseEnglish;
    if (const std::optional<Direction> direction = m_practice.choiceDirection(wanted)) {
        if (*direction == Direction::ChooseChinese)
            m_chooseChinese->setChecked(true);
        else
            m_chooseEnglish->setChecked(true);
    }
}

void NewWordPracticeWindow::showQuestion() {
    if (m_practice.isEmpty()) {
        m_choiceState->setText(ChoiceEmptyStateText());
        m_topic->setText(ChoiceEmptyTopicText());
        m_options->hide();
        return;
    }
    const bool chooseChinese = m_chooseChinese->isChecked();
    const std::optional<NewWordPractice::ChoiceQuestion> question =
        m_practice.choiceQuestion(chooseChinese ? NewWordPractice::Direction::ChooseChinese
                                                : NewWordPractice::Direction::ChooseEnglish);
    // No question could be made for the ticked direction, so the drill ends at the start view
    // after the notice.
    if (!question) {
        m_context.dialogs().information(this, TooFewWordsTitle(), TooFewWordsText());
        backToStart();
        return;
    }
    m_question = *question;
    m_options->show();
    m_choiceState->setText(ChoiceStateText(m_practice.index(), m_practice.count()));
    // English in a Latin family, Chinese in the interface's own.
    m_topic->setFont(chooseChinese ? EnglishFont(m_topicFont) : m_topicFont);
    m_topic->setText(m_question.question);
    // An auto-exclusive radio button cannot be unticked while it is the ticked one. Exclusivity is
    // lifted for a moment so all four start unticked.
    for (int p = 0; p < 4; ++p) {
        m_optionRadios[p]->setAutoExclusive(false);
        m_optionRadios[p]->setChecked(false);
        m_optionRadios[p]->setAutoExclusive(true);
        m_optionLabels[p]->setFont(chooseChinese ? m_optionFont : EnglishFont(m_optionFont));
        // The leading ideographic space keeps the option text apart from its radio button.
        m_optionLabels[p]->setText(QStringLiteral("　") + m_question.options[p]);
    }
    // The question is read in its own language: the English word when Chinese is to be chosen, the
    // Chinese otherwise.
    if (chooseChinese)
        readEnglish(m_question.question);
    else
        readChinese(m_question.question);
}

void NewWordPracticeWindow::chooseOption(int position) {
    // Ticking the option judges it, once, when it was not ticked before.
    if (position >= 0 && position < 4 && m_options->isEnabled())
        m_optionRadios[position]->setChecked(true);
}

void NewWordPracticeWindow::judgeOption(int position) {
    // The disabled option frame during the pass delay keeps a second click from judging the same
    // question twice.
    if (m_practice.isEmpty() || position < 0 || position > 3 || !m_options->isEnabled())
        return;
    const bool right = position == m_question.right;
    // Every answer is saved, right or wrong. A wrong one only sounds and leaves the question open
    // for another try.
    write(m_practice.answerChoice(right));
    if (!right) {
        m_context.playShared(m_context.layout().feedbackSound(QStringLiteral("think.mp3")));
        return;
    }
    m_context.playShared(m_context.layout().feedbackSound(QStringLiteral("good.mp3")));
    // Before the last question, the options wait for the pass timer, which brings the next
    // question. After the last, the user chooses between a new pass and the start view.
    if (!m_practice.isLast()) {
        m_options->setEnabled(false);
        m_passTimer->start();
        return;
    }
    if (m_context.dialogs().question(this, ChoiceRestartTitle(), ChoiceRestartText())) {
        m_practice.start();
        showQuestion();
    } else {
        backToStart();
    }
}

void NewWordPracticeWindow::passTimerFired() {
    m_passTimer->stop();
    // The options are enabled again even when the choice view has been left. When next() finds no
    // further question, nothing more is shown.
    m_options->setEnabled(true);
    if (m_choiceView->isVisible() && m_practice.next())
        showQuestion();
}

// The spelling drill.

void NewWordPracticeWindow::startSpelling() {
    m_practice.start();
    // The rule texts start again from the first and turn on the timer. The reading language goes
    // back to Chinese.
    m_ruleIndex = 0;
    m_ruleTimer->start();
    m_readChinese->setChecked(true);
    m_typed->clear();
    showView(m_spellingView);
    showWord();
}

void NewWordPracticeWindow::showWord() {
    // Re-enabled here because the pause after a right spelling disables the view.
    m_spellingView->setEnabled(true);
    if (m_practice.isEmpty()) {
        m_chinese->setText(QStringLiteral(" 生词强化练习 "));
        m_state->setText(ChoiceEmptyStateText());
        return;
    }
    const NewWordPractice::Word word = m_practice.current();
    m_chinese->setText(QStringLiteral("  ") + word.chinese);
    m_state->setText(PracticeSpellingStateText(m_practice.index(), m_practice.count()));
    m_typed->clear();
    // Focus goes to the field so typing can begin at once.
    m_typed->setFocus();
    if (m_readChinese->isChecked())
        readChinese(word.chinese);
    else
        readEnglish(word.english);
}

void NewWordPracticeWindow::layOutSpelling() {
    // The current sizes of the parts are gathered, LayOutPracticeSpelling computes their
    // rectangles, and those are applied. Parts 1 to 4 are placed here; part 0 of m_spellingParts
    // is not. m_wordHint is measured by its size hint, so a longer rule text changes its place.
    PracticeSpellingSizes sizes;
    sizes.view = m_spellingView->size();
    sizes.typed = m_typed->size();
    sizes.ruleLabel = m_wordHint->sizeHint();
    sizes.hintButton = m_spellingParts[1]->size();
    sizes.button = m_spellingParts[3]->size();
    sizes.info = m_emptyInfo->sizeHint();
    sizes.removedHeight = m_typed->height();
    const PracticeSpellingLayout layout = LayOutPracticeSpelling(sizes);
    m_typed->setGeometry(layout.typed);
    m_wordHint->setGeometry(layout.ruleLabel);
    m_spellingParts[1]->setGeometry(layout.hintButton);
    m_spellingParts[2]->setGeometry(layout.clear);
    m_spellingParts[3]->setGeometry(layout.judge);
    m_spellingParts[4]->setGeometry(layout.exit);
    m_emptyInfo->setGeometry(layout.info);
    m_removed->setGeometry(layout.removed);
}

bool NewWordPracticeWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_spellingView && event->type() == QEvent::Resize)
        layOutSpelling();
    if (watched == m_startView && event->type() == QEvent::Resize)
        layOutStart();
    // Auto-repeated releases are skipped, so holding a key down judges once, on its real release.
    if (watched == m_typed && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            typedKeyUp(key->key());
    }
    // The filter only watches. Every event still goes on to the base class.
    return QWidget::eventFilter(watched, event);
}

void NewWordPracticeWindow::typedKeyUp(int key) {
    // Keys do nothing during the pause after a right spelling.
    if (pausing())
        return;
    // An empty field shows the empty-input note and starts its timer instead of judging.
    if (m_typed->text().isEmpty()) {
        m_emptyInfo->show();
        m_emptyTimer->start();
        return;
    }
    // Enter judges under the Enter rule without the key sound. Any other key sounds and is judged
    // under the KeyUp rule, whose NotJudged result ends in applyJudgement.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_practice.isEmpty())
            applyJudgement(m_practice.judge(m_typed->text(), NewWordPractice::Rule::Enter));
        return;
    }
    PlayFeedbackSound(*m_keySound, m_context.layout(), QStringLiteral("tip.mp3"));
    applyJudgement(m_practice.judge(m_typed->text(), NewWordPractice::Rule::KeyUp));
}

void NewWordPracticeWindow::judgeButton() {
    if (pausing() || m_practice.isEmpty())
        return;
    applyJudgement(m_practice.judge(m_typed->text(), NewWordPractice::Rule::Button));
}

void NewWordPracticeWindow::applyJudgement(const NewWordPractice::Judgement &judgement) {
    using Result = NewWordPractice::Judgement::Result;
    // NotJudged writes nothing and plays nothing. Wrong writes its updates and then sounds.
    if (judgement.result == Result::NotJudged)
        return;
    const bool saved = write(judgement.updates);
    if (judgement.result == Result::Wrong) {
        m_context.playShared(m_context.layout().feedbackSound(QStringLiteral("think.mp3")));
        return;
    }
    m_context.playShared(m_context.layout().feedbackSound(QStringLiteral("good.mp3")));
    // The removal notice appears only when the updates were saved, so it never announces a removal
    // that failed to reach the file.
    if (judgement.removedFromBook && saved) {
        m_removed->setText(judgement.notice);
        m_removed->show();
        m_removedTimer->start();
    }
    afterRightSpelling(judgement.pause);
}

void NewWordPracticeWindow::afterRightSpelling(bool pause) {
    // Whether this was the last word is taken before any next() call. pauseTimerFired later
    // decides between moving on and asking to restart.
    m_pendingLast = m_practice.isLast();
    if (!pause) {
        pauseTimerFired();
        return;
    }
    // The feedback sound is heard before the next reading; meanwhile nothing responds.
    m_spellingView->setEnabled(false);
    m_pauseTimer->start();
}

bool NewWordPracticeWindow::pausing() const {
    // The timer is null until the first build, so this answers false before then.
    return m_pauseTimer && m_pauseTimer->isActive();
}

void NewWordPracticeWindow::pauseTimerFired() {
    m_pauseTimer->stop();
    m_spellingView->setEnabled(true);
    if (m_pendingLast) {
        askSpellingRestart();
        return;
    }
    // The next word is shown only when the finished word was not the last one.
    m_practice.next();
    showWord();
}

void NewWordPracticeWindow::askSpellingRestart() {
    if (m_context.dialogs().question(this, PracticeSpellingRestartTitle(),
                                     PracticeSpellingRestartText())) {
        // The words removed in this pass are gone; the rest comes in a new order.
        m_practice.load(wordFile());
        m_practice.start();
        showWord();
    } else {
        // Declining a new pass ends the drill at the start view.
        backToStart();
    }
}

void NewWordPracticeWindow::hint() {
    if (m_practice.isEmpty()) {
        m_context.dialogs().information(this, NoHintTitle(), NoHintText());
        return;
    }
    // The English of the current word is shown first, then answerHint's updates are saved.
    m_context.dialogs().information(this, HintTitle(), HintText(m_practice.current().english));
    write(m_practice.answerHint());
}

void NewWordPracticeWindow::nextRuleText() {
    const QStringList rules = PracticeRuleTexts();
    // Taken modulo the list size, so the index wraps. With three texts it runs 0, 1, 2, 0.
    m_wordHint->setText(rules.at(m_ruleIndex % rules.size()));
    // The label's new text changes its size hint, which the spelling layout uses.
    layOutSpelling();
    m_ruleIndex = (m_ruleIndex + 1) % int(rules.size());
}

void NewWordPracticeWindow::readEnglish(const QString &english) {
    m_context.playWord(english);
}

void NewWordPracticeWindow::readChinese(const QString &chinese) {
    // Chinese is played from the sound file the layout gives for that text, on the shared channel.
    // English goes through playWord.
    m_context.playShared(m_context.layout().soundFile(chinese));
}

bool NewWordPracticeWindow::write(const QList<WordRecordUpdate> &updates) {
    // A failed save shows its own box (ProgramContext); the drill goes on.
    return ApplyWordRecordUpdates(wordFile(), updates);
}

void NewWordPracticeWindow::mousePressEvent(QMouseEvent *event) {
    // A click on the background stops the rule texts where they are.
    if (m_ruleTimer)
        m_ruleTimer->stop();
    QWidget::mousePressEvent(event);
}

void NewWordPracticeWindow::closeEvent(QCloseEvent *event) {
    // The timers and controls exist only after the build. Stopping the timers keeps a pending step
    // from firing into a closed window.
    if (m_built) {
        for (QTimer *t : {m_passTimer, m_ruleTimer, m_removedTimer, m_emptyTimer, m_pauseTimer})
            t->stop();
        m_spellingView->setEnabled(true);
        m_options->setEnabled(true);
    }
    // The mark decides what comes back: the new-word book is shown again, or else the main window
    // is restored.
    if (m_openerMark == u"生词") {
        if (m_book)
            m_book->show();
    } else {
        // The main window was moved off the screen when the practice opened; it goes back.
        RestoreFromOffscreen(m_context.mainWindow, 8000);
    }
    QWidget::closeEvent(event);
}
