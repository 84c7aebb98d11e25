#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Helpers shared by the fuzz targets. The parsers read files, so each input is written to a file
// in a folder of the process's own (on a memory file system where there is one).
namespace fuzz {

QByteArray bytes(const uint8_t *data, size_t size);

// A file named `relative` below the process's scratch folder holding `content`; its path.
QString writeScratchFile(const QString &relative, const QByteArray &content);

// The scratch folder (created on first use, removed at exit).
QString scratchFolder();

// Stops the run with a message when an invariant of the parser does not hold: libFuzzer then
// saves the input as a crash.
void check(bool condition, const char *what);

} // namespace fuzz
