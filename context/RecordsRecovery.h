#pragma once

class ProgramContext;
class QWidget;

// The learner's way back to a backup of the study records (RecordsBackup).

// The menu's "恢复学习记录…": the learner picks a backup (each named with its date and the
// volumes it holds), confirms with 是/否, and its files replace the records, all or none. What
// they replace is kept first as a backup of its own, which "撤销上次恢复" puts back. A list with
// no backup says so.
void RestoreRecordsFromBackup(ProgramContext &context, QWidget *parent);

// The menu's "撤销上次恢复": puts back what the last restore replaced (itself kept first, so
// that this can be undone too).
void UndoLastRestore(ProgramContext &context, QWidget *parent);

// At start, before any window reads the records: a restore cut short (a crash, a power loss) is
// finished, rolled back or completed, and the learner is told which; one that cannot be finished
// is named in an error box.
void FinishInterruptedRestoreAtStart(ProgramContext &context, QWidget *parent);

// At start, installed: the learner's word files whose shipped words were updated by a new
// version take the new words, with the learner's records carried over (ContentUpdate). Words
// with records that the new content no longer has are named in a box; an update that failed
// is named in an error box, and the old words stay.
void UpdateContentAtStart(ProgramContext &context, QWidget *parent);

// At start: a word file that exists but cannot be read (not XML any more) is offered the newest
// backup of it that can be read; 是 restores that one file. Returns how many files were restored.
int OfferBackupsForUnreadableWordFiles(ProgramContext &context, QWidget *parent);
