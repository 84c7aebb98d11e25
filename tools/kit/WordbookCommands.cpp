/*
 * Implements export-words. For a content root and a volume, it reads the settings to learn the
 * edition, locates that volume's word file, reads its new-word entries, and writes them in the
 * format chosen from the output file's name. Nothing is written when the volume number, the
 * settings or the word file are bad, or when the file holds no words. Only the PDF path reports a
 * page count.
 */
#include "tools/kit/WordbookCommands.h"

#include "content/ContentLayout.h"
#include "content/ContentPaths.h"
#include "content/Settings.h"
#include "wordbook/NewWordExport.h"

#include <QDir>

namespace {

int exportWords(const QStringList &arguments) {
    if (arguments.size() != 3)
        return kit::usage(QStringLiteral("export-words"),
                          QStringLiteral("ROOT VOLUME OUT.tsv|OUT.pdf|OUT.kvtml"));
    bool number = false;
    const int volume = arguments[1].toInt(&number);
    // "abc" fails the number test and "0" fails the range test; both get the same message, quoting
    // the argument.
    if (!number || volume < 1 || volume > VolumeCount)
        return kit::fail(QStringLiteral("VOLUME is 1 to %1, not \"%2\"")
                             .arg(VolumeCount)
                             .arg(kit::field(arguments[1])));
    const ContentPaths paths = ContentPaths::Locate(arguments[0]);
    const SettingsLoad settings = LoadSettings(paths);
    if (!settings.ok)
        return kit::fail(QStringLiteral("cannot read the settings of %1: %2")
                             .arg(arguments[0], settings.failure));
    // The word file's path depends on the edition code, so the settings must load before the file
    // can be found.
    const ContentLayout layout(paths, settings.settings.editionCode);
    const QString wordFile = layout.wordFile(volume);
    QString unreadable;
    const QList<NewWordEntry> entries = ReadNewWordEntries(wordFile, &unreadable);
    // A non-empty unreadable text is a failure even if some entries were read, and it is checked
    // before the empty case.
    if (!unreadable.isEmpty())
        return kit::fail(
            QStringLiteral("cannot read the word file %1 (%2): nothing written")
                .arg(QDir::toNativeSeparators(ContentPaths::readable(wordFile)), unreadable));
    if (entries.isEmpty())
        return kit::fail(QStringLiteral("no new words in %1: nothing written")
                             .arg(QDir::toNativeSeparators(ContentPaths::readable(wordFile))));
    const QString &out = arguments[2];
    // The format comes from the output name alone; per the help text, .pdf and .kvtml are
    // recognised and any other name gives tab-separated text.
    const NewWordExportFormat format = ExportFormatOfFile(out);
    int pages = 0;
    QString error;
    // pages is filled by the export and only reported for a PDF; error carries the message for any
    // outcome other than Written.
    if (ExportNewWords(entries, format, out, VolumeName(volume), &pages, &error) !=
        ExportOutcome::Written)
        return kit::fail(error);
    if (format == NewWordExportFormat::Pdf)
        kit::printLine(QStringLiteral("wrote %1 new words on %2 pages to %3")
                           .arg(entries.size())
                           .arg(pages)
                           .arg(QDir::toNativeSeparators(out)));
    else
        kit::printLine(QStringLiteral("wrote %1 new words to %2")
                           .arg(entries.size())
                           .arg(QDir::toNativeSeparators(out)));
    return kit::ExitOk;
}

} // namespace

// Registers export-words with its usage and the help text that describes the three output formats.
QList<KitCommand> wordbookCommands() {
    return {{QStringLiteral("export-words"),
             QStringLiteral("ROOT VOLUME OUT.tsv|OUT.pdf|OUT.kvtml"),
             QStringLiteral("writes the new-word book of VOLUME (1 to 5) of ROOT: a .pdf name "
                            "gives the printable word list (A4), a .kvtml name the vocabulary file "
                            "KWordQuiz and Parley open, any other a tab-separated file "
                            "(word, meaning, phonetic, first example sentence; UTF-8, no heading "
                            "line) that flashcard programs import"),
             exportWords}};
}
