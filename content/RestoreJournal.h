#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A restore replaces several record files; a crash or a power loss between two of them would
// leave one day's words beside another day's. So a restore first writes every file it puts back
// beside its target (".<name>.restoring"), then switches them in by renaming, and its journal,
// "backup/restore-journal" beside the records' Data, says how far it got:
//
//   veltaro-restore-journal 1
//   stage switching              (or "staging": the new files are still being written)
//   source 2026-03-04            (the backup put back, a name in the backup folder)
//   file Data/RJ/xml/hanzi1.xml  (one line for each file, below the records folder)
//
// The next start (or the next restore) finishes what a journal describes: "staging" is rolled
// back (the files written beside the records are removed, the records were not touched) and
// "switching" is completed (each file still waiting is renamed in). Either way the records end
// up all from before the restore or all from the backup.
struct RestoreJournal {
    enum class Stage { Staging, Switching };
    Stage stage = Stage::Staging;
    QString source;
    QStringList files;
};

QByteArray FormatRestoreJournal(const RestoreJournal &journal);
// Nothing, with the reason in `error`, when the text is no journal this program wrote: an
// unknown line, a file that leads outside the records or not into Data, no file at all.
std::optional<RestoreJournal> ParseRestoreJournal(const QByteArray &text, QString *error = nullptr);

// The journal of the records in `recordsDir`.
QString RestoreJournalPath(const QString &recordsDir);
// Where a restore writes the new `file` (below `recordsDir`) before switching it in.
QString StagedRecordPath(const QString &recordsDir, const QString &file);

struct InterruptedRestore {
    enum class Outcome {
        None,       // no journal: the last restore finished
        RolledBack, // cut short while writing: the records are as before it
        Completed,  // cut short while switching: now all files are the backup's
        Failed,     // the journal cannot be read or a file cannot be switched; it stays
    };
    Outcome outcome = Outcome::None;
    QString source;    // the backup the restore put back
    QStringList files; // the files it concerned
    QString error;     // in English: what could not be done
};
// Finishes a restore that a crash cut short (see above).
InterruptedRestore FinishInterruptedRestore(const QString &recordsDir);
