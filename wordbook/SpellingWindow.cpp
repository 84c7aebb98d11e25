/*
 * Builds and runs the spelling window around a SpellingDrill. Controls and timers are created on
 * the first setVisible(true) and placed by LayOutSpelling whenever the work area resizes. The
 * drill starts on the first show. Typing judges by the automatic rule, Enter and the "判断" button
 * by their own rules. apply writes the updates, shows marks and plays sounds, then arms the pause
 * timer. When that timer fires, a pending next word is shown. m_nextPending and the running pause
 * timer together make further input wait while a next word is pending.
 */
#include "wordbook/SpellingWindow.h"

#include "common/ClickableLabel.h"
#include "common/DarkRadio.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "context/ProgramContext.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"
#include "wordbook/EnglishFont.h"
#include "wordbook/NewWordNotice.h"
#include "wordbook/WindowStyle.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

const QColor WorkBackground(16, 70, 104);
constexpr int WordHintTop = 96;
constexpr int MarkSize = 56;

// The right and wrong marks beside the box: a green tick and a red cross.
QPixmap markPicture(bool right) {
    // The pen is 8 wide and every point lies between 8 and 48, so both marks fit inside the
    // 56-pixel square.
    QPixmap picture(MarkSize, MarkSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(right ? QColor(60, 220, 90) : QColor(240, 60, 60), 8, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        painter.drawPolyline(QPolygonF({QPointF(8, 30), QPointF(22, 45), QPointF(48, 12)}));
    } else {
        painter.drawLine(QPointF(12, 12), QPointF(44, 44));
        painter.drawLine(QPointF(44, 12), QPointF(12, 44));
    }
    return picture;
}

QLabel *markLabel(const QString &name, bool right, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(markPicture(right));
    label->setFixedSize(MarkSize, MarkSize);
    // Marks start hidden; apply shows them and pauseTimerFired or askRestart hide them.
    label->hide();
    return label;
}

QTimer *timer(const QString &name, int interval, bool singleShot, QObject *parent) {
    // Parented to the window, so each timer is destroyed with it.
    auto *t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

SpellingWindow::SpellingWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_drill(context.unit.words)
    , m_wordFile(context.unit.wordFilePath) {
    setObjectName(QStringLiteral("Tfrm_WordPinXie"));
    setWindowTitle(QStringLiteral("单词拼写"));
    // The instances inside the module area go when they close; the one made at start stays.
    if (parent)
        setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
}

SpellingWindow::~SpellingWindow() = default;

void SpellingWindow::build() {
    // m_built tells layOut, showHint, setVisible and closeEvent that the controls and timers
    // exist.
    m_built = true;
    // A channel slot of its own for the key click played on every edit in typedCharacter.
    m_keySound = std::make_unique<ChannelSlot>(m_context.playback().engine());
    m_work = new QFrame(this);
    m_work->setObjectName(QStringLiteral("pnlwordmain"));
    m_work->setAutoFillBackground(true);
    QPalette palette = m_work->palette();
    palette.setColor(QPalette::Window, WorkBackground);
    palette.setColor(QPalette::WindowText, Qt::white);
    m_work->setPalette(palette);
    m_work->installEventFilter(this); // resizes
    m_work->setGeometry(rect());

    m_chinese = new QLabel(m_work);
    m_chinese->setObjectName(QStringLiteral("lblchinese"));
    m_chinese->setFont(sized(m_chinese->font(), 40, true));
    setTextColor(m_chinese, QColor(255, 255, 0));
    m_sound = new QPushButton(QStringLiteral("♪"), m_work);
    m_sound->setObjectName(QStringLiteral("btn_wordsnd"));
    m_sound->setFixedSize(48, 48);
    m_sound->setToolTip(QStringLiteral("点击我，听一下读音"));
    connect(m_sound, &QPushButton::clicked, this, &SpellingWindow::readWord);
    // Both this button and the "?" beside the rules call showHint.
    m_hintButton = new QPushButton(QStringLiteral("查看提示"), m_work);
    m_hintButton->setObjectName(QStringLiteral("btnhint"));
    m_hintButton->setFixedSize(110, 40);
    connect(m_hintButton, &QPushButton::clicked, this, &SpellingWindow::showHint);

    m_readPanel = new QFrame(m_work);
    m_readPanel->setObjectName(QStringLiteral("pnl_type"));
    m_readChinese = new QRadioButton(m_readPanel);
    m_readChinese->setObjectName(QStringLiteral("rb_chinese"));
    // Chinese reading is the default; readWord checks this choice each time it reads.
    m_readChinese->setChecked(true);
    m_readEnglish = new QRadioButton(m_readPanel);
    m_readEnglish->setObjectName(QStringLiteral("rb_english"));
    UseDarkRadioLook(m_readChinese);
    UseDarkRadioLook(m_readEnglish);
    // Clicking either label checks its radio and reads the word at once with the new choice.
    auto *chineseLabel = new ClickableLabel(
        QStringLiteral("Label1"),
        [this] {
            m_readChinese->setChecked(true);
            readWord();
        },
        m_readPanel);
    chineseLabel->setText(QStringLiteral("朗读中文"));
    auto *englishLabel = new ClickableLabel(
        QStringLiteral("Label2"),
        [this] {
            m_readEnglish->setChecked(true);
            readWord();
        },
        m_readPanel);
    englishLabel->setText(QStringLiteral("朗读英文"));
    auto *readLayout = new QHBoxLayout(m_readPanel);
    readLayout->setContentsMargins(4, 4, 4, 4);
    readLayout->addWidget(m_readChinese);
    readLayout->addWidget(chineseLabel);
    readLayout->addSpacing(12);
    readLayout->addWidget(m_readEnglish);
    readLayout->addWidget(englishLabel);
    m_readPanel->adjustSize();

    m_wordHint = new QLabel(m_work);
    m_wordHint->setObjectName(QStringLiteral("lblwordhint"));
    m_wordHint->setFont(EnglishFont(sized(m_wordHint->font(), 64, true)));
    m_wordHint->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    setTextColor(m_wordHint, QColor(120, 255, 160));
    m_wordHint->hide();
    // Starts with the first rule, matching m_ruleIndex 0, so nextRuleText's first turn shows the
    // second.
    m_rules = new QLabel(SpellingRuleTexts().constFirst(), m_work);
    m_rules->setObjectName(QStringLiteral("lblinfohint"));
    m_rules->setFont(sized(m_rules->font(), 16));
    // As wide as the longest rule, so that the button beside it stays put.
    int rulesWidth = 0;
    for (const QString &rule : SpellingRuleTexts())
        rulesWidth = qMax(rulesWidth, m_rules->fontMetrics().horizontalAdvance(rule) + 8);
    // 26 high, the same as the "?" button placed beside it.
    m_rules->setFixedSize(rulesWidth, 26);
    m_rulesButton = new QPushButton(QStringLiteral("?"), m_work);
    m_rulesButton->setObjectName(QStringLiteral("btninfohint"));
    m_rulesButton->setFixedSize(26, 26);
    m_rulesButton->setToolTip(QStringLiteral("查看提示"));
    connect(m_rulesButton, &QPushButton::clicked, this, &SpellingWindow::showHint);

    m_typed = new QLineEdit(m_work);
    m_typed->setObjectName(QStringLiteral("txtword"));
    // With input methods off, keys reach the box directly as characters.
    m_typed->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_typed->setAlignment(Qt::AlignCenter);
    m_typed->setToolTip(QStringLiteral("如拼写的错误次数超过3次，将自动加入生词本。"));
    m_typed->setFont(EnglishFont(sized(m_typed->font(), 36, true)));
    m_typed->setFixedSize(520, 60);
    // Watched so that Enter is caught before the line edit sees it, and key releases can check for
    // an empty box.
    m_typed->installEventFilter(this);
    // textEdited fires only for user edits, not for clear or setText, so showWord and "清除单词"
    // clearing the box trigger no judgement.
    connect(m_typed, &QLineEdit::textEdited, this, &SpellingWindow::typedCharacter);
    m_right = markLabel(QStringLiteral("imgright"), true, m_work);
    m_wrong = markLabel(QStringLiteral("imgwrong"), false, m_work);
    m_emptyInfo = new QLabel(QStringLiteral("没有输入单词，请在此处输入单词！"), m_work);
    m_emptyInfo->setObjectName(QStringLiteral("lblinfo"));
    setTextColor(m_emptyInfo, QColor(255, 160, 160));
    m_emptyInfo->adjustSize();
    m_emptyInfo->hide();
    m_state = new QLabel(m_work);
    m_state->setObjectName(QStringLiteral("lblstate"));
    m_state->setFont(sized(m_state->font(), 18));

    m_fav = new QPushButton(QStringLiteral("加入生词本"), m_work);
    m_fav->setObjectName(QStringLiteral("btnfav"));
    m_clear = new QPushButton(QStringLiteral("清除单词"), m_work);
    m_clear->setObjectName(QStringLiteral("btnclear"));
    m_judge = new QPushButton(QStringLiteral("判断"), m_work);
    m_judge->setObjectName(QStringLiteral("btnjudge"));
    m_exit = new QPushButton(QStringLiteral("返回"), m_work);
    m_exit->setObjectName(QStringLiteral("btnexit"));
    for (QPushButton *button : {m_fav, m_clear, m_judge, m_exit})
        button->setFixedSize(120, 44);
    connect(m_fav, &QPushButton::clicked, this, &SpellingWindow::addToNewWordBook);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_typed->clear(); });
    connect(m_judge, &QPushButton::clicked, this, &SpellingWindow::judgeButton);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);

    // Rule text turns every 3.6 s; the mark pause lasts 1.5 s once; the hint shrinks every 15 ms;
    // the empty notice hides after 1 s.
    m_ruleTimer = timer(QStringLiteral("Timer1"), 3600, false, this);
    m_pauseTimer = timer(QStringLiteral("timpd"), 1500, true, this);
    m_hintTimer = timer(QStringLiteral("timhint"), HintShrink::StepInterval, false, this);
    m_emptyTimer = timer(QStringLiteral("tim_hint"), 1000, true, this);
    connect(m_ruleTimer, &QTimer::timeout, this, &SpellingWindow::nextRuleText);
    connect(m_pauseTimer, &QTimer::timeout, this, &SpellingWindow::pauseTimerFired);
    connect(m_hintTimer, &QTimer::timeout, this, &SpellingWindow::hintStep);
    connect(m_emptyTimer, &QTimer::timeout, this, [this] { m_emptyInfo->hide(); });
}

void SpellingWindow::layOut() {
    // Resize events can arrive before build; without controls there is nothing to place.
    if (!m_built)
        return;
    SpellingLayoutSizes sizes;
    sizes.area = m_work->size();
    sizes.typed = m_typed->size();
    // The read panel's size comes from its own layout's size hint, not from its current geometry.
    sizes.readPanel = m_readPanel->sizeHint();
    sizes.hintButton = m_hintButton->size();
    // All four row buttons share one fixed size, so the judge button stands for them all.
    sizes.button = m_judge->size();
    sizes.ruleLabel = m_rules->size();
    sizes.ruleButton = m_rulesButton->size();
    sizes.info = m_emptyInfo->sizeHint();
    sizes.mark = m_right->size();
    sizes.wordHintTop = WordHintTop;
    m_layout = LayOutSpelling(sizes);
    m_typed->setGeometry(m_layout.typed);
    m_readPanel->setGeometry(m_layout.readPanel);
    m_hintButton->setGeometry(m_layout.hintButton);
    // The meaning with its read-aloud button right after it, short of the hint button.
    const int soundRoom = m_sound->width() + 12;
    // Keeps the meaning short of the hint button: with the button at x 550 and a 48-wide sound
    // button, room is 60 and the width at most 446, so the sound button spans 482 to 530, 20 left
    // of it.
    const int chineseWidth =
        qBound(0, m_chinese->sizeHint().width(), m_layout.hintButton.left() - 24 - 20 - soundRoom);
    m_chinese->setGeometry(24, 10, chineseWidth, 76);
    m_sound->move(m_chinese->geometry().right() + 1 + 12,
                  m_chinese->geometry().center().y() - m_sound->height() / 2);
    // While the hint shrinks, hintStep drives the label's height; setting the full rectangle here
    // would undo the shrinking.
    if (!m_hint.running())
        m_wordHint->setGeometry(m_layout.wordHint);
    m_clear->setGeometry(m_layout.clear);
    m_fav->setGeometry(m_layout.fav);
    m_judge->setGeometry(m_layout.judge);
    m_exit->setGeometry(m_layout.exit);
    m_emptyInfo->setGeometry(m_layout.info);
    m_rules->setGeometry(m_layout.ruleLabel);
    m_rulesButton->setGeometry(m_layout.ruleButton);
    m_right->setGeometry(m_layout.mark);
    m_wrong->setGeometry(m_layout.mark);
    // The word counter sits along the bottom, 44 up from the area's lower edge.
    m_state->setGeometry(24, m_work->height() - 44, m_work->width() - 48, 32);
}

void SpellingWindow::setVisible(bool visible) {
    // Built before the first showing, so that the controls show with the window.
    if (visible && !m_built)
        build();
    QWidget::setVisible(visible);
}

void SpellingWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Before build there is no work area; after, its resize reaches eventFilter, which lays out
    // again.
    if (m_work)
        m_work->setGeometry(rect());
}

void SpellingWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The window is shown once per instance; the main window showing again does not restart it.
    if (m_started)
        return;
    m_started = true;
    // Turns the rule text for the window's whole life, until closeEvent stops it.
    m_ruleTimer->start();
    layOut();
    m_right->hide();
    m_wrong->hide();
    m_rules->show();
    // Begins at the first word even if the drill was used before showing.
    m_drill.restart();
    showWord();
}

bool SpellingWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_work && event->type() == QEvent::Resize) {
        layOut();
    } else if (watched == m_typed && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both the main Return key and the keypad Enter judge; returning true keeps the line edit
        // from also handling the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            judgeEnter();
            return true;
        }
    } else if (watched == m_typed && event->type() == QEvent::KeyRelease) {
        // Checked on release, after the key has changed the text, so deleting the last letter
        // shows the notice; each such release restarts the 1 s timer.
        if (m_typed->text().isEmpty()) {
            m_emptyInfo->show();
            m_emptyTimer->start();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpellingWindow::showWord() {
    m_wordHint->setText(m_drill.english());
    // Two leading spaces pad the meaning inside its label.
    m_chinese->setText(QStringLiteral("  ") + m_drill.chinese());
    // Laid out again because the meaning's width depends on its new text.
    layOut();
    m_state->setText(SpellingStateText(m_drill.index(), m_drill.count()));
    m_typed->clear();
    m_typed->setFocus();
    // Each new word is read aloud as soon as it shows.
    readWord();
}

void SpellingWindow::readWord() {
    // With no words there is nothing to read.
    if (m_drill.count() == 0)
        return;
    if (m_readChinese->isChecked())
        m_context.playShared(m_context.layout().soundFile(m_drill.chinese()));
    else
        m_context.playWord(m_drill.english());
}

void SpellingWindow::typedCharacter() {
    // The click plays on every edit, deletions included, even when judging is skipped.
    PlayFeedbackSound(*m_keySound, m_context.layout(), QStringLiteral("tip.mp3"));
    if (pausing() && m_nextPending)
        return; // the word is judged already; the next one is on its way
    // A partial word gives NotJudged, so apply does nothing until the box holds the whole word
    // exactly.
    apply(m_drill.judge(m_typed->text(), SpellingDrill::Rule::Automatic),
          SpellingDrill::Rule::Automatic);
}

void SpellingWindow::judgeEnter() {
    if (pausing() && m_nextPending)
        return; // the next word is on its way
    apply(m_drill.judge(m_typed->text(), SpellingDrill::Rule::Enter), SpellingDrill::Rule::Enter);
}

void SpellingWindow::judgeButton() {
    if (pausing() && m_nextPending)
        return;
    apply(m_drill.judge(m_typed->text(), SpellingDrill::Rule::Button), SpellingDrill::Rule::Button);
}

void SpellingWindow::apply(const SpellingDrill::Judgement &judgement, SpellingDrill::Rule rule) {
    using Result = SpellingDrill::Judgement::Result;
    // Covers the automatic rule on a partial word and an empty unit: no marks, sounds or writes.
    if (judgement.result == Result::NotJudged)
        return;
    // A failed save shows its own box (ProgramContext); the drill goes on.
    for (const WordRecordUpdate &update : judgement.updates)
        ApplyWordRecordUpdate(m_wordFile, update);
    // A wrong answer shows the cross for the pause; m_nextPending is false, so the timer only
    // clears the mark and the word stays.
    if (judgement.result == Result::Wrong) {
        m_right->hide();
        m_wrong->show();
        m_nextPending = false;
        m_pauseTimer->start();
        m_context.playShared(m_context.layout().feedbackSound(QStringLiteral("think.mp3")));
        // The notice box appears after the cross is shown; under the Enter rule the cross is taken
        // down once the box is dismissed.
        if (judgement.flaggedAutomatically) {
            m_context.dialogs().information(this, SpellingAutoFlagTitle(), SpellingAutoFlagText());
            if (rule == SpellingDrill::Rule::Enter)
                m_wrong->hide();
        }
        return;
    }
    // The right sound is picked at random among the right_ files by m_context.random().below(6).
    m_context.playShared(m_context.layout().feedbackSound(
        QStringLiteral("right_%1.mp3").arg(m_context.random().below(6))));
    // Only the Enter rule shows the tick; the automatic and button rules go straight to the pause.
    if (rule == SpellingDrill::Rule::Enter) {
        m_wrong->hide();
        m_right->show();
    }
    // At the last word the restart question comes at once, with no pause and no pending word.
    if (judgement.wasLastWord) {
        askRestart();
        return;
    }
    m_nextPending = true;
    // After the automatic and button rules nothing responds until the next word shows.
    if (rule != SpellingDrill::Rule::Enter)
        m_work->setEnabled(false);
    m_pauseTimer->start();
}

bool SpellingWindow::pausing() const {
    // The timer is null before build, so pausing is false then.
    return m_pauseTimer && m_pauseTimer->isActive();
}

void SpellingWindow::pauseTimerFired() {
    // Stopping first leaves pausing() false when this is called directly rather than from the
    // timer.
    m_pauseTimer->stop();
    m_right->hide();
    m_wrong->hide();
    m_work->setEnabled(true);
    if (m_nextPending) {
        m_nextPending = false;
        // next returns false only at the last word, which apply already sends to askRestart
        // instead.
        if (m_drill.next())
            showWord();
    }
}

void SpellingWindow::askRestart() {
    // Yes starts over from the first word with the marks and any pending pause cleared; no closes
    // the window.
    if (m_context.dialogs().question(this, SpellingRestartTitle(), SpellingRestartText())) {
        m_pauseTimer->stop();
        m_nextPending = false;
        m_right->hide();
        m_wrong->hide();
        m_drill.restart();
        showWord();
    } else {
        close();
    }
}

void SpellingWindow::showHint() {
    // A second click while shrinking is ignored, so the height and timer are not restarted midway.
    if (!m_built || m_hint.running())
        return;
    m_rules->hide();
    m_wordHint->setGeometry(m_layout.wordHint);
    m_wordHint->show();
    // The full height is the step count: a label 204 high shrinks away in 204 steps, about 3.06 s.
    m_hint.start(m_wordHint->height());
    m_hintTimer->start();
}

void SpellingWindow::hintStep() {
    if (m_hint.step()) {
        // resize keeps the label's top, so only its bottom edge moves up.
        m_wordHint->resize(m_wordHint->width(), m_hint.height());
        return;
    }
    m_hintTimer->stop();
    m_wordHint->hide();
    // The full rectangle is restored before the rules come back, ready for the next hint.
    m_wordHint->setGeometry(m_layout.wordHint);
    m_rules->show();
}

void SpellingWindow::addToNewWordBook() {
    if (m_drill.count() == 0)
        return;
    // The notice shows only when the write succeeds; flagging counts no attempt.
    if (ApplyWordRecordUpdate(m_wordFile, m_drill.flag()))
        m_context.dialogs().information(this, QStringLiteral("提示！"),
                                        AddedToNewWordBookText(m_drill.english()));
}

void SpellingWindow::nextRuleText() {
    const QStringList rules = SpellingRuleTexts();
    // Cycles 0, 1, 2, 0 over the rule texts.
    m_ruleIndex = (m_ruleIndex + 1) % int(rules.size());
    m_rules->setText(rules.at(m_ruleIndex));
}

void SpellingWindow::closeEvent(QCloseEvent *event) {
    // Before build the timers do not exist; the rule, pause and hint timers are stopped here.
    if (m_built) {
        m_ruleTimer->stop();
        m_pauseTimer->stop();
        m_hintTimer->stop();
    }
    QWidget::closeEvent(event);
}
