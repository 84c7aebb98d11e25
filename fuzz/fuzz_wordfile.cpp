// Word files: reading units, records and examples, the review schedules kept beside the records,
// and a counted answer, which must change nothing but the counters and the flag of its record.
#include "content/ReviewSchedule.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"
#include "fuzz/FuzzSupport.h"

#include <limits>

namespace {

// Compares only the fields a counted answer must leave alone: position, element name and the
// word's texts. The counters and the flag are checked separately.
bool sameWords(const WordRecord &a, const WordRecord &b) {
    return a.position == b.position && a.elementName == b.elementName && a.english == b.english &&
           a.chinese == b.chinese && a.phonetic == b.phonetic && a.info == b.info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    // Every reader below opens this same path.
    const QString path = fuzz::writeScratchFile(QStringLiteral("hanzi1.xml"), input);

    XmlDocument doc;
    if (doc.load(path)) {
        // The bytes are taken before saving, so the comparison is between the document's own
        // serialisation of what it loaded and the raw input.
        const QByteArray again = doc.toBytes();
        // Only a file whose text encodes back to its bytes is ever written back.
        QString error;
        // When save refuses the document, nothing is checked.
        if (doc.save(path, &error))
            fuzz::check(again == input, "a document saved unchanged keeps every byte");
        // The input is written back either way, so the readers below see the fuzz bytes and not
        // whatever save produced.
        fuzz::writeScratchFile(QStringLiteral("hanzi1.xml"), input);
    }

    UnitWords words;
    // These two reads run only to exercise the readers; their results are not used.
    ReadUnitWords(path, QStringLiteral("lesson101"), words);
    ReadUnitField(path, QStringLiteral("lesson1"), QStringLiteral("info"));
    QList<WordRecord> records;
    QList<Examples> examples;
    // The examples are filled alongside the records. An unreadable file, or one with no records,
    // ends the run, because the steps below need a first record.
    if (!ReadWordRecords(path, records, nullptr, &examples) || records.isEmpty())
        return 0;
    fuzz::check(examples.size() == records.size(), "examples for every record");
    // A schedule that reads writes back the same, and its steps stay in range.
    const QDate today(2026, 3, 1);
    // A fixed day keeps runs repeatable. Review texts that do not parse are skipped.
    for (const WordRecord &record : records) {
        const std::optional<ReviewSchedule> schedule = ReviewSchedule::fromText(record.review);
        if (!schedule)
            continue;
        fuzz::check(ReviewSchedule::fromText(schedule->toText()) == *schedule,
                    "a schedule read writes back the same");
        // Both a right and a wrong answer are stepped from the same schedule. Each result must
        // fall due no earlier than today, keep its interval between 0 and LongestInterval, and
        // keep its ease between LowestEase and StartEase.
        for (const ReviewSchedule &next :
             {schedule->afterRight(today), schedule->afterWrong(today)}) {
            fuzz::check(next.due.isValid() && next.due >= today && next.interval >= 0 &&
                            next.interval <= ReviewSchedule::LongestInterval &&
                            next.ease >= ReviewSchedule::LowestEase &&
                            next.ease <= ReviewSchedule::StartEase,
                        "a step keeps the schedule in range");
            fuzz::check(ReviewSchedule::fromText(next.toText()) == next,
                        "a step writes back the same");
        }
    }
    const WordRecord &first = records.first();
    Examples one;
    // The record is looked up by its position written as decimal text, so position 3 becomes "3".
    fuzz::check(ReadExamples(path, QString::number(first.position), one),
                "a record's examples can be read");
    fuzz::check(one.sentences == examples.first().sentences, "same examples either way");

    // The first record gets one counted right answer and its Fav flag set to "1". A refused update
    // ends the run without any checks.
    if (!UpdateWordRecord(path, QString::number(first.position), QStringLiteral("TestRight"),
                          QString(), QStringLiteral("Fav"), QStringLiteral("1")))
        return 0;
    QList<WordRecord> after;
    fuzz::check(ReadWordRecords(path, after), "a saved word file can be read again");
    fuzz::check(after.size() == records.size(), "a save keeps every record");
    // Records are matched by index, so the save must keep their order as well as their count.
    for (qsizetype i = 0; i < records.size(); ++i) {
        fuzz::check(sameWords(records[i], after[i]), "a save keeps the words");
        if (i == 0)
            continue;
        fuzz::check(after[i].testRight == records[i].testRight &&
                        after[i].testTotal == records[i].testTotal &&
                        after[i].fav == records[i].fav,
                    "a save changes no other record");
    }
    const qint64 old = first.testRight;
    // The counter must saturate at the qint64 maximum rather than wrap. For example, 5 becomes 6,
    // while a record already at the maximum stays there.
    const qint64 expected = old == std::numeric_limits<qint64>::max() ? old : old + 1;
    fuzz::check(after.first().testRight == expected, "the counter went up by one");
    fuzz::check(after.first().testTotal == first.testTotal, "the other counter stayed");
    fuzz::check(after.first().fav == QStringLiteral("1"), "the flag was set");
    return 0;
}
