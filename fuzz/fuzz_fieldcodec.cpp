// The field codec, the file-name form and the delimited lists of example sound names.
#include "content/DelimitedList.h"
#include "content/FieldCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    DecodeField(text);
    SplitDelimited(text);
    // The decoded text is split as well, since decoding can produce delimiters the raw text lacks.
    SplitDelimited(DecodeField(text));
    const QString encoded = EncodeField(text);
    // Encoding and then decoding any text must give back that text.
    fuzz::check(DecodeField(encoded) == text, "a decoded field is the text encoded");
    const QString form = FileNameForm(text);
    // Each character of the form is checked against the characters forbidden in file names and
    // against CR and LF.
    for (const QChar c : form)
        fuzz::check(!QStringLiteral("/\\:*?\"<>|").contains(c) && c != u'\r' && c != u'\n',
                    "a file-name form holds no character a file name cannot");
    return 0;
}
