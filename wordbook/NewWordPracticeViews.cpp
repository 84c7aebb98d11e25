// New-word practice: its start, choice and spelling views built, and the start view laid out.

#include "common/ClickableLabel.h"
#include "common/DarkRadio.h"
#include "common/Dialogs.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"
#include "wordbook/EnglishFont.h"
#include "wordbook/NewWordPracticeWindow.h"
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

namespace {

// The window's background, and the option labels' colours at rest and under the pointer.
const QColor ViewBackground(18, 74, 110);
const QColor OptionIdle(128, 128, 255);
const QColor OptionHover(0, 255, 255);
// The pause after a right spelling, matching the 1500 ms that Judgement::pause stands for.
constexpr int PauseAfterRight = 1500;

// Builds the heading label shared by the start view and the choice view's top strip; parent owns
// it.
QLabel *banner(const QString &name, QWidget *parent) {
    auto *label = new QLabel(QStringLiteral(" 生词强化练习 "), parent);
    label->setObjectName(name);
    label->setFont(sized(label->font(), 30, true));
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, QColor(255, 220, 60));
    return label;
}

// Creates a named timer owned by parent, set up but not started.
QTimer *timer(const QString &name, int interval, bool singleShot, QObject *parent) {
    auto *t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
}

// An option label: the pointer over it turns it cyan, and a click chooses its option.
class OptionLabel : public ClickableLabel {
public:
    using ClickableLabel::ClickableLabel;

protected:
    // The colour changes first, and the event is then passed on so ClickableLabel keeps its own
    // handling.
    void enterEvent(QEnterEvent *event) override {
        setTextColor(this, OptionHover);
        ClickableLabel::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override {
        setTextColor(this, OptionIdle);
        ClickableLabel::leaveEvent(event);
    }
};

} // namespace

void NewWordPracticeWindow::build() {
    m_built = true;
    // The key-sound slot is made on the context's playback engine and held by the window.
    m_keySound = std::make_unique<ChannelSlot>(m_context.playback().engine());
    setAutoFillBackground(true);
    // Window is the fill painted because of autoFillBackground, and WindowText the default text
    // colour for children that take it from the palette.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ViewBackground);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    // tim_pass fires once after 1500 ms, Timer1 repeats every 3600 ms, timhint and tim_hint fire
    // once to hide the removal label and the empty-box notice, and tim_next ends the pause after a
    // right spelling.
    m_passTimer = timer(QStringLiteral("tim_pass"), 1500, true, this);
    m_ruleTimer = timer(QStringLiteral("Timer1"), 3600, false, this);
    m_removedTimer = timer(QStringLiteral("timhint"), 4500, true, this);
    m_emptyTimer = timer(QStringLiteral("tim_hint"), 1000, true, this);
    m_pauseTimer = timer(QStringLiteral("tim_next"), PauseAfterRight, true, this);
    connect(m_passTimer, &QTimer::timeout, this, &NewWordPracticeWindow::passTimerFired);
    connect(m_ruleTimer, &QTimer::timeout, this, &NewWordPracticeWindow::nextRuleText);
    // These lambdas touch m_removed and m_emptyInfo only when fired; buildSpellingView makes those
    // labels below, before any timer can run.
    connect(m_removedTimer, &QTimer::timeout, this, [this] { m_removed->hide(); });
    connect(m_emptyTimer, &QTimer::timeout, this, [this] { m_emptyInfo->hide(); });
    connect(m_pauseTimer, &QTimer::timeout, this, &NewWordPracticeWindow::pauseTimerFired);

    // One view at a time in the same place: switching never changes the window's size.
    m_views = new QStackedWidget(this);
    m_startView = buildStartView();
    m_choiceView = buildChoiceView();
    m_spellingView = buildSpellingView();
    // Added in this order, the start view is the stack's first widget and so the one shown at
    // first.
    for (QFrame *view : {m_startView, m_choiceView, m_spellingView})
        m_views->addWidget(view);
    auto *layout = new QVBoxLayout(this);
    // No margins, so the shown view fills the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views);
}

QFrame *NewWordPracticeWindow::buildStartView() {
    auto *view = new QFrame(this);
    view->setObjectName(QStringLiteral("pnl_init"));
    // The frame first, so that it lies under the buttons it surrounds.
    m_frame = new QFrame(view);
    m_frame->setObjectName(QStringLiteral("shp_unit"));
    m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_frame->setLineWidth(2);
    setTextColor(m_frame, QColor(120, 200, 255));
    // The title label comes from the window and is moved into this view; show() is needed because
    // setParent leaves a widget hidden.
    QLabel *title = titleLabel();
    title->setParent(view);
    title->setFont(sized(title->font(), 26, true));
    setTextColor(title, Qt::white);
    title->show();
    m_banner = banner(QStringLiteral("lbltitle"), view);
    m_unitInfo = new QLabel(view);
    m_unitInfo->setObjectName(QStringLiteral("lblunitinfo"));
    m_unitInfo->setFont(sized(m_unitInfo->font(), 20));
    setTextColor(m_unitInfo, Qt::white);
    auto *choice = new QPushButton(QStringLiteral("选择练习"), view);
    choice->setObjectName(QStringLiteral("btn1"));
    auto *spelling = new QPushButton(QStringLiteral("拼写练习"), view);
    spelling->setObjectName(QStringLiteral("btn2"));
    auto *close = new QPushButton(QStringLiteral("  退    出  "), view);
    close->setObjectName(QStringLiteral("btnclose"));
    // The three start buttons share one fixed size, which layOutStart reads from the first of
    // them.
    for (QPushButton *button : {choice, spelling, close}) {
        button->setFixedSize(220, 56);
        button->setFont(sized(button->font(), 20));
    }
    // Kept as choice, spelling, close, the order in which layOutStart places them.
    m_startButtons = {choice, spelling, close};
    m_note =
        new QLabel(QStringLiteral("特别说明：一次拼写正确的生词，会直接从生词本中删除！"), view);
    m_note->setObjectName(QStringLiteral("Label3"));
    setTextColor(m_note, QColor(255, 200, 200));
    m_reviewOrder = new QCheckBox(ReviewOrderText(), view);
    m_reviewOrder->setObjectName(QStringLiteral("chkreview"));
    m_reviewOrder->setToolTip(ReviewOrderHint());
    m_reviewOrder->setFont(sized(m_reviewOrder->font(), 14));
    setTextColor(m_reviewOrder, Qt::white);
    // The saved choice is set before toggled is connected, so building neither runs
    // reviewOrderChosen nor writes the ini; the practice takes the same order at its next load.
    m_reviewOrder->setChecked(ReadReviewOrderChoice(m_context.settings().iniPath));
    m_practice.setReviewOrder(m_reviewOrder->isChecked());
    connect(m_reviewOrder, &QCheckBox::toggled, this, &NewWordPracticeWindow::reviewOrderChosen);
    connect(choice, &QPushButton::clicked, this, &NewWordPracticeWindow::startChoice);
    connect(spelling, &QPushButton::clicked, this, &NewWordPracticeWindow::startSpelling);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    view->installEventFilter(this); // placed by the layout rules on every resize
    return view;
}

void NewWordPracticeWindow::layOutStart() {
    PracticeStartSizes sizes;
    // The buttons give their fixed size and the labels their size hints, so any text change must
    // come before this call, as it does in reviewOrderChosen.
    sizes.view = m_startView->size();
    sizes.button = m_startButtons[0]->size();
    sizes.title = m_title->sizeHint();
    sizes.unitInfo = m_unitInfo->sizeHint();
    sizes.banner = m_banner->sizeHint();
    sizes.note = m_note->sizeHint();
    sizes.option = m_reviewOrder->sizeHint();
    const PracticeStartLayout layout = LayOutPracticeStart(sizes);
    m_startButtons[0]->setGeometry(layout.choice);
    m_startButtons[1]->setGeometry(layout.spelling);
    m_startButtons[2]->setGeometry(layout.close);
    m_frame->setGeometry(layout.frame);
    m_title->setGeometry(layout.title);
    m_unitInfo->setGeometry(layout.unitInfo);
    m_banner->setGeometry(layout.banner);
    m_note->setGeometry(layout.note);
    m_reviewOrder->setGeometry(layout.option);
}

void NewWordPracticeWindow::reviewOrderChosen(bool on) {
    // One save for the click; the set is read again in the order chosen. A failed save has told
    // the learner, and the order chosen still holds for this run.
    WriteReviewOrderChoice(m_context.settings().iniPath, on);
    m_practice.setReviewOrder(on);
    // The result of load is not checked: a word file that cannot be read leaves an empty set, and
    // the unit info then shows zero.
    m_practice.load(wordFile());
    // The count's text can change the label's size hint, so the view is laid out again after it.
    m_unitInfo->setText(PracticeUnitInfo(m_practice.count()));
    layOutStart();
}

QFrame *NewWordPracticeWindow::buildChoiceView() {
    auto *view = new QFrame(this);
    view->setObjectName(QStringLiteral("pnlchoice"));
    auto *top = new QFrame(view);
    top->setObjectName(QStringLiteral("pnl_top"));
    auto *bannerLabel = banner(QStringLiteral("Label7"), top);
    auto *replay = new QPushButton(QStringLiteral("♪"), top);
    replay->setObjectName(QStringLiteral("CnSpeedButton2"));
    replay->setToolTip(QStringLiteral("点击我，听一下读音"));
    replay->setFixedSize(48, 48);
    // The direction radios are children of top and the option radios of m_options, so Qt's
    // auto-exclusivity keeps them in two separate groups.
    m_chooseChinese = new QRadioButton(top);
    m_chooseChinese->setObjectName(QStringLiteral("rbchinese"));
    m_chooseChinese->setChecked(true);
    m_chooseEnglish = new QRadioButton(top);
    m_chooseEnglish->setObjectName(QStringLiteral("rbenglish"));
    UseDarkRadioLook(m_chooseChinese);
    UseDarkRadioLook(m_chooseEnglish);
    m_chooseChineseLabel = new ClickableLabel(
        QStringLiteral("Label8"),
        [this] {
            // A label click ticks its radio only while the radio is enabled, so a label cannot
            // pick a direction that has been switched off.
            if (m_chooseChinese->isEnabled())
                m_chooseChinese->setChecked(true);
        },
        top);
    m_chooseChineseLabel->setText(QStringLiteral("选择中文"));
    m_chooseEnglishLabel = new ClickableLabel(
        QStringLiteral("Label9"),
        [this] {
            if (m_chooseEnglish->isEnabled())
                m_chooseEnglish->setChecked(true);
        },
        top);
    m_chooseEnglishLabel->setText(QStringLiteral("选择英文"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->addWidget(bannerLabel);
    topLayout->addStretch(1);
    topLayout->addWidget(replay);
    topLayout->addSpacing(20);
    topLayout->addWidget(m_chooseChinese);
    topLayout->addWidget(m_chooseChineseLabel);
    topLayout->addWidget(m_chooseEnglish);
    topLayout->addWidget(m_chooseEnglishLabel);
    // The replay reads the prompt's side: English when Chinese is to be chosen, Chinese otherwise;
    // with an empty set it does nothing.
    connect(replay, &QPushButton::clicked, this, [this] {
        if (m_practice.isEmpty())
            return;
        if (m_chooseChinese->isChecked())
            readEnglish(m_practice.current().english);
        else
            readChinese(m_practice.current().chinese);
    });
    // Both labels are cast to QWidget so the braced list has a single element type.
    for (QWidget *label : {static_cast<QWidget *>(m_chooseChineseLabel),
                           static_cast<QWidget *>(m_chooseEnglishLabel)}) {
        setTextColor(label, Qt::white);
        label->setFont(sized(label->font(), 18));
    }

    m_topic = new QLabel(view);
    m_topic->setObjectName(QStringLiteral("lbl_topic"));
    m_topicFont = sized(m_topic->font(), 48, true);
    m_topic->setFont(m_topicFont);
    m_topic->setAlignment(Qt::AlignCenter);
    m_topic->setWordWrap(true);
    setTextColor(m_topic, QColor(255, 255, 0));

    m_options = new QFrame(view);
    m_options->setObjectName(QStringLiteral("pnl_choice"));
    auto *optionsLayout = new QVBoxLayout(m_options);
    const char *radioNames[4] = {"rba", "rbb", "rbc", "rbd"};
    const char *labelNames[4] = {"lbla", "lblb", "lblc", "lbld"};
    for (int p = 0; p < 4; ++p) {
        m_optionRadios[p] = new QRadioButton(m_options);
        m_optionRadios[p]->setObjectName(QString::fromLatin1(radioNames[p]));
        UseDarkRadioLook(m_optionRadios[p]);
        // A click on the label goes to chooseOption, while a tick on the radio reaches judgeOption
        // through toggled below.
        m_optionLabels[p] = new OptionLabel(
            QString::fromLatin1(labelNames[p]), [this, p] { chooseOption(p); }, m_options);
        m_optionFont = sized(m_optionLabels[p]->font(), 26);
        m_optionLabels[p]->setFont(m_optionFont);
        m_optionLabels[p]->setMinimumWidth(480);
        setTextColor(m_optionLabels[p], OptionIdle);
        // Judged when it becomes ticked: a click on the option already ticked is no new answer.
        connect(m_optionRadios[p], &QRadioButton::toggled, this, [this, p](bool ticked) {
            if (ticked)
                judgeOption(p);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(m_optionRadios[p]);
        row->addWidget(m_optionLabels[p], 1);
        optionsLayout->addLayout(row);
    }

    auto *bottom = new QFrame(view);
    bottom->setObjectName(QStringLiteral("pnl_bot"));
    m_choiceState = new QLabel(bottom);
    m_choiceState->setObjectName(QStringLiteral("lblchoicestate"));
    m_choiceState->setFont(sized(m_choiceState->font(), 18));
    auto *back = new QPushButton(QStringLiteral("返回"), bottom);
    back->setObjectName(QStringLiteral("btnback"));
    back->setFixedSize(140, 44);
    connect(back, &QPushButton::clicked, this, &NewWordPracticeWindow::backToStart);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addWidget(m_choiceState, 1);
    bottomLayout->addWidget(back);
    bottomLayout->addStretch(1);

    auto *layout = new QVBoxLayout(view);
    layout->addWidget(top);
    layout->addWidget(m_topic, 1);
    // Centred at its own width, which the labels' 480 minimum keeps from shrinking below that.
    layout->addWidget(m_options, 0, Qt::AlignHCenter);
    layout->addSpacing(40);
    layout->addWidget(bottom);
    return view;
}

QFrame *NewWordPracticeWindow::buildSpellingView() {
    auto *view = new QFrame(this);
    view->setObjectName(QStringLiteral("pnlmain"));
    m_chinese = new QLabel(view);
    m_chinese->setObjectName(QStringLiteral("lblchinese"));
    m_chinese->setFont(sized(m_chinese->font(), 44, true));
    m_chinese->setWordWrap(true);
    setTextColor(m_chinese, QColor(255, 255, 0));
    auto *sound = new QPushButton(QStringLiteral("♪"), view);
    sound->setObjectName(QStringLiteral("btn_wordsnd"));
    sound->setFixedSize(48, 48);
    // This button always reads the Chinese meaning of the current word, whichever read radio is
    // ticked; with an empty set it does nothing.
    connect(sound, &QPushButton::clicked, this, [this] {
        if (!m_practice.isEmpty())
            readChinese(m_practice.current().chinese);
    });
    m_readChinese = new QRadioButton(view);
    m_readChinese->setObjectName(QStringLiteral("rb_chinese"));
    m_readChinese->setChecked(true);
    m_readEnglish = new QRadioButton(view);
    m_readEnglish->setObjectName(QStringLiteral("rb_english"));
    UseDarkRadioLook(m_readChinese);
    UseDarkRadioLook(m_readEnglish);
    auto *readChineseLabel = new ClickableLabel(
        QStringLiteral("Label1"), [this] { m_readChinese->setChecked(true); }, view);
    readChineseLabel->setText(QStringLiteral("朗读中文"));
    auto *readEnglishLabel = new ClickableLabel(
        QStringLiteral("Label2"), [this] { m_readEnglish->setChecked(true); }, view);
    readEnglishLabel->setText(QStringLiteral("朗读英文"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_chinese);
    top->addWidget(sound);
    top->addStretch(1);
    top->addWidget(m_readChinese);
    top->addWidget(readChineseLabel);
    top->addWidget(m_readEnglish);
    top->addWidget(readEnglishLabel);

    m_wordHint = new QLabel(PracticeRuleTexts().constFirst(), view);
    m_wordHint->setObjectName(QStringLiteral("lblwordhint"));
    m_wordHint->setFont(sized(m_wordHint->font(), 16));
    auto *hintButton = new QPushButton(QStringLiteral("?"), view);
    hintButton->setObjectName(QStringLiteral("btnhint"));
    hintButton->setToolTip(QStringLiteral("单词提示，点击后，做题次数会自动增加一次！"));
    hintButton->setFixedSize(28, 28);
    connect(hintButton, &QPushButton::clicked, this, &NewWordPracticeWindow::hint);
    m_typed = new QLineEdit(view);
    m_typed->setObjectName(QStringLiteral("txtword"));
    // With the input method off, keys reach the box as plain characters instead of going through
    // an input method's composition.
    m_typed->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_typed->setAlignment(Qt::AlignCenter);
    m_typed->setFont(EnglishFont(sized(m_typed->font(), 36, true)));
    m_typed->setFixedSize(520, 60);
    // The box's events pass through the window's eventFilter before the box handles them.
    m_typed->installEventFilter(this);
    m_removed = new QLabel(view);
    m_removed->setObjectName(QStringLiteral("lblxiaoshi"));
    m_removed->setFont(sized(m_removed->font(), 18, true));
    m_removed->setWordWrap(true);
    setTextColor(m_removed, QColor(120, 255, 120));
    // Hidden until a removal is announced; timhint hides it again 4500 ms after being started.
    m_removed->hide();
    m_emptyInfo = new QLabel(EmptyBoxText(), view);
    m_emptyInfo->setObjectName(QStringLiteral("lblinfo"));
    setTextColor(m_emptyInfo, QColor(255, 160, 160));
    // Hidden until an empty box is judged; tim_hint hides it again after 1000 ms.
    m_emptyInfo->hide();
    m_state = new QLabel(view);
    m_state->setObjectName(QStringLiteral("lblstate"));
    m_state->setFont(sized(m_state->font(), 18));

    auto *clear = new QPushButton(QStringLiteral("重新输入"), view);
    clear->setObjectName(QStringLiteral("btnclear"));
    auto *judge = new QPushButton(QStringLiteral("判断"), view);
    judge->setObjectName(QStringLiteral("btnjudge"));
    auto *exit = new QPushButton(QStringLiteral("返回"), view);
    exit->setObjectName(QStringLiteral("btnexit"));
    for (QPushButton *button : {clear, judge, exit})
        button->setFixedSize(120, 44);
    connect(clear, &QPushButton::clicked, this, [this] {
        // The box is emptied and takes the focus back, so typing can go on without a click.
        m_typed->clear();
        m_typed->setFocus();
    });
    connect(judge, &QPushButton::clicked, this, &NewWordPracticeWindow::judgeButton);
    connect(exit, &QPushButton::clicked, this, &NewWordPracticeWindow::backToStart);

    // The box, its labels and the buttons stand where the layout rules put them.
    m_spellingParts = {m_wordHint, hintButton, clear, judge, exit};
    // This layout holds only the top row, a stretch and the state line; the box, the removal
    // label, the empty-box notice and the parts above are left out of it and placed by hand.
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addWidget(m_state);
    // The view's events also pass through the window's eventFilter.
    view->installEventFilter(this);
    return view;
}
