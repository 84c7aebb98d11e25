#include "testpaper/PaperWindow.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"
#include "sound/SoundPlayback.h"
#include "testpaper/PaperSheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int TitleBandHeight = 89;
constexpr int FooterHeight = 70;
constexpr int ResultPanelWidth = 200;

// A dotted rule across the sheet.
class DottedLine : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(0, height() / 2, width(), height() / 2);
    }
};

} // namespace

Tfrm_shijuan::Tfrm_shijuan(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_shijuan"));
    setWindowTitle(QStringLiteral("综合测试"));

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("TOBzhuanti"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(
        addToolButton("btnkey", QStringLiteral(" 　交  卷 　"), QStyle::SP_DialogApplyButton));
    bar->addWidget(addToolButton("btnprint", QStringLiteral(" 　打   印 　"),
                                 QStyle::SP_FileDialogDetailedView));
    bar->addWidget(addToolButton("btnbg", QStringLiteral("　 背  景 　"), QStyle::SP_DesktopIcon));
    QToolButton *pad = addToolButton("ToolButton1", QStringLiteral(" 　手 写 板 　"),
                                     QStyle::SP_FileDialogContentsView);
    pad->setToolTip(QStringLiteral("打开或关闭手写板"));
    bar->addWidget(pad);
    bar->addWidget(addToolButton("ToolButton2", QStringLiteral(" 　解析说明 　"),
                                 QStyle::SP_MessageBoxInformation));
    QToolButton *exit =
        addToolButton("btnexit", QStringLiteral(" 　退  出 　"), QStyle::SP_DialogCloseButton);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    bar->addWidget(exit);
    bar->addStretch();
    m_clock = new QLabel(m_toolbar);
    m_clock->setObjectName(QStringLiteral("pnltime"));
    QPalette red = m_clock->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_clock->setPalette(red);
    QFont clockFont(QStringLiteral("微软雅黑"), 14);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_clock);
    bar->addSpacing(20);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("sbox"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->verticalScrollBar()->setSingleStep(10);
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
    QFont titleFont(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(37);
    m_shownTitle->setFont(titleFont);
    m_shownTitle->hide();
    m_topLine = new DottedLine(m_sheet);
    m_topLine->setObjectName(QStringLiteral("shpline"));
    m_bottomLine = new DottedLine(m_sheet);
    m_bottomLine->setObjectName(QStringLiteral("shp_bot"));
    m_footer =
        new QLabel(QStringLiteral("Veltaro 初中英语同步学习 · 模拟测试卷仅供学习使用"), m_sheet);
    m_footer->setObjectName(QStringLiteral("lbl_bot"));
    m_footer->setAlignment(Qt::AlignCenter);
    QFont footerFont(QStringLiteral("微软雅黑"));
    footerFont.setPixelSize(12);
    m_footer->setFont(footerFont);

    m_resultPanel = new QWidget(this);
    m_resultPanel->setObjectName(QStringLiteral("pnlkey"));
    auto *result = new QVBoxLayout(m_resultPanel);
    auto *heading = new QLabel(QStringLiteral("题目答案"), m_resultPanel);
    result->addWidget(heading);
    m_key = new QPlainTextEdit(m_resultPanel);
    m_key->setObjectName(QStringLiteral("txtkey"));
    m_key->setReadOnly(true);
    QFont keyFont(QStringLiteral("微软雅黑"));
    keyFont.setPixelSize(16);
    m_key->setFont(keyFont);
    result->addWidget(m_key);
    m_resultPanel->setFixedWidth(0);
    m_resultPanel->hide();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_area, 1);
    body->addWidget(m_resultPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addLayout(body, 1);
}

QToolButton *Tfrm_shijuan::addToolButton(const char *name, const QString &caption, int icon) {
    auto *button = new QToolButton(m_toolbar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setIconSize(QSize(50, 50));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(119, 73);
    return button;
}

void Tfrm_shijuan::setPaper(const QString &paperName, const QString &bookFolder) {
    m_paperName = paperName;
    m_bookFolder = bookFolder;
}

QString Tfrm_shijuan::paperFile() const {
    return PaperFilePath(m_context.layout(), m_bookFolder, m_paperName);
}

QString Tfrm_shijuan::answerKey() const {
    return m_key->toPlainText();
}

void Tfrm_shijuan::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_built)
        buildSheet();
}

bool Tfrm_shijuan::buildSheet() {
    if (m_built)
        return m_builder != nullptr;
    m_built = true;
    QPalette background = m_sheet->palette();
    background.setColor(QPalette::Window, m_context.paperStyle.background);
    m_sheet->setPalette(background);
    m_key->clear();

    const QString path = paperFile();
    const PaperRead paper = path.isEmpty() ? PaperRead{} : ReadPaper(path);
    if (!paper.ok) {
        m_context.dialogs().error(this, PaperMissingTitle(), PaperMissingText());
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }

    // The paper's width is the sheet as the window first shows it.
    const int paperWidth = std::max(600, m_area->viewport()->width());
    m_sheet->resize(paperWidth, m_sheet->height());
    placeBands();
    PaperSheet::Media media;
    media.layout = &m_context.layout();
    media.bookFolder = m_bookFolder;
    ProgramContext *context = &m_context;
    media.play = [context](const QString &file) {
        context->playShared(file);
    };
    m_builder =
        new PaperSheet(m_sheet, m_context.paperStyle, m_context.dialogs(), media, paperWidth);
    const int firstItem = m_topLine->y() + m_topLine->height() + 28;
    m_sheetBottom = m_builder->build(paper.items, firstItem);
    m_key->setPlainText(AnswerKeyLines(paper.items).join(u'\n'));

    // Long rows (a choice row that runs past the edge) widen the sheet, which then scrolls.
    int right = paperWidth;
    const QList<QWidget *> bands{m_title, m_shownTitle, m_topLine, m_bottomLine, m_footer};
    for (QWidget *child : m_sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!bands.contains(child))
            right = std::max(right, child->geometry().right() + 10);
    }
    m_sheet->resize(right, m_sheetBottom + 33 + 2 + FooterHeight);
    placeBands();
    m_clock->show();
    if (m_context.mainWindow)
        m_context.mainWindow->setWindowTitle(QApplication::applicationDisplayName() +
                                             QStringLiteral("——————综合测试"));
    return true;
}

void Tfrm_shijuan::placeBands() {
    const int width = m_sheet->width();
    m_title->setGeometry(0, 0, width, TitleBandHeight);
    const int resultWidth = m_resultPanel->isVisible() ? m_resultPanel->width() : 0;
    m_shownTitle->setGeometry(5, 0, std::max(0, this->width() - resultWidth - 10), TitleBandHeight);
    m_topLine->setGeometry(0, TitleBandHeight, width, 2);
    const int bottomBand = std::max(m_sheetBottom, TitleBandHeight + 30) + 33;
    m_bottomLine->setGeometry(0, bottomBand, width, 2);
    m_footer->setGeometry(0, bottomBand + 2, width, FooterHeight);
}

void Tfrm_shijuan::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeBands();
}

void Tfrm_shijuan::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    m_context.playback().stopShared();
    Q_EMIT closed();
}
