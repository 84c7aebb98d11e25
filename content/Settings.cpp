#include "content/Settings.h"

#include "content/ContentPaths.h"
#include "content/IniFile.h"

namespace {

constexpr int VolumeCount = 5;

std::optional<int> toInteger(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A side of the nominal page size, or nothing when it is no integer or out of range: a page of
// 2147483647 pixels asked the zoom for an image of petabytes.
std::optional<int> toPageSide(const std::optional<QString> &text) {
    const std::optional<int> value = toInteger(text);
    if (!value || *value < 1 || *value > MaxNominalPageSide)
        return std::nullopt;
    return value;
}

} // namespace

bool Settings::singleVolumeMode() const {
    return singleBookNumber() != 0;
}

int Settings::singleBookNumber() const {
    bool ok = false;
    const int book = gBegin.trimmed().toInt(&ok);
    return ok && book >= 13 && book <= 17 ? book : 0;
}

QStringList Settings::pageLabels(int volume) const {
    return volume >= 1 && volume <= volumePageLabels.size() ? volumePageLabels[volume - 1]
                                                            : QStringList();
}

int Settings::pageCount(int volume) const {
    return volume >= 1 && volume <= pageCounts.size() ? pageCounts[volume - 1] : 0;
}

SettingsLoad LoadSettings(const ContentPaths &paths) {
    SettingsLoad result;
    Settings &s = result.settings;
    // Set.ini is a record: the learner's copy once the voice was chosen, else the shipped one.
    s.iniPath = paths.record(QStringLiteral("systxt/Set.ini"));

    IniFile ini;
    ini.load(s.iniPath); // a missing file reads as one without keys: `page` is then missing

    const QString basic = QStringLiteral("BasicSet");
    if (const auto dianDu = toInteger(ini.value(basic, QStringLiteral("DianDu"))))
        s.lessonModuleAtStart = *dianDu != 0;
    if (const auto publisher = ini.value(basic, QStringLiteral("JiaoCai")))
        s.publisher = *publisher;
    if (const auto gBegin = ini.value(basic, QStringLiteral("GBegin")))
        s.gBegin = *gBegin;
    if (const auto edition = ini.value(basic, QStringLiteral("BanBen")))
        s.editionCode = *edition;

    const auto page = ini.value(QStringLiteral("Book"), QStringLiteral("page"));
    if (!page) {
        result.failure = !ini.loaded() ? QStringLiteral("the file cannot be read")
                                       : QStringLiteral("[Book] has no key page");
        return result;
    }
    // Commas separate the counts and so do blanks; an empty part between two commas is a
    // count left out, not a separator to skip.
    const QStringList commaParts = page->split(u',');
    QStringList parts;
    for (qsizetype i = 0; i < commaParts.size() && parts.size() < VolumeCount; ++i) {
        const QStringList words = commaParts[i].simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            parts.append(QString());
            continue;
        }
        parts += words;
    }
    const auto bad = [&](const QString &why) {
        s.pageCounts.clear();
        result.failure = QStringLiteral("[Book] page=\"%1\": %2").arg(*page, why);
        return result;
    };
    if (parts.size() < VolumeCount)
        return bad(QStringLiteral("%1 counts, five are needed").arg(parts.size()));
    for (int i = 0; i < VolumeCount; ++i) {
        bool ok = false;
        const int count = parts[i].toInt(&ok);
        if (!ok) {
            return bad(parts[i].isEmpty() ? QStringLiteral("count %1 is empty").arg(i + 1)
                                          : QStringLiteral("count %1 (\"%2\") is not an integer")
                                                .arg(i + 1)
                                                .arg(parts[i]));
        }
        // The grid takes (count + 10) div 8 rows: a count near the integer limit overflowed
        // there, and a hundred million pages asked for gigabytes of empty cells.
        if (count < 0 || count > MaxPagesPerVolume)
            return bad(QStringLiteral("count %1 (%2) lies outside 0..%3 pages")
                           .arg(i + 1)
                           .arg(count)
                           .arg(MaxPagesPerVolume));
        s.pageCounts.append(count);
    }

    // Page names are separated by commas and by blanks alike.
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        const auto labels = ini.value(QStringLiteral("Book"), QStringLiteral("page%1").arg(volume));
        s.volumePageLabels.append(
            labels
                ? QString(*labels).replace(u',', u' ').simplified().split(u' ', Qt::SkipEmptyParts)
                : QStringList());
    }
    s.bookWidth = toPageSide(ini.value(basic, QStringLiteral("ibook_Width"))).value_or(1506);
    s.bookHeight = toPageSide(ini.value(basic, QStringLiteral("ibook_height"))).value_or(1050);
    result.ok = true;
    return result;
}

bool WriteVoiceChoice(const Settings &settings, int voiceNumber) {
    IniFile ini;
    if (!ini.load(settings.iniPath))
        return false;
    ini.setValue(QStringLiteral("BasicSet"), QStringLiteral("ispeek"),
                 QString::number(voiceNumber));
    return ini.save();
}

QString StartupFailureTitle() {
    return QStringLiteral("程序错误！");
}

QString StartupFailureText() {
    return QStringLiteral("无法载入软件所需资源！\r\r请重新安装软件，或联系客服QQ:") +
           QString::fromUtf16(SupportContactNumber);
}
