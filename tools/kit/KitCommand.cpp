#include "tools/kit/KitCommand.h"

namespace kit {

void print(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printLine(const QString &text) {
    print(text + QLatin1Char('\n'));
}

int fail(const QString &message) {
    const QByteArray bytes = (QStringLiteral("veltaro-kit: ") + message + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return ExitFailure;
}

int usage(const QString &command, const QString &arguments) {
    fail(QStringLiteral("usage: veltaro-kit %1 %2").arg(command, arguments));
    return ExitUsage;
}

} // namespace kit
