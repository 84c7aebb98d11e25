#pragma once

#include <QString>
#include <QStringList>

// Checks a content folder the way the program will read it and lists every problem with the
// file it was found in: settings, content tree, word files with their sounds and pictures, key
// points, feedback sounds and pictures, paper marks, lesson pages with their region files, and
// test papers.
struct ContentProblem {
    QString file;
    QString message;
    // Something the program copes with but other tools may not (an mp3 whose header gives
    // the wrong length, for instance).
    bool warning = false;
    QString toString() const {
        return file + (warning ? QStringLiteral(": warning: ") : QStringLiteral(": ")) + message;
    }
};

QList<ContentProblem> CheckContent(const QString &root);

