/*
 * Builds the module page from a dark title band, six tile panels and eight hidden frame images;
 * each tile holds a picture and a title label that covers the whole tile and reports hover and
 * clicks. The two show functions pick the visible tiles, and they and every resize call
 * applyLayout. applyLayout places all six tiles from ModuleLayout, hidden ones too, and hides the
 * frame. Entering a title lays the frame around that tile and lifts it over the tiles; leaving
 * hides it. Tile numbers run from 1 to 6 and index the arrays at number - 1.
 */
#include "app/ModulePage.h"

#include "app/Artwork.h"
#include "common/InstalledFont.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

void TileTitleLabel::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    Q_EMIT entered();
}

void TileTitleLabel::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    Q_EMIT left();
}

void TileTitleLabel::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    // A click counts only when the release lands inside the label, so pressing on a tile and
    // dragging off it before releasing opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

namespace {

// Index i holds the caption of tile i + 1.
const char16_t *const TileTitles[6] = {u"图文点读", u"学习要点", u"单词记忆",
                                       u"听音练习", u"补全单词", u"单词拼写"};
// Kept in FramePiece order, since the constructor names each frame label by its piece index.
const char16_t *const FrameNames[ModuleLayout::FramePieceCount] = {
    u"imgshinelefttop", u"imgshinetoprow", u"imgshinerighttop", u"imgshineleftcol",
    u"imgshineleftbot", u"imgshinebotrow", u"imgshinerightbot", u"imgshinerightcol"};

// Only the WindowText role changes, the colour a QLabel draws its text in; the hover highlight
// switches it between yellow and white.
void setTextColor(QWidget *widget, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// A tile: a translucent rounded panel (drawn here rather than by a style sheet, which would
// slow down the start of the program).
class TilePanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.setBrush(QColor(255, 255, 255, 28));
        // The half-pixel inset keeps the antialiased 1-pixel border inside the widget instead of
        // half clipped at its edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// A tile's picture, drawn for its size when the tile is first painted at that size: while word
// study covers the page no tile is painted, and the sizes the page passes through on its way to
// the window's final size are never drawn.
class TileIcon : public QWidget {
public:
    TileIcon(int tile, QWidget *parent)
        : QWidget(parent)
        , m_tile(tile) {
        // The icon lets every mouse event through, so hover and clicks on the picture still reach
        // the title label.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        // applyLayout keeps the icon square, so a width change alone tells that the cached picture
        // no longer fits.
        if (m_picture.width() != width())
            m_picture = Artwork::TilePicture(m_tile, width());
        QPainter(this).drawPixmap(0, 0, m_picture);
    }

private:
    int m_tile;
    QPixmap m_picture;
};

} // namespace

ModulePage::ModulePage(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnl_main"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lbl_ModuleTitle"));
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without auto fill the Window colour set below would not be painted, and the page gradient
    // would show through the band.
    m_title->setAutoFillBackground(true);
    {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::Window, QColor(0x1b, 0x2a, 0x3c));
        palette.setColor(QPalette::WindowText, Qt::white);
        m_title->setPalette(palette);
        QFont font = InstalledFont(QStringLiteral("微软雅黑"));
        font.setPixelSize(26);
        font.setBold(true);
        m_title->setFont(font);
    }

    for (int i = 0; i < 6; ++i) {
        const int number = i + 1;
        auto *tile = new TilePanel(this);
        tile->setObjectName(QStringLiteral("pnl%1").arg(number));
        m_icons[i] = new TileIcon(number, tile);
        auto *title = new TileTitleLabel(QString::fromUtf16(TileTitles[i]), tile);
        title->setObjectName(QStringLiteral("lblbiaoti%1").arg(number));
        title->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        title->setMargin(12);
        QFont font = InstalledFont(QStringLiteral("微软雅黑"));
        font.setPixelSize(24);
        font.setBold(true);
        title->setFont(font);
        setTextColor(title, Qt::white);
        title->setCursor(Qt::PointingHandCursor);
        // Each lambda captures its own number, so the handlers know which tile's title fired.
        connect(title, &TileTitleLabel::entered, this, [this, number] { enterTile(number); });
        connect(title, &TileTitleLabel::left, this, [this, number] { leaveTile(number); });
        connect(title, &TileTitleLabel::clicked, this,
                [this, number] { Q_EMIT tileClicked(number); });
        m_tiles[i] = tile;
        m_titles[i] = title;
    }

    // The frame labels are children of the page, not of a tile, so they can reach 10 pixels past
    // the tile's edges.
    for (int piece = 0; piece < ModuleLayout::FramePieceCount; ++piece) {
        auto *image = new QLabel(this);
        image->setObjectName(QString::fromUtf16(FrameNames[piece]));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setScaledContents(true);
        image->hide();
        m_frame[piece] = image;
    }
    showLessonTiles();
}

void ModulePage::showLessonTiles() {
    for (int i = 0; i < 6; ++i)
        m_tiles[i]->setVisible(i < 2);
    m_title->setText(QStringLiteral("课文学习   "));
    applyLayout();
}

void ModulePage::showPracticeTiles() {
    for (int i = 0; i < 6; ++i)
        m_tiles[i]->setVisible(i >= 2);
    m_title->setText(QStringLiteral("单词练习   "));
    applyLayout();
}

// Uniting the empty rectangle with the eight geometries gives their bounding box; hidden pieces
// keep their last geometry.
QRect ModulePage::frameRect() const {
    QRect area;
    for (const QLabel *piece : m_frame)
        area |= piece->geometry();
    return area;
}

void ModulePage::enterTile(int number) {
    // The frame is rebuilt and the hover signal sent only while no frame shows; otherwise only the
    // title colour changes.
    if (!frameShown()) {
        const auto pieces = ModuleLayout::TileFrame(m_tiles[number - 1]->geometry());
        for (int piece = 0; piece < ModuleLayout::FramePieceCount; ++piece) {
            QLabel *image = m_frame[piece];
            // A picture is made again only when its piece changed size or has none yet. For a 320
            // by 257 tile the top edge is 312 by 14 pixels.
            if (image->size() != pieces[piece].size() || image->pixmap().isNull())
                image->setPixmap(
                    Artwork::FramePicture(ModuleLayout::FramePiece(piece), pieces[piece].size()));
            image->setGeometry(pieces[piece]);
            // Raising keeps the frame above the tiles it overlaps.
            image->raise();
            image->show();
        }
        Q_EMIT tileHovered(number);
    }
    setTextColor(m_titles[number - 1], Qt::yellow);
}

void ModulePage::leaveTile(int number) {
    for (QLabel *piece : m_frame)
        piece->hide();
    setTextColor(m_titles[number - 1], Qt::white);
}

void ModulePage::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    applyLayout();
}

void ModulePage::applyLayout() {
    m_title->setGeometry(0, 0, width(), 73);
    const auto lesson = ModuleLayout::LessonTiles(size());
    const auto practice = ModuleLayout::PracticeTiles(size());
    for (int i = 0; i < 6; ++i) {
        const QRect r = i < 2 ? lesson[i] : practice[i - 2];
        m_tiles[i]->setGeometry(r);
        // The title covers the whole tile in the tile's own coordinates, so it takes every hover
        // and click on it.
        m_titles[i]->setGeometry(0, 0, r.width(), r.height());
        // The icon sits centred at the top of the tile with room for the title below it.
        const int iconSize =
            i < 2 ? 170 * r.width() / ModuleLayout::LessonTileSize.width() : r.width() - 50;
        // A 320 by 257 lesson tile gets a 170-pixel icon at y 22, leaving 65 pixels below; a 240
        // by 290 practice tile gets a 190-pixel icon at y 15, leaving 85.
        m_icons[i]->setGeometry((r.width() - iconSize) / 2, i < 2 ? 22 : 15, iconSize, iconSize);
    }
    // The frame was laid out for the old tile positions; once it is hidden, the next enterTile
    // builds it anew.
    for (QLabel *piece : m_frame)
        piece->hide();
}

void ModulePage::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(32, 74, 122));
    background.setColorAt(1, QColor(14, 36, 64));
    p.fillRect(rect(), background);
    // The base frame paints after the gradient fill, so anything it draws lies on top.
    QFrame::paintEvent(event);
}
