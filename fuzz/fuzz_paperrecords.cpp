// The paper records: any bytes are read or refused; what is read writes back to records that read
// the same, and the mistakes book and score history are built from them without fault.
#include "content/MistakesBook.h"
#include "content/PaperRecords.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const PaperRecordsRead read = ParsePaperRecords(input);
    fuzz::check(read.ok == read.error.isEmpty(), "a refused file says why");
    if (!read.ok)
        return 0;
    const PaperRecordsRead again = ParsePaperRecords(FormatPaperRecords(read.records));
    fuzz::check(again.ok && again.problems.isEmpty(), "written records read without problems");
    fuzz::check(again.records.attempts == read.records.attempts &&
                    again.records.progress == read.records.progress,
                "records survive being written");
    for (const MistakePaper &paper : MistakesBook(read.records)) {
        fuzz::check(!paper.items.isEmpty(), "a paper in the book has items");
        for (const MistakeItem &item : paper.items)
            fuzz::check(item.rightRun < 2, "an item right twice in a row has left the book");
    }
    for (const PaperHistory &history : ScoreHistory(read.records))
        fuzz::check(!history.attempts.isEmpty(), "a paper in the history has attempts");
    return 0;
}
