#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

class LessonBook;
class LessonChannel;
class ProgramContext;
class QAction;
class QFrame;
class QLabel;
class QShortcut;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTextEdit;
class RecordingPanel;
struct LessonRegion;

// The click-to-read lesson viewer, a new one each time it is opened: one volume page by page as
// pictures with invisible regions over them, the page grid and the recording panel at the right,
// the page buttons below. What it knows and decides is in LessonBook and the rules of
// LessonViewerLayout; this class applies them.
class LessonClickWindow : public QWidget {
    Q_OBJECT
public:
    explicit LessonClickWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~LessonClickWindow() override;

    LessonBook &book() const { return *m_book; }
    LessonChannel &lessonChannel() const { return *m_channel; }
    RecordingPanel *recordingPanel() const { return m_recording; }
    QMenu *zoomMenu() const { return m_zoomMenu; }
    QMenu *volumeMenu() const { return m_volumeMenu; }

    int scalePercent() const { return m_scale; }
    int bubbleFontSize() const { return m_bubbleFont; }
    int defaultBubbleFontSize() const { return m_defaultBubbleFont; }
    bool fullScreenMode() const { return m_fullScreen; }
    bool controlAreaShown() const { return m_controlShown; }
    // Where the picture lies in the page area.
    QRect pictureRect() const;
    // The label of region `number` (1..320).
    QWidget *regionLabel(int number) const;

    // The pointer entering and leaving a region's label, and a click on it.
    void regionEntered(int number);
    void regionLeft();
    void regionClicked(int number);

    // The menu items, by name; the page buttons and the toggles.
    void toggleFullScreen();
    void toggleControlArea();
    void chooseVolume(int bookNumber);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPageArea();
    void buildControlArea();
    void buildBottomBar();
    void buildInfoPanel();
    void buildMenus();
    void layOut();
    void fitPicture();
    // The fitted scale after a toggle: the picture sized and centred, the page shown again (or
    // the contents), the scroll bars as the picture needs them.
    void refit(bool toContents);
    void sizePicture();
    void applyScrollBars();
    void drawPage();
    void hideHover();
    void showBubble(const QRect &rect, const QString &text, const QColor &textColor,
                    const QColor &background);
    void openNote(const LessonRegion &note, const QRect &placed);
    void setScale(int percent);
    void fontStep(bool bigger);
    void syncGrid();
    void showVolumeMenu();
    const LessonRegion *regionOf(int number) const;

    ProgramContext &m_context;
    LessonBook *m_book;
    LessonChannel *m_channel;

    QScrollArea *m_pageArea = nullptr;
    QWidget *m_canvas = nullptr;
    QWidget *m_picture = nullptr;
    QList<QWidget *> m_regionLabels;
    QWidget *m_frame = nullptr; // the outline of the region under the pointer
    QWidget *m_bubbleBox = nullptr;
    QLabel *m_bubbleText = nullptr;
    QLabel *m_measure = nullptr;      // hidden; measures the bubble's text
    QLabel *m_controlStrip = nullptr; // shows or hides the control area
    QFrame *m_controlArea = nullptr;
    QLabel *m_bookLabel = nullptr;
    QTableWidget *m_grid = nullptr;
    RecordingPanel *m_recording = nullptr;
    QFrame *m_bottomBar = nullptr;
    QPushButton *m_fullButton = nullptr;
    QList<QPushButton *> m_pageButtons; // btnzoom .. btnexit, left to right
    QFrame *m_info = nullptr;
    QLabel *m_infoTitle = nullptr; // the note's title bar
    QLabel *m_infoClose = nullptr;
    QTextEdit *m_infoText = nullptr;
    QMenu *m_zoomMenu = nullptr;
    QMenu *m_volumeMenu = nullptr;
    QAction *m_translation = nullptr;

    QImage m_image;
    QRect m_screen;
    int m_scale = 100;
    int m_bubbleFont = 14;
    int m_defaultBubbleFont = 14;
    bool m_fullScreen = true;
    bool m_controlShown = true;
    bool m_shownOnce = false;
    bool m_syncingGrid = false;
    QPoint m_dragOrigin;
    QPoint m_infoDragOrigin;
    QList<QShortcut *> m_pageKeys; // turn pages on a lesson page
};
