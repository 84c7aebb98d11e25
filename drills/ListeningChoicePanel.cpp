#include "drills/ListeningChoicePanel.h"

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "content/WordRecordUpdate.h"
#include "context/ProgramContext.h"
#include "drills/PanelParts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHideEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int TopBandHeight = 63;
constexpr int BottomBandHeight = 72;
constexpr QSize PromptSize{640, 140};
constexpr QSize OptionSize{520, 66};
constexpr int PictureSide = 300;

const QColor OptionColours[] = {{214, 108, 40}, {52, 150, 78}, {46, 112, 196}, {168, 64, 150}};

} // namespace

ListeningChoicePanel::ListeningChoicePanel(ProgramContext &context, QTimer *nextQuestion,
                                           QTimer *hidePicture, QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_nextQuestion(nextQuestion)
    , m_hidePicture(hidePicture) {
    setObjectName(QStringLiteral("pnl_tylx"));
    setAccessibleName(QStringLiteral("听音练习"));
    PanelParts::Paint(this, PanelParts::DarkBackground);
    connect(m_nextQuestion, &QTimer::timeout, this, &ListeningChoicePanel::nextQuestionTimeout);
    connect(m_hidePicture, &QTimer::timeout, this, [this] {
        m_hidePicture->stop();
        hideFeedback();
    });
}

void ListeningChoicePanel::build() {
    // Made on the first start: most runs of the program never open this drill.
    m_top = PanelParts::Band(QStringLiteral("Panel3"), TopBandHeight, this);
    m_rule = PanelParts::Label(QStringLiteral("Label5"),
                               QStringLiteral("每题的训练，直到做正确后，再进入下一题。"), m_top,
                               14, QColor(255, 220, 120));
    m_remaining = PanelParts::Label(QStringLiteral("lbl_tylx_shengyu"), QString(), m_top, 14,
                                    QColor(255, 220, 120));
    m_remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("shp_tylx"));
    m_frame->setStyleSheet(
        QStringLiteral("#shp_tylx { border: 3px solid rgb(90, 150, 190); border-radius: 40px; }"));
    m_prompt = new ClickableLabel(
        QStringLiteral("lbl_tylx_word"),
        [this] {
            if (!m_drill || m_drill->finished())
                return;
            const auto &question = m_drill->question();
            if (mode() == ListeningChoiceDrill::Mode::ChineseToEnglish)
                m_context.playShared(m_context.layout().soundFile(question.prompt));
            else
                m_context.playWord(question.prompt);
        },
        this);
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    PanelParts::SetTextColour(m_prompt, Qt::yellow);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgkw1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->hide();

    for (int i = 0; i < 4; ++i) {
        QPushButton *button =
            PanelParts::Button(QStringLiteral("btn%1").arg(i + 1), QString(), this, 20);
        button->setFixedSize(OptionSize);
        const QColor colour = OptionColours[i];
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %2;"
                           " border-radius: 8px; font-weight: bold; }"
                           "QPushButton:hover { border-color: yellow; }")
                .arg(colour.name(), colour.lighter(140).name()));
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        m_options[i] = button;
    }

    m_bottom = PanelParts::Band(QStringLiteral("pnl_tylx_bottom"), BottomBandHeight, this);
    const PanelParts::Option option =
        PanelParts::MakeOption(QStringLiteral("chk_tylx_auto"), QStringLiteral("Label1"),
                               QStringLiteral("将选错的单词加入生词本"), m_bottom);
    m_flagOption = option.box;
    m_flagLabel = option.label;
    m_flagOption->setChecked(true);
    m_chinese = new QRadioButton(m_bottom);
    m_chinese->setObjectName(QStringLiteral("rb_chinese"));
    m_english = new QRadioButton(m_bottom);
    m_english->setObjectName(QStringLiteral("rb_english"));
    m_english->setChecked(true);
    for (QRadioButton *radio : {m_chinese, m_english})
        radio->setFocusPolicy(Qt::NoFocus);
    QRadioButton *chinese = m_chinese;
    QRadioButton *english = m_english;
    m_chineseLabel = new ClickableLabel(
        QStringLiteral("Label3"), [chinese] { chinese->setChecked(true); }, m_bottom);
    m_chineseLabel->setText(QStringLiteral("听中文选英文"));
    m_englishLabel = new ClickableLabel(
        QStringLiteral("Label4"), [english] { english->setChecked(true); }, m_bottom);
    m_englishLabel->setText(QStringLiteral("听英文选中文"));
    for (QLabel *label :
         {static_cast<QLabel *>(m_chineseLabel), static_cast<QLabel *>(m_englishLabel)}) {
        label->setFont(m_flagLabel->font());
        PanelParts::SetTextColour(label, Qt::white);
    }
    m_back = PanelParts::Button(QStringLiteral("btn_tylx_close"), QStringLiteral("返回"), m_bottom);
    m_back->setFixedSize(120, 46);
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_nextQuestion->stop();
        setEnabled(true);
        Q_EMIT leave();
    });
    PanelParts::ShowNewChildren(this);
}

ListeningChoiceDrill::Mode ListeningChoicePanel::mode() const {
    return m_chinese && m_chinese->isChecked() ? ListeningChoiceDrill::Mode::ChineseToEnglish
                                               : ListeningChoiceDrill::Mode::EnglishToChinese;
}

QLabel *ListeningChoicePanel::promptLabel() const {
    return m_prompt;
}

bool ListeningChoicePanel::canStart() {
    if (ListeningChoiceDrill::CanRun(m_context.unit.words, mode()))
        return true;
    m_context.dialogs().information(this, ListeningTitle(), ListeningTooFewWordsText());
    return false;
}

void ListeningChoicePanel::start() {
    if (!m_top)
        build();
    m_nextQuestion->stop();
    m_hidePicture->stop();
    hideFeedback();
    setEnabled(true);
    m_drill = std::make_unique<ListeningChoiceDrill>(m_context.unit.words, m_context.random());
    m_context.dictation.position = 0;
    layOut();
    ask();
}

void ListeningChoicePanel::ask() {
    m_nextQuestion->stop();
    const ListeningChoiceDrill::Asked asked = m_drill->ask(mode());
    if (asked != ListeningChoiceDrill::Asked::Question) {
        // Every word answered right; a pool that lost its variety mid-way ends the drill too.
        m_context.dialogs().information(this, ListeningTitle(), ListeningDoneText());
        Q_EMIT practicePageRequested();
        return;
    }
    const auto &question = m_drill->question();
    for (int i = 0; i < 4; ++i)
        m_options[i]->setText(question.options[i]);
    m_prompt->setText(question.prompt);
    m_prompt->setToolTip(question.answer);
    fitPromptFont(question.promptPoints);
    m_remaining->setText(ListeningRemainingText(m_drill->remaining()));
    layOut();
    if (question.promptIsEnglish)
        m_context.playWord(question.prompt);
    else
        m_context.playShared(m_context.layout().soundFile(question.prompt));
}

void ListeningChoicePanel::fitPromptFont(int points) {
    // The prompt takes its size by length; a prompt that would still not fit its label (a long
    // phrase) is made smaller instead of being cut off.
    QFont font(QStringLiteral("Arial Black"));
    font.setWeight(QFont::Black);
    int size = points;
    for (; size > 12; size -= 2) {
        font.setPointSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(QPoint(0, 0), PromptSize), Qt::AlignCenter | Qt::TextWordWrap, m_prompt->text());
        if (needed.width() <= PromptSize.width() && needed.height() <= PromptSize.height())
            break;
    }
    font.setPointSize(size);
    m_prompt->setFont(font);
}

void ListeningChoicePanel::choose(int option) {
    if (!m_drill || m_drill->finished() || !isEnabled() || m_nextQuestion->isActive())
        return;
    Random &random = m_context.random();
    const ListeningChoiceDrill::Outcome outcome =
        m_drill->choose(option, m_flagOption->isChecked());
    if (!outcome.right) {
        showFeedback(QStringLiteral("wrong%1.gif").arg(random.below(5)));
        m_hidePicture->start();
        for (const WordRecordUpdate &update : outcome.updates)
            ApplyWordRecordUpdate(m_context.unit.wordFilePath, update);
        m_context.playShared(
            m_context.layout().feedbackSound(QStringLiteral("think%1.mp3").arg(random.below(4))));
        return;
    }
    showFeedback(QStringLiteral("right%1.gif").arg(random.below(6)));
    for (const WordRecordUpdate &update : outcome.updates)
        ApplyWordRecordUpdate(m_context.unit.wordFilePath, update);
    // No click counts until the next question stands.
    setEnabled(false);
    m_context.playShared(
        m_context.layout().feedbackSound(QStringLiteral("right_%1.mp3").arg(random.below(6))));
    m_nextQuestion->start();
}

void ListeningChoicePanel::nextQuestionTimeout() {
    m_nextQuestion->stop();
    hideFeedback();
    setEnabled(true);
    if (m_drill)
        ask();
}

void ListeningChoicePanel::showFeedback(const QString &fileName) {
    m_hidePicture->stop();
    if (m_movie)
        m_movie->stop();
    // The eleven animations are read once and kept: reading one takes longer than an answer may.
    QMovie *&movie = m_movies[fileName];
    if (!movie) {
        const QString path = m_context.layout().feedbackPicture(fileName);
        if (QFileInfo::exists(path))
            movie = new QMovie(path, QByteArray(), this);
    }
    m_movie = movie;
    if (!m_movie || !m_movie->isValid()) {
        m_picture->hide(); // a missing picture shows nothing
        return;
    }
    m_picture->setMovie(m_movie);
    m_movie->start();
    m_picture->show();
    m_picture->raise();
}

void ListeningChoicePanel::hideFeedback() {
    if (!m_picture)
        return;
    m_picture->hide();
    if (m_movie)
        m_movie->stop();
}

void ListeningChoicePanel::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    // Left for another module: the next question must not be asked (and read) behind it.
    if (!event->spontaneous()) {
        m_nextQuestion->stop();
        m_hidePicture->stop();
        hideFeedback();
    }
}

void ListeningChoicePanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layOut();
}

void ListeningChoicePanel::layOut() {
    if (!m_top)
        return;
    const int w = width();
    const int h = height();
    m_top->setGeometry(0, 0, w, TopBandHeight);
    m_rule->adjustSize();
    m_rule->move(20, (TopBandHeight - m_rule->height()) / 2);
    m_bottom->setGeometry(0, h - BottomBandHeight, w, BottomBandHeight);

    const ListeningChoiceLayout layout =
        LayoutListeningChoice(h, OptionSize.height(), BottomBandHeight, PromptSize.height());
    for (int i = 0; i < 4; ++i)
        m_options[i]->move((w - OptionSize.width()) / 2, layout.buttonTops[i]);
    // In a low area the rule's prompt top would reach into the top band; it stays below it.
    const int promptTop = qMax(layout.promptTop, TopBandHeight + 4);
    const QRect prompt(QPoint((w - PromptSize.width()) / 2, promptTop), PromptSize);
    m_prompt->setGeometry(prompt);
    m_frame->setGeometry(prompt);
    m_frame->lower();
    // The count stands in the top band, its right edge on the prompt's.
    m_remaining->adjustSize();
    m_remaining->move(prompt.right() + 1 - m_remaining->width(),
                      (TopBandHeight - m_remaining->height()) / 2);
    // The picture stands right of the prompt, kept inside the panel.
    const int pictureLeft = qMin(prompt.right() + 1 + 10, w - PictureSide);
    m_picture->setGeometry(pictureLeft, promptTop - 11, PictureSide, PictureSide);

    const int middle = BottomBandHeight / 2;
    m_flagOption->adjustSize();
    m_flagLabel->adjustSize();
    m_flagOption->move(20, middle - m_flagOption->height() / 2);
    m_flagLabel->move(m_flagOption->geometry().right() + 4, middle - m_flagLabel->height() / 2);
    int x = m_flagLabel->geometry().right() + 40;
    for (auto [radio, label] : {std::pair<QRadioButton *, QLabel *>{m_chinese, m_chineseLabel},
                                std::pair<QRadioButton *, QLabel *>{m_english, m_englishLabel}}) {
        radio->adjustSize();
        label->adjustSize();
        radio->move(x, middle - radio->height() / 2);
        label->move(radio->geometry().right() + 4, middle - label->height() / 2);
        x = label->geometry().right() + 30;
    }
    m_back->move(w - 20 - m_back->width(), middle - m_back->height() / 2);
}
