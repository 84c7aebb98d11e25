#pragma once

#include "content/PaperRecords.h"

#include <QString>
#include <functional>
#include <optional>

class ProgramContext;
class QWidget;

// The paper records of the learner, read for a window and changed for one learner action with
// one save. A file that cannot be read is never written over: the learner is told, and nothing
// is saved.
class PaperRecordsStore {
public:
    PaperRecordsStore(ProgramContext &context, QWidget *parent);

    // The records; when the file cannot be read, the learner is told that `what` (a Chinese
    // phrase: "这次的成绩") was not saved or shown, and nothing is returned.
    std::optional<PaperRecords> read(const QString &what) const;
    // Reads, lets `edit` change the records and saves them once. False (the learner told) when
    // the file could not be read or written.
    bool change(const QString &what, const std::function<void(PaperRecords &)> &edit) const;

private:
    ProgramContext &m_context;
    QWidget *m_parent;
};

QString PaperRecordsTitle(); // "试卷记录"
