/*
 * Holds the viewer's state for one volume: its grid of page names, the page and lessons shown,
 * their regions and the picture. Grid moves and links map a cell to a page name and, except for
 * the contents page, look up the page's current and previous lessons in the contents region file.
 * showPage checks the picture, commits the new state, reads both lessons' region files and emits
 * pageShown; missing files are reported through Dialogs. HoverOf and ClickOf turn a region's type
 * into what hovering and clicking do.
 */
#include "lessons/LessonBook.h"

#include "common/Dialogs.h"
#include "lessons/LessonViewerLayout.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Page and lesson both start on the contents page, which is also its own lesson name, before any
// volume is chosen.
LessonBook::LessonBook(const ContentLayout &layout, const Settings &settings, Dialogs &dialogs,
                       QObject *parent)
    : QObject(parent)
    , m_layout(layout)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_page(ContentsPage())
    , m_lesson(ContentsPage()) {
}

QString LessonBook::volumeName() const {
    return VolumeName(VolumeOfBook(m_book));
}

void LessonBook::chooseVolume(int bookNumber) {
    m_book = bookNumber;
    const int volume = VolumeOfBook(bookNumber);
    m_pageList = m_settings.pageLabels(volume);
    // A negative row count from GridRowCount becomes zero, leaving a grid in which every cell
    // reads empty.
    m_rows = std::max(0, GridRowCount(m_settings.pageCount(volume)));
    m_row = 0;
    m_column = 0;
    m_page = ContentsPage();
    m_lesson = ContentsPage();
    m_previous.clear();
    m_regions.clear();
    m_picture.clear();
    // showPage is called directly, so the contents opens even when no grid cell names it. If its
    // picture is missing, the reset state above stays and only the error is shown.
    showPage(m_page, m_lesson, QString(), 0, 0);
}

QString LessonBook::cellText(int row, int column) const {
    // Cells map row by row into the page list: cell (row, column) is entry row * GridColumns +
    // column. value() returns empty past the end of the list.
    if (row < 0 || row >= m_rows || column < 0 || column >= GridColumns)
        return {};
    return m_pageList.value(row * GridColumns + column);
}

bool LessonBook::selectCell(int row, int column) {
    const QString page = cellText(row, column);
    if (page.isEmpty())
        return false;
    // The contents page is its own lesson, so the contents file is not read for it.
    if (page == ContentsPage())
        return showPage(page, page, QString(), row, column);
    QStringList contents;
    // Every other page rereads the contents file on each selection. If the file cannot be read,
    // nothing changes and the file is reported missing.
    if (!ReadRegionFile(contentsFile(), &contents)) {
        reportMissing(shownName(regionName(ContentsPage())));
        return false;
    }
    const PageLessons lessons = LessonOfPage(ContentsEntries(contents), page);
    return showPage(page, lessons.current, lessons.previous, row, column);
}

bool LessonBook::previousPage() {
    if (m_column > 0)
        return selectCell(m_row, m_column - 1);
    // At the first cell of the first row there is nothing before, so a message is shown instead of
    // moving.
    if (m_row == 0) {
        m_dialogs.information(m_dialogParent, QStringLiteral("浏览说明！"),
                              QStringLiteral("已经是目录了！\r\r\r目录前面没有内容了！"));
        return false;
    }
    return selectCell(m_row - 1, GridColumns - 1);
}

bool LessonBook::nextPage() {
    if (m_column < GridColumns - 1)
        return selectCell(m_row, m_column + 1);
    // Past the last page the next cell is empty or outside the grid, so selectCell returns false
    // and nothing is opened.
    return selectCell(m_row + 1, 0);
}

void LessonBook::contentsPage() {
    selectCell(0, 0);
    // A grid whose first cell is not the contents still leads to the contents page.
    if (m_page != ContentsPage())
        showPage(ContentsPage(), ContentsPage(), QString(), 0, 0);
}

void LessonBook::followLink(const LessonRegion &link) {
    const QString target = link.targetPage();
    // The target page is first shown with the link's lesson at the current grid position. If its
    // picture is missing, the page stays as it was.
    if (!showPage(target, link.lessonName(), QString(), m_row, m_column))
        return;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            // When the grid holds the target, selectCell shows it again with its lessons from the
            // contents file and moves the grid position there. Otherwise the link's lesson and the
            // old grid position remain.
            if (cellText(row, column) == target) {
                selectCell(row, column);
                return;
            }
        }
    }
}

void LessonBook::showAgain() {
    // Rereads the picture and region files and emits pageShown again, even though the page is
    // unchanged.
    showPage(m_page, m_lesson, m_previous, m_row, m_column);
}

QString LessonBook::regionFile(const QString &lesson) const {
    return m_layout.editionFile(regionName(lesson));
}

QString LessonBook::recordingFile(const QString &lesson) const {
    return m_layout.editionFile(
        QStringLiteral("Lesson/%1/Lesson/%2.mp3").arg(bookFolder(), lesson));
}

QString LessonBook::regionName(const QString &lesson) const {
    return QStringLiteral("Lesson/%1/Lesson/%2.lrc").arg(bookFolder(), lesson);
}

QString LessonBook::shownName(const QString &relative) const {
    // A name the path resolver refuses (it leads outside the content folder) is shown as the
    // content asked for it, so that the learner and the author see which name is wrong.
    const QString path = m_layout.editionFile(relative);
    return path.isEmpty() ? QStringLiteral("Data/%1/%2").arg(m_layout.editionCode(), relative)
                          : path;
}

bool LessonBook::showPage(const QString &page, const QString &lesson, const QString &previous,
                          int row, int column) {
    // Nothing changes when the picture is missing: the page shown stays, with its lessons.
    const QString pictureName = QStringLiteral("Lesson/%1/picture/%2.png").arg(bookFolder(), page);
    const QString picture = m_layout.editionFile(pictureName);
    // An empty page name, a name the resolver refuses (an empty path), or a path that is not a
    // regular file all count as missing.
    if (page.isEmpty() || picture.isEmpty() || !QFileInfo(picture).isFile()) {
        reportMissing(shownName(pictureName));
        return false;
    }
    // State is committed only after the picture is known to exist. From here on the page changes
    // even if region files are missing.
    m_page = page;
    m_lesson = lesson;
    m_previous = previous;
    m_row = row;
    m_column = column;
    m_picture = picture;

    QStringList previousRecords;
    QStringList currentRecords;
    QString missing;
    // The previous lesson's file is read only when its name has at least two characters. If both
    // files fail, only the previous lesson's is reported.
    if (m_previous.size() >= 2 && !ReadRegionFile(regionFile(m_previous), &previousRecords))
        missing = shownName(regionName(m_previous));
    if (!ReadRegionFile(regionFile(m_lesson), &currentRecords) && missing.isEmpty())
        missing = shownName(regionName(m_lesson));
    if (missing.isEmpty()) {
        m_regions = RegionsOfPage(m_page, previousRecords, currentRecords);
    } else {
        // The new picture is shown without regions.
        m_regions.clear();
    }
    // The previous lesson is kept only when some region came from it, so previousLesson() reads
    // empty when that lesson contributes nothing to this page.
    const bool previousGaveRegion =
        std::any_of(m_regions.cbegin(), m_regions.cend(),
                    [](const LessonRegion &region) { return region.fromPreviousLesson; });
    if (!previousGaveRegion)
        m_previous.clear();
    // pageShown is emitted before the missing file is reported, so the viewer draws the new page
    // before the error dialog appears.
    Q_EMIT pageShown();
    if (!missing.isEmpty())
        reportMissing(missing);
    return true;
}

void LessonBook::reportMissing(const QString &path) {
    m_dialogs.error(m_dialogParent, QStringLiteral("图文点读"),
                    QStringLiteral("找不到文件：\r\r") + QDir::toNativeSeparators(path));
}

RegionHover HoverOf(const LessonRegion &region, bool translationOn) {
    using Frame = RegionHover::Frame;
    using Bubble = RegionHover::Bubble;
    // Contents links get a small bubble with the lesson name only when they come from the previous
    // lesson. A sized sentence gets a sized bubble only when translation is on and the text is not
    // empty. Other falls through to no frame and no bubble.
    switch (region.type) {
    case RegionType::ContentsLink:
        if (region.fromPreviousLesson)
            return {Frame::Solid, Bubble::Small, region.lessonName()};
        return {Frame::Solid, Bubble::None, {}};
    case RegionType::Word:
        return {Frame::Solid, Bubble::None, {}};
    case RegionType::Sentence:
        return {Frame::Solid, Bubble::Small, region.translation()};
    case RegionType::SizedSentence:
        if (!translationOn)
            return {Frame::Dotted, Bubble::None, {}};
        return {Frame::Dotted, region.translation().isEmpty() ? Bubble::None : Bubble::Sized,
                region.translation()};
    case RegionType::Note:
        return {Frame::Solid, Bubble::Note, QStringLiteral("点击查看解读")};
    case RegionType::Other:
        break;
    }
    return {};
}

RegionClick ClickOf(const LessonRegion &region, const QRect &placed, const QRect &picture,
                    const QString &currentLesson, const QString &previousLesson) {
    using Action = RegionClick::Action;
    // A region without a time span does nothing. Otherwise SpanFromPreviousLesson uses the
    // placement to decide which lesson's recording to play, and it can pick the previous lesson
    // only when one is set.
    const auto spanClick = [&]() -> RegionClick {
        const std::optional<TimeSpan> span = region.span();
        if (!span)
            return {};
        const bool previous = SpanFromPreviousLesson(placed, picture, !previousLesson.isEmpty());
        return {Action::PlaySpan, previous ? previousLesson : currentLesson, *span, {}};
    };
    switch (region.type) {
    case RegionType::ContentsLink:
        return {Action::FollowLink, {}, {}, region.targetPage()};
    case RegionType::Word:
        return {Action::PlayWord, {}, {}, region.word()};
    case RegionType::Sentence:
        return spanClick();
    case RegionType::SizedSentence:
        // A sized sentence either plays its span or, when marked to play a word, plays its
        // fallback word. A blank fallback word does nothing.
        if (!region.playsWordInstead())
            return spanClick();
        if (region.fallbackWord().trimmed().isEmpty())
            return {};
        return {Action::PlayWord, {}, {}, region.fallbackWord()};
    case RegionType::Note:
        // A note with no explanation does nothing when clicked.
        if (region.explanation().isEmpty())
            return {};
        return {Action::OpenNote, {}, {}, region.explanation()};
    case RegionType::Other:
        break;
    }
    return {};
}

QString InterpretationText(const LessonRegion &note) {
    return QStringLiteral("　　") + note.explanation();
}
