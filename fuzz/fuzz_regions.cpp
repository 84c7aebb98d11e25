// Region files of lesson pages: records, spans, the contents table and the regions of a page.
#include "fuzz/FuzzSupport.h"
#include "lessons/LessonPages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("Unit1.lrc"), fuzz::bytes(data, size));
    QStringList records;
    if (!ReadRegionFile(path, &records))
        return 0;
    const QList<ContentsEntry> contents = ContentsEntries(records);
    for (const ContentsEntry &entry : contents)
        LessonOfPage(contents, entry.firstPage);
    for (const QString &record : records) {
        const QString page = RecordPageName(record);
        const QList<LessonRegion> regions = RegionsOfPage(page, records, records);
        fuzz::check(regions.size() <= MaxRegionsPerPage, "at most 320 regions");
        for (const LessonRegion &region : regions) {
            region.shownText();
            region.span();
            PlaceRegion(region.nominal, 150, QPoint(10, 10));
        }
    }
    return 0;
}
