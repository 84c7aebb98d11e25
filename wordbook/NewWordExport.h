#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class PrintSheet;

// The new-word book of one volume taken out of the program: as a tab-separated file that
// flashcard programs and spreadsheets import, and as a printed word list (A4, drawn as vectors
// through the same print sheet as the test papers). No widgets here.

struct NewWordEntry {
    QString english;
    QString chinese;
    QString phonetic; // yinbiao as stored
    QString example;  // the first example sentence that is not blank, or empty
};

// The new words of the file (a record whose `Fav` holds "1" anywhere), in record order, as the
// book lists them. A file that cannot be read gives none, and says why in `error`.
QList<NewWordEntry> ReadNewWordEntries(const QString &wordFile, QString *error = nullptr);

enum class NewWordExportFormat { Tsv, Pdf, Kvtml };

// One field of the tab-separated file: every run of tabs, line breaks and other control
// characters becomes one space and the ends are trimmed, so a field never splits a line or a
// card. With no tab or line break left, nothing is quoted: flashcard programs show quotes
// around a field as part of it.
QString TsvField(const QString &text);
// One line per word, "\n" at the end of each: word, meaning, phonetic, example sentence, separated
// by tabs; UTF-8 without a byte-order mark and without a heading line, since flashcard programs
// make a card of every line.
QByteArray NewWordsTsv(const QList<NewWordEntry> &entries);

// The open vocabulary format of KDE's flashcard programs (KVTML 2.0): one entry per word, the
// word (with its phonetic as pronunciation and the example sentence) in the first language,
// English, the meaning in the second, Chinese; one lesson, the volume, holding them all. UTF-8.
QByteArray NewWordsKvtml(const QList<NewWordEntry> &entries, const QString &volumeName);

// The printed word list: A4 upright, 12.7 mm margins.
QPageLayout NewWordListPage();
// Its sheet width: the page's printable width at 96 dots per inch, so that the print sizes come
// out at their size on paper.
constexpr int NewWordListWidth = 698;
// The title "生词本　<volume>" and the count, then a heading row (序号, 单词, 音标, 词义) and one
// entry per word: its number, word, phonetic and meaning in a row, the example sentence below
// it, a thin line under each. A page ends only between entries, unless one is taller than a
// page.
void BuildNewWordList(PrintSheet &sheet, const QString &volumeName,
                      const QList<NewWordEntry> &entries);
// The footer title of its pages: "生词本　<volume>".
QString NewWordListTitle(const QString &volumeName);

// Writes the entries to `path` in `format` through the atomic writer. A write that fails is
// reported by the writer like every failed save (NotSaved); pages that could not be drawn leave
// the file alone (NotDrawn). The reason is put in `error`; `pages` receives the number of PDF
// pages.
enum class ExportOutcome { Written, NotSaved, NotDrawn };
ExportOutcome ExportNewWords(const QList<NewWordEntry> &entries, NewWordExportFormat format,
                             const QString &path, const QString &volumeName, int *pages = nullptr,
                             QString *error = nullptr);
// The format a file name asks for by its suffix (".pdf", ".kvtml", else TSV).
NewWordExportFormat ExportFormatOfFile(const QString &path);

// The name offered first: "生词本-<volume>.tsv", ".pdf" or ".kvtml", in `folder`.
QString DefaultExportPath(const QString &folder, const QString &volumeName,
                          NewWordExportFormat format);
// Where that file goes: the learner's documents folder when there is one, else the home folder.
QString DefaultExportFolder();

QString ExportButtonText();  // "导出…"
QString ExportTitle();       // "导出生词本"
QString ExportFormatLabel(); // "请选择导出的格式："
QStringList ExportFormats(); // TSV, PDF, KVTML, in the order of NewWordExportFormat
QString ExportFileFilter(NewWordExportFormat format);
QString ExportSuffix(NewWordExportFormat format); // "tsv", "pdf" or "kvtml"
QString NothingToExportText(const QString &volumeName);
QString ExportedText(int words, const QString &path);
QString NotDrawnText(const QString &path);
