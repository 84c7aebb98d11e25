// The journal of a restore cut short, and finishing it from a journal of any bytes: it may
// only ever touch the files it names below Data, and only its own staged copies of them.
#include "content/RestoreJournal.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    QString why;
    const std::optional<RestoreJournal> journal = ParseRestoreJournal(text, &why);
    fuzz::check(journal.has_value() == why.isEmpty(), "a refused journal says why");
    if (journal) {
        fuzz::check(!journal->files.isEmpty(), "a journal names files");
        for (const QString &file : journal->files)
            fuzz::check(file.startsWith(QStringLiteral("Data/")) && QDir::cleanPath(file) == file,
                        "files lie below Data");
        // What is written is read back the same.
        const std::optional<RestoreJournal> again =
            ParseRestoreJournal(FormatRestoreJournal(*journal));
        fuzz::check(again && again->files == journal->files && again->source == journal->source &&
                        again->stage == journal->stage,
                    "a journal survives being written");
    }
    fuzz::writeScratchFile(QStringLiteral("backup/restore-journal"), text);
    const InterruptedRestore finished = FinishInterruptedRestore(fuzz::scratchFolder());
    fuzz::check((finished.outcome == InterruptedRestore::Outcome::Failed) == !journal.has_value(),
                "a journal is finished exactly when it can be read");
    return 0;
}
