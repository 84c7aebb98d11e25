/*
 * Checks a content folder the way the program reads it and returns every finding as a
 * ContentProblem, some of them marked as warnings. CheckContent builds a Checker on the root and
 * calls run, which loads the settings and then walks the unit tree. For each volume it then checks
 * the words, key points, lessons and test papers, and after that the feedback media, the learner's
 * paper records and any leftover restore journal. The tree check fills the per-volume unit counts
 * that the word and key-point checks read, so that order must hold. Shared helpers first confirm
 * that a file is present and then decode it as a sound or a picture.
 */
#include "tools/kit/ContentChecker.h"

#include "content/ContentLayout.h"
#include "content/ContentTree.h"
#include "content/DelimitedList.h"
#include "content/FieldCodec.h"
#include "content/IniFile.h"
#include "content/KeyPoints.h"
#include "content/PaperRecords.h"
#include "content/RestoreJournal.h"
#include "content/ReviewSchedule.h"
#include "content/RtfText.h"
#include "content/Settings.h"
#include "content/WordFile.h"
#include "lessons/LessonPages.h"
#include "lessons/LessonViewerLayout.h"
#include "sound/SoundFileInfo.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperLint.h"
#include "tools/kit/KitCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

namespace {

// Built for one run: problems pile up in m_problems and are never cleared, so a second run would
// report everything twice.
class Checker {
public:
    explicit Checker(const QString &root)
        : m_paths(ContentPaths::Locate(root)) {
        // The check looks up thousands of names, most of them in a few folders; nothing is
        // written meanwhile, so each folder is listed once.
        m_paths.cacheListings();
    }

    QList<ContentProblem> run() {
        // A settings file that fails to load ends the check with that one problem, because every
        // later check needs the edition code, the page counts and the ini path it provides.
        const SettingsLoad load = LoadSettings(m_paths);
        if (!load.ok) {
            problem(load.settings.iniPath, load.failure);
            return m_problems;
        }
        m_settings = load.settings;
        // The layout is derived from the edition code, so each content path below depends on the
        // settings loaded just above.
        const ContentLayout layout(m_paths, m_settings.editionCode);
        checkSettings();
        // Must run before the per-volume checks because it fills m_unitCounts. A volume left at
        // zero has every word record reported as belonging to no unit, and none of its key points
        // are checked.
        checkTree(layout);
        // Volumes are numbered from 1; helpers subtract 1 when they index m_unitCounts.
        for (int volume = 1; volume <= VolumeCount; ++volume) {
            checkWords(layout, volume);
            checkKeyPoints(layout, volume);
            checkLessons(layout, volume);
            checkPapers(layout, volume);
        }
        checkFeedback(layout);
        checkPaperRecords(layout);
        checkRestoreJournal();
        return m_problems;
    }

private:
    // The learner's paper records: readable, every element understood, every paper still there.
    void checkPaperRecords(const ContentLayout &layout) {
        const QString path = layout.paperRecordsFile();
        const PaperRecordsRead read = ReadPaperRecords(path);
        const QString shown = ContentPaths::readable(path);
        // A records file that cannot be read is reported once, with nothing else checked in it.
        if (!read.ok) {
            problem(shown, read.error + QStringLiteral("; Veltaro records no paper over it"));
            return;
        }
        // Elements the reader skipped are each reported, marked as passed over.
        for (const QString &found : read.problems)
            problem(shown, found + QStringLiteral(" (passed over)"));
        // Attempts are keyed by book/paper, so a missing paper is reported once however often it
        // was attempted: three attempts of the same vanished paper give one problem.
        QSet<QString> named;
        for (const PaperAttempt &attempt : read.records.attempts) {
            const QString paper = attempt.book + u'/' + attempt.paper;
            if (named.contains(paper))
                continue;
            named.insert(paper);
            const QString file = PaperFilePath(layout, attempt.book, attempt.paper);
            // An empty path from PaperFilePath is treated the same as a file that is not on disk.
            if (file.isEmpty() || !QFileInfo::exists(file))
                problem(shown, QStringLiteral("attempts of the paper %1, which is not in the "
                                              "content; its mistakes cannot be done again")
                                   .arg(paper));
        }
    }

    // A restore cut short leaves its journal; the program's next start finishes it.
    void checkRestoreJournal() {
        // The journal lives in the records folder. When it is absent, no restore is pending and
        // nothing is reported.
        const QString path = RestoreJournalPath(m_paths.recordsDir());
        QFile file(path);
        if (!file.exists())
            return;
        if (!file.open(QIODevice::ReadOnly)) {
            problem(path, QStringLiteral("an unfinished restore whose journal cannot be read"));
            return;
        }
        QString why;
        // Only the first 64 * 1024 = 65536 bytes are handed to the parser. On failure, why
        // receives the reason that goes into the message.
        const std::optional<RestoreJournal> journal =
            ParseRestoreJournal(file.read(64 * 1024), &why);
        if (!journal) {
            problem(path, QStringLiteral("an unfinished restore whose journal is damaged (%1); "
                                         "Veltaro cannot finish it")
                              .arg(why));
            return;
        }
        // A readable journal is reported as a warning (the trailing true). Its stage picks the
        // wording: Staging means the next start rolls back, and any other stage means it
        // completes.
        m_problems.append(
            {path,
             QStringLiteral("an unfinished restore of %1 (%2 file(s)): Veltaro's next start %3 it")
                 .arg(journal->source)
                 .arg(journal->files.size())
                 .arg(journal->stage == RestoreJournal::Stage::Staging
                          ? QStringLiteral("rolls back")
                          : QStringLiteral("completes")),
             true});
    }

    // Records a problem against file. Warnings are appended directly with a third value of true
    // instead.
    void problem(const QString &file, const QString &message) {
        m_problems.append({file, message});
    }

    // Returns true only for an existing regular file of at least one byte, so an empty file counts
    // as missing. The problem goes against from, the file that names the path, and not against the
    // path itself.
    bool requireFile(const QString &path, const QString &from, const QString &what) {
        // The folder listings tell most missing files without asking the disk for each.
        if (m_paths.mayExist(path)) {
            const QFileInfo info(path);
            if (info.isFile() && info.size() > 0)
                return true;
        }
        problem(from, MissingFileText(what, path));
        return false;
    }

    // A sound must decode. An mp3 whose header gives another length than it holds (clips
    // joined into one file, VBR without an Info tag) plays whole in the program, but other
    // players and editors stop early or seek wrongly in it, so it is worth a warning.
    void requireSound(const QString &path, const QString &from, const QString &what) {
        // A missing sound is already reported against from; the checks below report against the
        // sound file itself.
        if (!requireFile(path, from, what))
            return;
        const SoundFileInfo info = ReadSoundFileInfo(path);
        if (!info.readable) {
            problem(path, QStringLiteral("%1 is not a readable sound").arg(what));
        } else if (info.frames == 0) {
            problem(path, QStringLiteral("%1 holds no sound").arg(what));
        } else if (info.mp3 && info.headerLengthDiffers()) {
            // A negative headerFrames means the header states no length. Otherwise the header's
            // length is shown with two decimals, for example "says 12.50 s".
            const QString header =
                info.headerFrames < 0
                    ? QStringLiteral("gives no length")
                    : QStringLiteral("says %1 s").arg(info.headerSeconds(), 0, 'f', 2);
            // A length mismatch is only a warning (true), since the program itself plays such a
            // file whole.
            m_problems.append({path,
                               QStringLiteral("%1: the mp3 header %2, the sound is %3 s long")
                                   .arg(what, header)
                                   .arg(info.seconds(), 0, 'f', 2),
                               true});
        }
    }

    void requireImage(const QString &path, const QString &from, const QString &what) {
        if (!requireFile(path, from, what))
            return;
        QImageReader reader(path);
        // canRead only asks whether Qt recognizes a readable image format; the picture is not
        // decoded here.
        if (!reader.canRead())
            problem(path, QStringLiteral("%1 is not a readable picture").arg(what));
    }

    void checkSettings() {
        const QString ini = m_settings.iniPath;
        // Fewer counts than volumes gives this one problem, and the grid check below skips the
        // volumes that lack a count.
        if (m_settings.pageCounts.size() < VolumeCount)
            problem(ini, QStringLiteral("page needs five counts"));
        // A side of the nominal page out of range is replaced by its default without a word.
        IniFile file;
        // The raw file is read again because m_settings holds values after out-of-range ones were
        // replaced; comparing raw text with the used value exposes replacements. If loading fails,
        // neither key has a value and nothing is reported.
        file.load(ini);
        // Pairs each ini key with the value the program ended up using for it.
        const struct {
            const char *key;
            int used;
        } sides[] = {{"ibook_Width", m_settings.bookWidth},
                     {"ibook_height", m_settings.bookHeight}};
        for (const auto &side : sides) {
            const auto value = file.value(QStringLiteral("BasicSet"), QLatin1String(side.key));
            bool ok = false;
            const int number = value ? value->trimmed().toInt(&ok) : 0;
            // Reported only when the key is present and either fails toInt or differs from the
            // used value. For example, ibook_Width="12a" is reported along with the value used; an
            // absent key says nothing.
            if (value && (!ok || number != side.used))
                problem(ini, QStringLiteral("%1=\"%2\" is no integer within 1..%3; the program "
                                            "uses %4")
                                 .arg(QLatin1String(side.key), kit::field(*value, 40))
                                 .arg(MaxNominalPageSide)
                                 .arg(side.used));
        }
        for (int volume = 1; volume <= VolumeCount; ++volume) {
            // Reads the ini file again for this volume's list.
            const QStringList pages = pageList(volume);
            // The first name must be exactly 目录; an empty or unreadable list fails as well.
            if (pages.isEmpty() || pages.first() != u"目录")
                problem(ini, QStringLiteral("page%1 must begin with 目录").arg(volume));
            // The count sizes the viewer's page grid, (count + 10) div 8 rows of four; a book
            // counts its printed pages, so a count of pictures is fine as long as every
            // picture gets a cell.
            const int cells = GridColumns * GridRowCount(m_settings.pageCount(volume));
            // Volumes without a count of their own are skipped here; the size check above has
            // already covered them.
            if (volume <= m_settings.pageCounts.size() && cells < pages.size())
                problem(ini, QStringLiteral("page%1 lists %2 pages, but the page grid of count "
                                            "%3 holds only %4: raise the count in page")
                                 .arg(volume)
                                 .arg(pages.size())
                                 .arg(m_settings.pageCount(volume))
                                 .arg(cells));
        }
    }

    QStringList pageList(int volume) {
        // The page lists of volumes other than the first are not part of the program's
        // settings, so they are read from the file here.
        IniFile ini;
        // An unreadable ini gives an empty list. checkSettings then reports a missing 目录, and
        // checkLessons finds no pages.
        if (!ini.load(m_settings.iniPath))
            return {};
        const auto pages = ini.value(QStringLiteral("Book"), QStringLiteral("page%1").arg(volume));
        if (!pages)
            return {};
        // Compiled once for all calls. Runs of commas and spaces split the value, and
        // SkipEmptyParts drops empty pieces, so "a, b,,c" gives a, b and c.
        static const QRegularExpression separators(QStringLiteral("[, ]+"));
        return pages->split(separators, Qt::SkipEmptyParts);
    }

    // The path of `relative` below `paths`, or empty with a problem when a name in it leads
    // outside the folder.
    QString inside(const ContentPaths &paths, const QString &relative, const QString &from,
                   const QString &what) {
        // resolve gives an empty string when the name climbs out of the folder; callers must skip
        // the file when this returns empty.
        const QString path = paths.resolve(relative);
        if (path.isEmpty())
            problem(from, QStringLiteral("%1 \"%2\" leads outside the content folder")
                              .arg(what, kit::field(relative, 80)));
        return path;
    }

    void checkTree(const ContentLayout &layout) {
        const QString path = layout.unitTreeFile();
        const ContentTree tree = ReadContentTree(path);
        // An incomplete tree reports only its error, and every unit count stays at zero.
        if (!tree.complete()) {
            problem(path, tree.error);
            return;
        }
        if (tree.topLevel.isEmpty()) {
            problem(path, QStringLiteral("no top node"));
            return;
        }
        // Volumes are the children of the first top-level node only; any later top-level nodes are
        // not looked at.
        const QList<ContentTreeNode> &volumes = tree.topLevel.first().children;
        if (volumes.size() != VolumeCount)
            problem(path, QStringLiteral("the top node has %1 volumes, not 5").arg(volumes.size()));
        // Bounded by both sizes: extra volumes cannot overrun m_unitCounts, and volumes that are
        // missing keep a count of zero.
        for (qsizetype v = 0; v < volumes.size() && v < VolumeCount; ++v) {
            m_unitCounts[v] = int(volumes[v].children.size());
            if (volumes[v].children.isEmpty())
                problem(path, QStringLiteral("volume %1 has no units").arg(v + 1));
        }
    }

    void checkWords(const ContentLayout &layout, int volume) {
        // The file the program reads: the learner's copy once saved, else the shipped one.
        const QString path = ContentPaths::readable(layout.wordFile(volume));
        // records and allExamples are filled in step, so allExamples[r] holds the examples of
        // records[r].
        QList<WordRecord> records;
        QList<Examples> allExamples;
        QString error;
        // One reading for all records: reading the file again per record made the check
        // quadratic in the size of the file.
        if (!ReadWordRecords(path, records, &error, &allExamples)) {
            problem(path, error);
            return;
        }
        // The count comes from checkTree. When it is zero, unitKeys stays empty and every record
        // is reported as belonging to no unit.
        const int units = m_unitCounts[volume - 1];
        QStringList unitKeys;
        for (int unit = 1; unit <= units; ++unit)
            unitKeys.append(UnitKey(volume, unit));
        for (qsizetype r = 0; r < records.size(); ++r) {
            const WordRecord &record = records[r];
            const QString where = QStringLiteral("record %1 (%2)")
                                      .arg(record.position)
                                      .arg(kit::field(record.english, 60));
            // A record passes if it belongs to any unit of this volume.
            bool inUnit = false;
            for (const QString &key : unitKeys)
                inUnit = inUnit || record.belongsTo(key);
            if (!inUnit)
                problem(path, QStringLiteral("%1: element %2 belongs to no unit")
                                  .arg(where, kit::field(record.elementName, 60)));
            // fromText yields an empty optional for text that does not parse as a schedule.
            if (!ReviewSchedule::fromText(record.review))
                problem(path, QStringLiteral("%1: Review \"%2\" is not a review schedule "
                                             "(\"yyyy-MM-dd interval ease run\"); the practice "
                                             "takes the word as never reviewed")
                                  .arg(where, kit::field(record.review, 60)));
            // Sounds and the picture are named by these texts, so a record with an empty one skips
            // those checks.
            if (record.english.isEmpty() || record.chinese.isEmpty()) {
                problem(path, QStringLiteral("%1: English or Chinese is empty").arg(where));
                continue;
            }
            // The default voice has an empty suffix, so the word's own text names its sound.
            requireSound(layout.soundFile(record.english), path,
                         where + QStringLiteral(" word sound"));
            requireSound(layout.soundFile(record.chinese), path,
                         where + QStringLiteral(" meaning sound"));
            const Examples &examples = allExamples[r];
            // sentences, soundNames and translations are indexed together. An empty sentence slot
            // is not checked at all.
            for (qsizetype i = 0; i < examples.sentences.size(); ++i) {
                if (examples.sentences[i].isEmpty())
                    continue;
                if (examples.soundNames[i].isEmpty())
                    problem(
                        path,
                        QStringLiteral("%1: example %2 has no sound name").arg(where).arg(i + 1));
                else
                    requireSound(layout.soundFile(examples.soundNames[i]), path,
                                 QStringLiteral("%1 example %2 sound").arg(where).arg(i + 1));
                if (examples.translations[i].isEmpty())
                    problem(
                        path,
                        QStringLiteral("%1: example %2 has no translation").arg(where).arg(i + 1));
            }
            // The English text is joined under the picture folder and tested before pictureFile is
            // asked. A text that leads outside is reported and no picture is looked up for it.
            if (!ContentPaths::staysInside(layout.editionCode() + QStringLiteral("/picture/") +
                                           record.english)) {
                problem(path, QStringLiteral("%1: the English text names a picture outside the "
                                             "content folder")
                                  .arg(where));
                continue;
            }
            const QString picture = layout.pictureFile(record.english);
            // An empty path from pictureFile means no picture is checked for the record.
            if (!picture.isEmpty())
                requireImage(picture, path, where + QStringLiteral(" picture"));
        }
    }

    void checkKeyPoints(const ContentLayout &layout, int volume) {
        const QString path = layout.keyPointsFile(volume);
        // Bounded by the unit count from the tree; with zero units the file is not even read.
        for (int unit = 1; unit <= m_unitCounts[volume - 1]; ++unit) {
            const KeyPointsRead read = ReadKeyPoints(path, unit);
            // An unreadable file is reported once, and the remaining units of the volume are
            // skipped.
            if (!read.fileRead) {
                problem(path, read.error);
                return;
            }
            // A missing unit or whitespace-only text is a problem. RTF text is inspected for
            // content the window drops; any other text passes.
            if (!read.found || read.text.trimmed().isEmpty())
                problem(path, QStringLiteral("no key points for unit %1").arg(unit));
            else if (IsRtf(read.text))
                checkKeyPointsRtf(path, unit, read.text);
        }
    }

    // The key-points window leaves out pictures and objects of an RTF text: the author should
    // know that the learner will not see them.
    void checkKeyPointsRtf(const QString &path, int unit, const QString &text) {
        // The whole text is parsed, its full length passed as the size.
        const RtfText rtf = ReadRtf(text, text.size());
        QStringList dropped;
        // Only nonzero counts are named. Two pictures and one object give "2 picture(s) and 1
        // embedded object(s)".
        if (rtf.droppedPictures > 0)
            dropped.append(QStringLiteral("%1 picture(s)").arg(rtf.droppedPictures));
        if (rtf.droppedObjects > 0)
            dropped.append(QStringLiteral("%1 embedded object(s)").arg(rtf.droppedObjects));
        if (dropped.isEmpty())
            return;
        // Dropped content is reported as a warning (true), not an error.
        m_problems.append({path,
                           QStringLiteral("unit %1: the key points hold %2, which the program "
                                          "cannot show; they are left out")
                               .arg(unit)
                               .arg(dropped.join(QStringLiteral(" and "))),
                           true});
    }

    // A line of a region file as the viewer reads it (the same reader): a line that does not
    // decode, or whose record the viewer cannot place, is a problem; a type the viewer does not
    // know is a warning, since such a region reacts to nothing. The region, when there is one.
    std::optional<LessonRegion> checkRecord(const QString &path, const RegionLine &line) {
        // An undecoded line is reported and yields no region, so callers skip every further check
        // of it.
        if (!line.decoded) {
            problem(path, QStringLiteral("line %1 is not base64 of UTF-8 text").arg(line.line));
            return std::nullopt;
        }
        const RegionParse parse = ParseRegionRecord(line.record);
        // A record that does not parse is reported, and the empty region from the parse is
        // returned.
        if (!parse.region) {
            problem(path, QStringLiteral("line %1 is not a region record: %2")
                              .arg(line.line)
                              .arg(parse.error));
        } else if (parse.region->type == RegionType::Other) {
            // An unknown type is only a warning, and the region is still returned, so its page and
            // span checks still run.
            m_problems.append({path,
                               QStringLiteral("line %1: type \"%2\" is none of 0 to 4; the region "
                                              "reacts to nothing")
                                   .arg(line.line)
                                   .arg(kit::field(parse.region->typeText, 20)),
                               true});
        }
        return parse.region;
    }

    // The lines of a region file, each checked as a record, each numbered by its line.
    QList<RegionLine> readRegions(const QString &path) {
        QList<RegionLine> lines;
        // When ReadRegionLines fails, the file is reported as missing and an empty list comes
        // back.
        if (!ReadRegionLines(path, &lines)) {
            problem(path, QStringLiteral("missing region file"));
            return {};
        }
        // The regions themselves are discarded here; only the problems checkRecord appends matter.
        // All lines, undecoded ones included, are returned.
        for (const RegionLine &line : std::as_const(lines))
            checkRecord(path, line);
        return lines;
    }

    // A sentence region plays its span of the lesson's recording (`length` seconds, when the
    // recording could be read): the span must have the form m:s,m:s, end after it begins and
    // lie inside the recording.
    void checkSentenceSpan(const QString &lrc, int lineNumber, const LessonRegion &region,
                           std::optional<double> length, const QString &recording) {
        // Sentence regions always qualify, and SizedSentence ones only when they do not play a
        // word instead; every other type is left alone.
        const bool sentence =
            region.type == RegionType::Sentence ||
            (region.type == RegionType::SizedSentence && !region.playsWordInstead());
        if (!sentence)
            return;
        const std::optional<TimeSpan> span = region.span();
        if (!span) {
            // A blank span and a malformed one get different messages.
            if (region.spanText().trimmed().isEmpty())
                problem(lrc, QStringLiteral("line %1: the sentence region has no span m:s,m:s")
                                 .arg(lineNumber));
            else
                problem(lrc, QStringLiteral("line %1: the span \"%2\" is not m:s,m:s")
                                 .arg(lineNumber)
                                 .arg(kit::field(region.spanText(), 40)));
            return;
        }
        // Order, emptiness, then fit. The fit test runs only when the length is known: the start
        // must lie before it and the end may pass it by 0.005 s. With a 12.00 s recording,
        // 11.50..12.004 passes, 11.50..12.01 is reported, and any span starting at 12.00 is
        // reported.
        if (span->end < span->start)
            problem(lrc, QStringLiteral("line %1: the span %2..%3 s ends before it begins; the "
                                        "sentence never plays")
                             .arg(lineNumber)
                             .arg(span->start)
                             .arg(span->end));
        else if (span->end == span->start)
            problem(lrc, QStringLiteral("line %1: the span %2..%3 s is empty; the sentence never "
                                        "plays")
                             .arg(lineNumber)
                             .arg(span->start)
                             .arg(span->end));
        else if (length && (span->start >= *length || span->end > *length + 0.005))
            problem(lrc, QStringLiteral("line %1: the span %2..%3 s lies past the end of %4 "
                                        "(%5 s)")
                             .arg(lineNumber)
                             .arg(span->start)
                             .arg(span->end)
                             .arg(recording)
                             .arg(*length, 0, 'f', 2));
    }

    void checkLessons(const ContentLayout &layout, int volume) {
        // The volume is mapped to its book number, which picks the lesson folder.
        const int book = BookNumber(volume);
        const QString folder = layout.lessonFolder(book);
        const QStringList pages = pageList(volume);
        // Rooted at the book's lesson folder, so inside and resolve keep every lesson path within
        // that book.
        const ContentPaths bookPaths(folder);
        for (const QString &page : pages) {
            const QString picture =
                inside(bookPaths, QStringLiteral("picture/") + page + QStringLiteral(".png"),
                       m_settings.iniPath, QStringLiteral("page"));
            // A page name that leads outside has already been reported against the ini file by
            // inside, so the image check is skipped.
            if (!picture.isEmpty())
                requireImage(picture, folder, QStringLiteral("page ") + page);
        }
        // A fixed name, resolved without inside.
        const QString contentsPath = bookPaths.resolve(QStringLiteral("Lesson/目录.lrc"));
        const QList<RegionLine> contents = readRegions(contentsPath);
        // A missing contents file therefore gives both "missing region file" and "no lessons".
        if (contents.isEmpty())
            problem(contentsPath, QStringLiteral("no lessons"));
        for (const RegionLine &entry : contents) {
            // Lines that did not decode were already reported by readRegions.
            if (!entry.decoded)
                continue;
            // The contents as the viewer takes it: the first page and the lesson of a record.
            const ContentsEntry lesson = ContentsEntries({entry.record}).first();
            if (!pages.contains(lesson.firstPage))
                problem(contentsPath,
                        QStringLiteral("line %1: lesson %2 begins on page \"%3\", which is not "
                                       "in page%4")
                            .arg(entry.line)
                            .arg(kit::field(lesson.lesson, 60), kit::field(lesson.firstPage, 60))
                            .arg(volume));
            // The lesson name comes from the contents file. A name leading outside is reported
            // against that file, and the lesson is skipped.
            const QString lrc = inside(
                bookPaths, QStringLiteral("Lesson/") + lesson.lesson + QStringLiteral(".lrc"),
                contentsPath, QStringLiteral("lesson"));
            if (lrc.isEmpty())
                continue;
            // The recording is resolved directly, named like the lesson with .mp3.
            const QString recording = bookPaths.resolve(QStringLiteral("Lesson/") + lesson.lesson +
                                                        QStringLiteral(".mp3"));
            requireSound(recording, contentsPath, QStringLiteral("recording of ") + lesson.lesson);
            // Each line's findings together, the lines in file order.
            QList<RegionLine> lines;
            // The lines are read here rather than through readRegions, so each line's record
            // problems and its page, span and link checks are appended next to each other.
            if (!ReadRegionLines(lrc, &lines)) {
                problem(lrc, QStringLiteral("missing region file"));
                continue;
            }
            // The recording is read again for its length only. An unusable one gives no length,
            // and the span checks then test only order and emptiness.
            const SoundFileInfo info = ReadSoundFileInfo(recording);
            const std::optional<double> length = info.readable && info.frames > 0
                                                     ? std::optional<double>(info.seconds())
                                                     : std::nullopt; // reported with the recording
            for (const RegionLine &line : std::as_const(lines)) {
                const std::optional<LessonRegion> region = checkRecord(lrc, line);
                if (!region)
                    continue;
                if (!pages.contains(region->pageName))
                    problem(lrc, QStringLiteral("line %1: the region lies on page \"%2\", which "
                                                "is not in page%3")
                                     .arg(line.line)
                                     .arg(kit::field(region->pageName, 60))
                                     .arg(volume));
                checkSentenceSpan(lrc, line.line, *region, length, recording);
                // Only a ContentsLink region carries a target page to check against the page list.
                if (region->type == RegionType::ContentsLink &&
                    !pages.contains(region->targetPage()))
                    problem(lrc, QStringLiteral("line %1: the link leads to page \"%2\", which is "
                                                "not in page%3")
                                     .arg(line.line)
                                     .arg(kit::field(region->targetPage(), 60))
                                     .arg(volume));
            }
        }
    }

    // A paper is checked by the same rules as lint-paper; its pictures and sounds are also
    // read, as every other picture and sound of the content is.
    void checkPapers(const ContentLayout &layout, int volume) {
        const int book = BookNumber(volume);
        const QString folder = layout.paperFolder(book);
        // The last component of the folder path is passed to LintPaper as the book folder name.
        const QString bookFolder = QFileInfo(folder).fileName();
        // Only regular *.xml files are taken, sorted by name, so the problems come out in a stable
        // order.
        const QStringList papers =
            QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        if (papers.isEmpty())
            problem(folder, QStringLiteral("no test papers"));
        for (const QString &name : papers) {
            const QString path = folder + u'/' + name;
            const PaperRead paper = ReadPaper(path);
            // An unreadable paper is reported with its error and is not linted.
            if (!paper.ok) {
                problem(path, paper.error);
                continue;
            }
            // LintPaper calls this for each picture or sound a paper refers to. The problems go
            // straight into m_problems through requireImage and requireSound, and the empty list
            // adds nothing to LintPaper's own findings.
            const auto inspect = [&](const PaperMediaFile &file) {
                // A missing file is the paper's problem; a file that cannot be read is its own.
                const QString what =
                    QStringLiteral("item %1: %2").arg(file.position).arg(file.what);
                if (file.picture)
                    requireImage(file.path, path, what);
                else
                    requireSound(file.path, path, what);
                return QStringList();
            };
            for (const PaperProblem &found : LintPaper(paper, layout, bookFolder, inspect))
                problem(path, PaperProblemLine(found));
        }
    }

    void checkFeedback(const ContentLayout &layout) {
        // Missing feedback sounds are reported against this data file.
        const QString sndsoft = layout.dataFile(QStringLiteral("sndsoft"));
        // Seven fixed names, plus 4 think, 6 right_, 8 wrong_ and 9 test sounds below: 34 sounds
        // in all.
        QStringList sounds{QStringLiteral("think.mp3"), QStringLiteral("tip.mp3"),
                           QStringLiteral("move.mp3"),  QStringLiteral("good.mp3"),
                           QStringLiteral("ok.mp3"),    QStringLiteral("ding.wav"),
                           QStringLiteral("wrong.WAV")};
        for (int i = 0; i <= 3; ++i)
            sounds.append(QStringLiteral("think%1.mp3").arg(i));
        for (int i = 0; i <= 5; ++i)
            sounds.append(QStringLiteral("right_%1.mp3").arg(i));
        for (int i = 0; i <= 7; ++i)
            sounds.append(QStringLiteral("wrong_%1.mp3").arg(i));
        for (int i = 1; i <= 9; ++i)
            sounds.append(QStringLiteral("test%1.mp3").arg(i));
        for (const QString &sound : sounds)
            requireSound(layout.feedbackSound(sound), sndsoft, QStringLiteral("feedback sound"));
        // Six right animations (right0 to right5) and five wrong ones (wrong0 to wrong4).
        for (int i = 0; i <= 5; ++i)
            requireAnimation(layout.feedbackPicture(QStringLiteral("right%1.gif").arg(i)));
        for (int i = 0; i <= 4; ++i)
            requireAnimation(layout.feedbackPicture(QStringLiteral("wrong%1.gif").arg(i)));
        // The six paper marks are reported against the data folder.
        for (const char *mark :
             {"csmall.png", "dsmall.png", "cuo.png", "dui.png", "hssmall.png", "hslarge.png"})
            requireImage(layout.dataFile(QString::fromLatin1(mark)), m_paths.data(QString()),
                         QStringLiteral("paper mark"));
    }

    void requireAnimation(const QString &path) {
        // No other file names the animation, so a missing one is reported against its own path.
        if (!requireFile(path, path, QStringLiteral("feedback animation")))
            return;
        QImageReader reader(path);
        // A readable picture with a single frame fails too, since at least two frames are
        // required.
        if (!reader.canRead() || reader.imageCount() < 2)
            problem(path, QStringLiteral("not an animation of several frames"));
    }

    // Holds the folder listings cached in the constructor.
    ContentPaths m_paths;
    // Set by run only after a successful load.
    Settings m_settings;
    // Starts at zero; checkTree fills one entry per volume it finds, and the others stay zero.
    int m_unitCounts[VolumeCount] = {};
    // Grows in the order the checks run, which is the order in which they are returned.
    QList<ContentProblem> m_problems;
};

} // namespace

QList<ContentProblem> CheckContent(const QString &root) {
    // A fresh Checker for each call, so problems from separate calls never mix.
    return Checker(root).run();
}
