// The day's backups of the word files: made before the first save of a run, kept for ten days,
// put back from the kit, from the settings menu and at start when a word file is damaged.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/AtomicFile.h"
#include "content/RecordsBackup.h"
#include "content/RestoreJournal.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "lessons/WordStudyWindow.h"
#include "tests/support/RecordFiles.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fcntl.h>

namespace {

// Tests how word files are backed up before each save and put back later. A RecordsBackup copies
// each listed file into a folder named after the day, before that run's first atomic save of it.
// It keeps the day's first copy and prunes each file to its newest DaysKept copies. Restores go
// through a journal and staged files so that they apply all or nothing, and what they replace
// becomes both today's copy and a separate backup that undo uses. Cases drive this directly
// through run(), through the kit process, through a started Program's settings menu with
// RecordingDialogs answering queued choices and questions, and at start.
const QString WordFile = QStringLiteral("Data/RJ/xml/hanzi1.xml");
const QString OtherWordFile = QStringLiteral("Data/RJ/xml/hanzi2.xml");
const QString SettingsFile = QStringLiteral("Data/systxt/Set.ini");

// Refuses the temporary file of a save of hanzi2.xml, as a full or failing disk would.
int failSecondWordFileOpen(const char *path, int flags, int mode) {
    if (QByteArray(path).contains("hanzi2.xml")) {
        errno = ENOSPC;
        return -1;
    }
    return ::open(path, flags, mode);
}

} // namespace

// Qt Test runs init before and cleanup after each slot, so every case starts with a fresh folder
// holding the two word files and the settings file at their "first" contents.
class TestRecordsBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void copiedOncePerFilePerRun();
    void dayKeepsItsFirstCopy();
    void onlyTheLastTenDaysKept();
    void restorePutsBackAndKeepsWhatItReplaces();
    void restoreRefusesWhatIsNoBackup_data();
    void restoreRefusesWhatIsNoBackup();

    void kitListsAndRestores();
    void menuRestoresChosenDay_data();
    void menuRestoresChosenDay();
    void menuWithoutBackupsSaysSo();
    void damagedWordFileOfferedItsBackup_data();
    void damagedWordFileOfferedItsBackup();
    void programBacksUpBeforeItsFirstSave();

    void restoreKeepsTheDaysLaterWorkAndUndoes();
    void undoWithoutRestoreSaysSo();
    void everyFileKeepsItsNewestCopies();
    void settingsBackedUpAndRestored();
    void restoreIsAllOrNothing();
    void journalRead_data();
    void journalRead();
    void interruptedRestoreFinishedAtStart_data();
    void interruptedRestoreFinishedAtStart();

private:
    // Relative paths such as "Data/RJ/xml/hanzi1.xml" are joined to the records root with a
    // forward slash.
    QString path(const QString &relative) const { return m_records + QLatin1Char('/') + relative; }
    // Where the copy of a relative path for a day lives, as RecordsBackup computes it. Tests read
    // it to check backups and write it to fake them.
    QString copy(const QString &day, const QString &relative) const {
        return RecordsBackup::CopyOf(m_records, day, relative);
    }
    // A run of the program on `day`: a backup of both word files, hooked into every save.
    std::unique_ptr<RecordsBackup> run(const QDate &day) {
        // The clock lambda fixes every save of this run to `day`, whatever the real date. Only the
        // two word files are listed, so saves of Set.ini here get no copy.
        auto backup = std::make_unique<RecordsBackup>(
            m_records, QStringList{path(WordFile), path(OtherWordFile)}, [day] { return day; });
        // The caller holds the returned object for the length of the run. Cases end a run with a
        // closing brace before starting the next.
        backup->install();
        return backup;
    }
    // Pass false when a case has already written damaged or half-restored files that must reach
    // the program as they are.
    std::unique_ptr<Program> startProgram(bool writeContent = true);
    void clickSettingsMenuEntry(Program &program, const QString &name, const QString &text);
    // Also checks that the entry with this object name carries this exact label.
    void clickRestoreMenuEntry(Program &program) {
        clickSettingsMenuEntry(program, QStringLiteral("mnu_restore"),
                               QStringLiteral("恢复学习记录…"));
    }
    void clickUndoMenuEntry(Program &program) {
        clickSettingsMenuEntry(program, QStringLiteral("mnu_undo_restore"),
                               QStringLiteral("撤销上次恢复"));
    }

    // Replaced in init, so the previous case's folder is deleted with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_dir;
    // A subfolder of the temporary folder, made by the first file written into it.
    QString m_records;
    // One object serves all cases, so init resets the dialogs it recorded and the answers still
    // queued.
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{3};
};

void TestRecordsBackup::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // All record, backup, journal and staged paths in a case sit under this root.
    m_records = m_dir->filePath(QStringLiteral("portable"));
    QVERIFY(WriteFileBytes(path(WordFile), "<a>first</a>"));
    QVERIFY(WriteFileBytes(path(OtherWordFile), "<b>first</b>"));
    QVERIFY(WriteFileBytes(path(SettingsFile), "[BasicSet]\r\n"));
    // Without this, dialogs shown and answers left unused by one case would leak into the next.
    m_dialogs = RecordingDialogs();
}

void TestRecordsBackup::cleanup() {
    // These hooks are reset here and not only in the case that sets them: a failing QVERIFY
    // returns early and would skip the case's own reset.
    AtomicFile::setOpenFunctionForTesting(nullptr);
    SetBeforeReplaceHook({});
}

void TestRecordsBackup::copiedOncePerFilePerRun() {
    const QDate day(2026, 3, 1);
    auto backup = run(day);
    // The run's first save copies the file as it was before the save.
    QVERIFY(WriteFileAtomically(path(WordFile), "<a>second</a>"));
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-03-01"), WordFile)),
             QByteArray("<a>first</a>"));
    // Later saves of the run copy nothing: the copy is the file as the run found it.
    QVERIFY(WriteFileAtomically(path(WordFile), "<a>third</a>"));
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-03-01"), WordFile)),
             QByteArray("<a>first</a>"));
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>third</a>"));
    // A file that is no word file, and a word file never saved, get no copy.
    QVERIFY(WriteFileAtomically(path(SettingsFile), "[BasicSet]\r\nispeek=1\r\n"));
    // Files gives relative paths of the copies a day holds. Only the saved word file appears,
    // since Set.ini is not in the run's list and hanzi2 was never saved.
    QCOMPARE(RecordsBackup::Files(m_records, QStringLiteral("2026-03-01")), QStringList{WordFile});
    QCOMPARE(RecordsBackup::Days(m_records), QStringList{QStringLiteral("2026-03-01")});

    // Uninstalled, the hook is gone.
    backup->uninstall();
    // `next` is constructed but never installed. Construction alone adds no hook, so the save
    // below copies nothing for its day.
    auto next = std::make_unique<RecordsBackup>(m_records, QStringList{path(OtherWordFile)},
                                                [] { return QDate(2026, 3, 2); });
    QVERIFY(WriteFileAtomically(path(OtherWordFile), "<b>second</b>"));
    QVERIFY(RecordsBackup::Files(m_records, QStringLiteral("2026-03-02")).isEmpty());
}

void TestRecordsBackup::dayKeepsItsFirstCopy() {
    {
        auto morning = run(QDate(2026, 3, 1));
        QVERIFY(WriteFileAtomically(path(WordFile), "<a>morning</a>"));
    }
    {
        // A second run of the same day: the state the day began with stays.
        auto evening = run(QDate(2026, 3, 1));
        QVERIFY(WriteFileAtomically(path(WordFile), "<a>evening</a>"));
    }
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-03-01"), WordFile)),
             QByteArray("<a>first</a>"));
    // A new day copies what the previous day ended with, here "evening" from the second run.
    auto tomorrow = run(QDate(2026, 3, 2));
    QVERIFY(WriteFileAtomically(path(WordFile), "<a>tomorrow</a>"));
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-03-02"), WordFile)),
             QByteArray("<a>evening</a>"));
}

void TestRecordsBackup::onlyTheLastTenDaysKept() {
    // A folder that is no day is the learner's, and stays.
    QVERIFY(
        WriteFileBytes(RecordsBackup::Folder(m_records) + QStringLiteral("/notes/keep.txt"), "x"));
    QStringList expected;
    // Twelve days with a run, some days apart (days without a run do not count).
    for (int i = 0; i < 12; ++i) {
        // Days 2026-01-01, 01-04, … up to 02-03 (i = 11), three days apart.
        const QDate day = QDate(2026, 1, 1).addDays(i * 3);
        auto backup = run(day);
        QVERIFY(WriteFileAtomically(path(WordFile), QByteArray::number(i)));
        // Prepending keeps `expected` newest first, the order Days returns.
        expected.prepend(day.toString(Qt::ISODate));
    }
    // With ten kept, the oldest day kept is i = 2. Days i = 0 (01-01) and i = 1 (01-04) are
    // pruned.
    expected = expected.mid(0, RecordsBackup::DaysKept);
    QCOMPARE(RecordsBackup::Days(m_records), expected);
    // A day's copy holds what the previous run saved. The oldest kept day (i = 2) therefore holds
    // "1", written on day i = 1.
    QCOMPARE(ReadFileBytes(copy(expected.last(), WordFile)), QByteArray::number(1));
    QVERIFY(!QFileInfo::exists(RecordsBackup::Folder(m_records) + QStringLiteral("/2026-01-01")));
    QVERIFY(
        QFileInfo::exists(RecordsBackup::Folder(m_records) + QStringLiteral("/notes/keep.txt")));

    // A clock set back makes a day before the newest: the newer days are not pruned for it.
    auto back = run(QDate(2025, 12, 1));
    QVERIFY(WriteFileAtomically(path(WordFile), "back"));
    QCOMPARE(RecordsBackup::Days(m_records).mid(0, RecordsBackup::DaysKept), expected);
}

void TestRecordsBackup::restorePutsBackAndKeepsWhatItReplaces() {
    {
        auto earlier = run(QDate(2026, 3, 1));
        QVERIFY(WriteFileAtomically(path(WordFile), "<a>second</a>"));
        QVERIFY(WriteFileAtomically(path(OtherWordFile), "<b>second</b>"));
    }
    auto today = run(QDate(2026, 3, 5));
    // With no file list, every file the day holds is restored, in the order given by the list it
    // returns.
    const RecordsBackup::Restored restored = today->restore(QStringLiteral("2026-03-01"));
    QVERIFY2(restored.ok, qPrintable(restored.error));
    QCOMPARE(restored.files, (QStringList{WordFile, OtherWordFile}));
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>first</a>"));
    QCOMPARE(ReadFileBytes(path(OtherWordFile)), QByteArray("<b>first</b>"));
    // What the restore replaced is today's backup, so the restore can be undone.
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-03-05"), WordFile)),
             QByteArray("<a>second</a>"));
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-03-05"), OtherWordFile)),
             QByteArray("<b>second</b>"));

    // One file only.
    QVERIFY(WriteFileAtomically(path(WordFile), "<a>third</a>"));
    QVERIFY(WriteFileAtomically(path(OtherWordFile), "<b>third</b>"));
    // A file list restores only those files. Today's copy of hanzi2 holds "second", put there by
    // the restore above.
    QVERIFY(today->restore(QStringLiteral("2026-03-05"), {OtherWordFile}).ok);
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>third</a>"));
    QCOMPARE(ReadFileBytes(path(OtherWordFile)), QByteArray("<b>second</b>"));
}

// Each value must be refused: a date with no folder, a folder that is no date, a path leaving the
// backup folder, and a date the calendar lacks.
void TestRecordsBackup::restoreRefusesWhatIsNoBackup_data() {
    QTest::addColumn<QString>("day");
    QTest::newRow("no such day") << QStringLiteral("2026-03-02");
    QTest::newRow("not a date") << QStringLiteral("notes");
    QTest::newRow("climbs out") << QStringLiteral("../Data");
    QTest::newRow("impossible date") << QStringLiteral("2026-02-30");
}

void TestRecordsBackup::restoreRefusesWhatIsNoBackup() {
    QFETCH(QString, day);
    {
        auto earlier = run(QDate(2026, 3, 1));
        QVERIFY(WriteFileAtomically(path(WordFile), "<a>second</a>"));
    }
    // The "notes" folder really exists with a copy in it, so that row fails because the name is no
    // date, not because the folder is missing.
    QVERIFY(WriteFileBytes(RecordsBackup::Folder(m_records) + QStringLiteral("/notes/") + WordFile,
                           "<a>notes</a>"));
    // Neither a file list nor an install is needed to restore; the case checks only that nothing
    // was written.
    RecordsBackup backup(m_records, {});
    const RecordsBackup::Restored restored = backup.restore(day);
    QVERIFY(!restored.ok);
    QVERIFY(restored.files.isEmpty());
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>second</a>"));
}

void TestRecordsBackup::kitListsAndRestores() {
    // Backups are written directly, with no run, as if left by earlier days.
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-01"), WordFile), "<a>old</a>"));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), WordFile), "<a>newer</a>"));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), OtherWordFile), "<b>newer</b>"));
    // Returns -1 if the process takes over 30 seconds or crashes, otherwise its exit code. `out`
    // receives its standard output.
    auto kit = [](const QStringList &arguments, QString *out = nullptr) {
        QProcess process;
        process.start(QStringLiteral(VELTARO_KIT), arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    };
    QString out;
    // With no day, each day is listed newest first: the day, a tab, then its files separated by
    // spaces.
    QCOMPARE(kit({QStringLiteral("restore"), m_records}, &out), 0);
    QCOMPARE(out, QStringLiteral("2026-03-04\tData/RJ/xml/hanzi1.xml Data/RJ/xml/hanzi2.xml\n"
                                 "2026-03-01\tData/RJ/xml/hanzi1.xml\n"));
    // 2026-03-01 holds only hanzi1, so hanzi2 keeps "first".
    QCOMPARE(kit({QStringLiteral("restore"), m_records, QStringLiteral("2026-03-01")}, &out), 0);
    QVERIFY2(out.startsWith(QStringLiteral("restored Data/RJ/xml/hanzi1.xml\n")), qPrintable(out));
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>old</a>"));
    QCOMPARE(ReadFileBytes(path(OtherWordFile)), QByteArray("<b>first</b>"));
    // The file replaced went into today's backup, and into one of its own, which is listed
    // first and which "undo" puts back.
    QCOMPARE(ReadFileBytes(copy(QDate::currentDate().toString(Qt::ISODate), WordFile)),
             QByteArray("<a>first</a>"));
    // Names the backup holding what the most recent restore replaced; the kit's output mentions
    // it.
    const QString kept = RecordsBackup::LastBeforeRestore(m_records);
    QVERIFY(out.contains(kept));
    QCOMPARE(ReadFileBytes(copy(kept, WordFile)), QByteArray("<a>first</a>"));
    QCOMPARE(kit({QStringLiteral("restore"), m_records}, &out), 0);
    QVERIFY2(out.startsWith(kept + QStringLiteral("\tData/RJ/xml/hanzi1.xml\n")), qPrintable(out));
    // "undo" restores that backup, giving hanzi1 back its "first" contents.
    QCOMPARE(kit({QStringLiteral("restore"), m_records, QStringLiteral("undo")}, &out), 0);
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>first</a>"));
    // A day with no backup and a path leaving the folder both end with exit code 1.
    QCOMPARE(kit({QStringLiteral("restore"), m_records, QStringLiteral("2026-03-02")}), 1);
    QCOMPARE(kit({QStringLiteral("restore"), m_records, QStringLiteral("../../etc")}), 1);
}

std::unique_ptr<Program> TestRecordsBackup::startProgram(bool writeContent) {
    SampleContentOptions options;
    options.dianDu = QStringLiteral("0"); // word study opens at start
    // A null result makes the caller's QVERIFY(program) fail. The home folder is kept apart from
    // the records root.
    if (writeContent && !WriteSampleContent(m_records, options))
        return nullptr;
    std::unique_ptr<Program> program = Program::start(m_records, m_dialogs, m_random, m_sound,
                                                      m_dir->filePath(QStringLiteral("home")));
    // Shown so that its menus and buttons can take real mouse clicks.
    if (program)
        program->show();
    return program;
}

void TestRecordsBackup::clickSettingsMenuEntry(Program &program, const QString &name,
                                               const QString &text) {
    QMenu *menu = program.mainWindow()->settingsMenu();
    QAction *entry = menu->findChild<QAction *>(name);
    QVERIFY(entry);
    QCOMPARE(entry->text(), text);
    bool clicked = false;
    // The button opens its menu and waits in it: the entry is clicked from inside.
    QTimer::singleShot(0, menu, [menu, entry, &clicked] {
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        clicked = true;
    });
    QTest::mouseClick(program.mainWindow()->moduleButton(QStringLiteral("sz")), Qt::LeftButton);
    // Waits until the lambda has run, which happens only once the menu has closed.
    QTRY_VERIFY(clicked);
}

// `choice` indexes the listed days, newest first, and -1 cancels the choice. `yes` answers the
// confirming question. An empty `expected` means the word file must stay as it was.
void TestRecordsBackup::menuRestoresChosenDay_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("newest, yes") << 0 << true << QByteArray("<newest/>");
    QTest::newRow("older, yes") << 1 << true << QByteArray("<older/>");
    QTest::newRow("no") << 0 << false << QByteArray();
    QTest::newRow("cancelled") << -1 << true << QByteArray();
}

void TestRecordsBackup::menuRestoresChosenDay() {
    QFETCH(int, choice);
    QFETCH(bool, yes);
    QFETCH(QByteArray, expected);
    std::unique_ptr<Program> program = startProgram();
    QVERIFY(program);
    // The absolute path of the first volume as the started program lays it out.
    const QString wordFile = program->context().layout().wordFile(1);
    const QByteArray current = ReadFileBytes(wordFile);
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), WordFile), "<newest/>"));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), OtherWordFile), "<b>newest</b>"));
    // A settings copy identical to the current file, so the newest day also lists the settings.
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), SettingsFile),
                           ReadFileBytes(path(SettingsFile))));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-02-20"), WordFile), "<older/>"));
    // Clears dialogs shown during start so that index 0 is the choice dialog.
    m_dialogs.shown.clear();
    // Queued answers are used in order by the next dialogs that ask.
    m_dialogs.choices.enqueue(choice);
    m_dialogs.questionAnswers.enqueue(yes);

    clickRestoreMenuEntry(*program);
    QVERIFY(!m_dialogs.shown.isEmpty());
    QCOMPARE(m_dialogs.shown.first().kind, RecordingDialogs::Kind::Choice);
    // Each day with the volumes (and settings) it holds.
    QCOMPARE(m_dialogs.lastChoiceItems,
             (QStringList{QStringLiteral("2026年3月4日：七年级上册、七年级下册、设置"),
                          QStringLiteral("2026年2月20日：七年级上册")}));
    // Cancelled, only the choice dialog appears. Otherwise the question names the chosen day: the
    // part of its item before the full-width colon.
    if (choice < 0) {
        QCOMPARE(m_dialogs.shown.size(), 1);
    } else {
        QCOMPARE(m_dialogs.shown.value(1).kind, RecordingDialogs::Kind::Question);
        QVERIFY(m_dialogs.shown.value(1).text.contains(
            m_dialogs.lastChoiceItems[choice].section(u'：', 0, 0)));
    }
    // After "no" or a cancel the word file is untouched.
    QCOMPARE(ReadFileBytes(wordFile), expected.isEmpty() ? current : expected);
    if (!expected.isEmpty()) {
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
        QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("已恢复")),
                 qPrintable(m_dialogs.last().text));
        // What was replaced is kept in today's backup.
        QCOMPARE(ReadFileBytes(copy(QDate::currentDate().toString(Qt::ISODate), WordFile)),
                 current);
    }
}

// Fresh sample content with no copies and no saves yet, so there is nothing to list.
void TestRecordsBackup::menuWithoutBackupsSaysSo() {
    std::unique_ptr<Program> program = startProgram();
    QVERIFY(program);
    m_dialogs.shown.clear();
    clickRestoreMenuEntry(*program);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QVERIFY(m_dialogs.last().text.contains(QStringLiteral("还没有学习记录的备份")));
}

void TestRecordsBackup::damagedWordFileOfferedItsBackup_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void TestRecordsBackup::damagedWordFileOfferedItsBackup() {
    QFETCH(bool, yes);
    // Written first so that `good` is readable sample content; startProgram(false) below keeps the
    // damaged file.
    QVERIFY(WriteSampleContent(m_records));
    const QByteArray good = ReadFileBytes(path(WordFile));
    // The newest backup is damaged too: the newest that can be read is offered.
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), WordFile), "<not closed"));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-01"), WordFile), good));
    QVERIFY(WriteFileBytes(path(WordFile), "not xml <<<"));
    m_dialogs.questionAnswers.enqueue(yes);
    std::unique_ptr<Program> program = startProgram(false);
    QVERIFY(program);
    QVERIFY(!m_dialogs.shown.isEmpty());
    const RecordingDialogs::Shown offer = m_dialogs.shown.first();
    QCOMPARE(offer.kind, RecordingDialogs::Kind::Question);
    QCOMPARE(offer.title, QStringLiteral("学习记录文件已损坏"));
    // The offer names the older day whose copy can be read, not the newest one.
    QVERIFY2(offer.text.contains(QStringLiteral("2026年3月1日")), qPrintable(offer.text));
    // Restored, nothing else is said; declined, the unit shown at start cannot be read.
    QCOMPARE(m_dialogs.shown.size(), yes ? 1 : 2);
    if (!yes)
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(ReadFileBytes(path(WordFile)), yes ? good : QByteArray("not xml <<<"));
    // The damaged file is not kept over today's good state.
    QVERIFY(!QFileInfo::exists(copy(QDate::currentDate().toString(Qt::ISODate), WordFile)));
}

void TestRecordsBackup::programBacksUpBeforeItsFirstSave() {
    std::unique_ptr<Program> program = startProgram();
    QVERIFY(program);
    const QString wordFile = program->context().layout().wordFile(1);
    const QByteArray before = ReadFileBytes(wordFile);
    // Replaces the started program's clock, so the first save below is dated 2026-04-01.
    program->context().backup().setClock([] { return QDate(2026, 4, 1); });
    // This edit is the run's first save of the word file and triggers the copy.
    QVERIFY(SetRecordsAttribute(wordFile, {0}, QStringLiteral("Fav"), QStringLiteral("1")));
    QVERIFY(ReadFileBytes(wordFile) != before);
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-04-01"), WordFile)), before);
    // Only the saved word file is copied; hanzi2 and the settings are not.
    QCOMPARE(RecordsBackup::Files(m_records, QStringLiteral("2026-04-01")), QStringList{WordFile});
}

void TestRecordsBackup::restoreKeepsTheDaysLaterWorkAndUndoes() {
    std::unique_ptr<Program> program = startProgram();
    QVERIFY(program);
    const QString wordFile = program->context().layout().wordFile(1);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    auto *addToBook = program->mainWindow()->wordStudyWindow()->findChild<QPushButton *>(
        QStringLiteral("btnfav"));
    QVERIFY(addToBook);
    // The day's first save makes the day's copy; what is studied after it is in no backup.
    QVERIFY(SetRecordsAttribute(wordFile, {3}, QStringLiteral("TestTotal"), QStringLiteral("4")));
    QVERIFY(QFileInfo::exists(copy(today, WordFile)));
    QTest::mouseClick(addToBook, Qt::LeftButton); // 加入生词本
    const QByteArray studied = ReadFileBytes(wordFile);
    // The second save is not copied, so today's copy lacks the word just added.
    QVERIFY(studied != ReadFileBytes(copy(today, WordFile)));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-02-20"), WordFile), "<older/>"));

    m_dialogs.shown.clear();
    m_dialogs.choices.enqueue(1); // today, then 2026-02-20
    m_dialogs.questionAnswers.enqueue(true);
    clickRestoreMenuEntry(*program);
    QCOMPARE(ReadFileBytes(wordFile), QByteArray("<older/>"));
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    // The closing message names the undo menu entry.
    QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("撤销上次恢复")),
             qPrintable(m_dialogs.last().text));
    // What the restore replaced, the new word included, is a backup of its own, offered first.
    const QString kept = RecordsBackup::LastBeforeRestore(m_records);
    QVERIFY(!kept.isEmpty());
    QCOMPARE(ReadFileBytes(copy(kept, WordFile)), studied);
    // Backups lists the before-restore backup first, ahead of the dated days.
    QCOMPARE(RecordsBackup::Backups(m_records).first(), kept);
    // A cancelled choice opens the list only to read its items.
    m_dialogs.choices.enqueue(-1);
    clickRestoreMenuEntry(*program);
    QVERIFY2(
        m_dialogs.lastChoiceItems.value(0).endsWith(QStringLiteral(" 恢复前的记录：七年级上册")),
        qPrintable(m_dialogs.lastChoiceItems.value(0)));

    // 撤销上次恢复 puts it back, and keeps what it replaces in turn.
    m_dialogs.questionAnswers.enqueue(true);
    clickUndoMenuEntry(*program);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(ReadFileBytes(wordFile), studied);
    // The undo itself keeps what it replaced, so the newest before-restore backup now holds
    // "<older/>".
    QCOMPARE(ReadFileBytes(copy(RecordsBackup::LastBeforeRestore(m_records), WordFile)),
             QByteArray("<older/>"));

    // Said no, nothing changes.
    m_dialogs.questionAnswers.enqueue(false);
    // A "no" to the question leaves the word file as the undo left it.
    clickUndoMenuEntry(*program);
    QCOMPARE(ReadFileBytes(wordFile), studied);
}

void TestRecordsBackup::undoWithoutRestoreSaysSo() {
    std::unique_ptr<Program> program = startProgram();
    QVERIFY(program);
    m_dialogs.shown.clear();
    clickUndoMenuEntry(*program);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QVERIFY(m_dialogs.last().text.contains(QStringLiteral("没有可以撤销的恢复")));
}

void TestRecordsBackup::everyFileKeepsItsNewestCopies() {
    {
        // The only run touching hanzi1 copies its "first" contents under 2026-01-01.
        auto once = run(QDate(2026, 1, 1));
        QVERIFY(WriteFileAtomically(path(WordFile), "<a>studied once</a>"));
    }
    // Twelve later days on the other volume only.
    for (int i = 0; i < 12; ++i) {
        // Days 01-02 to 01-13. Each copies hanzi2 as the previous run left it.
        auto backup = run(QDate(2026, 1, 2).addDays(i));
        QVERIFY(WriteFileAtomically(path(OtherWordFile), QByteArray::number(i)));
    }
    // The only copy of the first volume stays.
    QCOMPARE(ReadFileBytes(copy(QStringLiteral("2026-01-01"), WordFile)),
             QByteArray("<a>first</a>"));
    QCOMPARE(RecordsBackup::Files(m_records, QStringLiteral("2026-01-01")), QStringList{WordFile});
    // The other keeps its ten newest, and the days left empty go.
    QStringList daysWithOther;
    for (const QString &day : RecordsBackup::Days(m_records)) {
        if (RecordsBackup::Files(m_records, day).contains(OtherWordFile))
            daysWithOther.append(day);
    }
    QCOMPARE(daysWithOther.size(), RecordsBackup::DaysKept);
    // The ten newest days with hanzi2 run from 01-13 back to 01-04; 01-02 and 01-03 lose their
    // copies.
    QCOMPARE(daysWithOther.last(), QStringLiteral("2026-01-04"));
    // Ten days with hanzi2, plus 01-01 kept for hanzi1's only copy.
    QCOMPARE(RecordsBackup::Days(m_records).size(), RecordsBackup::DaysKept + 1);
    // A day left with no copies is removed as a whole.
    QVERIFY(!QFileInfo::exists(RecordsBackup::Folder(m_records) + QStringLiteral("/2026-01-02")));
}

void TestRecordsBackup::settingsBackedUpAndRestored() {
    std::unique_ptr<Program> program = startProgram();
    QVERIFY(program);
    // The settings path as the started program uses it.
    const QString settings = program->context().settings().iniPath;
    const QByteArray before = ReadFileBytes(settings);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // 男生 from the voice menu saves Set.ini: the day's backup holds it as it was.
    QAction *male =
        program->mainWindow()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_male"));
    QVERIFY(male);
    // Triggered directly, without opening the menu; the action saves Set.ini.
    male->trigger();
    QVERIFY(ReadFileBytes(settings) != before);
    // The program's backup covers Set.ini, unlike the two-file runs above.
    QCOMPARE(ReadFileBytes(copy(today, SettingsFile)), before);

    m_dialogs.shown.clear();
    m_dialogs.choices.enqueue(0);
    m_dialogs.questionAnswers.enqueue(true);
    clickRestoreMenuEntry(*program);
    // The only day is today, holding only the settings since no word file was saved. The label
    // uses the date format shown.
    QCOMPARE(m_dialogs.lastChoiceItems.value(0),
             QStringLiteral("%1：设置")
                 .arg(QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"))));
    QCOMPARE(ReadFileBytes(settings), before);
}

void TestRecordsBackup::restoreIsAllOrNothing() {
    {
        auto earlier = run(QDate(2026, 3, 1));
        QVERIFY(WriteFileAtomically(path(WordFile), "<a>second</a>"));
        QVERIFY(WriteFileAtomically(path(OtherWordFile), "<b>second</b>"));
    }
    auto today = run(QDate(2026, 3, 5));
    // The second file cannot be written: the first is not put back either.
    AtomicFile::setOpenFunctionForTesting(failSecondWordFileOpen);
    const RecordsBackup::Restored failed = today->restore(QStringLiteral("2026-03-01"));
    // Reset at once so the retry below can write.
    AtomicFile::setOpenFunctionForTesting(nullptr);
    QVERIFY(!failed.ok);
    QVERIFY(failed.files.isEmpty());
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>second</a>"));
    QCOMPARE(ReadFileBytes(path(OtherWordFile)), QByteArray("<b>second</b>"));
    // A failed restore leaves no journal and no staged copies behind.
    QVERIFY(!QFileInfo::exists(RestoreJournalPath(m_records)));
    QVERIFY(!QFileInfo::exists(StagedRecordPath(m_records, WordFile)));

    const RecordsBackup::Restored restored = today->restore(QStringLiteral("2026-03-01"));
    QVERIFY2(restored.ok, qPrintable(restored.error));
    QCOMPARE(ReadFileBytes(path(WordFile)), QByteArray("<a>first</a>"));
    QCOMPARE(ReadFileBytes(path(OtherWordFile)), QByteArray("<b>first</b>"));
    // A finished restore also removes its journal.
    QVERIFY(!QFileInfo::exists(RestoreJournalPath(m_records)));
}

void TestRecordsBackup::journalRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    // A journal is a header with its version, a stage line and the source day, followed by one
    // line per file.
    const QByteArray head = "veltaro-restore-journal 1\nstage switching\nsource 2026-03-04\n";
    QTest::newRow("switching") << head + "file Data/RJ/xml/hanzi1.xml\n" << true;
    // The final line break is optional.
    QTest::newRow("no last line break") << head + "file Data/RJ/xml/hanzi1.xml" << true;
    // A journal must name at least one file.
    QTest::newRow("no file") << head << false;
    // File paths must be relative and under Data, must not climb with "..", and must not repeat.
    QTest::newRow("outside Data") << head + "file RJ/hanzi1.xml\n" << false;
    QTest::newRow("climbs out") << head + "file Data/../../etc/passwd\n" << false;
    QTest::newRow("absolute") << head + "file /etc/passwd\n" << false;
    QTest::newRow("named twice") << head +
                                        "file Data/RJ/xml/hanzi1.xml\nfile Data/RJ/xml/hanzi1.xml\n"
                                 << false;
    // Only LF line breaks are accepted; CR LF is refused.
    QTest::newRow("line breaks of another system")
        << QByteArray("veltaro-restore-journal 1\r\nstage switching\r\nsource 2026-03-04\r\n"
                      "file Data/RJ/xml/hanzi1.xml\r\n")
        << false;
    QTest::newRow("unknown stage")
        << QByteArray("veltaro-restore-journal 1\nstage half\nsource 2026-03-04\n"
                      "file Data/RJ/xml/hanzi1.xml\n")
        << false;
    // Text that is no journal at all.
    QTest::newRow("another file") << QByteArray("[BasicSet]\n") << false;
}

void TestRecordsBackup::journalRead() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QString why;
    const std::optional<RestoreJournal> journal = ParseRestoreJournal(text, &why);
    QCOMPARE(journal.has_value(), valid);
    // `why` is filled exactly when parsing fails.
    QCOMPARE(why.isEmpty(), valid);
    if (valid)
        QCOMPARE(ParseRestoreJournal(FormatRestoreJournal(*journal))->files, journal->files);
}

// Cut while staging, the restore is dropped and both files stay "now". Cut while switching, it is
// completed to "old", whether or not the first file was already switched.
void TestRecordsBackup::interruptedRestoreFinishedAtStart_data() {
    QTest::addColumn<QByteArray>("stage");
    QTest::addColumn<bool>("firstSwitched");
    QTest::addColumn<QByteArray>("expected"); // of both files, after the start
    QTest::addColumn<QString>("told");
    QTest::newRow("cut while writing")
        << QByteArray("staging") << false << QByteArray("now") << QStringLiteral("那次恢复没有做");
    QTest::newRow("cut while switching, none switched")
        << QByteArray("switching") << false << QByteArray("old")
        << QStringLiteral("完整地恢复好了");
    QTest::newRow("cut while switching, one switched")
        << QByteArray("switching") << true << QByteArray("old") << QStringLiteral("完整地恢复好了");
}

void TestRecordsBackup::interruptedRestoreFinishedAtStart() {
    QFETCH(QByteArray, stage);
    QFETCH(bool, firstSwitched);
    QFETCH(QByteArray, expected);
    QFETCH(QString, told);
    QVERIFY(WriteSampleContent(m_records));
    // Both word files as a restore of 2026-03-04 left them when the power went.
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), WordFile), "<old/>"));
    QVERIFY(WriteFileBytes(copy(QStringLiteral("2026-03-04"), OtherWordFile), "<old/>"));
    // A switched file already holds the staged bytes and has no staged copy left.
    QVERIFY(WriteFileBytes(path(WordFile), firstSwitched ? "<old/>" : "<now/>"));
    QVERIFY(WriteFileBytes(path(OtherWordFile), "<now/>"));
    if (!firstSwitched)
        QVERIFY(WriteFileBytes(StagedRecordPath(m_records, WordFile), "<old/>"));
    // The second file is never switched yet, so its staged copy always exists.
    QVERIFY(WriteFileBytes(StagedRecordPath(m_records, OtherWordFile), "<old/>"));
    QVERIFY(WriteFileBytes(RestoreJournalPath(m_records),
                           "veltaro-restore-journal 1\nstage " + stage +
                               "\nsource 2026-03-04\nfile Data/RJ/xml/hanzi1.xml\n"
                               "file Data/RJ/xml/hanzi2.xml\n"));
    // false keeps the prepared files and journal for the program to find at start.
    std::unique_ptr<Program> program = startProgram(false);
    QVERIFY(program);
    QVERIFY(!m_dialogs.shown.isEmpty());
    QCOMPARE(m_dialogs.shown.first().kind, RecordingDialogs::Kind::Information);
    QVERIFY2(m_dialogs.shown.first().text.contains(told), qPrintable(m_dialogs.shown.first().text));
    // Builds "<now/>" or "<old/>" from the row's expected word.
    const QByteArray whole = '<' + expected + "/>";
    QCOMPARE(ReadFileBytes(path(WordFile)), whole);
    QCOMPARE(ReadFileBytes(path(OtherWordFile)), whole);
    // Whether the restore was dropped or completed, the journal and every staged copy are gone.
    QVERIFY(!QFileInfo::exists(RestoreJournalPath(m_records)));
    QVERIFY(!QFileInfo::exists(StagedRecordPath(m_records, WordFile)));
    QVERIFY(!QFileInfo::exists(StagedRecordPath(m_records, OtherWordFile)));
}

// QTEST_MAIN creates the application object the widgets need and runs every slot in order.
QTEST_MAIN(TestRecordsBackup)
#include "tst_recordsbackup.moc"
