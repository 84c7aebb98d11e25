#pragma once

#include "context/ProgramContext.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperGeometry.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRect>
#include <QTextLayout>
#include <functional>

class AnswerControl;
class ChoicePanel;
class QCheckBox;
class ContentLayout;
class Dialogs;
class QLabel;
class QToolButton;
class QWidget;
class StemView;

// Builds the items of a paper onto the sheet widget, one builder per item type, from the layout
// cursor down. Keeps the answer controls in the order they were created, which is the order
// submission walks them.
class PaperSheet : public QObject {
    Q_OBJECT
public:
    struct Media {
        const ContentLayout *layout = nullptr;
        QString bookFolder;
        // Plays a listening file on the shared channel (the earlier sound is released first).
        std::function<void(const QString &)> play;
    };

    PaperSheet(QWidget *sheet, const PaperStyle &style, Dialogs &dialogs, Media media,
               int paperWidth);

    // Builds every item from `cursor` on and returns the cursor below the last one.
    int build(const QList<PaperItem> &items, int cursor);
    // Builds one item; returns the cursor for the next.
    int buildItem(const PaperItem &item, int cursor);

    const QList<AnswerControl *> &answerControls() const { return m_controls; }
    int itemCount() const { return m_itemCount; }
    // Analysis buttons show the analysis once the paper has been submitted.
    void setSubmitted(bool submitted) { m_submitted = submitted; }
    // The x at which text under a title begins: 20 px plus two indent units.
    int indentFor(const QFont &titleFont) const;

    const QFont &textFont() const { return m_textFont; }

private:
    int buildBlanks(const PaperItem &item, int y0);
    int buildTrueFalse(const PaperItem &item, int y0);
    int buildSingleChoice(const PaperItem &item, int y0);
    int buildChoiceList(const PaperItem &item, int y0);
    int buildChoiceRow(const PaperItem &item, int y0);
    int buildMatching(const PaperItem &item, int y0);
    int buildWordStriking(const PaperItem &item, int y0);
    int buildWrittenAnswer(const PaperItem &item, int y0);
    int buildReadingPassage(const PaperItem &item, int y0);
    int buildHeading(const PaperItem &item, int y0);
    int buildPassage(const PaperItem &item, int y0);

    // The title line of the item at `y`; returns the top of the item's first content, and the
    // title label through `made`.
    int addTitle(const PaperItem &item, int y, int gap = 20, QLabel **made = nullptr);
    void addAnalysisButton(const PaperItem &item, int y);
    QToolButton *addListeningButton(const QString &topicsnd, const QString &caption,
                                    const QRect &geometry);
    QLabel *addPicture(const PaperItem &item);
    QLabel *addLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent);
    // Font, colour and plain-text size of a label made elsewhere, shown.
    QLabel *setUpLabel(QLabel *label, const QFont &font, const QColor &colour);
    StemView *addStem(const QString &text, int x, int y, int width,
                      const QList<QTextLayout::FormatRange> &formats = {},
                      const QList<PaperGeometry::BlankSpan> &blanks = {});
    // The narrowest a true-false drop-down can be and still show its arrow beside the mark.
    int dropDownMinimumWidth();
    void mismatch();
    void addControl(AnswerControl *control);
    // Tick box `option` (0 for A) of a choice panel, its caption wrapped to fit `width`; one
    // line is `lineHeight` high.
    QCheckBox *addTick(ChoicePanel *panel, int option, const QString &caption, int width,
                       int lineHeight);
    QString name(const char *prefix) const;

    QWidget *m_sheet;
    PaperStyle m_style;
    Dialogs &m_dialogs;
    Media m_media;
    int m_paperWidth;
    int m_itemCount = 0;
    int m_questionCount = 0; // numbered as the answer key numbers them
    bool m_submitted = false;
    QFont m_textFont;
    QFont m_optionFont;
    QFont m_dropDownFont;
    QFont m_headingFont;
    QFont m_passageTitleFont;
    QFont m_redoFont;
    int m_dropDownMinimumWidth = -1;
    QList<AnswerControl *> m_controls;
};

// The size QLabel's size hint gives `label`, a left-aligned plain-text label without frame,
// margin or indent, on one or more unwrapped lines.
QSize PlainLabelSize(const QLabel &label);

// The fonts of the sheet from the paper style.
QFont PaperTextFont(const PaperStyle &style);
