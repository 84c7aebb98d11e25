/*
 * Gives the fuzz targets one temporary folder per process, preferring /dev/shm when it is
 * writable, and writes the inputs as files below it. A write that fails and an invariant that does
 * not hold both abort the process, so libFuzzer keeps the input.
 */
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString scratchFolder() {
    // The static is made once, on the first call; destroying the QTemporaryDir at exit removes the
    // folder.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm")
                                 : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/veltaro-fuzz-XXXXXX"));
    }();
    return folder->path();
}

QString writeScratchFile(const QString &relative, const QByteArray &content) {
    const QString path = scratchFolder() + QLatin1Char('/') + relative;
    // Makes any subfolders that `relative` names.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write aborts too, so no target parses a truncated input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void check(bool condition, const char *what) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
