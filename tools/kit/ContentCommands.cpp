/*
 * Command-line subcommands that let an author look at content through the same readers the program
 * uses: the field codec, sound file names, word files, example sentences, record updates, key
 * points and settings. Each handler checks its argument count and answers a wrong count with
 * kit::usage. It then calls one content function and prints the result, one record per line, with
 * fields separated by tabs. On failure it returns through kit::fail. contentCommands() is the
 * table that joins each command name to its argument synopsis, its help text and its handler.
 */
#include "tools/kit/ContentCommands.h"

#include "content/ContentPaths.h"
#include "content/FieldCodec.h"
#include "content/KeyPoints.h"
#include "content/Settings.h"
#include "content/WordFile.h"

#include <QFileInfo>

namespace {

// Passes each value through kit::field before joining with tabs, so every record prints as a
// single line of shown fields.
QString tabbed(const QStringList &fields) {
    QStringList shown;
    for (const QString &value : fields)
        shown.append(kit::field(value));
    return shown.join(QLatin1Char('\t'));
}

int encode(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("encode"), QStringLiteral("TEXT"));
    // Prints the encoded form as it is, since it is the raw text that goes into a file.
    kit::print(EncodeField(args[0]));
    return kit::ExitOk;
}

int decode(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("decode"), QStringLiteral("TEXT"));
    // The decoded text is printed through kit::text rather than raw, unlike the encoded form
    // above.
    kit::print(kit::text(DecodeField(args[0])));
    return kit::ExitOk;
}

int fileNameForm(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("filename-form"), QStringLiteral("TEXT"));
    // The form printed is the sound file name without the .mp3 extension, matching the help text
    // in the command table.
    kit::print(FileNameForm(args[0]));
    return kit::ExitOk;
}

int words(const QStringList &args) {
    if (args.size() != 2)
        return kit::usage(QStringLiteral("words"), QStringLiteral("WORDFILE UNITKEY"));
    UnitWords unit;
    QString error;
    // The word file path goes through ContentPaths::RecordFor, as in the other word-file commands,
    // so the tool reads the same record the program would.
    if (!ReadUnitWords(ContentPaths::RecordFor(args[0]), args[1], unit, &error))
        return kit::fail(error);
    // The four lists are indexed together, so each is taken to be at least as long as
    // unit.english.
    for (qsizetype i = 0; i < unit.english.size(); ++i)
        kit::printLine(
            tabbed({unit.english[i], unit.chinese[i], unit.phonetic[i], unit.positions[i]}));
    return kit::ExitOk;
}

int field(const QStringList &args) {
    if (args.size() != 3)
        return kit::usage(QStringLiteral("field"), QStringLiteral("WORDFILE UNITKEY ATTRIBUTE"));
    // ReadUnitField hides a missing file as an empty list, as the program wants; the tool
    // tells the author.
    const QString path = ContentPaths::RecordFor(args[0]);
    UnitWords probe;
    QString error;
    // This read is only a probe: its result is thrown away, but a failure here turns the silent
    // empty list of ReadUnitField into a reported error.
    if (!ReadUnitWords(path, args[1], probe, &error))
        return kit::fail(error);
    // The file is read a second time here, and each attribute value is printed on its own line.
    for (const QString &value : ReadUnitField(path, args[1], args[2]))
        kit::printLine(kit::field(value));
    return kit::ExitOk;
}

int examples(const QStringList &args) {
    if (args.size() != 2)
        return kit::usage(QStringLiteral("examples"), QStringLiteral("WORDFILE POSITION"));
    Examples found;
    QString error;
    if (!ReadExamples(ContentPaths::RecordFor(args[0]), args[1], found, &error))
        return kit::fail(error);
    // Walks the four example lists in parallel by the index of sentences, printing one
    // tab-separated line per example.
    for (qsizetype i = 0; i < found.sentences.size(); ++i) {
        kit::printLine(tabbed({found.sentences[i], found.translations[i], found.soundNames[i],
                               found.secondItems[i]}));
    }
    return kit::ExitOk;
}

int update(const QStringList &args) {
    // Takes one or two name/value pairs after the file and position; any other count is a usage
    // error.
    if (args.size() != 4 && args.size() != 6) {
        return kit::usage(QStringLiteral("update"),
                          QStringLiteral("WORDFILE POSITION NAME1 VALUE1 [NAME2 VALUE2]"));
    }
    // A word file of an installation is updated in the learner's copy, as the program would.
    QString error;
    // With four arguments, args.value(4) and args.value(5) give empty strings, so the second pair
    // is passed as empty.
    if (!UpdateWordRecord(ContentPaths::RecordFor(args[0]), args[1], args[2], args[3],
                          args.value(4), args.value(5), &error))
        return kit::fail(error);
    return kit::ExitOk;
}

int keyPoints(const QStringList &args) {
    if (args.size() != 2)
        return kit::usage(QStringLiteral("keypoints"), QStringLiteral("KEYPOINTSFILE UNITNUMBER"));
    bool ok = false;
    const int unit = args[1].toInt(&ok);
    // Rejects anything that does not parse as an integer, and also 0 and negatives. For example,
    // "2" is accepted, while "0" and "two" fail.
    if (!ok || unit < 1)
        return kit::fail(QStringLiteral("bad unit number \"%1\"").arg(args[1]));
    const KeyPointsRead read = ReadKeyPoints(args[0], unit);
    // fileRead and found separate two failures: a file that cannot be read reports the reader's
    // error, while a readable file without that unit gets its own message.
    if (!read.fileRead)
        return kit::fail(read.error);
    if (!read.found)
        return kit::fail(QStringLiteral("%1 has no key points for unit %2").arg(args[0]).arg(unit));
    kit::printLine(kit::text(read.text));
    return kit::ExitOk;
}

int settings(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("settings"), QStringLiteral("ROOT"));
    // Checked before LoadSettings, so a mistyped root gives a plain message instead of a settings
    // failure.
    if (!QFileInfo(args[0]).isDir())
        return kit::fail(QStringLiteral("%1 is not a folder").arg(args[0]));
    const SettingsLoad load = LoadSettings(ContentPaths::Locate(args[0]));
    const Settings &s = load.settings;
    if (!load.ok) {
        // The failure text is allowed twice the usual field limit. The program's startup title and
        // text are quoted with carriage returns turned into spaces, so the message stays on one
        // line.
        return kit::fail(QStringLiteral("%1: %2 (the program stops at start with %3 %4)")
                             .arg(s.iniPath, kit::field(load.failure, kit::FieldLimit * 2),
                                  StartupFailureTitle(),
                                  QString(StartupFailureText()).replace(u'\r', u' ')));
    }
    // Values the program accepts but that lead nowhere.
    const QString edition = s.editionCode.isEmpty() ? QStringLiteral("x") : s.editionCode;
    // The two warnings below do not return the result of kit::fail, so the command goes on and
    // still prints the settings.
    if (!ContentPaths::staysInside(edition + QStringLiteral("/xml")))
        kit::fail(QStringLiteral("warning: [BasicSet] BanBen=\"%1\" names a folder outside Data; "
                                 "no content will be found")
                      .arg(kit::field(s.editionCode)));
    // GBegin is accepted when, after trimming, it is "0", or when singleVolumeMode() holds for the
    // loaded settings.
    if (s.gBegin.trimmed() != u"0" && !s.singleVolumeMode())
        kit::fail(QStringLiteral("warning: [BasicSet] GBegin=\"%1\" is neither 0 nor a book number "
                                 "13 to 17")
                      .arg(kit::field(s.gBegin)));
    QStringList counts;
    // The page counts are printed comma-joined. For example, pageCounts {10, 12} prints
    // "page\t10,12".
    for (const int count : s.pageCounts)
        counts.append(QString::number(count));
    kit::printLine(QStringLiteral("file\t%1").arg(ContentPaths::readable(s.iniPath)));
    kit::printLine(QStringLiteral("DianDu\t%1").arg(s.lessonModuleAtStart ? 1 : 0));
    kit::printLine(QStringLiteral("JiaoCai\t%1").arg(kit::field(s.publisher)));
    kit::printLine(QStringLiteral("BanBen\t%1").arg(kit::field(s.editionCode)));
    kit::printLine(QStringLiteral("GBegin\t%1").arg(kit::field(s.gBegin)));
    kit::printLine(QStringLiteral("ibook_Width\t%1").arg(s.bookWidth));
    kit::printLine(QStringLiteral("ibook_height\t%1").arg(s.bookHeight));
    kit::printLine(QStringLiteral("page\t%1").arg(counts.join(u',')));
    // Only the labels of page 1 are printed as a sample, joined with commas and shown through
    // kit::field.
    kit::printLine(QStringLiteral("page1\t%1").arg(kit::field(s.pageLabels(1).join(u','))));
    return kit::ExitOk;
}

} // namespace

// The first two strings of each entry are the name and synopsis that the handler also passes to
// kit::usage, so a change to one should be made in both places.
QList<KitCommand> contentCommands() {
    return {
        {QStringLiteral("encode"), QStringLiteral("TEXT"),
         QStringLiteral("the field codec text of TEXT"), encode},
        {QStringLiteral("decode"), QStringLiteral("TEXT"),
         QStringLiteral("the text of a field codec text"), decode},
        {QStringLiteral("filename-form"), QStringLiteral("TEXT"),
         QStringLiteral("the sound file name (without .mp3) of TEXT"), fileNameForm},
        {QStringLiteral("words"), QStringLiteral("WORDFILE UNITKEY"),
         QStringLiteral("English, Chinese, yinbiao and record position of each word of a unit"),
         words},
        {QStringLiteral("field"), QStringLiteral("WORDFILE UNITKEY ATTRIBUTE"),
         QStringLiteral("one decoded attribute of each word of a unit"), field},
        {QStringLiteral("examples"), QStringLiteral("WORDFILE POSITION"),
         QStringLiteral("sentence, translation, sound name and second item of each example"),
         examples},
        {QStringLiteral("update"), QStringLiteral("WORDFILE POSITION NAME1 VALUE1 [NAME2 VALUE2]"),
         QStringLiteral("count or set attributes of one record, as the program does"), update},
        {QStringLiteral("keypoints"), QStringLiteral("KEYPOINTSFILE UNITNUMBER"),
         QStringLiteral("the key points of one unit"), keyPoints},
        {QStringLiteral("settings"), QStringLiteral("ROOT"),
         QStringLiteral("the settings read from ROOT/Data/systxt/Set.ini"), settings},
    };
}
