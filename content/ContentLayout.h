#pragma once

#include "content/ContentPaths.h"
#include "content/Settings.h"

#include <QString>

// Volume numbers run 1..5; book numbers are volume number + 12 (13..17).
inline constexpr int VolumeCount = 5;
inline int BookNumber(int volume) {
    return volume + 12;
}
inline int VolumeOfBook(int book) {
    return book - 12;
}
// "七年级上册" ... "九年级全册"; empty outside 1..5.
QString VolumeName(int volume);

// Every file the program reads, named by what it is. All paths go through ContentPaths, so
// the content folder may spell its names in any case, and the records (word files, Set.ini)
// are found where ContentPaths keeps them.
class ContentLayout {
public:
    ContentLayout(ContentPaths paths, QString editionCode);

    const ContentPaths &paths() const { return m_paths; }
    const QString &editionCode() const { return m_edition; }

    QString dataFile(const QString &relative) const { return m_paths.data(relative); }
    // Data/<edition>/<relative>
    QString editionFile(const QString &relative) const;

    QString unitTreeFile() const; // <ed>/xml/unit.xml
    // Records, read from and written to the path given (ContentPaths::record):
    QString wordFile(int volume) const; // <ed>/xml/hanzi<N>.xml
    QString settingsFile() const;       // systxt/Set.ini
    QString paperRecordsFile() const;   // <ed>/xml/paperrecords.xml

    QString keyPointsFile(int volume) const;      // <ed>/xml/book<NN>_dyzs.xml
    QString soundFile(const QString &text) const; // <ed>/sound/<FileNameForm(text)>.mp3
    // <ed>/picture/<word>.<ext>: the first existing of png, gif, jpg, jpeg, bmp, or empty.
    QString pictureFile(const QString &word) const;
    QString lessonFolder(int book) const;                   // <ed>/Lesson/book<NN>
    QString paperFolder(int book) const;                    // <ed>/ceshi/book<NN>
    QString testPictureFolder() const;                      // <ed>/TestPicture
    QString feedbackSound(const QString &fileName) const;   // Data/sndsoft/<file>
    QString feedbackPicture(const QString &fileName) const; // Data/res/pic_pd/<file>

private:
    ContentPaths m_paths;
    QString m_edition;
};
