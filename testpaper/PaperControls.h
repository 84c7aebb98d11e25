#pragma once

#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperJudging.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <vector>

class QAbstractButton;
struct PaperItem;

// Line breaks of a paper text as single characters, so that positions found in the text are the
// positions the stem lays out.
QString OneCharacterBreaks(QString text);

// The passage of a type 14 or 15 item as it is shown: type 14 underlines its phrases where they
// first occur; type 15 fills each blank with its word, underlined and in `filledColour`.
struct FormattedPassage {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};
FormattedPassage FormatPassage(const PaperItem &item, const QColor &filledColour);

// A text of the sheet. A text with blank boxes is drawn with one QTextLayout: the layout that
// places the boxes on their markers is the one that draws the text, so the two can never wrap
// differently. A text without them is laid out in pieces of at most PrintPieceLength characters,
// as in print, so that a huge passage takes time in step with its length, and only the pieces in
// sight are drawn.
class StemView : public QWidget {
    Q_OBJECT
public:
    // `width` < 0 lays the text out unwrapped at its natural width; line breaks in the text
    // always start a new line.
    // `formats` underline (and optionally recolour) ranges, as for the passages of types 14 and
    // 15; they are given here so that the text is laid out once. `blanks` are the answer boxes
    // that will stand on markers of the text: a line ends before a box that would not fit.
    StemView(const QString &text, const QFont &font, const QColor &colour, int width,
             QWidget *parent, const QList<QTextLayout::FormatRange> &formats = {},
             const QList<PaperGeometry::BlankSpan> &blanks = {});
    // The layout of the first piece: of the whole text where it has blanks.
    const QTextLayout &textLayout() const { return *m_pieces.front().layout; }
    int lineCount() const;
    int pieceCount() const { return int(m_pieces.size()); }
    const QTextLayout &piece(int index) const { return *m_pieces.at(index).layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Piece {
        std::unique_ptr<QTextLayout> layout;
        int top = 0;
        int height = 0;
    };
    QTextLayout &addPiece(const QString &text, const QFont &font,
                          const QList<QTextLayout::FormatRange> &formats);

    std::vector<Piece> m_pieces;
    QColor m_colour;
    int m_width;
};

// What every answer control of the sheet carries for the judging at submission.
class AnswerControl {
public:
    virtual ~AnswerControl() = default;
    virtual JudgedUnit::Kind kind() const = 0;
    virtual Verdict verdict() const = 0;
    // Whether the learner has given this control an answer (a matching area: every entry).
    virtual bool answered() const = 0;
    virtual QWidget *widget() = 0;
    // The learner's answer as the records keep it: the typed text, the chosen letters, the pairs
    // drawn ("1-2，3-4"), the struck word.
    virtual QString answerText() const = 0;
    // Gives the control a kept answer (answerText()) again, judged as if the learner gave it.
    virtual void restoreAnswer(const QString &answer) = 0;
    int points() const { return m_points; }
    void setPoints(int points) { m_points = points; }
    JudgedUnit unit();

private:
    int m_points = 0;
};

// A blank of types 1, 2, 11, 12: a borderless line edit over its marker, judged on every change
// (types 1, 2) or unjudged for good (types 11, 12).
class BlankBox : public QLineEdit, public AnswerControl {
    Q_OBJECT
public:
    BlankBox(const QString &expected, bool judged, const QFont &font, const QColor &background,
             QWidget *parent);
    JudgedUnit::Kind kind() const override { return JudgedUnit::Kind::BlankBox; }
    Verdict verdict() const override { return m_verdict; }
    bool answered() const override { return !text().trimmed().isEmpty(); }
    QWidget *widget() override { return this; }
    QString answerText() const override { return text(); }
    void restoreAnswer(const QString &answer) override { setText(answer); }
    const QString &expected() const { return m_expected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_expected;
    bool m_judged;
    Verdict m_verdict;
};

// A true-false drop-down of type 8: "×" and "√", nothing chosen at first.
class TrueFalseBox : public QComboBox, public AnswerControl {
    Q_OBJECT
public:
    TrueFalseBox(const QString &expected, const QFont &font, QWidget *parent);
    JudgedUnit::Kind kind() const override { return JudgedUnit::Kind::DropDown; }
    Verdict verdict() const override { return m_verdict; }
    bool answered() const override { return currentIndex() >= 0; }
    QWidget *widget() override { return this; }
    QString answerText() const override { return currentText(); }
    void restoreAnswer(const QString &answer) override { setCurrentIndex(findText(answer)); }
    const QString &expected() const { return m_expected; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QString m_expected;
    Verdict m_verdict = Verdict::Wrong;
    bool m_constructing = true;
};

// The answer panel of a choice item: radio options (type 3) or tick boxes (types 4, 5).
class ChoicePanel : public QWidget, public AnswerControl {
    Q_OBJECT
public:
    ChoicePanel(bool ticks, const QString &expected, QWidget *parent);
    // Options in order A, B, ...; their verdict is kept up to date from every click.
    void addOption(QAbstractButton *option);
    const QList<QAbstractButton *> &options() const { return m_options; }
    // The right answer: a letter for radio options, option digits for tick boxes.
    const QString &expected() const { return m_expected; }
    JudgedUnit::Kind kind() const override { return JudgedUnit::Kind::AnswerPanel; }
    Verdict verdict() const override { return m_verdict; }
    bool answered() const override;
    QWidget *widget() override { return this; }
    QString answerText() const override;
    void restoreAnswer(const QString &answer) override;

private:
    void judge();

    bool m_ticks;
    QString m_expected;
    QList<QAbstractButton *> m_options;
    Verdict m_verdict = Verdict::Wrong;
};

// A word or entry the learner picks: by a click, or by Space or Enter once Tab has brought the
// keyboard focus to it. A pale fill and a dotted frame show where the focus is.
class PickableLabel : public QLabel {
    Q_OBJECT
public:
    PickableLabel(const QString &text, QWidget *parent);

Q_SIGNALS:
    void picked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The matching area of type 6: entry labels on a drawing surface that keeps the drawn lines.
class MatchingArea : public QWidget, public AnswerControl {
    Q_OBJECT
public:
    MatchingArea(int entryCount, const QString &expected, QWidget *parent);
    // Entry labels (1) ... in order; picking them selects and connects.
    void addEntry(PickableLabel *entry);
    // "重新连线": every entry free and black, the surface cleared to `background`, the log empty.
    void clear(const QColor &background);
    const MatchingJudge &judge() const { return m_judge; }
    const QList<QLine> &lines() const { return m_lines; }
    JudgedUnit::Kind kind() const override { return JudgedUnit::Kind::AnswerPanel; }
    Verdict verdict() const override { return m_judge.verdict(); }
    bool answered() const override;
    QWidget *widget() override { return this; }
    QString answerText() const override;
    void restoreAnswer(const QString &answer) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void click(int number);
    void colourEntries();

    MatchingJudge m_judge;
    QList<PickableLabel *> m_entries;
    // The drawing surface: its colour and the lines drawn on it. Kept as lines rather than
    // pixels, so that a paper of many matching items stays light.
    QColor m_background;
    QList<QLine> m_lines;
};

// One word of a word-striking pair (type 7); the two words of a pair share their judge.
class StrikeWord : public PickableLabel, public AnswerControl {
    Q_OBJECT
public:
    StrikeWord(const QString &text, std::shared_ptr<WordPairJudge> pair, int word, QWidget *parent);
    void setPartner(StrikeWord *partner) { m_partner = partner; }
    StrikeWord *partner() const { return m_partner; }
    JudgedUnit::Kind kind() const override { return JudgedUnit::Kind::WordLabel; }
    Verdict verdict() const override { return m_pair->verdict(m_word); }
    bool answered() const override { return m_pair->struck() >= 0; }
    QWidget *widget() override { return this; }
    QString answerText() const override;
    void restoreAnswer(const QString &answer) override;

private:
    void strike();
    void showStruck();

    std::shared_ptr<WordPairJudge> m_pair;
    int m_word;
    StrikeWord *m_partner = nullptr;
};

// The free answer box of type 9, never judged. Tab and Shift+Tab move on to the other answers,
// as in every answer box; Ctrl+Tab types a tab.
class WrittenBox : public QTextEdit, public AnswerControl {
    Q_OBJECT
public:
    explicit WrittenBox(QWidget *parent);
    JudgedUnit::Kind kind() const override { return JudgedUnit::Kind::AnswerBox; }
    Verdict verdict() const override { return Verdict::Unjudged; }
    bool answered() const override { return !toPlainText().trimmed().isEmpty(); }
    QWidget *widget() override { return this; }
    QString answerText() const override { return toPlainText(); }
    void restoreAnswer(const QString &answer) override { setPlainText(answer); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// How many items of a sheet still lack an answer: those with a control not yet answered. Each
// control carries its item's place in the property "paperItem".
int UnansweredItems(const QList<AnswerControl *> &controls);
// The controls of the items judged wrong, the first wrong control of each item in paper order.
QList<QWidget *> FirstWrongOfEachItem(const QList<AnswerControl *> &controls);
