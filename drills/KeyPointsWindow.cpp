#include "drills/KeyPointsWindow.h"

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/KeyPoints.h"
#include "context/ProgramContext.h"
#include "drills/DrillLayouts.h"
#include "drills/KeyPointsDocument.h"
#include "drills/PanelParts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The decoration at the left of the title band: a small open book.
QIcon BookIcon() {
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 236, 200));
    painter.drawPolygon(QPolygon({QPoint(4, 10), QPoint(20, 14), QPoint(20, 34), QPoint(4, 30)}));
    painter.drawPolygon(QPolygon({QPoint(36, 10), QPoint(20, 14), QPoint(20, 34), QPoint(36, 30)}));
    return QIcon(picture);
}

} // namespace

KeyPointsWindow::KeyPointsWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_UnitInfo"));
    setWindowTitle(QStringLiteral("单元基础知识点归纳"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);

    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnl1"));
    band->setFixedHeight(52);
    PanelParts::Paint(band, QColor(207, 104, 48));
    auto *decoration = new QToolButton(band);
    decoration->setObjectName(QStringLiteral("btninfo"));
    decoration->setIcon(BookIcon());
    decoration->setIconSize(QSize(40, 40));
    decoration->setAutoRaise(true);
    decoration->setFocusPolicy(Qt::NoFocus);
    decoration->setGeometry(6, 6, 40, 40);
    m_title = new QLabel(band);
    m_title->setObjectName(QStringLiteral("lbltitle"));
    QFont titleFont = InstalledFont(QStringLiteral("微软雅黑"));
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    PanelParts::SetTextColour(m_title, Qt::white);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    bandLayout->addWidget(m_title);
    decoration->raise();

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("txt_LessonInfo"));
    m_text->setReadOnly(true);
    m_text->setOpenLinks(false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    QFont textFont = InstalledFont(QStringLiteral("宋体"));
    textFont.setPixelSize(24);
    m_text->setFont(textFont);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, QColor(244, 255, 255));
    palette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addWidget(m_text, 1);

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 1366, 768);
    const QSize size = DrillLayouts::KeyPointsSize(available.size());
    setGeometry(QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

void KeyPointsWindow::setUnit(int book, int unit) {
    m_book = book;
    m_unit = unit;
}

void KeyPointsWindow::loadKeyPoints() {
    m_text->clear();
    const int volume = m_book - 12;
    const QString path = m_context.layout().keyPointsFile(volume);
    const KeyPointsRead read = ReadKeyPoints(path, m_unit);
    if (read.tooLarge) {
        KeyPointsDocument::ShowNote(*m_text->document(),
                                    KeyPointsDocument::TooLargeNote(read.fileBytes));
        return;
    }
    if (!read.fileRead) {
        m_context.dialogs().error(this, QStringLiteral("课文要点文件丢失或损坏"),
                                  QStringLiteral("没有找到课文要点的文件（或者是结构已经损坏）！\r"
                                                 "请重新安装软件，或与客服联系。"));
        return;
    }
    if (!read.found)
        return; // no key points for this unit: an empty view, without a word
    KeyPointsDocument::Fill(*m_text->document(), read.text);
}

void KeyPointsWindow::keyPressEvent(QKeyEvent *event) {
    // Esc closes the window, as it would a dialog; the text view passes the key on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KeyPointsWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        loadKeyPoints();
}
