/*
 * Runs one test paper in its own window: a toolbar, a scroll area holding the sheet, and a result
 * panel kept hidden at width 0 until submission. The sheet is built once, on first show.
 * buildSheet reads the paper file, keeps all items or only the given mistakes, sizes the paper to
 * the viewport less the panel's room, and lets PaperSheet place the items. placeBands re-lays the
 * title, dotted rules and footer whenever widths change. submit judges the answer controls,
 * records the attempt, lays mark pictures over the sheet and fills the score rows, while printing
 * reads the file again. setPaper and setMistakesOnly feed buildSheet, so they count only before
 * the first show.
 */
#include "testpaper/PaperWindow.h"

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "context/ProgramContext.h"
#include "sound/SoundPlayback.h"
#include "testpaper/PaperAttemptRecord.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperPrintCopy.h"
#include "testpaper/PaperPrinting.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperToolIcons.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The top dotted rule sits right under this band, and items start 28 px below that rule.
constexpr int TitleBandHeight = 89;
constexpr int FooterHeight = 70;
constexpr int ResultPanelWidth = 200;
// Narrower than this the items cannot be laid out; the sheet then scrolls sideways.
constexpr int MinimumPaperWidth = 500;

// A dotted rule across the sheet.
class DottedLine : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The rules are 2 px tall, so the dots fall on the frame's middle row.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(0, height() / 2, width(), height() / 2);
    }
};

} // namespace

// Pads each part by prefixing '0' and keeping the last two characters. For example, 125 seconds
// gives 2 minutes and 5 seconds, shown as 02 and 05. A three-digit count keeps only its last two
// digits, so 99:59 is the widest text.
QString PaperClockText(int seconds) {
    auto twoDigits = [](int value) {
        return (u'0' + QString::number(value)).right(2);
    };
    return QStringLiteral("用时：") + twoDigits(seconds / 60) + QStringLiteral("分") +
           twoDigits(seconds % 60) + QStringLiteral("秒");
}

PaperWindow::PaperWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_shijuan"));
    setWindowTitle(QStringLiteral("综合测试"));
    setAutoFillBackground(true); // it covers the main window's own toolbar

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("TOBzhuanti"));
    // The buttons narrow to the window (fitToolbar), so their widths of the moment never hold
    // the window wide.
    m_toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    // Buttons enter m_toolButtons in the order they are made here, and fitToolbar assigns its
    // widths in that order.
    QToolButton *submit =
        addToolButton("btnkey", QStringLiteral(" 　交  卷 　"), int(ToolIcon::Submit));
    connect(submit, &QToolButton::clicked, this, &PaperWindow::submit);
    bar->addWidget(submit);
    QToolButton *print =
        addToolButton("btnprint", QStringLiteral(" 　打   印 　"), int(ToolIcon::Print));
    m_printMenu = new QMenu(print);
    m_printMenu->setObjectName(QStringLiteral("popprint"));
    // One action per print size. Its tooltip carries the size number, and triggering it opens
    // printPreview with that size.
    for (const PrintSizeItem &item : PrintSizeItems()) {
        if (item.separatorBefore)
            m_printMenu->addSeparator();
        QAction *action = m_printMenu->addAction(item.caption);
        action->setObjectName(item.objectName);
        action->setToolTip(QString::number(item.size));
        const int size = item.size;
        // The size is captured by value, so each action keeps its own.
        connect(action, &QAction::triggered, this, [this, size] { printPreview(size); });
    }
    // For teachers: the paper in two columns, and its answer key on pages of its own.
    m_printMenu->addSeparator();
    QAction *compact = m_printMenu->addAction(QStringLiteral("紧凑打印"));
    compact->setObjectName(QStringLiteral("popcompact"));
    connect(compact, &QAction::triggered, this, &PaperWindow::printCompact);
    QAction *key = m_printMenu->addAction(QStringLiteral("打印答案"));
    key->setObjectName(QStringLiteral("popkey"));
    connect(key, &QAction::triggered, this, &PaperWindow::printAnswerKey);
    print->setMenu(m_printMenu);
    // A click opens the menu at once; the print button has no action of its own.
    print->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(print);
    QToolButton *keep = addToolButton("btnsave", QStringLiteral(" 保存进度 "), int(ToolIcon::Keep));
    keep->setToolTip(QStringLiteral("保存做到一半的试卷，下次打开时接着做"));
    connect(keep, &QToolButton::clicked, this, &PaperWindow::keepProgress);
    bar->addWidget(keep);
    QToolButton *background =
        addToolButton("btnbg", QStringLiteral("　 背  景 　"), int(ToolIcon::Background));
    connect(background, &QToolButton::clicked, this, &PaperWindow::toggleBackground);
    bar->addWidget(background);
    QToolButton *pad =
        addToolButton("ToolButton1", QStringLiteral(" 　手 写 板 　"), int(ToolIcon::Pad));
    pad->setToolTip(QStringLiteral("打开或关闭手写板"));
    connect(pad, &QToolButton::clicked, this, &PaperWindow::toggleHandwritingPad);
    bar->addWidget(pad);
    QToolButton *help =
        addToolButton("ToolButton2", QStringLiteral(" 　解析说明 　"), int(ToolIcon::Help));
    connect(help, &QToolButton::clicked, this, &PaperWindow::showHelp);
    bar->addWidget(help);
    QToolButton *exit =
        addToolButton("btnexit", QStringLiteral(" 　退  出 　"), int(ToolIcon::Exit));
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(exit);
    bar->addStretch();
    m_clock = new QLabel(m_toolbar);
    m_clock->setObjectName(QStringLiteral("pnltime"));
    QPalette red = m_clock->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_clock->setPalette(red);
    QFont clockFont = InstalledFont(QStringLiteral("微软雅黑"), 14);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_clock);
    bar->addSpacing(20);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("sbox"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->verticalScrollBar()->setSingleStep(10);
    // A paper is taller than the window: with the bar always there, the paper's width is known
    // before the sheet is built.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area does not resize the sheet (widgetResizable stays false). Its size is set
    // only by buildSheet and fitSheetWidth, and its children are placed by hand.
    m_sheet = new QWidget;
    m_sheet->setObjectName(QStringLiteral("sbox_sheet"));
    m_sheet->setAutoFillBackground(true);
    m_sheet->setFocusPolicy(Qt::ClickFocus);
    m_area->setWidget(m_sheet);

    m_title = new QLabel(m_sheet);
    m_title->setObjectName(QStringLiteral("lblbiaoti"));
    m_shownTitle = new QLabel(m_sheet);
    m_shownTitle->setObjectName(QStringLiteral("lblbiaoti_show"));
    m_shownTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = InstalledFont(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(37);
    m_shownTitle->setFont(titleFont);
    // The centred copy of the title is hidden here; placeBands still keeps its geometry to the
    // paper area.
    m_shownTitle->hide();
    m_topLine = new DottedLine(m_sheet);
    m_topLine->setObjectName(QStringLiteral("shpline"));
    m_bottomLine = new DottedLine(m_sheet);
    m_bottomLine->setObjectName(QStringLiteral("shp_bot"));
    m_footer =
        new QLabel(QStringLiteral("Veltaro 初中英语同步学习 · 模拟测试卷仅供学习使用"), m_sheet);
    m_footer->setObjectName(QStringLiteral("lbl_bot"));
    m_footer->setAlignment(Qt::AlignCenter);
    QFont footerFont = InstalledFont(QStringLiteral("微软雅黑"));
    footerFont.setPixelSize(12);
    m_footer->setFont(footerFont);

    m_resultPanel = new QWidget(this);
    m_resultPanel->setObjectName(QStringLiteral("pnlkey"));
    auto *result = new QVBoxLayout(m_resultPanel);
    auto *scoreBox = new QWidget(m_resultPanel);
    scoreBox->setObjectName(QStringLiteral("pnlscore"));
    auto *scoreRows = new QGridLayout(scoreBox);
    auto *scoreHeading = new QLabel(QStringLiteral("测试情况"), scoreBox);
    QFont headingFont = InstalledFont(QStringLiteral("微软雅黑"), 12, QFont::Bold);
    scoreHeading->setFont(headingFont);
    scoreRows->addWidget(scoreHeading, 0, 0, 1, 2);
    // The score rows fill grid rows 1 to 4 under the heading, which spans both columns of row 0.
    m_score = addScoreRow(scoreBox, QStringLiteral("成　绩："), "lbl_pingjia", 1);
    m_right = addScoreRow(scoreBox, QStringLiteral("做　对："), "lbl_right", 2);
    m_wrong = addScoreRow(scoreBox, QStringLiteral("做　错："), "lbl_wrong", 3);
    m_unjudged = addScoreRow(scoreBox, QStringLiteral("需核实："), "lbl_heshi", 4);
    result->addWidget(scoreBox);
    m_nextWrong = new QPushButton(QStringLiteral("下一道错题"), m_resultPanel);
    m_nextWrong->setObjectName(QStringLiteral("btn_nextwrong"));
    m_nextWrong->setToolTip(QStringLiteral("转到下一道做错的题目"));
    connect(m_nextWrong, &QPushButton::clicked, this, &PaperWindow::showNextWrongItem);
    result->addWidget(m_nextWrong);
    auto *heading = new QLabel(QStringLiteral("题目答案"), m_resultPanel);
    heading->setFont(headingFont);
    result->addWidget(heading);
    m_key = new QPlainTextEdit(m_resultPanel);
    m_key->setObjectName(QStringLiteral("txtkey"));
    m_key->setReadOnly(true);
    QFont keyFont = InstalledFont(QStringLiteral("微软雅黑"));
    keyFont.setPixelSize(16);
    m_key->setFont(keyFont);
    result->addWidget(m_key);
    // This filter catches key presses in the answer key (see eventFilter).
    m_key->installEventFilter(this);
    // Keys pressed in the answer key copy these blank lines instead of the answers.
    m_blankCopy = new QPlainTextEdit(this);
    m_blankCopy->setObjectName(QStringLiteral("memo1"));
    // Five lines of two spaces each.
    m_blankCopy->setPlainText(QStringLiteral("  \n  \n  \n  \n  "));
    m_blankCopy->hide();

    // Each one-second timeout adds one second to the clock.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PaperWindow::tick);
    // The wheel scrolls the sheet wherever it turns over the window, also over answer
    // controls that would otherwise take it (a drop-down would change its answer).
    qApp->installEventFilter(this);
    // At zero width the paper area takes the whole body until submit gives the panel
    // ResultPanelWidth.
    m_resultPanel->setFixedWidth(0);
    m_resultPanel->hide();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Stretch 1 gives the scroll area all width the panel does not take.
    body->addWidget(m_area, 1);
    body->addWidget(m_resultPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addLayout(body, 1);
}

// Expects box to have a QGridLayout already, since the cast is unchecked. It puts the caption in
// column 0 and a red value label in column 1, and returns the value label for submit to fill.
QLabel *PaperWindow::addScoreRow(QWidget *box, const QString &caption, const char *name, int row) {
    auto *rows = static_cast<QGridLayout *>(box->layout());
    rows->addWidget(new QLabel(caption, box), row, 0);
    auto *value = new QLabel(box);
    value->setObjectName(QString::fromLatin1(name));
    QPalette red = value->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    value->setPalette(red);
    rows->addWidget(value, row, 1);
    return value;
}

QToolButton *PaperWindow::addToolButton(const char *name, const QString &caption, int icon) {
    // `icon` is a ToolIcon.
    auto *button = new QToolButton(m_toolbar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(ToolbarIcon(ToolIcon(icon)));
    button->setIconSize(QSize(ToolbarIconSide, ToolbarIconSide));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // The 119 × 73 size is only a start: fitToolbar later sets each width to suit the window.
    button->setFixedSize(119, 73);
    m_toolButtons.append(button);
    return button;
}

void PaperWindow::setPaper(const QString &paperName, const QString &bookFolder) {
    m_paperName = paperName;
    m_bookFolder = bookFolder;
}

// The positions stay stored until chooseItems maps them to items when the sheet is built.
void PaperWindow::setMistakesOnly(const QList<int> &positions) {
    m_mistakesOnly = true;
    m_mistakePositions = positions;
    // A sheet of mistakes is done in one go: its progress is not kept.
    if (QWidget *keep = m_toolbar->findChild<QWidget *>(QStringLiteral("btnsave")))
        keep->hide();
}

// A full paper keeps every item and its key lines. A mistake sheet keeps the items at the indices
// MistakeSheetItems returns, and builds its key lines from the full list and those indices.
void PaperWindow::chooseItems(const QList<PaperItem> &items) {
    if (!m_mistakesOnly) {
        m_items = items;
        m_keyLines = AnswerKeyLines(items);
        return;
    }
    const QList<int> shown = MistakeSheetItems(items, m_mistakePositions);
    m_items.clear();
    for (int index : shown)
        m_items.append(items.at(index));
    m_keyLines = AnswerKeyLinesOf(items, shown);
}

QString PaperWindow::paperFile() const {
    return PaperFilePath(m_context.layout(), m_bookFolder, m_paperName);
}

QString PaperWindow::answerKey() const {
    return m_key->toPlainText();
}

void PaperWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_built)
        buildSheet();
}

// Runs at most once; later calls report only whether a builder exists. m_built is set before the
// file is read, so a failed read is not retried and the window is left to close.
bool PaperWindow::buildSheet() {
    if (m_built)
        return m_builder != nullptr;
    m_built = true;
    QPalette background = m_sheet->palette();
    background.setColor(QPalette::Window, m_context.paperStyle.background);
    m_sheet->setPalette(background);
    m_key->clear();

    const PaperRead paper = readPaperOrClose();
    if (!paper.ok)
        return false;
    chooseItems(paper.items);

    // The paper is the sheet as the window first shows it, less the room of the result panel
    // that opens beside it on submission: the sheet is built once, and a paper laid out wider
    // would then have to be scrolled sideways to read the marks.
    const int paperWidth =
        std::max(MinimumPaperWidth, m_area->viewport()->width() - ResultPanelWidth);
    // The sheet takes the paper width before placeBands, so the bands match the paper.
    m_sheet->resize(paperWidth, m_sheet->height());
    placeBands();
    PaperSheet::Media media;
    media.layout = &m_context.layout();
    media.bookFolder = m_bookFolder;
    ProgramContext *context = &m_context;
    // The player captures the context rather than the window.
    media.play = [context](const QString &file) {
        context->playShared(file);
    };
    m_builder =
        new PaperSheet(m_sheet, m_context.paperStyle, m_context.dialogs(), media, paperWidth);
    // The first item starts at 89 + 2 + 28 = 119 px.
    const int firstItem = m_topLine->y() + m_topLine->height() + 28;
    m_sheetBottom = m_builder->build(m_items, firstItem);
    m_key->setPlainText(m_keyLines.join(u'\n'));

    // Long rows (a choice row that runs past the edge) widen the sheet, which then scrolls.
    int right = paperWidth;
    const QList<QWidget *> bands{m_title, m_shownTitle, m_topLine, m_bottomLine, m_footer};
    // Every direct child except the bands counts. For example, a paper of 700 with a row ending at
    // 760 gives a sheet 770 wide.
    for (QWidget *child : m_sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const int end = child->x() + child->width();
        if (!bands.contains(child) && end > paperWidth)
            right = std::max(right, end + 10);
    }
    m_contentWidth = right;
    // The height holds the items, 33 px to the bottom rule, the 2-px rule and the footer, matching
    // where placeBands puts them.
    m_sheet->resize(right, m_sheetBottom + 33 + 2 + FooterHeight);
    fitSheetWidth();
    m_clock->show();
    m_timer->start();
    // The keys start at the first answer, as a mouse would.
    if (!m_builder->answerControls().isEmpty())
        focusAnswer(m_builder->answerControls().first()->widget());
    setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral("——————综合测试"));
    // Kept progress is offered only on a full paper, never on a mistake sheet.
    if (!m_mistakesOnly)
        offerKeptProgress();
    return true;
}

void PaperWindow::fitSheetWidth() {
    // The sheet fills the paper area, so its colour reaches the right edge, but never narrower
    // than what the items need.
    if (m_contentWidth > 0)
        m_sheet->resize(std::max(m_contentWidth, m_area->viewport()->width()), m_sheet->height());
    placeBands();
}

void PaperWindow::placeBands() {
    const int width = m_sheet->width();
    m_title->setGeometry(0, 0, width, TitleBandHeight);
    const int resultWidth = m_resultPanel->isHidden() ? 0 : ResultPanelWidth;
    // Centred over the paper area left of the result panel.
    const int shownWidth = std::min(this->width() - resultWidth, m_area->viewport()->width()) - 10;
    m_shownTitle->setGeometry(5, 0, std::max(0, shownWidth), TitleBandHeight);
    m_topLine->setGeometry(0, TitleBandHeight, width, 2);
    // The bottom rule never rises above 30 px under the title band. On an empty paper it sits at
    // 119 + 33 = 152.
    const int bottomBand = std::max(m_sheetBottom, TitleBandHeight + 30) + 33;
    m_bottomLine->setGeometry(0, bottomBand, width, 2);
    m_footer->setGeometry(0, bottomBand + 2, width, FooterHeight);
}

void PaperWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitToolbar();
    placeBands();
}

void PaperWindow::fitToolbar() {
    const QFontMetrics clockMetrics(m_clock->font());
    // The clock's longest text, and the spacing right of it.
    const int clockWidth = clockMetrics.horizontalAdvance(PaperClockText(99 * 60 + 59)) + 30;
    QList<int> narrowest;
    for (const QToolButton *button : std::as_const(m_toolButtons))
        narrowest.append(button->fontMetrics().horizontalAdvance(button->text().trimmed()) + 12);
    const QList<int> widths = PaperGeometry::ToolButtonWidths(width(), clockWidth, narrowest);
    for (qsizetype i = 0; i < m_toolButtons.size(); ++i)
        m_toolButtons[i]->setFixedWidth(widths.value(i));
}

void PaperWindow::tick() {
    ++m_seconds;
    m_clock->setText(PaperClockText(m_seconds));
}

// Does nothing before the sheet is built, and a second submission only explains that it is
// refused. Unanswered items must be confirmed before judging starts.
void PaperWindow::submit() {
    if (!m_builder)
        return;
    if (m_submitted) {
        m_context.dialogs().information(this, QStringLiteral("交卷说明！"),
                                        QStringLiteral("交卷后，不能重复再交卷啦！"));
        return;
    }
    const int unanswered = UnansweredItems(m_builder->answerControls());
    if (unanswered > 0 && !m_context.dialogs().question(
                              this, QStringLiteral("交卷"),
                              QStringLiteral("还有%1题没有作答，确定交卷吗？").arg(unanswered)))
        return;
    m_submitted = true;
    m_timer->stop();
    m_builder->setSubmitted(true);
    // Showing the panel narrows the viewport, and the viewport's resize then refits the sheet
    // through eventFilter.
    m_resultPanel->setFixedWidth(ResultPanelWidth);
    m_resultPanel->show();
    placeBands();

    // A paper has a few kinds of mark but many marks: each picture is read once.
    QHash<QString, QPixmap> markPictures;
    auto markPicture = [this, &markPictures](const QString &name) {
        auto found = markPictures.constFind(name);
        if (found == markPictures.cend()) // a missing mark stays empty
            found = markPictures.insert(name, QPixmap(m_context.layout().dataFile(name)));
        return *found;
    };
    QList<JudgedUnit> units;
    for (AnswerControl *control : m_builder->answerControls())
        units.append(control->unit());
    // Submit gets the ink bounds of the tick and cross pictures and the width of the large mark
    // picture to place the marks.
    const PanelMarkInks panelInks{InkBounds(markPicture(QStringLiteral("dui.png")).toImage()),
                                  InkBounds(markPicture(QStringLiteral("cuo.png")).toImage())};
    const SubmissionResult result =
        Submit(units, markPicture(QStringLiteral("hslarge.png")).width(), panelInks);
    // Recorded before anything is shown; a failed save has told the learner, and the marks
    // still show how the paper went.
    recordAttempt(result);
    for (const PaperMark &mark : result.marks) {
        auto *label = new QLabel(m_sheet);
        label->setObjectName(QStringLiteral("img_mark"));
        // The mark's picture name is kept on the label. The label ignores the mouse, so the
        // controls under it still take clicks, and it is raised above the item widgets.
        label->setProperty("markPicture", mark.picture);
        const QPixmap picture = markPicture(mark.picture);
        label->setPixmap(picture);
        label->setGeometry(QRect(mark.at, picture.size()));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->show();
        label->raise();
        m_marks.append(label);
    }
    m_right->setText(QString::number(result.right) + QStringLiteral("题"));
    m_wrong->setText(QString::number(result.wrong) + QStringLiteral("题"));
    m_unjudged->setText(QString::number(result.unjudged) + QStringLiteral("题"));
    m_score->setText(QString::number(result.score) + QStringLiteral("分"));
    // The next-wrong button cycles through one control per wrong item and stays disabled when none
    // is wrong.
    m_wrongItems = FirstWrongOfEachItem(m_builder->answerControls());
    m_nextWrong->setEnabled(!m_wrongItems.isEmpty());
    // ResultSound picks the sound file by score.
    m_context.playShared(
        m_context.layout().dataFile(QStringLiteral("sndsoft/") + ResultSound(result.score)));
    m_context.dialogs().information(
        this, QStringLiteral("试卷判断说明"),
        QStringLiteral("【特别说明】：\r\r1、在交卷判分时，对答案不固定的题目，软件不会扣分。\r\r"
                       "2、答案不固定题目，会标上“核实”或“请人工给此题判分”。\r\r 　"
                       "请根据给出的答案和实际答题情况，进行判断，再确定最后得分。"));
    m_key->setFocus();
}

// Cycles through the wrong items. With three of them the index runs 0, 1, 2, and then 3 % 3 brings
// it back to 0.
void PaperWindow::showNextWrongItem() {
    if (m_wrongItems.isEmpty())
        return;
    // From the first wrong item again after the last.
    m_nextWrongIndex %= int(m_wrongItems.size());
    focusAnswer(m_wrongItems.at(m_nextWrongIndex++));
}

// When the control takes no Tab focus, focus goes to its first descendant that does, or stays on
// the control if none does. The control is scrolled into view with 50 px and 120 px margins.
void PaperWindow::focusAnswer(QWidget *control) {
    // A panel takes no focus itself: its first option or entry does.
    QWidget *focus = control;
    if (!(control->focusPolicy() & Qt::TabFocus)) {
        for (QWidget *child : control->findChildren<QWidget *>()) {
            if (child->focusPolicy() & Qt::TabFocus) {
                focus = child;
                break;
            }
        }
    }
    m_area->ensureWidgetVisible(control, 50, 120);
    focus->setFocus(Qt::OtherFocusReason);
}

// An empty path gives a default PaperRead. Each error is shown and the close is queued with a zero
// timer, so the caller returns first. A paper over MaxPaperItems comes back as an empty PaperRead,
// so callers treat it as failed.
PaperRead PaperWindow::readPaperOrClose() {
    const QString path = paperFile();
    PaperRead paper = path.isEmpty() ? PaperRead{} : ReadPaper(path);
    if (paper.tooLarge > 0) {
        // Told by its size, before a byte of it is read.
        m_context.dialogs().error(this, PaperTooLargeTitle(),
                                  PaperFileTooLargeText(path, paper.tooLarge));
        QTimer::singleShot(0, this, &QWidget::close);
    } else if (!paper.ok) {
        m_context.dialogs().error(this, PaperMissingTitle(), PaperMissingText());
        QTimer::singleShot(0, this, &QWidget::close);
    } else if (PaperElementCount(paper) > MaxPaperItems) {
        // A paper of this size cannot be worked through; building it would take minutes.
        m_context.dialogs().error(this, PaperTooLargeTitle(),
                                  PaperTooLargeText(path, PaperElementCount(paper)));
        QTimer::singleShot(0, this, &QWidget::close);
        return PaperRead{};
    }
    return paper;
}

bool PaperWindow::printPreview(int printSize) {
    return printCopy(printSize, 1);
}

bool PaperWindow::printCompact() {
    return printCopy(CompactPrintSize, 2);
}

bool PaperWindow::printAnswerKey() {
    const PaperRead paper = readPaperOrClose();
    if (!paper.ok)
        return false;
    // The answer key prints at the size PrintSizeOfChoice(1) gives, under the shown title.
    const PrintSheet key = AnswerKeySheet(m_shownTitle->text(), paper.items, PrintSizeOfChoice(1));
    m_context.dialogs().printPreview(
        this, PrintPreviewCaption(), PrintReportTitle(), PaperPrintPage(),
        [&key](QPagedPaintDevice &device) { key.print(device, PrintReportTitle()); });
    return true;
}

bool PaperWindow::printCopy(int printSize, int columns) {
    // The print copy comes from the file again, so that it is the same before and after
    // submission and never carries the learner's answers.
    const PaperRead paper = readPaperOrClose();
    if (!paper.ok)
        return false;
    // The size is remembered only after the file reads successfully.
    m_lastPrintSize = printSize;
    PaperPrintCopy copy(printSize, m_context.dialogs(), {&m_context.layout(), m_bookFolder},
                        columns);
    copy.build(m_shownTitle->text(), paper.items);
    m_context.dialogs().printPreview(this, PrintPreviewCaption(), PrintReportTitle(),
                                     PaperPrintPage(),
                                     [&copy](QPagedPaintDevice &device) { copy.print(device); });
    return true;
}

void PaperWindow::toggleBackground() {
    // A cancelled choice changes nothing.
    const std::optional<QColor> colour = m_context.dialogs().color(this, Qt::white);
    if (!colour)
        return;
    // The colour goes into the context's paperStyle as well, which buildSheet reads for the
    // sheet's background.
    m_context.paperStyle.background = *colour;
    QPalette background = m_sheet->palette();
    background.setColor(QPalette::Window, *colour);
    m_sheet->setPalette(background);
    // Blank boxes are the sheet's colour so that they read as part of the line.
    if (m_builder) {
        for (AnswerControl *control : m_builder->answerControls()) {
            if (auto *blank = dynamic_cast<BlankBox *>(control)) {
                QPalette colours = blank->palette();
                colours.setColor(QPalette::Base, *colour);
                blank->setPalette(colours);
            }
        }
    }
}

void PaperWindow::toggleHandwritingPad() {
    // A click while the pad runs ends it instead of starting another.
    if (m_pad && m_pad->state() != QProcess::NotRunning) {
        m_pad->terminate(); // the pad this window started
        return;
    }
    // The pad program is tried without an extension, then with .exe. If neither is executable, the
    // click does nothing.
    QString program = m_context.layout().dataFile(QStringLiteral("hand/HandWrite"));
    if (!QFileInfo(program).isExecutable())
        program = m_context.layout().dataFile(QStringLiteral("hand/HandWrite.exe"));
    if (!QFileInfo(program).isExecutable())
        return; // no pad on this computer
    // One QProcess, owned by the window, is reused for every start.
    if (!m_pad)
        m_pad = new QProcess(this);
    m_pad->setProgram(program);
    m_pad->start();
}

void PaperWindow::showHelp() {
    m_context.dialogs().information(
        this, QStringLiteral("解析与评卷说明"),
        QStringLiteral(
            "１、题目最左侧，如果有红色心形图标，说明有解析！\r\r　　只有交卷后，才能点击"
            "解析进行查看噢！\r\r　　如为听力，解析时会给出原文。\r\r２、因为采用电脑进行"
            "判断，有些答案内容不固定，无\r\r　　法准确判断。这种题在评卷时不会扣分，会在"
            "题目\r\r　　答案区标上“核实”或“请人工给此题判分”。\r\r\r３、如答案不固定，"
            "请根据参考答案进行相应评判！"));
}

bool PaperWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_key && event->type() == QEvent::KeyPress) {
        // Copying from the key list yields blank lines.
        m_blankCopy->selectAll();
        QGuiApplication::clipboard()->setText(m_blankCopy->toPlainText());
        return true;
    }
    if (watched == m_area->viewport() && event->type() == QEvent::Resize) {
        // The paper area narrows when the result panel opens and follows the window.
        fitSheetWidth();
        // Resizes of the viewport still reach the viewport itself.
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Wheel && scrollsSheet(watched)) {
        // One notch scrolls the sheet by one step of 10 px; finer wheels add up to notches.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Turns too small for a notch are kept in m_wheelTurn. For example, at 40 units per event
        // the third event makes 120, one notch: the sheet scrolls up 10 px and 0 is left over.
        m_wheelTurn += wheel->angleDelta().y();
        const int notches = m_wheelTurn / QWheelEvent::DefaultDeltasPerStep;
        m_wheelTurn -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0) {
            QScrollBar *bar = m_area->verticalScrollBar();
            bar->setValue(bar->value() - notches * bar->singleStep());
        }
        // The wheel event is taken even when no whole notch has built up, so no child ever
        // receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The filter is installed on the whole application, so only visible widgets inside this window
// count. The answer key is the one exception inside it.
bool PaperWindow::scrollsSheet(QObject *watched) const {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !isVisible() || (widget != this && !isAncestorOf(widget)))
        return false;
    // The answer key scrolls its own lines.
    return widget != m_key && !m_key->isAncestorOf(widget);
}

// Walks the focus chain from the focused widget, or from the window when none has focus. It takes
// the first visible, enabled descendant that accepts Tab, and returns false once the chain comes
// back to where it started.
bool PaperWindow::focusNextPrevChild(bool next) {
    // Tab stays inside the paper and never reaches the main window behind it: the next control
    // of this window's focus chain that takes Tab, in the order the paper built them.
    QWidget *current = focusWidget();
    if (!current)
        current = this;
    QWidget *candidate = current;
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == current)
            return false;
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // Only sheet controls are scrolled to; toolbar and panel widgets need no scrolling.
            if (m_sheet->isAncestorOf(candidate))
                m_area->ensureWidgetVisible(candidate);
            return true;
        }
    }
}

// On close the window ends a running pad, stops the clock and the shared sound, then emits closed.
void PaperWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (m_pad && m_pad->state() != QProcess::NotRunning)
        m_pad->terminate();
    m_timer->stop();
    m_context.playback().stopShared();
    Q_EMIT closed();
}
