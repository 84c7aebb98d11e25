// What the paper window keeps in the paper records: each submission, and a paper kept half done.
#include "common/Dialogs.h"
#include "content/MistakesBook.h"
#include "context/PaperRecordsStore.h"
#include "context/ProgramContext.h"
#include "testpaper/PaperAttemptRecord.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"

#include <QLabel>

// Reading the records happens first. When they cannot be read, the optional is empty, so no kept
// paper is found and nothing is offered.
void PaperWindow::offerKeptProgress() {
    const std::optional<PaperRecords> records =
        PaperRecordsStore(m_context, this).read(QStringLiteral("保存的进度现在不能接着做。"));
    const PaperProgress *kept = records ? records->progressOf(m_bookFolder, m_paperName) : nullptr;
    // m_builder must already be set, because this dereferences it without a check.
    const QList<AnswerControl *> &controls = m_builder->answerControls();
    // Answers kept for another version of the paper would land on the wrong items.
    if (!kept || kept->answers.size() != controls.size())
        return;
    if (!m_context.dialogs().question(
            this, QStringLiteral("接着做题"),
            QStringLiteral(
                "这份试卷上次做到一半保存了进度（%1，用时%2）。\r\r要接着上次的进度做吗？"
                "选“否”就从头开始，保存的进度留到下次交卷或保存。")
                .arg(kept->time.toString(QStringLiteral("yyyy年M月d日 HH:mm")),
                     DurationText(kept->seconds))))
        return;
    // Answers are restored by position, in the order keepProgress stored them. The size check
    // above keeps every at(i) in range.
    for (qsizetype i = 0; i < controls.size(); ++i)
        controls.at(i)->restoreAnswer(kept->answers.at(i));
    // The clock resumes from the kept seconds, and its label is set here rather than waiting for
    // the next tick.
    m_seconds = kept->seconds;
    m_clock->setText(PaperClockText(m_seconds));
}

void PaperWindow::keepProgress() {
    // With no sheet (the file was unusable) or during a mistakes-only redo, nothing is kept and
    // nothing is said.
    if (!m_builder || m_mistakesOnly)
        return;
    if (m_submitted) {
        m_context.dialogs().information(this, QStringLiteral("保存进度"),
                                        QStringLiteral("试卷已经交卷，不用再保存进度了。"));
        return;
    }
    PaperProgress kept;
    kept.book = m_bookFolder;
    kept.paper = m_paperName;
    kept.time = QDateTime::currentDateTime();
    kept.seconds = m_seconds;
    // The answers follow the order of answerControls(), which is the order offerKeptProgress
    // restores them in.
    for (AnswerControl *control : m_builder->answerControls())
        kept.answers.append(control->answerText());
    const bool saved = PaperRecordsStore(m_context, this)
                           .change(QStringLiteral("这次的进度"),
                                   [&kept](PaperRecords &records) { records.setProgress(kept); });
    // The confirmation appears only when change reports that the records were written.
    if (saved)
        m_context.dialogs().information(
            this, QStringLiteral("保存进度"),
            QStringLiteral("进度已经保存。下次打开这份试卷时，可以接着做。"));
}

bool PaperWindow::recordAttempt(const SubmissionResult &result) {
    PaperAttempt attempt = RecordSubmission(m_builder->answerControls(), m_items);
    attempt.book = m_bookFolder;
    attempt.paper = m_paperName;
    attempt.time = QDateTime::currentDateTime();
    attempt.score = result.score;
    attempt.seconds = m_seconds;
    // The redo flag tells a mistakes-only attempt apart from a full paper in the records.
    attempt.redo = m_mistakesOnly;
    return PaperRecordsStore(m_context, this)
        .addAttempt(QStringLiteral("这次的成绩和答题情况"), attempt);
}
