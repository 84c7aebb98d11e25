#pragma once

#include "testpaper/PaperFile.h"
#include "testpaper/PaperJudging.h"

#include <QWidget>

class PaperSheet;
class ProgramContext;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class QFrame;
class QMenu;
class QProcess;
class QPushButton;
class QTimer;

// The clock text after `seconds`: "用时：MM分SS秒", each number its last two digits.
QString PaperClockText(int seconds);

// The test paper window, opened inside the main window's paper host for each
// chosen paper: a toolbar, the paper as one scrollable sheet built on the first showing, and the
// result panel on the right, hidden until the paper is submitted.
class PaperWindow : public QWidget {
    Q_OBJECT
public:
    explicit PaperWindow(ProgramContext &context, QWidget *parent = nullptr);

    // The paper `paperName` in the paper folder `bookFolder` ("book13" .. "book17").
    void setPaper(const QString &paperName, const QString &bookFolder);
    // Shows only the items at `positions` (places among the paper file's elements) with their
    // headings and passages: the learner's mistakes, to be done again. Before the first showing.
    void setMistakesOnly(const QList<int> &positions);
    bool mistakesOnly() const { return m_mistakesOnly; }
    QString paperName() const { return m_paperName; }
    QString bookFolder() const { return m_bookFolder; }
    // The paper file, found case-insensitively under the edition's ceshi folder; empty for a name
    // that would lead outside it.
    QString paperFile() const;

    QLabel *shownTitle() const { return m_shownTitle; }
    QLabel *title() const { return m_title; }
    QLabel *clock() const { return m_clock; }
    QScrollArea *paperArea() const { return m_area; }
    QWidget *sheet() const { return m_sheet; }
    // The builder of the sheet, once the window has been shown (null when the file was unusable).
    PaperSheet *builder() const { return m_builder; }
    // The answer key text of the paper (txtkey).
    QString answerKey() const;

    // Builds the sheet now if the first showing has not done so yet; false when the paper file
    // could not be read (the message has been shown and the window closes).
    bool buildSheet();

    // The toolbar's handlers.
    void submit();               // submit: marks, counts, score, result panel, the record
    void keepProgress();         // "保存进度": the answers so far, for the next opening
    void toggleBackground();     // the background colour of the program run
    void toggleHandwritingPad(); // the handwriting pad on or off
    void showHelp();             // the help text
    void tick();                 // one second of the clock
    // "下一道错题" after submission: scrolls to the next item judged wrong and gives its first
    // wrong control the focus, round again after the last.
    void showNextWrongItem();
    // Any item of the print menu: lays the paper out afresh at `printSize` from a second reading
    // of the file and opens the print preview; false when the file could not be read (the
    // message has been shown and the window closes).
    bool printPreview(int printSize);
    // "紧凑打印": the paper at the default size in two columns a page.
    bool printCompact();
    // "打印答案": the answer key on pages of its own.
    bool printAnswerKey();
    bool submitted() const { return m_submitted; }
    // The print size of the last print copy, 0 before any.
    int lastPrintSize() const { return m_lastPrintSize; }
    int clockSeconds() const { return m_seconds; }
    QTimer *clockTimer() const { return m_timer; }
    QWidget *resultPanel() const { return m_resultPanel; }
    // The items the sheet was built from.
    const QList<PaperItem> &itemsOnSheet() const { return m_items; }
    // The marks placed at submission, in placing order.
    const QList<QLabel *> &marks() const { return m_marks; }

Q_SIGNALS:
    // The window was closed; the host hides and the status bar returns.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QToolButton *addToolButton(const char *name, const QString &caption, int icon);
    QLabel *addScoreRow(QWidget *box, const QString &caption, const char *name, int row);
    void placeBands();
    void fitSheetWidth();
    bool printCopy(int printSize, int columns);
    // Scrolls to `control` and gives it, or its first option or entry, the keyboard focus.
    void focusAnswer(QWidget *control);
    // Whether a wheel turned over `watched` scrolls the sheet: anywhere over this window but the
    // answer key.
    bool scrollsSheet(QObject *watched) const;
    // The paper file read afresh; when it cannot be read, the message is shown and the window
    // closes.
    PaperRead readPaperOrClose();
    // Narrows the toolbar buttons in a narrow window so that the clock keeps its room.
    void fitToolbar();
    // The items to build, and the key lines, of the whole paper or of its mistakes.
    void chooseItems(const QList<PaperItem> &items);
    // Offers the answers kept by "保存进度" and puts them back when the learner says yes.
    void offerKeptProgress();
    // The attempt into the paper records; false when it was not saved (the learner was told).
    bool recordAttempt(const SubmissionResult &result);

    ProgramContext &m_context;
    QString m_paperName;
    QString m_bookFolder;
    bool m_mistakesOnly = false;
    QList<int> m_mistakePositions;
    QList<PaperItem> m_items;
    QStringList m_keyLines;
    bool m_built = false;
    int m_sheetBottom = 0;  // the layout cursor after the last item
    int m_contentWidth = 0; // the paper's width, or wider where an item runs past it
    QWidget *m_toolbar = nullptr;
    QLabel *m_shownTitle = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_clock = nullptr;
    QList<QToolButton *> m_toolButtons;
    QScrollArea *m_area = nullptr;
    QWidget *m_sheet = nullptr;
    QFrame *m_topLine = nullptr;
    QFrame *m_bottomLine = nullptr;
    QLabel *m_footer = nullptr;
    QWidget *m_resultPanel = nullptr;
    QPlainTextEdit *m_key = nullptr;
    QPlainTextEdit *m_blankCopy = nullptr;
    QLabel *m_score = nullptr;
    QLabel *m_right = nullptr;
    QLabel *m_wrong = nullptr;
    QLabel *m_unjudged = nullptr;
    QPushButton *m_nextWrong = nullptr;
    QList<QWidget *> m_wrongItems; // the first wrong control of each wrong item
    int m_nextWrongIndex = 0;
    PaperSheet *m_builder = nullptr;
    QTimer *m_timer = nullptr; // the clock's one-second tick
    int m_seconds = 0;
    bool m_submitted = false;
    QList<QLabel *> m_marks;
    QProcess *m_pad = nullptr;
    QMenu *m_printMenu = nullptr;
    int m_lastPrintSize = 0;
    int m_wheelTurn = 0; // wheel turns short of a whole notch
};
