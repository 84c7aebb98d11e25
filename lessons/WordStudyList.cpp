// Word study's list view: every word of the unit with its examples in one scrolling box, built
// a few rows per turn of the event loop.

#include "common/ClickableLabel.h"
#include "common/InstalledFont.h"
#include "context/ProgramContext.h"
#include "lessons/HoverLabel.h"
#include "lessons/WordStudyParts.h"
#include "lessons/WordStudySession.h"
#include "lessons/WordStudyWindow.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <map>

using namespace WordStudyParts;

namespace {

// No separator goes between the parts: ("lbl_listword", 12, 3) gives "lbl_listword123".
QString listName(const char *prefix, int v, int item) {
    return QString::fromLatin1(prefix) + QString::number(v) + QString::number(item);
}

// The dotted line between the words of the list.
class DottedLine : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Draws a one-pixel dotted green line along row 0; LayOutListRow makes the separator 1 pixel
    // high, so the line fills it.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0, 122, 62), 1, Qt::DotLine));
        painter.drawLine(0, 0, width(), 0);
    }
};

} // namespace

// The list view: every word of the unit with its examples in one scrolling box, built anew.
void WordStudyWindow::openList() {
    // Any build still running is stopped before its box is replaced, and stopList also deletes
    // that build's progress bar.
    m_session->setAutoBrowse(false);
    stopList();
    m_listBar->show();
    m_card->hide();
    m_recording->recorder().resetPanel();

    // The rows' widgets are children of the canvas, which setWidget hands to the scroll area, so
    // deleting the box removes them; m_listRows is cleared because its pointers would refer to
    // deleted widgets.
    delete m_listBox;
    m_listRows.clear();
    m_listBox = new QScrollArea(this);
    m_listBox->setObjectName(QStringLiteral("sbox_list"));
    m_listBox->setFrameShape(QFrame::NoFrame);
    m_listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listBox->verticalScrollBar()->setTracking(true);
    // scrollByLine moves the list by this single step, 40 pixels.
    m_listBox->verticalScrollBar()->setSingleStep(LineStep);
    paintBackground(m_listBox->viewport(), Background);
    m_listCanvas = new QWidget;
    m_listCanvas->setObjectName(QStringLiteral("lst_canvas"));
    paintBackground(m_listCanvas, Background);
    m_listBox->setWidget(m_listCanvas);
    // Events of the viewport reach this window's eventFilter before the viewport handles them.
    m_listBox->viewport()->installEventFilter(this);
    m_listBox->setGeometry(0, 0, width(), height() - BarHeight);
    // The canvas starts ListFirstTop high and grows to m_listTop after each batch, so the scroll
    // range follows the rows as they arrive.
    m_listCanvas->resize(m_listBox->viewport()->width(), ListFirstTop);
    m_listBox->show();
    m_listBox->lower();

    // At most MaxListWords rows; the total text below still shows the unit's full count.
    const int count = ListedWordCount(m_session->count());
    m_percent->setText(QStringLiteral("正在准备单词列表……"));
    m_cover->show();
    m_cover->raise();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pb_wordlist"));
    // qMax keeps the range from collapsing to 0..0 for a unit without words, which QProgressBar
    // shows as a busy indicator.
    m_progress->setRange(0, qMax(1, count));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(0, height() - ProgressHeight, width(), ProgressHeight);
    m_progress->show();
    m_progress->raise();
    m_wordTotal->setText(WordTotalText(m_session->count()));

    // m_listNext is the next row to build, and -1 means no build is running. Raising m_listBuild
    // makes timers left from an earlier build do nothing, and m_listTop is where the first row
    // starts.
    m_listNext = 0;
    ++m_listBuild;
    m_listTop = ListFirstTop;
    // The rows on screen first, at once; the rest follows a few at a time.
    buildListRows(ListBuildBudgetMs);
}

// Builds every remaining row at once, with no time budget; it does nothing once the build has
// finished or stopped.
void WordStudyWindow::finishList() {
    if (m_listNext >= 0)
        buildListRows(-1);
}

void WordStudyWindow::buildListRows(int budgetMs) {
    // A negative budget means no time limit. With m_listNext below 0, a timer still pending from a
    // stopped build returns here without adding rows.
    if (m_listNext < 0)
        return;
    QElapsedTimer clock;
    clock.start();
    const int count = ListedWordCount(m_session->count());
    while (m_listNext < count && (budgetMs < 0 || clock.elapsed() < budgetMs)) {
        const int v = m_listNext++;
        addListRow(v);
        // The bar counts the rows built (v + 1), while ListProgressText is given v itself.
        m_progress->setValue(v + 1);
        const QString text = ListProgressText(v, count);
        m_percent->setText(text);
        Q_EMIT listProgress(text);
    }
    m_listCanvas->resize(m_listBox->viewport()->width(), m_listTop);
    if (m_listNext < count) {
        // A zero-delay timer goes back to the event loop between batches, so the window keeps
        // handling input; the captured build number drops the call if openList started a newer
        // list in the meantime.
        QTimer::singleShot(0, this, [this, build = m_listBuild] {
            if (build == m_listBuild)
                buildListRows(ListBuildBudgetMs);
        });
        return;
    }
    // -1 now marks no build running, so stopList and finishList do nothing afterwards. The bar is
    // deleted and the cover hidden before listCompleted is emitted.
    m_listNext = -1;
    delete m_progress;
    m_cover->hide();
    m_listBox->setFocus();
    Q_EMIT listCompleted();
}

void WordStudyWindow::stopList() {
    // Ends a running build early and keeps the rows already added; only the progress bar and the
    // cover go.
    if (m_listNext < 0)
        return;
    m_listNext = -1;
    delete m_progress;
    m_cover->hide();
}

void WordStudyWindow::addListRow(int v) {
    using Control = WordStudySession::Control;
    const QColor hover(255, 0, 0);
    const QColor caption(255, 255, 0);
    // Rows must be added in order from 0 after m_listRows is cleared, because layOutListRow finds
    // row v by using v as the list index.
    ListRow row;
    const QString word = m_session->word(v);
    const QString meaning = m_session->meaning(v);
    const QString hint = m_session->wordHint(v);
    const QFont rowFont = interfaceFont(this, ListWordPoints);

    // The blank and caption labels get the caption colour for both states, so they do not change
    // on hover.
    row.space = makeLabel(listName("lbl_listword", v, 0), caption, caption, m_listCanvas);
    row.space->setText(QStringLiteral(" "));
    row.word = makeLabel(listName("lbl_listword", v, 1), ListWordColor, hover, m_listCanvas);
    row.word->setText(word);
    row.word->setToolTip(hint);
    row.word->setFont(interfaceFont(this, ListWordPoints, true));
    row.word->setCursor(Qt::PointingHandCursor);
    row.caption = makeLabel(listName("lbl_listword", v, 2), caption, caption, m_listCanvas);
    row.caption->setText(QStringLiteral("　词义: "));
    row.meaning = makeLabel(listName("lbl_listword", v, 3), ListWordColor, hover, m_listCanvas);
    row.meaning->setText(meaning);
    row.meaning->setToolTip(meaning);
    row.meaning->setCursor(Qt::PointingHandCursor);
    for (HoverLabel *label : {row.space, row.caption, row.meaning})
        label->setFont(rowFont);
    // Clicking the word's or meaning's text plays it with Control::Text; the sound button below
    // plays the word with Control::Button.
    connect(row.word, &HoverLabel::clicked, this,
            [this, word] { m_session->playWord(word, Control::Text); });
    connect(row.meaning, &HoverLabel::clicked, this,
            [this, meaning] { m_session->playMeaning(meaning, Control::Text); });

    row.sound =
        makeIconButton(listName("btn_listword", v, 0), m_soundModel->icon(), 20, m_listCanvas);
    row.sound->setToolTip(hint);
    connect(row.sound, &QToolButton::clicked, this,
            [this, word] { m_session->playWord(word, Control::Button); });
    row.newWord =
        makeIconButton(listName("btn_shengci", v, 0), m_newWordModel->icon(), 25, m_listCanvas);
    row.newWord->setToolTip(QStringLiteral("将本词加入“生词本”"));
    connect(row.newWord, &QToolButton::clicked, this,
            [this, v] { m_session->addToNewWords(v, WordStudySession::ListNewWordEnding()); });

    const QList<ExampleText> examples = m_session->examples(v);
    const QFont exampleFont = pointFont(ExampleFamily, ListExamplePoints);
    // Same test as LayOutListRow: a blank first sentence, after trimming, skips every example, and
    // later ones end at the first empty sentence.
    if (!examples.isEmpty() && !examples.first().sentence.trimmed().isEmpty()) {
        for (int k = 0; k < examples.size(); ++k) {
            const ExampleText &example = examples[k];
            if (example.sentence.isEmpty())
                break;
            // The sentence and translation texts are not set here; layOutListRow writes the
            // numbered and indented texts from the layout.
            ExampleControls controls;
            controls.sentence =
                makeLabel(listName("lbl_listjuzi", v, k), SentenceColor, hover, m_listCanvas);
            controls.sentence->setWordWrap(true);
            controls.sentence->setFont(exampleFont);
            controls.sentence->setToolTip(example.soundName);
            controls.sentence->setProperty("helpKeyword", example.secondItem);
            controls.translation = makeLabel(listName("lbl_listjuyi", v, k), TranslationColor,
                                             TranslationHover, m_listCanvas);
            controls.translation->setWordWrap(true);
            controls.translation->setFont(exampleFont);
            if (example.soundName.size() > 4) {
                controls.button = makeIconButton(listName("btn_listjuzi", v, k),
                                                 m_soundModel->icon(), 20, m_listCanvas);
                controls.button->setToolTip(example.soundName);
                controls.button->setProperty("helpKeyword", example.secondItem);
                // The lambda keeps its own copy of the name, so it still has it after examples
                // goes out of scope.
                const QString soundName = example.soundName;
                connect(controls.button, &QToolButton::clicked, this,
                        [this, soundName] { m_session->playSentence(soundName); });
            }
            row.examples.append(controls);
        }
    }
    row.separator = new DottedLine(m_listCanvas);
    row.separator->setObjectName(QStringLiteral("shp_list%1").arg(v));
    m_listRows.append(row);
    // Places the row just appended at m_listTop and moves m_listTop to the row's nextTop.
    layOutListRow(v, m_listTop);
    const ListRow &added = m_listRows.last();
    // Children created on a canvas that is already visible stay hidden until shown, so each widget
    // is shown here.
    for (QWidget *widget :
         {static_cast<QWidget *>(added.space), static_cast<QWidget *>(added.word),
          static_cast<QWidget *>(added.caption), static_cast<QWidget *>(added.meaning),
          static_cast<QWidget *>(added.sound), static_cast<QWidget *>(added.newWord),
          static_cast<QWidget *>(added.separator)})
        widget->show();
    for (const ExampleControls &controls : added.examples) {
        controls.sentence->show();
        controls.translation->show();
        if (controls.button)
            controls.button->show();
    }
}

// Places row v from `top` and moves the list's end under it.
void WordStudyWindow::layOutListRow(int v, int top) {
    // Label sizes come from each label's current font and text, so a row can be placed again after
    // the width changes.
    ListRow &row = m_listRows[v];
    const int boxWidth = m_listBox->viewport()->width();
    ListRowLabels labels;
    labels.space = textSize(row.space->font(), row.space->text());
    labels.word = textSize(row.word->font(), row.word->text());
    labels.caption = textSize(row.caption->font(), row.caption->text());
    labels.meaning = textSize(row.meaning->font(), row.meaning->text());
    // Only as many examples as the row has controls are passed to the layout.
    QList<ExampleText> examples;
    for (const ExampleText &example : m_session->examples(v).mid(0, row.examples.size()))
        examples.append(example);
    const ListRowLayout layout =
        LayOutListRow(top, boxWidth, labels, examples, measure(ExampleFamily));
    row.space->setGeometry(layout.space);
    row.word->setGeometry(layout.word);
    row.caption->setGeometry(layout.caption);
    row.meaning->setGeometry(layout.meaning);
    row.sound->setGeometry(layout.soundButton);
    row.newWord->setGeometry(layout.newWordButton);
    // Runs only over the lines that both the layout and the row have.
    for (int k = 0; k < row.examples.size() && k < layout.examples.size(); ++k) {
        const ExampleRowLayout &line = layout.examples[k];
        row.examples[k].sentence->setText(line.sentenceText);
        row.examples[k].sentence->setGeometry(line.sentence);
        row.examples[k].translation->setText(line.translationText);
        row.examples[k].translation->setGeometry(line.translation);
        if (row.examples[k].button)
            row.examples[k].button->setGeometry(line.button);
    }
    row.separator->setGeometry(layout.separator);
    m_listTop = layout.nextTop;
}

// After a change of width every row is placed again.
void WordStudyWindow::layOutList() {
    // Before the list view has first been opened there is nothing to place.
    if (!m_listBox)
        return;
    // Rows are placed again from the top in order, because each row's top depends on every row
    // above it; the canvas then takes the new total height.
    m_listTop = ListFirstTop;
    for (int v = 0; v < m_listRows.size(); ++v)
        layOutListRow(v, m_listTop);
    m_listCanvas->resize(m_listBox->viewport()->width(), m_listTop);
}

void WordStudyWindow::scrollByLine(bool down) {
    // Uses the list box while it exists and is visible, and otherwise the card's example box.
    // Either way it moves by the vertical bar's single step, and setValue clamps to the bar's
    // range.
    QScrollArea *box = m_listBox && m_listBox->isVisible() ? m_listBox.data() : m_exampleBox;
    QScrollBar *bar = box->verticalScrollBar();
    bar->setValue(bar->value() + (down ? bar->singleStep() : -bar->singleStep()));
}
