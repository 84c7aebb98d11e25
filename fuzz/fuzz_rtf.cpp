// Key points stored as RTF.
#include "content/RtfText.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QString html = RtfToHtml(text);
    fuzz::check(html.startsWith(QStringLiteral("<html>")), "always a document");
    return 0;
}
