#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>

// One veltaro-kit command: its name, the arguments it takes, and the function that runs it.
// A command prints plain UTF-8 to standard output and returns the process exit code; on bad
// input it calls fail(), which prints a message to standard error.
struct KitCommand {
    QString name;
    QString arguments; // e.g. "WORDFILE UNITKEY"
    QString summary;
    int (*run)(const QStringList &arguments);
};

namespace kit {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Writes `text` as UTF-8 to standard output as it stands (no newline added).
void print(const QString &text);
// Writes `text` and a newline.
void printLine(const QString &text);
// Writes "veltaro-kit: <message>" to standard error and returns ExitFailure.
int fail(const QString &message);
// For commands whose argument count is wrong.
int usage(const QString &command, const QString &arguments);

} // namespace kit
