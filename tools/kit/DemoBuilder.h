#pragma once

#include "tools/kit/DemoSource.h"

#include <QString>
#include <QStringList>
#include <functional>

// All sources of an edition, as read from a source folder.
struct DemoSources {
    SourceEdition edition;
    QList<SourceVolume> volumes; // volume 1..5 in order
    SourcePapers papers;
    SourceFeedback feedback;
};

// Reads edition.txt, volume1.txt .. volume5.txt, papers.txt and feedback.txt from `folder`
// (a directory or a resource path). Every fault of every file goes into `errors`.
bool LoadDemoSources(const QString &folder, DemoSources &sources, QStringList &errors);

struct DemoBuildOptions {
    // Without speech no sound file is written and sentence lengths are estimated from their
    // texts, which is enough for the XML, the pictures and the region files.
    bool speech = true;
    int threads = 0; // 0: twice the cores (speech mostly waits on espeak-ng)
    std::function<void(const QString &)> progress;
};

// Builds the whole Data tree of the edition into <outputDir>/Data.
bool BuildDemo(const DemoSources &sources, const QString &outputDir,
               const DemoBuildOptions &options, QStringList &errors);
