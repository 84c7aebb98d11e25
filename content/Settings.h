#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ContentPaths;

// A volume's page count sizes the viewer's page grid, a row of four cells for every two pages:
// a count past this limit is a broken value, not a book.
inline constexpr int MaxPagesPerVolume = 2000;
// The nominal page size (ibook_Width, ibook_height) is taken within 1..this many pixels; a
// value outside gives the default, as a value that is no integer does.
inline constexpr int MaxNominalPageSide = 10000;

// The values of Data/systxt/Set.ini, read once at start and read-only afterwards.
struct Settings {
    // DianDu: on opens the lesson module at start, off the word study module.
    bool lessonModuleAtStart = true;
    QString publisher = QStringLiteral("人民教育出版社"); // JiaoCai
    QString editionCode = QStringLiteral("RJ");           // BanBen
    QString gBegin = QStringLiteral("0"); // "0" or the book number of the one volume
    QList<int> pageCounts;                // page: five page counts
    // page1 .. page5: the page names of each volume, "目录" first; index volume - 1, five lists
    // (empty when the key is missing).
    QList<QStringList> volumePageLabels;
    int bookWidth = 1506;  // ibook_Width
    int bookHeight = 1050; // ibook_height
    QString iniPath;       // where WriteVoiceChoice writes

    // True when GBegin names one book number instead of "0".
    bool singleVolumeMode() const;
    // The book number of single-volume mode (13..17), or 0.
    int singleBookNumber() const;
    // The page names of volume 1..5 (empty outside) and its page count from `page` (0 when
    // there is none).
    QStringList pageLabels(int volume) const;
    int pageCount(int volume) const;
};

struct SettingsLoad {
    bool ok = false; // false: the start-up failure
    Settings settings;
    // Why the settings are unusable: the key and the value at fault ("[Book] page=\"8,,7\":
    // count 2 is empty"), for the content kit; the program shows its own fixed message.
    QString failure;
};

// Reads Data/systxt/Set.ini. Fails when `page` of [Book] is missing (also when the file is),
// has fewer than five parts, or one of the first five is no integer or lies outside
// 0..MaxPagesPerVolume.
SettingsLoad LoadSettings(const ContentPaths &paths);

// Writes the chosen voice as `ispeek` of [BasicSet], leaving every other line as it was.
// Returns false when the file could not be written; the program ignores that.
bool WriteVoiceChoice(const Settings &settings, int voiceNumber);

// The support contact shown in the start-up failure message.
inline constexpr char16_t SupportContactNumber[] = u"000000";

// Title and text of the start-up failure box.
QString StartupFailureTitle();
QString StartupFailureText();
