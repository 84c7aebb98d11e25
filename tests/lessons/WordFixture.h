#pragma once

#include "lessons/WordStudyLayout.h"

#include <QList>
#include <QSize>
#include <QString>

class ProgramContext;

// A word of a test word file, with what the word study window shows of it.
struct FixtureWord {
    QString english;
    QString chinese;
    QString phonetic;
    QString info;
    QList<ExampleText> examples; // up to five
    QString fav;
};

struct FixtureUnit {
    QString unitKey;
    QList<FixtureWord> words;
};

// Writes hanzi<volume>.xml of the sample content under `programDir` with these units, in this
// order, with a comment first so that record positions start at 1.
bool WriteFixtureWordFile(const QString &programDir, int volume, const QList<FixtureUnit> &units);

// A PNG of `size` as the word's picture (Data/RJ/picture/<word>.png).
bool WriteFixturePicture(const QString &programDir, const QString &word, QSize size);

// Makes `unit` of `volume` the context's current unit, as choosing it in the tree does.
void ChooseUnit(ProgramContext &context, int volume, int unit);

// `count` examples of a word, each with a sound name long enough for its button.
QList<ExampleText> FixtureExamples(const QString &word, int count);
