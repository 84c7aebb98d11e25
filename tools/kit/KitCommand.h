#pragma once

#include "common/Dialogs.h"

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

// Decoded content is the content author's, not ours: before it reaches a terminal, control
// characters (which move the cursor or change colours) and the marks that reverse the direction
// of text (which make a line read as something else) are shown as escapes such as "\x1B" and
// "\u202E", and a very long text is cut, saying how much was left out.
inline constexpr qsizetype FieldLimit = 200;  // one field of a tab-separated line
inline constexpr qsizetype TextLimit = 10000; // a whole text printed on its own lines
// One field: tabs and line breaks are escaped too, so each record stays one line.
QString field(const QString &text, qsizetype limit = FieldLimit);
// A text of several lines: its line breaks (LF or CR LF, printed as LF) and tabs stay.
QString text(const QString &text, qsizetype limit = TextLimit);

// Writes `text` as UTF-8 to standard output as it stands (no newline added).
void print(const QString &text);
// Writes `text` and a newline.
void printLine(const QString &text);
// Writes "veltaro-kit: <message>" to standard error and returns ExitFailure.
int fail(const QString &message);
// For commands whose argument count is wrong.
int usage(const QString &command, const QString &arguments);

} // namespace kit

// Boxes a window shows while a command runs become messages on standard error; the save dialog
// answers with the file named on the command line, and nothing is previewed.
class KitDialogs : public Dialogs {
public:
    explicit KitDialogs(QString fileName = {})
        : m_fileName(std::move(fileName)) {}

    int failures = 0;

    void information(QWidget *, const QString &title, const QString &text) override;
    bool question(QWidget *, const QString &, const QString &) override { return true; }
    void error(QWidget *, const QString &, const QString &text) override;
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override {
        return m_fileName;
    }
    std::optional<QColor> color(QWidget *, const QColor &) override { return std::nullopt; }
    void printPreview(QWidget *, const QString &, const QString &, const QPageLayout &,
                      const std::function<void(QPagedPaintDevice &)> &) override {}
    // A command shows no boxes of its own and opens nothing on the desktop.
    void runModal(QDialog &) override {}
    bool openUrl(const QUrl &) override { return false; }

private:
    QString m_fileName;
};
