#pragma once

#include "lessons/WordStudyLayout.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class HoverLabel;
class ProgramContext;
class QCheckBox;
class QFrame;
class QLabel;
class QMovie;
class QProgressBar;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QPushButton;
class RecordingPanel;
class WordStudySession;

// Word study of the current unit, inside the main window's module area: a card per word with
// its sound, transcription, meaning, info, picture and example sentences, or the whole unit as
// a scrolling list; the recording panel beside the card. What it knows and decides is in
// WordStudySession and the layout rules of WordStudyLayout; this class applies them.
class WordStudyWindow : public QWidget {
    Q_OBJECT
public:
    explicit WordStudyWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~WordStudyWindow() override;

    WordStudySession &session() const { return *m_session; }
    RecordingPanel *recordingPanel() const { return m_recording; }
    int sizeStep() const { return m_sizeStep; }

    // The list view (btnall): the list box is built anew, a few rows per turn of the event loop
    // so that the first rows show at once; `pnlhide` covers the list bar until the last row.
    void openList();
    bool isListBuilding() const { return m_listNext >= 0; }
    QScrollArea *listBox() const;
    // Builds the rest of the list at once.
    void finishList();

Q_SIGNALS:
    // "单词练习" (btnexit, btn_wordlistexit): the main window's word-practice button.
    void practiceRequested();
    // The list's progress text changed ("已完成百分比：..."); the list was completed.
    void listProgress(const QString &text);
    void listCompleted();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ExampleControls {
        HoverLabel *sentence = nullptr;
        QToolButton *button = nullptr;
        HoverLabel *translation = nullptr;
    };
    struct ListRow {
        HoverLabel *space = nullptr;
        HoverLabel *word = nullptr;
        HoverLabel *caption = nullptr;
        HoverLabel *meaning = nullptr;
        QToolButton *sound = nullptr;
        QToolButton *newWord = nullptr;
        QList<ExampleControls> examples;
        QFrame *separator = nullptr;
    };

    void buildCard();
    void buildBars();
    void setUpRecording();
    void showCard();
    void layOutCard();
    void layOutWordLine(int left, int right);
    void layOutExamples();
    void showPicture();
    void layOutBottomButtons();
    void showCardView();
    void setSizeStep(int step);
    void buildListRows(int budgetMs);
    void addListRow(int v);
    void layOutListRow(int v, int top);
    void layOutList();
    void scrollByLine(bool down);
    void stopList();
    TextHeight measure(const QString &family) const;

    ProgramContext &m_context;
    WordStudySession *m_session;
    int m_sizeStep = SmallSizeStep;
    bool m_needsShowStep = true;    // shown by the main window rather than with it
    bool m_cardLayoutStale = false; // resized while hidden

    // Card view.
    QFrame *m_card = nullptr;
    QLabel *m_picture = nullptr;
    QMovie *m_movie = nullptr;
    QPixmap m_pictureSource; // the word's picture at its own size
    QSize m_pictureSize;
    QWidget *m_sizeBar = nullptr;
    QRadioButton *m_small = nullptr;
    QRadioButton *m_normal = nullptr;
    QRadioButton *m_large = nullptr;
    QCheckBox *m_auto = nullptr;
    QLabel *m_state = nullptr;
    HoverLabel *m_word = nullptr;
    QToolButton *m_wordSound = nullptr;
    HoverLabel *m_phonetic = nullptr;
    QLabel *m_meaningCaption = nullptr;
    HoverLabel *m_meaning = nullptr;
    QToolButton *m_meaningSound = nullptr;
    HoverLabel *m_info = nullptr;
    QScrollArea *m_exampleBox = nullptr;
    QLabel *m_heading = nullptr;
    QList<ExampleControls> m_examples;
    RecordingPanel *m_recording = nullptr;
    QFrame *m_cardBar = nullptr;
    QPushButton *m_fav = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_pre = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_exit = nullptr;
    QToolButton *m_soundModel = nullptr;
    QToolButton *m_newWordModel = nullptr;

    // List view.
    QFrame *m_listBar = nullptr;
    QLabel *m_wordTotal = nullptr;
    QPushButton *m_toCards = nullptr;
    QPushButton *m_listExit = nullptr;
    QFrame *m_cover = nullptr;
    QLabel *m_percent = nullptr;
    QPointer<QProgressBar> m_progress;
    QPointer<QScrollArea> m_listBox;
    QWidget *m_listCanvas = nullptr;
    QList<ListRow> m_listRows;
    int m_listNext = -1; // next word to add, -1 when the list is complete
    int m_listBuild = 0; // counts the lists opened, so a step of an earlier one does nothing
    int m_listTop = ListFirstTop;
};
