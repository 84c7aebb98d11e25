// The demo edition's papers for the tests that answer them.

#include "DemoPapers.h"

#include "content/Settings.h"
#include "tools/kit/DemoBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

bool BuildDemoEdition(const QString &sourcesDir, const QString &outDir, QStringList &errors) {
    DemoSources sources;
    if (!LoadDemoSources(sourcesDir, sources, errors))
        return false;
    DemoBuildOptions options;
    options.speech = false;
    return BuildDemo(sources, outDir, options, errors);
}

QList<DemoPaper> DemoPapersIn(const QString &outDir) {
    QList<DemoPaper> papers;
    QDirIterator files(outDir + u"/Data/RJ/ceshi"_s, {u"*.xml"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo paper(files.next());
        papers.append({paper.dir().dirName(), paper.completeBaseName()});
    }
    return papers;
}

void ClickControl(QWidget *widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

OpenedPaper::OpenedPaper(const QString &root, const DemoPaper &paper, QSize size)
    : context(root, Settings(), dialogs, random, sound)
    , window(context) {
    window.setPaper(paper.name, paper.bookFolder);
    window.resize(size);
    window.show();
}
