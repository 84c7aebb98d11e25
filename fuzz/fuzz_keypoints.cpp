// book<NN>_dyzs.xml: the key points of the units.
#include "content/KeyPoints.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The file has a name of the form the reader expects and holds the raw input.
    const QString path =
        fuzz::writeScratchFile(QStringLiteral("book13_dyzs.xml"), fuzz::bytes(data, size));
    // Three units are read from the same file, each read on its own.
    for (int unit = 1; unit <= 3; ++unit) {
        const KeyPointsRead read = ReadKeyPoints(path, unit);
        fuzz::check(read.fileRead || !read.error.isEmpty(), "a failed read says why");
        // Being found implies the file was read.
        fuzz::check(!read.found || read.fileRead, "found only in a file read");
    }
    return 0;
}
