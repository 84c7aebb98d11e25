#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Writes a small content folder `Data` under a program folder: Set.ini, the content tree of five
// volumes, a word file per volume, test papers and the feedback sounds the frame plays. Used by
// the end-to-end tests, the start-up benchmark and for looking at the program without the demo.
struct SampleContentOptions {
    bool writeSettings = true;
    QString dianDu = QStringLiteral("1");
    QString gBegin = QStringLiteral("0");
    QString publisher = QStringLiteral("人民教育出版社");
    int unitsPerVolume = 6;
    int wordsPerUnit = 8;
    // Units (volume, unit) that get no word records.
    QList<QPair<int, int>> unitsWithoutWords;
    // Papers per book number; every book gets "第1单元测试" and "第2单元测试" unless listed.
    QList<QPair<int, QStringList>> papers;
};

// Returns false when a file could not be written.
bool WriteSampleContent(const QString &programDir, const SampleContentOptions &options = {});

// The caption of a unit node and the English word `index` of a unit, as written.
QString SampleUnitCaption(int unit);
QString SampleWord(int volume, int unit, int index);
