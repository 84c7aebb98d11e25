// The click-to-read viewer's page at work: the page drawn with its regions, and what hovering
// and clicking a region does (bubbles, spans read aloud, notes, links).

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"
#include "lessons/LessonBook.h"
#include "lessons/LessonClickParts.h"
#include "lessons/LessonClickWindow.h"
#include "lessons/LessonViewerLayout.h"
#include "sound/LessonChannel.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

using namespace LessonClickParts;

// Shows the page the book has just read: the picture, then its regions.
void LessonClickWindow::drawPage() {
    // Each redraw starts clean: the note panel and any hover frame or bubble from the previous
    // page are hidden, and the grid is moved to the book's current cell before anything is placed.
    m_info->hide();
    hideHover();
    syncGrid();
    // The picture's file path is stored as a text entry on the loaded image, so a page that uses
    // the same file as the one before skips reading and decoding it again; only a different path
    // reloads.
    if (m_book->picturePath() != m_image.text(QStringLiteral("veltaroPath"))) {
        QImageReader reader(m_book->picturePath());
        QImage image = reader.read();
        // A picture that cannot be read is reported in an error dialog that shows its path with
        // native separators.
        if (image.isNull())
            m_context.dialogs().error(this, QStringLiteral("图文点读"),
                                      QStringLiteral("无法读取图片：\r\r") +
                                          QDir::toNativeSeparators(m_book->picturePath()));
        image.setText(QStringLiteral("veltaroPath"), m_book->picturePath());
        m_image = image;
        static_cast<PagePicture *>(m_picture)->setImage(m_image);
    }
    // The picture is centred again across the page area at its current width and always sits at
    // the top; sizePicture has already set its size for the current scale.
    const int left = PictureLeft(m_pageArea->width(), m_picture->width());
    m_picture->move(left, 0);
    // Every label in the pool is hidden first, so labels left from a page with more regions don't
    // stay visible; only the regions the new page lists are shown again.
    for (QWidget *label : std::as_const(m_regionLabels))
        label->hide();
    const QPoint origin = m_picture->pos();
    for (const LessonRegion &region : m_book->regions()) {
        // Region numbers are 1-based indexes into the fixed label pool; value() gives null for a
        // number outside the pool, and that region is skipped rather than placed.
        QWidget *label = m_regionLabels.value(region.number - 1);
        if (!label)
            continue;
        // The region's nominal rectangle is scaled by the current percentage and moved by the
        // picture's position on the canvas.
        label->setGeometry(PlaceRegion(region.nominal, m_scale, origin));
        label->show();
    }
}

// The frame, the bubble's box and its text are three separate widgets, and all three are hidden
// together.
void LessonClickWindow::hideHover() {
    m_frame->hide();
    m_bubbleBox->hide();
    m_bubbleText->hide();
}

// Looks up a region by its 1-based number in the book's current list and returns null for zero,
// negatives or numbers past the end. The pointer refers into the book's list, so it is good only
// until the book replaces that list.
const LessonRegion *LessonClickWindow::regionOf(int number) const {
    const QList<LessonRegion> &regions = m_book->regions();
    if (number < 1 || number > regions.size())
        return nullptr;
    return &regions[number - 1];
}

void LessonClickWindow::showBubble(const QRect &rect, const QString &text, const QColor &textColor,
                                   const QColor &background) {
    // The bubble is a coloured box filling rect plus a label inset 6 pixels left and right and 2
    // above and below; both are raised above the region labels and the frame.
    auto *box = static_cast<BubbleBox *>(m_bubbleBox);
    box->setColor(background);
    box->setGeometry(rect);
    box->show();
    box->raise();
    QPalette palette = m_bubbleText->palette();
    palette.setColor(QPalette::WindowText, textColor);
    m_bubbleText->setPalette(palette);
    // The font is rebuilt from the current bubble size on each call, so a size chosen in the menu
    // applies from the next bubble on.
    m_bubbleText->setFont(bubbleFont(m_bubbleFont));
    m_bubbleText->setText(text);
    m_bubbleText->setGeometry(rect.adjusted(6, 2, -6, -2));
    m_bubbleText->show();
    m_bubbleText->raise();
}

void LessonClickWindow::regionEntered(int number) {
    const LessonRegion *region = regionOf(number);
    if (!region)
        return;
    // HoverOf picks the frame and bubble from the region and whether the translation item is
    // checked; a region with no frame gets no bubble either.
    const RegionHover hover = HoverOf(*region, m_translation->isChecked());
    if (hover.frame == RegionHover::Frame::None)
        return;
    // The frame takes the label's placed geometry, so it matches the region at the current scale.
    const QRect placed = m_regionLabels[number - 1]->geometry();
    auto *frame = static_cast<RegionFrame *>(m_frame);
    frame->setDotted(hover.frame == RegionHover::Frame::Dotted);
    frame->setGeometry(placed);
    frame->show();
    frame->raise();
    switch (hover.bubble) {
    case RegionHover::Bubble::None:
        break;
    case RegionHover::Bubble::Small:
        // A small bubble appears only when SmallBubbleRect finds room for this text length;
        // otherwise the frame is shown alone.
        if (const auto rect = SmallBubbleRect(placed, int(hover.text.size())))
            showBubble(*rect, hover.text, Qt::white, NoteBubbleColor);
        break;
    case RegionHover::Bubble::Note:
        showBubble(NoteBubbleRect(placed), hover.text, Qt::white, NoteBubbleColor);
        break;
    case RegionHover::Bubble::Sized: {
        // The hidden measuring label, with its 20-pixel font, gives the text's size without word
        // wrap; the bubble is sized from that within the picture's width, then placed beside the
        // region inside the picture's rectangle.
        m_measure->setText(hover.text);
        const QSize text = m_measure->fontMetrics().size(0, hover.text);
        const QSize bubble = SizedBubbleSize(text, m_picture->width());
        showBubble(SizedBubbleRect(placed, bubble, m_picture->geometry()), hover.text, Qt::yellow,
                   SizedBubbleColor);
        break;
    }
    }
}

void LessonClickWindow::regionLeft() {
    hideHover();
}

void LessonClickWindow::regionClicked(int number) {
    const LessonRegion *found = regionOf(number);
    if (!found)
        return;
    // The book may change page below, which replaces its list of regions.
    const LessonRegion region = *found;
    // The placed rectangle is read before any action, while the label still shows this page's
    // region.
    const QRect placed = m_regionLabels[number - 1]->geometry();
    // ClickOf chooses the action from the region, where it sits, the picture's rectangle and the
    // current and previous lessons.
    const RegionClick click = ClickOf(region, placed, m_picture->geometry(),
                                      m_book->currentLesson(), m_book->previousLesson());
    switch (click.action) {
    case RegionClick::Action::None:
        break;
    // The next take is compared with what was just read: the sentence's span, or the word.
    case RegionClick::Action::PlaySpan:
        // The span is played from the lesson's recording file, and the same file and span become
        // the model sound on the recording panel.
        m_channel->PlayLessonSpan(m_book->recordingFile(click.recording), click.span.start,
                                  click.span.end);
        m_recording->setModelSound(
            {m_book->recordingFile(click.recording), click.span.start, click.span.end});
        break;
    case RegionClick::Action::PlayWord: {
        const QString path = m_context.playback().wordSoundPath(click.text.trimmed());
        m_channel->playPageWord(path);
        // A single word is given to the recording panel as its whole sound file, with start and
        // end both zero.
        m_recording->setModelSound({path, 0, 0});
        break;
    }
    case RegionClick::Action::OpenNote:
        // The copy taken above is passed on, since openNote keeps working after the book's list
        // may have changed.
        openNote(region, placed);
        break;
    case RegionClick::Action::FollowLink:
        // Following a link may change the page, which replaces the region list; this is why the
        // region was copied.
        m_book->followLink(region);
        break;
    }
}

void LessonClickWindow::openNote(const LessonRegion &note, const QRect &placed) {
    m_infoText->setPlainText(InterpretationText(note));
    // Measured in the panel's usual box without a scroll bar: counting lines against a fixed 11
    // hid the last line of a ten-line note.
    const int frame = 2 * m_infoText->frameWidth();
    // The box is the panel's default size less 8 pixels across and 36 down (the text's 4-pixel
    // sides and the 32-pixel top under the title, plus 4 below), less the text edit's frame on
    // both sides.
    const QSize box(InfoPanelSize.width() - 8 - frame, InfoPanelSize.height() - 36 - frame);
    // Fixing the document's text width makes it wrap at that width, so its height is the height
    // the note really needs.
    m_infoText->document()->setTextWidth(box.width());
    // FitInfoPanel takes the text height rounded up, the room available and the line spacing, and
    // returns the panel's size and whether a scroll bar is needed.
    const InfoPanelFit fit =
        FitInfoPanel(qCeil(m_infoText->document()->size().height()), box.height(),
                     QFontMetrics(m_infoText->font()).lineSpacing());
    m_info->resize(fit.panel);
    // The text edit keeps the same 4-pixel sides and 32-pixel top within the fitted panel.
    m_infoText->setGeometry(4, 32, fit.panel.width() - 8, fit.panel.height() - 36);
    m_infoText->setVerticalScrollBarPolicy(fit.scrollBar ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    // A long note always starts at its first line, even when the previous note was scrolled.
    m_infoText->verticalScrollBar()->setValue(0);
    // The panel is placed near the region from its own size and the picture's height.
    m_info->move(InfoPanelTopLeft(placed, m_info->size(), m_picture->height()));
    m_info->show();
    m_info->raise();
}
