#pragma once

#include <QString>

// book<NN>_dyzs.xml: per unit one child element named "lesson" + unit number (no padding) whose
// LessonInfo attribute holds the key points as an encoded field.

// The key-points file of a volume, relative to the edition's xml folder.
QString KeyPointsFileName(int volume);

struct KeyPointsRead {
    bool fileRead = false; // false: missing or not XML (`error` says which)
    bool found = false;    // an element for the unit exists
    QString text;          // decoded LessonInfo (may hold line breaks, or RTF)
    QString error;
};

KeyPointsRead ReadKeyPoints(const QString &path, int unitNumber);
