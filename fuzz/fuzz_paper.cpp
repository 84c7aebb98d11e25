// Test papers: the reader, the answer key and the rules read from item values.
#include "fuzz/FuzzSupport.h"
#include "testpaper/PaperFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Test papers are read straight from the bytes, with no scratch file.
    const PaperRead paper = ReadPaperFromBytes(fuzz::bytes(data, size));
    fuzz::check(paper.ok || !paper.error.isEmpty(), "a failed read says why");
    for (const PaperItem &item : paper.items) {
        // Every item type outside 1 to 15 must have been dropped by the reader.
        fuzz::check(item.type >= 1 && item.type <= 15, "only known types are built");
        // The results are discarded; these calls only have to run without fault for any item.
        item.blanksMatchAnswers();
        item.points();
        ChoiceOptions(item);
        ChoiceColumns(item.value("item7"));
        MatchingRows(item.value("item9"));
    }
    const QStringList key = AnswerKeyLines(paper.items);
    // No line of the answer key may contain a "|".
    for (const QString &line : key)
        fuzz::check(!line.contains(u'|'), "the key shows no bar");
    return 0;
}
