// Set.ini: the settings reader and the writer of the voice choice.
#include "content/ContentPaths.h"
#include "content/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The fuzz bytes become Set.ini below the scratch folder, which ContentPaths is then built on,
    // so LoadSettings reads exactly these bytes.
    fuzz::writeScratchFile(QStringLiteral("Data/systxt/Set.ini"), fuzz::bytes(data, size));
    const ContentPaths paths(fuzz::scratchFolder());
    const SettingsLoad first = LoadSettings(paths);
    fuzz::check(first.ok == first.failure.isEmpty(), "a failure says why");
    // Only a successful load promises five page counts, but the range checks below run either way,
    // so a failed load must still return counts within range.
    fuzz::check(!first.ok || first.settings.pageCounts.size() == 5, "five page counts");
    for (const int count : first.settings.pageCounts)
        fuzz::check(count >= 0 && count <= MaxPagesPerVolume, "page counts within range");
    // Page sides are checked even after a failure, so whatever settings a failed load returns must
    // keep both sides between 1 and MaxNominalPageSide.
    fuzz::check(first.settings.bookWidth >= 1 && first.settings.bookWidth <= MaxNominalPageSide &&
                    first.settings.bookHeight >= 1 &&
                    first.settings.bookHeight <= MaxNominalPageSide,
                "page sides within range");
    // Writing the voice choice changes nothing the program reads.
    WriteVoiceChoice(first.settings, 0);
    // The second load must agree with the first on ok and on each field compared below, whatever
    // bytes the voice choice was written into.
    const SettingsLoad second = LoadSettings(paths);
    fuzz::check(second.ok == first.ok, "the voice choice keeps the settings usable or not");
    fuzz::check(second.settings.pageCounts == first.settings.pageCounts, "same page counts");
    fuzz::check(second.settings.editionCode == first.settings.editionCode, "same edition");
    fuzz::check(second.settings.publisher == first.settings.publisher, "same publisher");
    fuzz::check(second.settings.gBegin == first.settings.gBegin, "same GBegin");
    fuzz::check(second.settings.lessonModuleAtStart == first.settings.lessonModuleAtStart,
                "same DianDu");
    fuzz::check(second.settings.volumePageLabels == first.settings.volumePageLabels, "same page1");
    return 0;
}
