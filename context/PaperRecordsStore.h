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

    // The records; when the file cannot be read, the learner is told so and what follows from
    // it (`consequence`, a Chinese sentence: "这次的成绩没有保存。"), and nothing is returned.
    std::optional<PaperRecords> read(const QString &consequence) const;
    // Reads, lets `edit` change the records and saves them once. False (the learner told) when
    // the file could not be read or written; `what` names the change ("这次的成绩").
    bool change(const QString &what, const std::function<void(PaperRecords &)> &edit) const;
    // Reads and records a submission so that a kill during the save loses neither it nor the
    // attempts before it (SavePaperAttempt).
    bool addAttempt(const QString &what, const PaperAttempt &attempt) const;

private:
    // `settle`: a submission's side file found is put in the records file at once.
    std::optional<PaperRecords> read(const QString &consequence, bool settle) const;

    ProgramContext &m_context;
    QWidget *m_parent;
};

QString PaperRecordsTitle(); // "试卷记录"
