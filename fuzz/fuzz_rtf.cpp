// Key points stored as RTF.
#include "content/RtfText.h"
#include "fuzz/FuzzSupport.h"

// The limit is size % 97, so a 200-byte input allows at most 200 % 97 = 6 characters across all
// runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    // A small limit, so that the cut is reached often.
    const qsizetype limit = qsizetype(size % 97);
    const RtfText rtf = ReadRtf(text, limit);
    // shown sums the lengths of every run, so the checks below compare the whole visible text with
    // both the limit and the decoded input.
    qsizetype shown = 0;
    for (qsizetype i = 0; i < rtf.runs.size(); ++i) {
        fuzz::check(!rtf.runs[i].text.isEmpty(), "no empty run");
        fuzz::check(i == 0 || !(rtf.runs[i].format == rtf.runs[i - 1].format),
                    "neighbouring runs differ in formatting");
        shown += rtf.runs[i].text.size();
    }
    fuzz::check(shown <= limit, "never more than the limit");
    // The truncated flag may be set only when the runs fill the limit exactly.
    fuzz::check(!rtf.truncated || shown == limit, "cut only at the limit");
    fuzz::check(shown <= text.size(), "no more text than was given");
    return 0;
}
