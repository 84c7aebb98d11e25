// Region files of lesson pages: records, spans, the contents table and the regions of a page.
#include "fuzz/FuzzSupport.h"
#include "lessons/LessonPages.h"
#include "lessons/LessonViewerLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("Unit1.lrc"), fuzz::bytes(data, size));
    QStringList records;
    // An input the reader refuses ends the run.
    if (!ReadRegionFile(path, &records))
        return 0;
    // The content check reads the same lines and says why a record is no region.
    QList<RegionLine> lines;
    // Both readers of the file must see the same number of lines.
    fuzz::check(ReadRegionLines(path, &lines) && lines.size() == records.size(), "same lines");
    for (const RegionLine &line : lines) {
        const RegionParse parse = ParseRegionRecord(line.record);
        // Each record yields either a region or an error, never both and never neither.
        fuzz::check(bool(parse.region) == parse.error.isEmpty(), "a refusal says why");
    }
    const QList<ContentsEntry> contents = ContentsEntries(records);
    for (const ContentsEntry &entry : contents)
        LessonOfPage(contents, entry.firstPage);
    for (const QString &record : records) {
        const QString page = RecordPageName(record);
        // Each record's page is tried, repeats included, with the record list passed as both
        // arguments.
        const QList<LessonRegion> regions = RegionsOfPage(page, records, records);
        fuzz::check(regions.size() <= MaxRegionsPerPage, "at most 320 regions");
        for (const LessonRegion &region : regions) {
            region.shownText();
            region.span();
            const QRect &r = region.nominal;
            // Only x and width are held to the range here.
            fuzz::check(qAbs(r.x()) <= MaxRegionCoordinate &&
                            qAbs(r.width()) <= MaxRegionCoordinate,
                        "coordinates within range");
            // Each region is placed at 150 percent and at the scale MaxScalePercent gives for a 1
            // by 1 size.
            PlaceRegion(r, 150, QPoint(10, 10));
            PlaceRegion(r, MaxScalePercent(QSize(1, 1)), QPoint(10, 10));
        }
    }
    return 0;
}
