#pragma once

class ProgramContext;
class QWidget;

// The learner's way back to a day's backup of the study records (RecordsBackup).

// The menu's "恢复学习记录…": the learner picks a day, confirms with 是/否, and the word files of
// that day's backup replace the records (what they replace is kept in today's backup first). A
// list with no day says so.
void RestoreRecordsFromBackup(ProgramContext &context, QWidget *parent);

// At start: a word file that exists but cannot be read (not XML any more) is offered the newest
// backup of it that can be read; 是 restores that one file. Returns how many files were restored.
int OfferBackupsForUnreadableWordFiles(ProgramContext &context, QWidget *parent);
