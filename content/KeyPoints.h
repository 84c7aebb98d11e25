#pragma once

#include <QString>

// book<NN>_dyzs.xml: per unit one child element named "lesson" + unit number (no padding) whose
// LessonInfo attribute holds the key points as an encoded field.

// The key-points file of a volume, relative to the edition's xml folder.
QString KeyPointsFileName(int volume);

// Key-points files over this size are not opened. A volume's key points take a few hundred
// kilobytes; reading a file of many megabytes (pictures pasted into a word processor, say) would
// freeze the program for seconds and take memory many times its size.
inline constexpr qint64 MaxKeyPointsFileBytes = 12 * 1024 * 1024;

struct KeyPointsRead {
    bool fileRead = false; // false: missing, too large or not XML (`error` says which)
    bool tooLarge = false; // over MaxKeyPointsFileBytes: not read at all
    qint64 fileBytes = 0;
    bool found = false; // an element for the unit exists
    QString text;       // decoded LessonInfo (may hold line breaks, or RTF)
    QString error;
};

KeyPointsRead ReadKeyPoints(const QString &path, int unitNumber);
