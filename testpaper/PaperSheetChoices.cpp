// The paper sheet's builders of choice items: true-false, single choice, choice lists and rows,
// and matching.

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/ContentLayout.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperSheetParts.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

using namespace PaperGeometry;
using namespace PaperSheetParts;

int PaperSheet::buildTrueFalse(const PaperItem &item, int y0) {
    // The analysis button is placed before the mismatch check, so an item whose blanks do not
    // match its answers still gets its button, while nothing else is built and the cursor stays at
    // y0.
    addAnalysisButton(item, y0);
    if (!item.blanksMatchAnswers()) {
        mismatch();
        return y0;
    }
    const int indent = indentFor(m_textFont);
    const int y = addTitle(item, y0);
    // The markers are searched in the text after OneCharacterBreaks has run, so their positions
    // index the same text that the stem lays out.
    const QString text = OneCharacterBreaks(item.value("item1"));
    const QFontMetrics metrics(m_textFont);
    const QStringList answers = item.answers();
    const QList<int> markers = MarkerPositions(text, PaperType::BlankMarker(PaperType::TrueFalse));
    // The drop-down needs room for its arrow beside the mark.
    QList<BlankSpan> blanks;
    // Each blank reserves the wider of the room its answer needs and the drop-down's minimum: 30
    // px for the answer against a 60 px minimum gives 60. When there are fewer answers than
    // markers, answers.value(i) supplies an empty string.
    for (int i = 0; i < markers.size(); ++i)
        blanks.append({markers.at(i), MarkerKind::TrueFalse,
                       std::max(BlankBoxWidth(MarkerKind::TrueFalse, answers.value(i), metrics),
                                dropDownMinimumWidth())});
    StemView *stem = addStem(text, indent, y, m_paperWidth - indent - 20, {}, blanks);
    // Each box is found in the stem's own text layout and moved by the stem's position into sheet
    // coordinates. Its width is then reset to the reserved blank width, so the drop-down fills
    // exactly the gap left in the text.
    for (int i = 0; i < markers.size(); ++i) {
        QRect box = BlankBoxRect(stem->textLayout(), markers.at(i), MarkerKind::TrueFalse,
                                 answers.value(i), metrics);
        box.setWidth(blanks.at(i).width);
        auto *choice = new TrueFalseBox(answers.value(i), m_dropDownFont, m_sheet);
        // A name reads like cmb_pd4_2 for the second blank of the fourth item.
        choice->setObjectName(name("cmb_pd") + u'_' + QString::number(i + 1));
        choice->setGeometry(box.translated(stem->pos()));
        choice->setPoints(item.points());
        choice->show();
        // Each blank is a separate answer control, registered in text order.
        addControl(choice);
    }
    return Bottom(stem) + 40;
}

int PaperSheet::buildSingleChoice(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    int y = addTitle(item, y0);
    // A listening button is added only when the item names a sound and a content layout is
    // present. The stem then starts 10 px below the button's 46 px height, so y 100 moves to 156.
    const QString listening = item.value("topicsnd");
    if (!listening.trimmed().isEmpty() && m_media.layout) {
        QToolButton *button =
            addListeningButton(PaperListeningPath(*m_media.layout, listening),
                               QStringLiteral("　点击播放本题听力部分"), QRect(80, y, 240, 46));
        y = Bottom(button) + 10;
    }
    const QString stemText = item.value("item1");
    // Without a picture, the stem spans the paper less one indent on each side.
    QRect stemRect(indent, y, m_paperWidth - 2 * indent, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement =
            PlacePicture(item.type, item.value("item11"), picture->size(), y, m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect.moveTopLeft(placement.text.topLeft());
        // When the placement gives a negative text width, the stem keeps its default width.
        if (placement.text.width() >= 0)
            stemRect.setWidth(placement.text.width());
    }
    StemView *stem = addStem(stemText, stemRect.x(), stemRect.y(), stemRect.width());
    // An empty stem is collapsed to zero height, so the options begin where the stem would have
    // started.
    if (stemText.isEmpty())
        stem->resize(stem->width(), 0);

    // Where the options go depends on the stem's length. A stem of more than four characters puts
    // them 10 px under it. A stem of one to four characters puts them on the same line, 50 px to
    // the right and 2 px higher. An empty stem puts them at the stem's own corner.
    QPoint panelAt(stem->x(), stem->y());
    if (stemText.size() > 4)
        panelAt.setY(Bottom(stem) + 10);
    else if (!stemText.isEmpty())
        panelAt = QPoint(stem->x() + 50, stem->y() - 2); // options follow a bare number
    // The default width keeps a margin of panelAt.x on both sides. With a picture on the left,
    // both the picture's x and panelAt.x are taken from the paper width. The result is then made
    // no narrower than a long stem, and the final min keeps its end at least 10 px inside the
    // paper's edge.
    int panelWidth = m_paperWidth - 2 * panelAt.x();
    if (placement.placement == u"left")
        panelWidth = m_paperWidth - placement.picture.x() - panelAt.x();
    panelWidth = std::max(panelWidth, stemText.size() > 4 ? stem->width() : 0);
    panelWidth = std::min(panelWidth, m_paperWidth - panelAt.x() - 10);

    auto *panel = new ChoicePanel(false, item.value("item6"), m_sheet);
    panel->setObjectName(name("pnl"));
    panel->setPoints(item.points());
    const QStringList options = ChoiceOptions(item);
    const QFontMetrics optionMetrics(m_optionFont);
    int widestText = 0;
    // widestText counts only text options: the widest caption with its "(A):" prefix, plus
    // OptionCaptionRoom. Picture and sound options add nothing to it.
    for (int i = 0; i < options.size(); ++i) {
        if (ChoiceOptionKind(options.at(i)) == OptionKind::Text)
            widestText =
                std::max(widestText,
                         optionMetrics.horizontalAdvance(QStringLiteral("(A):") + options.at(i)) +
                             OptionCaptionRoom);
    }
    // Captions may take the room up to the paper's edge where the panel's own share is too
    // small for them.
    const int room = std::max(panelWidth, m_paperWidth - panelAt.x() - 10);
    // FittingChoiceColumns weighs the item's column setting against the number of options, the
    // room and the widest caption. The result sets both the cell width and the grid.
    const int columns = FittingChoiceColumns(ChoiceColumns(item.value("item7")),
                                             int(options.size()), room, widestText);
    // Non-text options are blanked so that LongestOption considers text captions only. That
    // caption is measured at a fixed 32 px size with three trailing spaces.
    QStringList textOptions;
    for (const QString &option : options)
        textOptions.append(ChoiceOptionKind(option) == OptionKind::Text ? option : QString());
    QFont measureFont = InstalledFont(m_style.fontName);
    measureFont.setPixelSize(32);
    const int measured = QFontMetrics(measureFont)
                             .horizontalAdvance(LongestOption(textOptions) + QStringLiteral("   "));
    // A cell also holds its caption and a gap before the next, where the room allows.
    const int optionWidth = std::max(OptionWidth(panelWidth, columns, measured),
                                     std::min(widestText, room / std::max(1, columns) - 1));

    QList<QSize> cells;
    QList<QList<QWidget *>> cellWidgets;
    for (int i = 0; i < options.size(); ++i) {
        const QString option = options.at(i);
        const QString letter = QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):");
        auto *radio = new QRadioButton(panel);
        radio->setObjectName(QStringLiteral("rb_") + QChar(u'A' + i));
        radio->setFont(m_optionFont);
        SetColour(radio, Green);
        QList<QWidget *> parts{radio};
        QSize cell;
        switch (ChoiceOptionKind(option)) {
        case OptionKind::Text: {
            int lines = 1;
            // A text caption wraps 20 px inside the cell, and the radio's height is one line
            // spacing per line plus 6 px.
            radio->setText(WrapCaption(letter + option, m_optionFont, optionWidth - 20, &lines));
            radio->resize(optionWidth, lines * optionMetrics.lineSpacing() + 6);
            cell = radio->size();
            break;
        }
        // A picture option puts the radio in a 100 × 80 box with the picture to its right. The
        // cell is 3 px wider than both together and at least 80 px high.
        case OptionKind::Picture: {
            radio->setText(letter);
            radio->resize(100, 80);
            QPixmap pixmap;
            const QString path = m_media.layout
                                     ? PaperPicturePath(*m_media.layout, m_media.bookFolder, option)
                                     : QString();
            if (!path.isEmpty())
                pixmap.load(path);
            auto *image = new QLabel(panel);
            image->setPixmap(pixmap);
            image->resize(pixmap.size());
            parts.append(image);
            cell = QSize(100 + pixmap.width() + 3, std::max(80, pixmap.height()));
            break;
        }
        // A sound option pairs an 80 × 40 radio with a 180 × 40 play button; a click plays the
        // option's file through the shared play function.
        case OptionKind::Sound: {
            radio->setText(letter);
            radio->resize(80, 40);
            auto *play = new QToolButton(panel);
            play->setObjectName(QStringLiteral("bplay2"));
            play->setText(QStringLiteral("播放本选项听力"));
            play->setFont(InstalledFont(QStringLiteral("微软雅黑"), 10));
            play->setIcon(play->style()->standardIcon(QStyle::SP_MediaPlay));
            play->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            play->resize(180, 40);
            const QString path =
                m_media.layout ? PaperSoundOptionPath(*m_media.layout, option) : QString();
            play->setProperty("soundFile", path);
            connect(play, &QToolButton::clicked, this, [this, path] {
                if (m_media.play && !path.isEmpty())
                    m_media.play(path);
            });
            parts.append(play);
            cell = QSize(80 + 180 + 3, 40);
            break;
        }
        }
        // Only the radio becomes one of the panel's options; a picture or play button is placed
        // beside it but does not become an option.
        panel->addOption(radio);
        cells.append(cell);
        cellWidgets.append(parts);
    }
    // ChoiceGrid gives each cell's top-left corner within the panel. The second widget of a cell
    // goes at the radio's right edge on the same row, and right tracks the furthest cell edge so
    // that the panel can be widened to hold it.
    const QList<QPoint> corners = ChoiceGrid(cells, columns, room);
    int right = 0;
    for (int i = 0; i < corners.size(); ++i) {
        const QList<QWidget *> &parts = cellWidgets.at(i);
        parts.at(0)->move(corners.at(i));
        if (parts.size() > 1)
            parts.at(1)->move(Right(parts.at(0)), corners.at(i).y());
        right = std::max(right, corners.at(i).x() + cells.at(i).width());
    }
    panel->setGeometry(panelAt.x(), panelAt.y(), std::max(panelWidth, right),
                       ChoicePanelHeight(corners, cells));
    panel->show();
    addControl(panel);
    // The item ends 40 px below whichever is lower, the panel or the picture.
    int bottom = Bottom(panel);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

int PaperSheet::buildChoiceList(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    QRect stemRect(indent, top, m_paperWidth - indent - 20, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        // With a picture, the stem starts at the placement's text corner and ends at least 20 px
        // inside the paper's right edge.
        stemRect = QRect(
            placement.text.topLeft(),
            QSize(std::min(placement.text.width(), m_paperWidth - placement.text.x() - 20), 0));
    }
    StemView *stem = addStem(item.value("item1"), stemRect.x(), stemRect.y(), stemRect.width());
    int panelTop = Bottom(stem) + 10;
    // A bottom picture can be placed only once the stem's height is known, and the panel then
    // follows it 10 px lower.
    if (picture && placement.placement == u"bottom") {
        picture->move(placement.picture.x(), Bottom(stem) + placement.gapBelowText);
        panelTop = Bottom(picture) + 10;
    }
    // The panel width is the paper less 50 px by default. With a left picture it is the paper less
    // the picture's width, and with a right picture it is the span from the stem to the picture.
    // It is then made at least the stem's width and kept 20 px inside the paper's edge.
    int panelWidth = m_paperWidth - 50;
    if (placement.placement == u"left")
        panelWidth = m_paperWidth - picture->width();
    else if (placement.placement == u"right")
        panelWidth = picture->x() - stem->x();
    panelWidth = std::min(std::max(panelWidth, stem->width()), m_paperWidth - stem->x() - 20);

    auto *panel = new ChoicePanel(true, item.value("item8").trimmed(), m_sheet);
    panel->setObjectName(name("pnl"));
    panel->setPoints(item.points());
    const QStringList options = ChoiceOptions(item);
    // Ticks are indented by two pixel heights of the option font. A single line is pointSize + 18
    // high, so a 12 pt font gives 30 px lines.
    const int x = 2 * QFontInfo(m_optionFont).pixelSize();
    const int height = m_optionFont.pointSize() + 18;
    int y = 0;
    for (int i = 0; i < options.size(); ++i) {
        // Long options wrap within the panel instead of running past the paper's edge.
        QCheckBox *tick = addTick(
            panel, i, QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i),
            panelWidth - x, height);
        tick->move(x, y);
        // Each tick sits 10 px below the one before, measured from that tick's wrapped height.
        y += tick->height() + 10;
    }
    // The final 10 px gap is taken off and 2 px added, so a list with no options gives a panel 2
    // px high.
    panel->setGeometry(stem->x(), panelTop, panelWidth, std::max(0, y - 10) + 2);
    panel->show();
    addControl(panel);
    int bottom = Bottom(panel);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

int PaperSheet::buildChoiceRow(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    StemView *stem = addStem(item.value("item1"), indent, top, m_paperWidth - indent - 20);
    auto *panel = new ChoicePanel(true, item.value("item8").trimmed(), m_sheet);
    panel->setObjectName(name("pnl"));
    panel->setPoints(item.points());
    const int pixel = QFontInfo(m_optionFont).pixelSize();
    const int height = m_optionFont.pointSize() + 18;
    const int panelWidth = m_paperWidth - 50;
    const int left = 2 * pixel;
    int x = left;
    int rowTop = 0;
    // bottom starts at one line height, so a list with no options still gives a panel height + 2
    // high.
    int bottom = height;
    const QStringList options = ChoiceOptions(item);
    for (int i = 0; i < options.size(); ++i) {
        const QString caption =
            QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i);
        // Every character counted as a square full-width one, and room for the box itself.
        int width = std::max(int(caption.size()) * pixel, TickBoxRoom(panel) + 2 * pixel);
        // An option that would run past the paper begins the next row, and one wider than a
        // whole row wraps its caption within it.
        if (x > left && x + width > panelWidth) {
            // The test x > left means the first option of a row never starts a new row, so a
            // single oversized option never leaves an empty row behind it. A new row begins 10 px
            // below the lowest tick placed so far.
            x = left;
            rowTop = bottom + 10;
        }
        width = std::min(width, panelWidth - left);
        QCheckBox *tick = addTick(panel, i, caption, width, height);
        tick->move(x, rowTop);
        x += width;
        bottom = std::max(bottom, Bottom(tick));
    }
    // The panel sits at x 20 and 20 px below the stem, whatever indent the ticks inside it use.
    panel->setGeometry(20, Bottom(stem) + 20, panelWidth, bottom + 2);
    panel->show();
    addControl(panel);
    return Bottom(panel) + 40;
}

int PaperSheet::buildMatching(const PaperItem &item, int y0) {
    // Matching items get no analysis button. The title gap is 20 px when there is a picture and 10
    // px when there is none.
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0, item.hasPicture() ? 20 : 10);
    // The entries are numbered 1 to rows × 2. Odd numbers get two extra full-width spaces before
    // the number.
    const int rows = MatchingRows(item.value("item9"));
    auto *panel = new MatchingArea(rows * 2, item.value("item9").trimmed(), m_sheet);
    panel->setObjectName(name("pnl"));
    bool valid = false;
    // A points value that does not parse as an integer counts as 0.
    const int points = item.value("item13").trimmed().toInt(&valid);
    panel->setPoints(valid ? points : 0);
    QList<QSize> sizes;
    QList<QLabel *> entries;
    for (int number = 1; number <= rows * 2; ++number) {
        const QString prefix = number % 2 == 1 ? QStringLiteral("　　(%1) ").arg(number)
                                               : QStringLiteral("(%1) ").arg(number);
        // Each entry's text comes from the key item<number>, built separately for each entry.
        auto *entry = new PickableLabel(
            prefix + item.value(QStringLiteral("item%1").arg(number).toLatin1().constData()),
            panel);
        setUpLabel(entry, m_textFont, Qt::black);
        entry->setObjectName(QStringLiteral("lbl_pd%1").arg(number));
        entries.append(entry);
        sizes.append(entry->size());
        panel->addEntry(entry);
    }
    // The first layout uses the entries' natural sizes and decides whether the panel fits.
    MatchingPanelLayout layout = MatchingPanel(sizes);
    // Without a picture, the area starts at x 0 below the title and is 20 px narrower than the
    // paper.
    QRect area(0, top, m_paperWidth - 20, layout.height);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        area.moveTopLeft(placement.text.topLeft());
        if (placement.text.width() >= 0)
            area.setWidth(placement.text.width());
        // The area is kept 10 px inside the paper's edge.
        area.setWidth(std::min(area.width(), m_paperWidth - area.x() - 10));
    }
    // The entries keep their columns; a panel that does not fit beside its picture goes below
    // it, its clear button goes under the entries where it does not fit beside them, long
    // entries wrap where they still do not fit, and a panel still wider than the paper from its
    // indent moves left, so that nothing runs past the paper's edge.
    if (picture && area.x() + layout.width > m_paperWidth &&
        (placement.placement == u"left" || placement.placement == u"right")) {
        // A picture beside a panel too wide for the space left is moved on top, and the area moves
        // to the text corner of that new placement.
        placement = PlacePicture(item.type, QStringLiteral("top"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        area.moveTopLeft(placement.text.topLeft());
    }
    if (area.x() + layout.width > m_paperWidth)
        layout = MatchingPanel(sizes, m_paperWidth - area.x());
    if (layout.width > m_paperWidth) {
        // Entries too long for two columns side by side wrap, each within its half of the
        // paper (less the 120 px between the columns).
        const int column = std::max(80, (m_paperWidth - 140) / 2);
        for (int i = 0; i < entries.size(); ++i) {
            QLabel *entry = entries.at(i);
            if (entry->width() <= column)
                continue;
            entry->setWordWrap(true);
            entry->resize(column, entry->heightForWidth(column));
            sizes[i] = entry->size();
        }
        // A third layout uses the wrapped sizes across the whole paper width.
        layout = MatchingPanel(sizes, m_paperWidth);
    }
    if (area.x() + layout.width > m_paperWidth)
        area.moveLeft(std::max(0, m_paperWidth - layout.width));
    for (int i = 0; i < entries.size(); ++i)
        entries.at(i)->setGeometry(layout.entries.at(i));
    // The area is at least as wide as the layout, and its height always comes from the layout.
    area.setWidth(std::max(area.width(), layout.width));
    area.setHeight(layout.height);
    panel->setGeometry(area);
    auto *clear = new QPushButton(QStringLiteral("重新连线"), panel);
    clear->setObjectName(name("btn_clear"));
    clear->setFont(m_redoFont);
    SetColour(clear, Green);
    clear->setGeometry(layout.clearButton);
    // A click clears to the sheet's current window colour, while the clear made at build time
    // below uses the style's background.
    connect(clear, &QPushButton::clicked, panel,
            [panel, this] { panel->clear(m_sheet->palette().color(QPalette::Window)); });
    panel->clear(m_style.background);
    panel->show();
    // A bottom picture waits for the panel's final height, then goes below it by the placement's
    // gap.
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), Bottom(panel) + placement.gapBelowText);
    addControl(panel);
    int bottom = Bottom(panel);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    // Matching leaves 20 px after the item, half the gap the other choice builders leave.
    return bottom + 20;
}
