// Where the study records live (in place, or the learner's own copy over a shipped content
// folder) and how a failed save is told: the layout decision, reads that fall back to the
// shipped file, the first save making the copy, and the failures the atomic writer reports.
#include "content/AtomicFile.h"
#include "content/ContentLayout.h"
#include "content/ContentPaths.h"
#include "content/FieldCodec.h"
#include "content/IniFile.h"
#include "content/Settings.h"
#include "content/WordFile.h"
#include "tests/support/RecordFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Two word entries of unit lesson101 whose English and Chinese are stored through EncodeField;
// only the second has TestTotal, set to 4, so the tests can watch it count up.
const QByteArray WordFileBytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                                 "  <lesson101_1 English=\"" +
                                 EncodeField(QStringLiteral("apple")).toUtf8() + "\" Chinese=\"" +
                                 EncodeField(QStringLiteral("苹果")).toUtf8() +
                                 "\" yinbiao=\"x\"/>\n"
                                 "  <lesson101_2 English=\"" +
                                 EncodeField(QStringLiteral("pear")).toUtf8() + "\" Chinese=\"" +
                                 EncodeField(QStringLiteral("梨")).toUtf8() +
                                 "\" yinbiao=\"y\" TestTotal=\"4\"/>\n</words>\n";

// Set.ini uses CR LF line ends, and the voice-choice test checks that they survive a rewrite.
const QByteArray SettingsBytes = "[BasicSet]\r\nBanBen=RJ\r\n[Book]\r\npage=8,8,8,8,8\r\n";

// QVERIFY inside a void helper only returns from the helper, but it still marks the running test
// as failed.
void writeFile(const QString &path, const QByteArray &bytes) {
    QVERIFY(WriteFileBytes(path, bytes));
}

// What the program's reporter sees.
struct ReportedFailures {
    QList<SaveFailure> failures;
    SaveFailureReporter previous;
    // Installs a reporter that collects each SaveFailure while this object lives, and puts the
    // previous reporter back on destruction, so the reports stay within one test.
    ReportedFailures() {
        previous = SetSaveFailureReporter(
            [this](const SaveFailure &failure) { failures.append(failure); });
    }
    ~ReportedFailures() { SetSaveFailureReporter(std::move(previous)); }
};

// Replacement open and write functions for AtomicFile: each fails at once with -1 and sets errno
// to one chosen code, which lets a test force a permission, read-only, full-disk or I/O failure.
int failingOpen(const char *, int, int) {
    errno = EACCES;
    return -1;
}

int readOnlyDiskOpen(const char *, int, int) {
    errno = EROFS;
    return -1;
}

long fullDiskWrite(int, const void *, std::size_t) {
    errno = ENOSPC;
    return -1;
}

long diskErrorWrite(int, const void *, std::size_t) {
    errno = EIO;
    return -1;
}

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void layoutDecision_data();
    void layoutDecision();
    void inPlaceRecordsAreTheContentFiles();
    void installedReadsShippedUntilFirstSave();
    void firstSaveMakesOnlyThatCopy();
    void shippedFileFoundInAnyCase();
    void settingsChoiceSavedToLearnersCopy();
    void readableLeavesOtherPathsAlone();

    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void everySystemErrorHasAChineseReason_data();
    void everySystemErrorHasAChineseReason();
    void unwritableFolderNamesTheWordFile();
    void settingsSaveFailureIsReported();
    void unrewritableContentIsReported();
    void missingFolderIsReported();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_prefix;  // an installation: bin/ and share/veltaro/Data
    QString m_shared;  // <prefix>/share/veltaro
    QString m_records; // the learner's folder of records
    // The path of a relative content name inside the shared Data folder.
    QString shipped(const QString &relative) const {
        return m_shared + QStringLiteral("/Data/") + relative;
    }
    // The installed layout: content is read from the shared folder, and records are written below
    // the learner's folder.
    ContentPaths installed() const { return ContentPaths(m_shared, m_records); }
};

// Each test function gets a fresh tree: an empty bin beside share/veltaro, plus two word files,
// the settings and a sound file under the shipped Data; the learner's folder is not created.
void RecordsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prefix = m_dir->filePath(QStringLiteral("usr"));
    m_shared = m_prefix + QStringLiteral("/share/veltaro");
    m_records = m_dir->filePath(QStringLiteral("home/.local/share/veltaro"));
    QDir().mkpath(m_prefix + QStringLiteral("/bin"));
    writeFile(shipped(QStringLiteral("RJ/xml/hanzi1.xml")), WordFileBytes);
    writeFile(shipped(QStringLiteral("RJ/xml/hanzi2.xml")), WordFileBytes);
    writeFile(shipped(QStringLiteral("systxt/Set.ini")), SettingsBytes);
    writeFile(shipped(QStringLiteral("RJ/sound/x.mp3")), "mp3");
}

// Restores the real open and write after each test so that a forced failure never reaches the next
// one.
void RecordsTest::cleanup() {
    AtomicFile::setWriteFunctionForTesting(nullptr);
    AtomicFile::setOpenFunctionForTesting(nullptr);
}

void RecordsTest::layoutDecision_data() {
    QTest::addColumn<QString>("folder"); // below the temporary folder
    QTest::addColumn<QString>("contentRoot");
    QTest::addColumn<bool>("inPlace");
    // Whether started from the installed bin or from the shared folder itself, Locate picks
    // share/veltaro as the content and keeps records in the learner's folder.
    QTest::newRow("installed program folder") << "usr/bin"
                                              << "usr/share/veltaro" << false;
    QTest::newRow("the shared data folder itself") << "usr/share/veltaro"
                                                   << "usr/share/veltaro" << false;
    // A folder with its own Data, which may be spelled as DATA, is portable and keeps its records
    // in place, even when it lies under share; a folder with no content is handled the same way.
    QTest::newRow("portable: Data beside the program") << "portable"
                                                       << "portable" << true;
    QTest::newRow("portable even under share") << "usr/share/other"
                                               << "usr/share/other" << true;
    QTest::newRow("no content anywhere") << "empty"
                                         << "empty" << true;
}

void RecordsTest::layoutDecision() {
    QFETCH(QString, folder);
    QFETCH(QString, contentRoot);
    QFETCH(bool, inPlace);
    // Both Set.ini files are written for every row, so only the starting folder differs from one
    // row to the next.
    writeFile(m_dir->filePath(QStringLiteral("portable/DATA/systxt/Set.ini")), SettingsBytes);
    writeFile(m_dir->filePath(QStringLiteral("usr/share/other/Data/systxt/Set.ini")),
              SettingsBytes);
    QDir().mkpath(m_dir->filePath(QStringLiteral("empty")));

    const ContentPaths paths = ContentPaths::Locate(m_dir->filePath(folder), m_records);
    QCOMPARE(paths.programDir(), m_dir->filePath(contentRoot));
    QCOMPARE(paths.recordsInPlace(), inPlace);
    QCOMPARE(paths.recordsDir(), inPlace ? m_dir->filePath(contentRoot) : m_records);
}

void RecordsTest::inPlaceRecordsAreTheContentFiles() {
    // A ContentPaths made from one folder keeps records in place: the word and settings files are
    // the shipped ones, a save changes the shipped file, and the learner's folder is never
    // created.
    const ContentLayout layout(ContentPaths(m_shared), QStringLiteral("RJ"));
    QCOMPARE(layout.wordFile(1), shipped(QStringLiteral("RJ/xml/hanzi1.xml")));
    QCOMPARE(layout.settingsFile(), shipped(QStringLiteral("systxt/Set.ini")));
    QVERIFY(UpdateWordRecord(layout.wordFile(1), QStringLiteral("0"), QStringLiteral("Fav"),
                             QStringLiteral("1"), QString(), QString()));
    QVERIFY(ReadFileBytes(shipped(QStringLiteral("RJ/xml/hanzi1.xml"))).contains("Fav=\"1\""));
    QVERIFY(!QFileInfo::exists(m_records));
}

void RecordsTest::installedReadsShippedUntilFirstSave() {
    const ContentLayout layout(installed(), QStringLiteral("RJ"));
    const QString record = layout.wordFile(1);
    QCOMPARE(record, m_records + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
    // No learner's file exists yet; the sound path, cut by section to drop the sound folder and
    // file name, is the shipped RJ folder, and the read below still finds the shipped words.
    QVERIFY(!QFileInfo::exists(record));
    // Content other than records is the shipped content.
    QCOMPARE(layout.soundFile(QStringLiteral("x")).section(u'/', 0, -3),
             shipped(QStringLiteral("RJ")));

    UnitWords words;
    QVERIFY(ReadUnitWords(record, QStringLiteral("lesson101"), words));
    QCOMPARE(words.english, (QStringList{QStringLiteral("apple"), QStringLiteral("pear")}));

    // The first save: the shipped file as read, with the change, in the learner's copy.
    QVERIFY(UpdateWordRecord(record, QStringLiteral("1"), QStringLiteral("TestTotal"), QString(),
                             QString(), QString()));
    QVERIFY(QFileInfo::exists(record));
    QCOMPARE(ReadFileBytes(shipped(QStringLiteral("RJ/xml/hanzi1.xml"))), WordFileBytes);
    // Index "1" picks the second entry, so its TestTotal goes from 4 to 5, and every other byte of
    // the copy matches the shipped file.
    QByteArray expected = WordFileBytes;
    expected.replace("TestTotal=\"4\"", "TestTotal=\"5\"");
    QCOMPARE(ReadFileBytes(record), expected);

    // From now on the copy is read, and the next save builds on it.
    QVERIFY(UpdateWordRecord(record, QStringLiteral("1"), QStringLiteral("TestTotal"), QString(),
                             QString(), QString()));
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(record, records));
    // The second save builds on the copy, so the count goes from 5 to 6 while the shipped file
    // still holds 4.
    QCOMPARE(records.value(1).testTotal, 6);
    QCOMPARE(ReadFileBytes(shipped(QStringLiteral("RJ/xml/hanzi1.xml"))), WordFileBytes);
}

void RecordsTest::firstSaveMakesOnlyThatCopy() {
    const ContentLayout layout(installed(), QStringLiteral("RJ"));
    // Only hanzi2.xml, the file that changed, is copied; hanzi1.xml, Set.ini and the sound file
    // stay only in the shipped folder.
    QVERIFY(
        SetRecordsAttribute(layout.wordFile(2), {0}, QStringLiteral("Fav"), QStringLiteral("1")));
    QCOMPARE(FilesBelow(m_records), QStringList{QStringLiteral("Data/RJ/xml/hanzi2.xml")});
    QCOMPARE(ReadFileBytes(shipped(QStringLiteral("RJ/xml/hanzi2.xml"))), WordFileBytes);
}

void RecordsTest::shippedFileFoundInAnyCase() {
    // Content folders made elsewhere spell names in any case; the learner's copy takes the
    // program's spelling.
    QDir(m_shared).rename(QStringLiteral("Data"), QStringLiteral("DATA"));
    QDir(m_shared + QStringLiteral("/DATA")).rename(QStringLiteral("RJ"), QStringLiteral("rj"));
    const ContentLayout layout(installed(), QStringLiteral("RJ"));
    UnitWords words;
    QVERIFY(ReadUnitWords(layout.wordFile(1), QStringLiteral("lesson101"), words));
    QCOMPARE(words.english.size(), 2);
    QVERIFY(UpdateWordRecord(layout.wordFile(1), QStringLiteral("0"), QStringLiteral("Fav"),
                             QStringLiteral("1"), QString(), QString()));
    QCOMPARE(FilesBelow(m_records), QStringList{QStringLiteral("Data/RJ/xml/hanzi1.xml")});
}

void RecordsTest::settingsChoiceSavedToLearnersCopy() {
    const ContentPaths paths = installed();
    SettingsLoad load = LoadSettings(paths);
    QVERIFY(load.ok);
    // The settings path already points into the learner's folder before any save has happened.
    QCOMPARE(load.settings.iniPath, m_records + QStringLiteral("/Data/systxt/Set.ini"));
    QVERIFY(WriteVoiceChoice(load.settings, 0));
    QCOMPARE(ReadFileBytes(shipped(QStringLiteral("systxt/Set.ini"))), SettingsBytes);
    // The voice choice appears as ispeek=0 at the end of the BasicSet section, before [Book], and
    // the CR LF line ends are kept.
    QCOMPARE(ReadFileBytes(load.settings.iniPath),
             QByteArray("[BasicSet]\r\nBanBen=RJ\r\nispeek=0\r\n[Book]\r\npage=8,8,8,8,8\r\n"));
    // The next start reads the learner's copy.
    IniFile ini;
    QVERIFY(ini.load(LoadSettings(paths).settings.iniPath));
    QCOMPARE(ini.value(QStringLiteral("BasicSet"), QStringLiteral("ispeek")), QStringLiteral("0"));
}

void RecordsTest::readableLeavesOtherPathsAlone() {
    const ContentPaths paths = installed();
    const QString missing = m_dir->filePath(QStringLiteral("elsewhere/RJ/xml/hanzi1.xml"));
    // readable() returns a path outside the learner's records unchanged, even when that file is
    // missing.
    QCOMPARE(ContentPaths::readable(missing), missing);
    QVERIFY(!ContentPaths::isLearnersRecord(missing));
    QVERIFY(ContentPaths::isLearnersRecord(paths.record(QStringLiteral("RJ/xml/hanzi1.xml"))));
    // A record the content folder does not have either stays a missing file.
    const QString none = paths.record(QStringLiteral("RJ/xml/hanzi9.xml"));
    QCOMPARE(ContentPaths::readable(none), none);
    // The learner's records never lead outside their Data either.
    QVERIFY(paths.record(QStringLiteral("../../x")).isEmpty());
}

void RecordsTest::failedSaveIsReported_data() {
    QTest::addColumn<bool>("installedLayout");
    QTest::addColumn<int>("failure"); // 0 full disk, 1 disk error, 2 read-only disk
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("detail");
    // Each of the three failures runs in both layouts, which gives six rows whose names start with
    // the layout.
    for (const bool inst : {false, true}) {
        const char *layout = inst ? "installed, " : "in place, ";
        QTest::addRow("%sfull disk", layout)
            << inst << 0 << QStringLiteral("磁盘空间已满") << "no space left on device";
        QTest::addRow("%sdisk error", layout)
            << inst << 1 << QStringLiteral("读写磁盘时出错") << "input/output error";
        QTest::addRow("%sread-only disk", layout)
            << inst << 2 << QStringLiteral("磁盘是只读的") << "read-only file system";
    }
}

void RecordsTest::failedSaveIsReported() {
    QFETCH(bool, installedLayout);
    QFETCH(int, failure);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    const ContentLayout layout(installedLayout ? installed() : ContentPaths(m_shared),
                               QStringLiteral("RJ"));
    const QString record = layout.wordFile(1);
    // Failures 0 and 1 are forced through write and failure 2 through open.
    if (failure == 0)
        AtomicFile::setWriteFunctionForTesting(fullDiskWrite);
    else if (failure == 1)
        AtomicFile::setWriteFunctionForTesting(diskErrorWrite);
    else
        AtomicFile::setOpenFunctionForTesting(readOnlyDiskOpen);

    ReportedFailures reported;
    QString error;
    QVERIFY(!UpdateWordRecord(record, QStringLiteral("1"), QStringLiteral("TestTotal"), QString(),
                              QString(), QString(), &error));
    // Each failed save gives exactly one report, naming the record path. The returned error
    // carries the system's English detail and the path, and SaveFailureText carries the path with
    // native separators and the Chinese reason.
    QCOMPARE(reported.failures.size(), 1);
    const SaveFailure &seen = reported.failures.first();
    QCOMPARE(seen.file, record);
    QVERIFY2(error.contains(detail) && error.contains(record), qPrintable(error));
    const QString text = SaveFailureText(seen);
    QVERIFY2(text.contains(QDir::toNativeSeparators(record)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("没有保存")));
    QCOMPARE(SaveFailureTitle(), QStringLiteral("保存失败！"));
    // Nothing changed, nothing left behind.
    QCOMPARE(ReadFileBytes(shipped(QStringLiteral("RJ/xml/hanzi1.xml"))), WordFileBytes);
    if (installedLayout)
        QVERIFY(!QFileInfo::exists(record));
    // Hidden files are listed too, so a leftover temporary file would show up. In place, the
    // folder holds only the two word files. In the installed layout the learner's folder was never
    // created, so its listing is empty.
    const QStringList leftovers =
        QDir(QFileInfo(record).path()).entryList(QDir::Files | QDir::Hidden);
    const QStringList expected =
        installedLayout ? QStringList()
                        : QStringList{QStringLiteral("hanzi1.xml"), QStringLiteral("hanzi2.xml")};
    QCOMPARE(leftovers, expected);
}

void RecordsTest::everySystemErrorHasAChineseReason_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to another disk") << int(EXDEV) << QStringLiteral("不在同一个磁盘上");
    QTest::newRow("busy") << int(EBUSY) << QStringLiteral("正被其他程序占用");
    QTest::newRow("stick pulled out") << int(ENODEV) << QStringLiteral("U盘");
    // An unknown error number still gets a reason, with the number written into it.
    QTest::newRow("unknown") << 4000 << QStringLiteral("系统拒绝了这次写入（错误号4000）");
}

void RecordsTest::everySystemErrorHasAChineseReason() {
    QFETCH(int, error);
    QFETCH(QString, reason);
    const SaveFailure failure{QStringLiteral("/r/Data/RJ/xml/hanzi1.xml"), error,
                              SaveFailure::Cause::File, QString()};
    QVERIFY2(SaveFailureReason(failure).contains(reason), qPrintable(SaveFailureReason(failure)));
    // Whatever the number, the reason is Chinese; the system's English words come only after it,
    // as a detail.
    for (int number = 1; number < 134; ++number) {
        const SaveFailure any{failure.file, number, SaveFailure::Cause::File, QString()};
        const QString text = SaveFailureReason(any).section(QStringLiteral("（系统的说明"), 0, 0);
        static const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{2,}"));
        QVERIFY2(!text.contains(englishWord) && !text.isEmpty(),
                 qPrintable(SaveFailureReason(any)));
    }
}

void RecordsTest::unwritableFolderNamesTheWordFile() {
    // A word file the learner may write, in a folder the learner may not: the temporary file of
    // the save cannot be made, and the message is about the word file and its folder.
    const QString record = ContentLayout(ContentPaths(m_shared), QStringLiteral("RJ")).wordFile(1);
    // An open that fails with EACCES is reported with the Folder cause, and the error names the
    // word file and its folder, never a .veltaro- name.
    AtomicFile::setOpenFunctionForTesting(failingOpen);
    ReportedFailures reported;
    QString error;
    QVERIFY(!UpdateWordRecord(record, QStringLiteral("0"), QStringLiteral("Fav"),
                              QStringLiteral("1"), QString(), QString(), &error));
    QCOMPARE(reported.failures.size(), 1);
    QCOMPARE(reported.failures.first().cause, SaveFailure::Cause::Folder);
    QVERIFY2(error.startsWith(QStringLiteral("cannot write ") + record), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("folder must be writable")), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral(".veltaro-")), qPrintable(error));
    const QString text = SaveFailureText(reported.failures.first());
    QVERIFY(text.contains(QDir::toNativeSeparators(record)));
    QVERIFY2(text.contains(QStringLiteral("文件夹“") +
                           QDir::toNativeSeparators(QFileInfo(record).path()) +
                           QStringLiteral("”不允许写入")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("必须可以写入")));
    // The failed save leaves the shipped word file exactly as it was.
    QCOMPARE(ReadFileBytes(record), WordFileBytes);
}

void RecordsTest::settingsSaveFailureIsReported() {
    SettingsLoad load = LoadSettings(installed());
    QVERIFY(load.ok);
    // In the installed layout the failing write is the first save to the learner's copy, so no
    // copy is left behind.
    AtomicFile::setWriteFunctionForTesting(fullDiskWrite);
    ReportedFailures reported;
    QVERIFY(!WriteVoiceChoice(load.settings, 0));
    QCOMPARE(reported.failures.size(), 1);
    QCOMPARE(reported.failures.first().file, load.settings.iniPath);
    QVERIFY(!QFileInfo::exists(load.settings.iniPath));
}

void RecordsTest::unrewritableContentIsReported() {
    // Bytes that are not valid in the file's declared encoding would be lost by a rewrite:
    // 0x81 0x20 is no GBK character.
    const QString path = shipped(QStringLiteral("RJ/xml/hanzi1.xml"));
    QByteArray bytes = WordFileBytes;
    bytes.replace("encoding=\"UTF-8\"", "encoding=\"GBK\"");
    bytes.replace("yinbiao=\"x\"", "yinbiao=\"\x81 \xD6\xD0\"");
    writeFile(path, bytes);
    ReportedFailures reported;
    QVERIFY(!UpdateWordRecord(path, QStringLiteral("0"), QStringLiteral("Fav"), QStringLiteral("1"),
                              QString(), QString()));
    // The update refuses to rewrite such a file: the cause is Content, and the bytes on disk stay
    // the same.
    QCOMPARE(reported.failures.size(), 1);
    QCOMPARE(reported.failures.first().cause, SaveFailure::Cause::Content);
    QVERIFY(SaveFailureText(reported.failures.first()).contains(QStringLiteral("没有改写")));
    QCOMPARE(ReadFileBytes(path), bytes);
}

void RecordsTest::missingFolderIsReported() {
    // The word file's folder went away while the program ran: the change cannot be saved.
    const QString record = ContentLayout(ContentPaths(m_shared), QStringLiteral("RJ")).wordFile(1);
    // Removing the xml folder removes hanzi1.xml and hanzi2.xml along with it.
    QVERIFY(QDir(QFileInfo(record).path()).removeRecursively());
    ReportedFailures reported;
    QVERIFY(!SetRecordsAttribute(record, {0}, QStringLiteral("Fav"), QStringLiteral("1")));
    QVERIFY(!UpdateWordRecord(record, QStringLiteral("0"), QStringLiteral("TestTotal"), QString(),
                              QString(), QString()));
    // Both kinds of save report once each with the Unreadable cause, and neither one creates the
    // file again.
    QCOMPARE(reported.failures.size(), 2);
    for (const SaveFailure &failure : std::as_const(reported.failures)) {
        QCOMPARE(failure.file, record);
        QCOMPARE(failure.cause, SaveFailure::Cause::Unreadable);
        const QString text = SaveFailureText(failure);
        QVERIFY(text.contains(QDir::toNativeSeparators(record)));
        QVERIFY2(text.contains(QStringLiteral("无法读取这个文件")), qPrintable(text));
    }
    QVERIFY(!QFileInfo::exists(record));
}

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
