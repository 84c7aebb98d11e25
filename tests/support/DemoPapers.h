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
    OpenedPaper(const QString &root, const DemoPaper &paper, QSize size);

    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random{1};
    ProgramContext context;
    PaperWindow window;
};
