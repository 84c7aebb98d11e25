/*
 * An application-modal window showing one unit's key points: a coloured title band with a drawn
 * book icon, a read-only text browser and a hidden find bar at the bottom. setUnit records book
 * and unit; each show requested by the program reloads the volume's key-points file through
 * loadKeyPoints, which fills the document with KeyPointsDocument and reapplies the current zoom.
 * Event filters on the text view, its viewport and the find field route Ctrl+wheel and Ctrl with
 * +, − or 0 to setZoom, Ctrl+F to the find bar, Enter and F3 to findNext, and Esc to closing the
 * bar, while Esc elsewhere closes the window. m_zoom survives reloads, so the text comes back at
 * the last zoom.
 */
#include "drills/KeyPointsWindow.h"

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/KeyPoints.h"
#include "context/ProgramContext.h"
#include "drills/DrillLayouts.h"
#include "drills/KeyPointsDocument.h"
#include "drills/PanelParts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Pixel size of the view's font at 100 percent; setZoom always scales from this value, so 67
// percent gives 24 * 67 / 100 = 16 pixels whatever the zoom was before.
constexpr int TextPixels = 24;

// The decoration at the left of the title band: a small open book.
QIcon BookIcon() {
    // Two pale quadrilaterals meeting at a spine at x = 20, outlined in white on a transparent 40
    // by 40 picture.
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
    // The button is placed by hand over the band rather than by the layout, which stretches the
    // title label across the whole band.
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
    // The label was created after the button and so lies above it; raising the button keeps the
    // icon visible.
    decoration->raise();

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("txt_LessonInfo"));
    m_text->setReadOnly(true);
    m_text->setOpenLinks(false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    QFont textFont = InstalledFont(QStringLiteral("宋体"));
    textFont.setPixelSize(TextPixels);
    m_text->setFont(textFont);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, QColor(244, 255, 255));
    palette.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(palette);

    // Key presses reach the view itself but wheel events reach its viewport, so both are filtered.
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);

    // Ctrl+F: a line at the bottom to find a word in the text.
    m_findBar = new QFrame(this);
    m_findBar->setObjectName(QStringLiteral("pnlfind"));
    auto *findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(8, 4, 8, 4);
    auto *findCaption = new QLabel(QStringLiteral("查找："), m_findBar);
    m_find = new QLineEdit(m_findBar);
    m_find->setObjectName(QStringLiteral("txtfind"));
    m_find->setAccessibleName(QStringLiteral("查找"));
    m_find->setPlaceholderText(QStringLiteral("回车找下一处，Shift+回车找上一处，Esc 关闭"));
    findCaption->setBuddy(m_find);
    m_findResult = new QLabel(m_findBar);
    m_findResult->setObjectName(QStringLiteral("lblfindresult"));
    findLayout->addWidget(findCaption);
    findLayout->addWidget(m_find, 1);
    findLayout->addWidget(m_findResult);
    // Filtering the field lets Enter and Esc be handled before the line edit sees them.
    m_find->installEventFilter(this);
    m_findBar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_findBar);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window is centred on an assumed 1366 by 768 area.
    const QRect available = screen ? screen->geometry() : QRect(0, 0, 1366, 768);
    const QSize size = DrillLayouts::KeyPointsSize(available.size());
    // With an 800 by 600 size on 1366 by 768 the top-left corner is (283, 84).
    setGeometry(QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

// Only stores the unit; the text changes at the next load.
void KeyPointsWindow::setUnit(int book, int unit) {
    m_book = book;
    m_unit = unit;
}

void KeyPointsWindow::loadKeyPoints() {
    // Clearing first leaves an empty view on every early return rather than the previous unit's
    // text.
    m_text->clear();
    // Books 13 to 17 map to volumes 1 to 5.
    const int volume = m_book - 12;
    const QString path = m_context.layout().keyPointsFile(volume);
    const KeyPointsRead read = ReadKeyPoints(path, m_unit);
    // The size check comes first, so a too-large file shows its note in the view instead of the
    // error dialog.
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
    // The missing-unit case is checked after the read error, so only a readable file can give a
    // silent empty view.
    if (!read.found)
        return; // no key points for this unit: an empty view, without a word
    KeyPointsDocument::Fill(*m_text->document(), read.text);
    // Fill writes the sizes as read, so any zoom other than 100 must be applied again; the view's
    // font was already scaled by setZoom.
    if (m_zoom != 100)
        KeyPointsDocument::Zoom(*m_text->document(), m_zoom);
}

// Both the view's font and the sizes the document's own formatting gives are scaled, so text with
// and without its own size stays in step.
void KeyPointsWindow::setZoom(int percent) {
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    QFont font = m_text->font();
    font.setPixelSize(TextPixels * percent / 100);
    m_text->setFont(font);
    KeyPointsDocument::Zoom(*m_text->document(), percent);
}

// Key_Equal is taken as well as Key_Plus, so the key is accepted whether or not Shift turns it
// into a plus.
bool KeyPointsWindow::zoomKey(const QKeyEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(KeyPointsDocument::NextZoom(m_zoom, 1));
        return true;
    case Qt::Key_Minus:
        setZoom(KeyPointsDocument::NextZoom(m_zoom, -1));
        return true;
    case Qt::Key_0:
        setZoom(100);
        return true;
    case Qt::Key_F:
        openFind();
        return true;
    default:
        return false;
    }
}

// Selecting the old word lets typing replace it, while Enter searches it again.
void KeyPointsWindow::openFind() {
    m_findBar->show();
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

// Focus returns to the text view so that F3 and the zoom keys reach its filter again.
void KeyPointsWindow::closeFind() {
    m_findBar->hide();
    m_findResult->clear();
    m_text->setFocus(Qt::OtherFocusReason);
}

// From the selection on, and round from the other end when the text ends.
void KeyPointsWindow::findNext(bool backward) {
    const QString wanted = m_find->text();
    m_findResult->clear();
    if (wanted.isEmpty())
        return;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    QTextDocument *document = m_text->document();
    // The search starts from the view's current selection, so each Enter moves on from the match
    // found last.
    QTextCursor found = document->find(wanted, m_text->textCursor(), flags);
    if (found.isNull()) {
        // Nothing further in that direction: search once more from the start, or from the end when
        // going backward.
        QTextCursor from(document);
        if (backward)
            from.movePosition(QTextCursor::End);
        found = document->find(wanted, from, flags);
    }
    if (found.isNull()) {
        // Not finding the word is reported in the bar itself, with no dialog, and leaves the
        // selection as it was.
        m_findResult->setText(QStringLiteral("找不到“%1”").arg(wanted));
        return;
    }
    m_text->setTextCursor(found);
    m_text->ensureCursorVisible();
}

bool KeyPointsWindow::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl+wheel is consumed even with no vertical movement, so it never scrolls; each event moves
    // one zoom step however large its delta.
    if (event->type() == QEvent::Wheel && watched == m_text->viewport()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() != 0)
                setZoom(KeyPointsDocument::NextZoom(m_zoom, wheel->angleDelta().y() > 0 ? 1 : -1));
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && (watched == m_text || watched == m_find)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (zoomKey(key))
            return true;
        if (watched == m_find) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                findNext(key->modifiers() & Qt::ShiftModifier);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                closeFind();
                return true;
            }
        } else if (key->key() == Qt::Key_F3) {
            findNext(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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
    // Shows the window system causes, such as a restore, keep the text and its scroll position;
    // only a show from the program reloads.
    if (!event->spontaneous())
        loadKeyPoints();
}
