#pragma once

#include "content/ContentLayout.h"
#include "lessons/LessonPages.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class Dialogs;
class QWidget;

// What the click-to-read viewer knows and decides, without widgets: the volume shown, its page
// grid, the page, its lessons and regions, and what pointing at or clicking a region does.
// Every change of page goes through showPage(), which reads the files and emits pageShown();
// the viewer then draws the picture and lays the regions over it.
class LessonBook : public QObject {
    Q_OBJECT

public:
    // The page name of the contents, which is also its lesson name.
    static QString ContentsPage() { return QStringLiteral("目录"); }

    LessonBook(const ContentLayout &layout, const Settings &settings, Dialogs &dialogs,
               QObject *parent = nullptr);
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }

    // The volume: book number 13..17, its folder "book13" and the volume's name.
    int bookNumber() const { return m_book; }
    QString bookFolder() const { return QStringLiteral("book%1").arg(m_book); }
    QString volumeName() const;
    // Fills the grid with the volume's page list, (page count + 10) div 8 rows of four, and
    // shows its contents page. The page count is the volume's own from `page`.
    void chooseVolume(int bookNumber);

    int rowCount() const { return m_rows; }
    // The page name of a grid cell; empty for the cells after the last page and outside.
    QString cellText(int row, int column) const;
    int gridRow() const { return m_row; }
    int gridColumn() const { return m_column; }

    const QString &currentPage() const { return m_page; }
    const QString &currentLesson() const { return m_lesson; }
    // The lesson before the current one whose last sentences may lie on this page; emptied when
    // none of its records lies here.
    const QString &previousLesson() const { return m_previous; }
    const QList<LessonRegion> &regions() const { return m_regions; }
    // The picture of the page shown.
    const QString &picturePath() const { return m_picture; }
    bool onContents() const { return m_page == ContentsPage(); }

    // Opening a cell: nothing for an empty cell or one outside the grid (false). The page's
    // lessons come from the contents file.
    bool selectCell(int row, int column);
    // "上一页": the cell to the left, or the last of the row above; on the first row the message
    // that the contents has nothing before it. False when nothing was opened.
    bool previousPage();
    // "下一页": the cell to the right, or the first of the next row; nothing past the last page.
    bool nextPage();
    // "目录": the contents page.
    void contentsPage();
    // A contents link: its target page with the link's lesson, then the grid cell of that page
    // when the grid has one, so the page's lessons come from the contents file after all.
    void followLink(const LessonRegion &link);
    // Shows the current page again (after a toggle that changed the picture's size).
    void showAgain();

    // The file names of the page's lessons.
    QString regionFile(const QString &lesson) const;
    QString recordingFile(const QString &lesson) const;
    QString contentsFile() const { return regionFile(ContentsPage()); }

Q_SIGNALS:
    // A page (possibly the same one) was read and is to be drawn.
    void pageShown();

private:
    bool showPage(const QString &page, const QString &lesson, const QString &previous, int row,
                  int column);
    void reportMissing(const QString &path);
    // "Lesson/<book folder>/Lesson/<lesson>.lrc" below the edition folder.
    QString regionName(const QString &lesson) const;
    // The path of a name below the edition folder, or, when the resolver refuses the name, the
    // name itself below "Data/<edition>".
    QString shownName(const QString &relative) const;

    ContentLayout m_layout;
    const Settings &m_settings;
    Dialogs &m_dialogs;
    QWidget *m_dialogParent = nullptr;

    int m_book = 13;
    QStringList m_pageList;
    int m_rows = 0;
    int m_row = 0;
    int m_column = 0;
    QString m_page;
    QString m_lesson;
    QString m_previous;
    QString m_picture;
    QList<LessonRegion> m_regions;
};

// What pointing at a region shows: a frame (solid, or dotted for sized translations) and one of
// the three bubbles.
struct RegionHover {
    enum class Frame { None, Solid, Dotted };
    enum class Bubble { None, Small, Note, Sized };
    Frame frame = Frame::None;
    Bubble bubble = Bubble::None;
    QString text; // of the small and sized bubbles
};
RegionHover HoverOf(const LessonRegion &region, bool translationOn);

// What clicking a region does.
struct RegionClick {
    enum class Action { None, PlaySpan, PlayWord, OpenNote, FollowLink };
    Action action = Action::None;
    QString recording; // PlaySpan: the lesson whose recording holds the span
    TimeSpan span;
    QString text; // PlayWord: the word; OpenNote: the explanation
};
// `placed` and `picture` are where the region and the picture lie on the screen: on a page
// shared by two lessons the left half plays from the previous lesson's recording.
RegionClick ClickOf(const LessonRegion &region, const QRect &placed, const QRect &picture,
                    const QString &currentLesson, const QString &previousLesson);

// The text of the interpretation panel: two ideographic spaces, then the explanation.
QString InterpretationText(const LessonRegion &note);
