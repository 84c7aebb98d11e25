/*
 * Implements the regions command. PageRegionLines loads the settings under the root and reads the
 * contents lesson to find which lesson files a page draws from. It asks RegionsOfPage for the
 * page's regions and turns them into tab-separated lines. regions itself only checks the argument
 * count and prints those lines.
 */
#include "tools/kit/LessonCommands.h"

#include "content/ContentLayout.h"
#include "content/Settings.h"
#include "lessons/LessonPages.h"

#include <QDir>

namespace {

// Up to 10 significant digits, with no trailing zeros: 12.5 gives "12.5" and 3.0 gives "3".
QString seconds(double value) {
    return QString::number(value, 'g', 10);
}

// Each line has nine fields: number, type, x, y, w, h, span start, span end and text. The span
// fields stay empty when the region plays no span, so every line keeps the same columns.
QString regionLine(const LessonRegion &region) {
    QStringList fields = {
        QString::number(region.number),          kit::field(region.typeText),
        QString::number(region.nominal.x()),     QString::number(region.nominal.y()),
        QString::number(region.nominal.width()), QString::number(region.nominal.height())};
    // Only sentences play a span; a sized sentence with a short span text plays its word.
    const bool sentence = region.type == RegionType::Sentence ||
                          (region.type == RegionType::SizedSentence && !region.playsWordInstead());
    const std::optional<TimeSpan> span = sentence ? region.span() : std::nullopt;
    fields << (span ? seconds(span->start) : QString()) << (span ? seconds(span->end) : QString());
    fields << kit::field(region.shownText());
    return fields.join(u'\t');
}

int regions(const QStringList &args) {
    if (args.size() != 3)
        return kit::usage(QStringLiteral("regions"), QStringLiteral("ROOT BOOKFOLDER PAGE"));
    QStringList lines;
    QString error;
    // PageRegionLines has already filled error on failure.
    if (!PageRegionLines(args[0], args[1], args[2], &lines, &error))
        return kit::fail(error);
    for (const QString &line : std::as_const(lines))
        kit::printLine(line);
    return kit::ExitOk;
}

} // namespace

bool PageRegionLines(const QString &root, const QString &bookFolder, const QString &page,
                     QStringList *lines, QString *error) {
    const ContentPaths paths(root);
    const SettingsLoad load = LoadSettings(paths);
    // The message names the settings file in native separators and gives the loader's reason.
    if (!load.ok) {
        *error =
            QDir::toNativeSeparators(load.settings.iniPath) + QStringLiteral(": ") + load.failure;
        return false;
    }
    const ContentLayout layout(paths, load.settings.editionCode);
    // An empty path from editionFile is reported as leading outside the content folder.
    const auto lessonFile = [&](const QString &lesson) {
        return layout.editionFile(
            QStringLiteral("Lesson/%1/Lesson/%2.lrc").arg(bookFolder, lesson));
    };
    const auto readFile = [&](const QString &lesson, QStringList *records) {
        const QString path = lessonFile(lesson);
        if (path.isEmpty()) {
            *error = QStringLiteral("the lesson file of \"%1\" in \"%2\" leads outside the "
                                    "content folder")
                         .arg(kit::field(lesson), kit::field(bookFolder));
            return false;
        }
        if (!ReadRegionFile(path, records)) {
            *error = QStringLiteral("cannot read the region file %1")
                         .arg(QDir::toNativeSeparators(path));
            return false;
        }
        return true;
    };

    PageLessons lessons{page, QString()};
    // The page named 目录 is read as its own lesson with no previous lesson. Any other page first
    // reads that lesson's entries to find its current and previous lesson.
    if (page != u"目录") {
        QStringList contents;
        if (!readFile(QStringLiteral("目录"), &contents))
            return false;
        lessons = LessonOfPage(ContentsEntries(contents), page);
    }
    QStringList previous;
    QStringList current;
    // The previous lesson is read only when its name has at least two characters; otherwise
    // previous stays empty.
    if (lessons.previous.size() >= 2 && !readFile(lessons.previous, &previous))
        return false;
    if (!readFile(lessons.current, &current))
        return false;
    const QList<LessonRegion> regions = RegionsOfPage(page, previous, current);
    // The header names the previous lesson only if some region came from it. Otherwise its field
    // is empty but the tab stays.
    const bool previousGaveRegion =
        std::any_of(regions.cbegin(), regions.cend(),
                    [](const LessonRegion &region) { return region.fromPreviousLesson; });
    // lines is changed only on success; earlier failures leave it as it was.
    lines->clear();
    lines->append(QStringLiteral("lesson\t%1\t%2")
                      .arg(kit::field(lessons.current),
                           previousGaveRegion ? kit::field(lessons.previous) : QString()));
    for (const LessonRegion &region : regions)
        lines->append(regionLine(region));
    return true;
}

QList<KitCommand> lessonCommands() {
    return {
        {QStringLiteral("regions"), QStringLiteral("ROOT BOOKFOLDER PAGE"),
         QStringLiteral("the lessons and regions of a lesson page: number, type, x, y, w, h, "
                        "span start and end in seconds, text"),
         &regions},
    };
}
