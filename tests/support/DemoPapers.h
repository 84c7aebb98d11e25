#pragma once

// The demo edition's papers for the tests that answer them: the edition built into a folder,
// its papers listed, and one opened in a paper window as the learner opens it.

#include "RecordingSound.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"
#include "testpaper/PaperWindow.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// Builds the demo edition from `sourcesDir` into `outDir` without speech; false with the
// reasons in `errors` when it could not.
bool BuildDemoEdition(const QString &sourcesDir, const QString &outDir, QStringList &errors);

struct DemoPaper {
    QString bookFolder; // "book13" .. "book17"
    QString name;
};
// Every paper of the edition in `outDir`, in the order the folder lists them.
QList<DemoPaper> DemoPapersIn(const QString &outDir);

// A click as a learner's, at `at` or the control's centre.
void ClickControl(QWidget *widget, QPoint at = {});

// One paper opened in its window at `size`, on recording dialogs and sound.
struct OpenedPaper {
    // `answers` answer the questions the window asks as it opens (a paper kept half done).
    OpenedPaper(const QString &root, const DemoPaper &paper, QSize size,
                const QList<bool> &answers = {});

    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random{1};
    ProgramContext context;
    PaperWindow window;
};

class AnswerControl;
struct PaperItem;

// The answer controls of the sheet's item `index` (from 1), in the order they were built.
QList<AnswerControl *> ControlsOfItem(const QList<AnswerControl *> &controls, int index);
// Answers one item as its key line says (`key`: the text after "第N题："), through the real
// controls; returns why it could not, or an empty text.
QString AnswerFromKey(const PaperItem &item, const QString &key,
                      const QList<AnswerControl *> &controls);
// Answers every question on the window's sheet from the paper's own key; why it could not.
QString AnswerSheetFromKey(PaperWindow &window);
