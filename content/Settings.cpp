#include "content/Settings.h"

#include "content/ContentPaths.h"
#include "content/IniFile.h"

#include <QRegularExpression>

namespace {

constexpr int VolumeCount = 5;

std::optional<int> toInteger(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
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

SettingsLoad LoadSettings(const ContentPaths &paths) {
    SettingsLoad result;
    Settings &s = result.settings;
    s.iniPath = paths.data(QStringLiteral("systxt/Set.ini"));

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
    if (!page)
        return result;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList parts = page->split(separators, Qt::SkipEmptyParts);
    if (parts.size() < VolumeCount)
        return result;
    for (int i = 0; i < VolumeCount; ++i) {
        bool ok = false;
        const int count = parts[i].toInt(&ok);
        if (!ok) {
            s.pageCounts.clear();
            return result;
        }
        s.pageCounts.append(count);
    }

    if (const auto labels = ini.value(QStringLiteral("Book"), QStringLiteral("page1"))) {
        for (const QString &label : labels->split(u','))
            if (!label.trimmed().isEmpty())
                s.firstVolumePageLabels.append(label.trimmed());
    }
    s.bookWidth = toInteger(ini.value(basic, QStringLiteral("ibook_Width"))).value_or(1506);
    s.bookHeight = toInteger(ini.value(basic, QStringLiteral("ibook_height"))).value_or(1050);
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
