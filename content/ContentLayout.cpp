/*
 * Maps each kind of content and record to a path by putting the edition code, when one is set, in
 * front of a fixed relative name and handing the result to ContentPaths. Shipped content goes
 * through data(), or through existingData() for pictures. Word files, paper records and Set.ini go
 * through record(), so they land in the learner's copy when records are kept apart. Feedback
 * sounds and pictures skip the edition prefix and sit directly under Data.
 */
#include "content/ContentLayout.h"

#include "content/FieldCodec.h"
#include "content/KeyPoints.h"
#include "content/PaperRecords.h"
#include "content/WordFile.h"

// Any number outside 1..5 gives an empty string, including a book number such as 13.
QString VolumeName(int volume) {
    switch (volume) {
    case 1:
        return QStringLiteral("七年级上册");
    case 2:
        return QStringLiteral("七年级下册");
    case 3:
        return QStringLiteral("八年级上册");
    case 4:
        return QStringLiteral("八年级下册");
    case 5:
        return QStringLiteral("九年级全册");
    default:
        return {};
    }
}

ContentLayout::ContentLayout(ContentPaths paths, QString editionCode)
    : m_paths(std::move(paths))
    , m_edition(std::move(editionCode)) {
}

QString ContentLayout::editionFile(const QString &relative) const {
    // The edition code comes from the settings and goes through the same checks as the rest:
    // "../x" or "/x" leads nowhere. An empty code names the content folder itself.
    if (m_edition.isEmpty())
        return m_paths.data(relative);
    return m_paths.data(m_edition + QLatin1Char('/') + relative);
}

QString ContentLayout::unitTreeFile() const {
    return editionFile(QStringLiteral("xml/unit.xml"));
}

QString ContentLayout::wordFile(int volume) const {
    // The word files hold the study records: the learner's copy when records are kept apart.
    const QString relative = QStringLiteral("xml/") + WordFileName(volume);
    // Unlike editionFile(), this hands the edition-prefixed name to record() rather than data(),
    // so it points into the learner's folder when records are kept apart.
    return m_paths.record(m_edition.isEmpty() ? relative : m_edition + QLatin1Char('/') + relative);
}

QString ContentLayout::settingsFile() const {
    // No edition prefix: one settings file serves every edition.
    return m_paths.record(QStringLiteral("systxt/Set.ini"));
}

QString ContentLayout::paperRecordsFile() const {
    // Beside the word files, and kept apart with them when records are.
    const QString relative = QStringLiteral("xml/") + PaperRecordsFileName();
    return m_paths.record(m_edition.isEmpty() ? relative : m_edition + QLatin1Char('/') + relative);
}

QString ContentLayout::keyPointsFile(int volume) const {
    return editionFile(QStringLiteral("xml/") + KeyPointsFileName(volume));
}

QString ContentLayout::soundFile(const QString &text) const {
    return editionFile(QStringLiteral("sound/") + FileNameForm(text) + QStringLiteral(".mp3"));
}

QString ContentLayout::pictureFile(const QString &word) const {
    static const QString extensions[] = {QStringLiteral(".png"), QStringLiteral(".gif"),
                                         QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                         QStringLiteral(".bmp")};
    const QString folder =
        m_edition.isEmpty() ? QStringLiteral("picture/") : m_edition + QStringLiteral("/picture/");
    // The extensions are tried in array order and the first existing file wins, so a word with
    // both a .png and a .jpg picture gets the .png. A word that would lead outside Data makes
    // existingData() return empty for every extension.
    for (const QString &extension : extensions) {
        const QString path = m_paths.existingData(folder + word + extension);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString ContentLayout::lessonFolder(int book) const {
    return editionFile(QStringLiteral("Lesson/book%1").arg(book));
}

QString ContentLayout::paperFolder(int book) const {
    return editionFile(QStringLiteral("ceshi/book%1").arg(book));
}

QString ContentLayout::testPictureFolder() const {
    return editionFile(QStringLiteral("TestPicture"));
}

QString ContentLayout::feedbackSound(const QString &fileName) const {
    return m_paths.data(QStringLiteral("sndsoft/") + fileName);
}

QString ContentLayout::feedbackPicture(const QString &fileName) const {
    return m_paths.data(QStringLiteral("res/pic_pd/") + fileName);
}
