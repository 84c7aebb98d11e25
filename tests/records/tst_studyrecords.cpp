// End-to-end: the real start-up and word study window on a small content folder, portable
// (Data beside the program) and installed (Data in <prefix>/share/veltaro, the learner's
// records in a folder of their own).
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/AtomicFile.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "context/RecordsLock.h"
#include "lessons/WordStudyWindow.h"
#include "tests/support/RecordFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Stands in for the low-level write AtomicFile uses: every call fails as a full disk would, so the
// error text's reason can be checked.
long fullDiskWrite(int, const void *, std::size_t) {
    errno = ENOSPC;
    return -1;
}

// Stands in for AtomicFile's open: every call is refused as in a folder without write access.
int unwritableFolderOpen(const char *, int, int) {
    errno = EACCES;
    return -1;
}

} // namespace

// Portable layouts keep Data beside the program folder, and the word files there are the records.
// Installed layouts read Data from usr/share/veltaro and write records under m_records.
class TestStudyRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Restores the real write and open after each test, even one that stopped early at a failed
    // check, so an injected failure never reaches later tests.
    void cleanup();

    void newWordSavedWhereTheLayoutSays_data();
    void newWordSavedWhereTheLayoutSays();
    void failedSaveIsShownAndNotReportedDone_data();
    void failedSaveIsShownAndNotReportedDone();
    void secondStartOnSameRecordsRefused_data();
    void secondStartOnSameRecordsRefused();
    void lockOfKilledProgramTakenOver();
    void lockOfAnotherComputerAsked_data();
    void lockOfAnotherComputerAsked();
    void failedVoiceSaveLeavesTheVoice();
    void windowCarriesTheIcon();

private:
    // Writes the content for the layout and starts the program on it, opening word study.
    std::unique_ptr<Program> start(bool installed);
    QString programDir(bool installed) const {
        return installed ? m_dir->filePath(QStringLiteral("usr/bin"))
                         : m_dir->filePath(QStringLiteral("portable"));
    }
    // In the portable layout the content root is the program folder itself.
    QString contentRoot(bool installed) const {
        return installed ? m_dir->filePath(QStringLiteral("usr/share/veltaro")) : programDir(false);
    }
    void clickAddToNewWordBook(Program &program);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Only the path is set; the tests expect the program to create it, and only for the installed
    // layout.
    QString m_records;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    // The fixed seed keeps the program's random choices repeatable.
    Random m_random{5};
};

void TestStudyRecords::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_records = m_dir->filePath(QStringLiteral("home/.local/share/veltaro"));
    // m_dialogs outlives each test as a member, so its record of shown dialogs is emptied to make
    // the counts per test start at zero.
    m_dialogs.shown.clear();
}

void TestStudyRecords::cleanup() {
    AtomicFile::setWriteFunctionForTesting(nullptr);
    AtomicFile::setOpenFunctionForTesting(nullptr);
}

// Returns null if the sample cannot be written or Program::start refuses. Any dialogs shown are
// left in m_dialogs for the caller to check.
std::unique_ptr<Program> TestStudyRecords::start(bool installed) {
    QDir().mkpath(programDir(installed));
    SampleContentOptions options;
    options.dianDu = QStringLiteral("0"); // word study opens at start
    // Content is written only when Data is missing, so a restart in the same test keeps what the
    // first run saved.
    if (!QFileInfo::exists(contentRoot(installed) + QStringLiteral("/Data")) &&
        !WriteSampleContent(contentRoot(installed), options))
        return nullptr;
    std::unique_ptr<Program> program =
        Program::start(programDir(installed), m_dialogs, m_random, m_sound, m_records);
    if (program)
        program->show();
    return program;
}

// A failed QVERIFY here returns only from this helper; the calling test goes on, and its own
// checks then fail too.
void TestStudyRecords::clickAddToNewWordBook(Program &program) {
    WordStudyWindow *study = program.mainWindow()->wordStudyWindow();
    QVERIFY(study);
    auto *button = study->findChild<QPushButton *>(QStringLiteral("btnfav"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestStudyRecords::newWordSavedWhereTheLayoutSays_data() {
    QTest::addColumn<bool>("installed");
    QTest::newRow("portable") << false;
    QTest::newRow("installed") << true;
}

// Portable saves change the shipped file in place. Installed saves copy it into the records folder
// and leave the shipped bytes as they were.
void TestStudyRecords::newWordSavedWhereTheLayoutSays() {
    QFETCH(bool, installed);
    std::unique_ptr<Program> program = start(installed);
    QVERIFY(program);
    const QString shipped = contentRoot(installed) + QStringLiteral("/Data/RJ/xml/hanzi1.xml");
    const QByteArray shippedBefore = ReadFileBytes(shipped);
    const QString record = program->context().layout().wordFile(1);
    QCOMPARE(record, installed ? m_records + QStringLiteral("/Data/RJ/xml/hanzi1.xml") : shipped);

    clickAddToNewWordBook(*program);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("已经成功加入生词本")),
             qPrintable(m_dialogs.last().text));

    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(record, records));
    QVERIFY(records.first().isNewWord());
    if (installed) {
        QCOMPARE(ReadFileBytes(shipped), shippedBefore);
        // The exact list shows that the installed layout writes only the copied word file and the
        // lock.
        QCOMPARE(FilesBelow(m_records), (QStringList{QStringLiteral("Data/RJ/xml/hanzi1.xml"),
                                                     QStringLiteral("veltaro.lock")}));
    } else {
        QVERIFY(ReadFileBytes(shipped) != shippedBefore);
        QVERIFY(!QFileInfo::exists(m_records));
    }

    // The next start reads the saved record.
    program.reset();
    program = start(installed);
    QVERIFY(program);
    QVERIFY(ReadWordRecords(program->context().layout().wordFile(1), records));
    QVERIFY(records.first().isNewWord());
    // Only the clicked word was marked; the second record stays unmarked across the restart.
    QVERIFY(!records.value(1).isNewWord());
}

void TestStudyRecords::failedSaveIsShownAndNotReportedDone_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("folderNotWritable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("portable, full disk") << false << false << QStringLiteral("磁盘空间已满");
    QTest::newRow("installed, full disk") << true << false << QStringLiteral("磁盘空间已满");
    QTest::newRow("portable, folder not writable")
        << false << true << QStringLiteral("这个文件夹必须可以写入");
    QTest::newRow("installed, folder not writable")
        << true << true << QStringLiteral("这个文件夹必须可以写入");
}

void TestStudyRecords::failedSaveIsShownAndNotReportedDone() {
    QFETCH(bool, installed);
    QFETCH(bool, folderNotWritable);
    QFETCH(QString, reason);
    std::unique_ptr<Program> program = start(installed);
    QVERIFY(program);
    const QString record = program->context().layout().wordFile(1);
    const QString shipped = contentRoot(installed) + QStringLiteral("/Data/RJ/xml/hanzi1.xml");
    const QByteArray before = ReadFileBytes(shipped);
    // The failure is injected after start, so the start-up's own file work runs normally.
    if (folderNotWritable)
        AtomicFile::setOpenFunctionForTesting(unwritableFolderOpen);
    else
        AtomicFile::setWriteFunctionForTesting(fullDiskWrite);

    clickAddToNewWordBook(*program);
    QCOMPARE(m_dialogs.shown.size(), 1); // the failure, and no word of success
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("保存失败！"));
    const QString text = m_dialogs.last().text;
    QVERIFY2(text.contains(QStringLiteral("文件：") + QDir::toNativeSeparators(record)),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(ReadFileBytes(shipped), before);
    // Installed: the copy was never created. Portable: the record is the shipped file, still
    // unchanged.
    QVERIFY(installed ? !QFileInfo::exists(record) : ReadFileBytes(record) == before);
    if (installed) {
        // The learner's copy was never made, nor its folders.
        QVERIFY(!QFileInfo::exists(m_records + QStringLiteral("/Data")));
    } else {
        // The day's backup, due before the save, failed as well: the same box says so.
        QVERIFY2(text.contains(QStringLiteral("今天的备份也没有做成")), qPrintable(text));
    }
}

void TestStudyRecords::secondStartOnSameRecordsRefused_data() {
    // Same two rows, portable and installed.
    newWordSavedWhereTheLayoutSays_data();
}

void TestStudyRecords::secondStartOnSameRecordsRefused() {
    QFETCH(bool, installed);
    std::unique_ptr<Program> first = start(installed);
    QVERIFY(first);
    m_dialogs.shown.clear();
    RecordingSound otherSound;
    std::unique_ptr<Program> second =
        Program::start(programDir(installed), m_dialogs, m_random, otherSound, m_records);
    QVERIFY(!second);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("程序已在运行！"));
    // The message names the folder holding the lock: the records folder when installed, the
    // program folder when portable.
    QVERIFY2(m_dialogs.last().text.contains(
                 QDir::toNativeSeparators(installed ? m_records : contentRoot(false))),
             qPrintable(m_dialogs.last().text));
    QCOMPARE(otherSound.outputOpened, 0);
    // Once the first has ended, the records are free again.
    first.reset();
    second = start(installed);
    QVERIFY(second);
}

void TestStudyRecords::lockOfKilledProgramTakenOver() {
    QDir().mkpath(m_records);
    const QString lockPath = m_records + QStringLiteral("/veltaro.lock");
    // A program that took the lock and was killed before it could remove it.
    const pid_t child = ::fork();
    // The child takes the lock and leaves through _exit, which skips destructors. QLockFile never
    // unlocks, so the file stays behind with a process number that no longer runs.
    if (child == 0) {
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Exit status 0 means the child did get the lock.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo::exists(lockPath));

    std::unique_ptr<Program> program = start(true);
    QVERIFY(program);
    // A lock left by a dead process on this computer is taken over without any dialog.
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestStudyRecords::lockOfAnotherComputerAsked_data() {
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<bool>("yes");
    // A portable copy last run on another computer, which crashed there.
    QTest::newRow("another computer, open") << QByteArray("school-pc-07") << true;
    QTest::newRow("another computer, not") << QByteArray("school-pc-07") << false;
    // This computer's name, but no such program runs (its lock was made on a namesake).
    QTest::newRow("namesake, open") << QSysInfo::machineHostName().toUtf8() << true;
}

void TestStudyRecords::lockOfAnotherComputerAsked() {
    QFETCH(QByteArray, host);
    QFETCH(bool, yes);
    const QString lockPath = contentRoot(false) + QStringLiteral("/veltaro.lock");
    QDir().mkpath(contentRoot(false));
    {
        // The lines follow QLockFile's layout of process number, program name, host and two ids,
        // so the lock reads as held on the given host.
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A process number that no process has here.
        lock.write("4194303\nveltaro\n" + host + "\nother-machine-id\nother-boot-id\n");
    }
    // The queued answer is given to the question dialog shown at start.
    m_dialogs.questionAnswers.enqueue(yes);
    std::unique_ptr<Program> program = start(false);
    // Answering yes opens the program; no refuses the start.
    QCOMPARE(bool(program), yes);
    QVERIFY(!m_dialogs.shown.isEmpty());
    const RecordingDialogs::Shown asked = m_dialogs.shown.first();
    QCOMPARE(asked.kind, RecordingDialogs::Kind::Question);
    QVERIFY2(asked.text.endsWith(QStringLiteral("仍要打开？")), qPrintable(asked.text));
    QVERIFY(asked.text.contains(QDir::toNativeSeparators(contentRoot(false))));
    QVERIFY(asked.text.contains(QString::fromUtf8(host)));
    QVERIFY(asked.text.contains(QStringLiteral("veltaro.lock"))); // how to recover later
    if (!yes)
        return;
    // Taken over: the lock is this program's now, and a second start is refused.
    m_dialogs.shown.clear();
    RecordingSound otherSound;
    QVERIFY(!Program::start(programDir(false), m_dialogs, m_random, otherSound, m_records));
    QCOMPARE(m_dialogs.last().title, QStringLiteral("程序已在运行！"));
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
}

void TestStudyRecords::windowCarriesTheIcon() {
    std::unique_ptr<Program> program = start(false);
    QVERIFY(program);
    const QIcon icon = program->mainWindow()->windowIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // Each of the four common sizes must be present as its own square image.
    for (const int size : {16, 32, 48, 64})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QCOMPARE(icon.pixmap(QSize(48, 48)).size(), QSize(48, 48));
}

// Choosing a voice saves a setting. With open failing, the change is refused and reported; once
// open works again, the same trigger succeeds.
void TestStudyRecords::failedVoiceSaveLeavesTheVoice() {
    std::unique_ptr<Program> program = start(false);
    QVERIFY(program);
    QMenu *menu = program->mainWindow()->settingsMenu();
    QAction *female = menu->findChild<QAction *>(QStringLiteral("mnu_female"));
    QAction *male = menu->findChild<QAction *>(QStringLiteral("mnu_male"));
    QVERIFY(female && male);
    m_dialogs.shown.clear();
    AtomicFile::setOpenFunctionForTesting(unwritableFolderOpen);
    male->trigger();
    // Restored here rather than in cleanup, because the second trigger below must save.
    AtomicFile::setOpenFunctionForTesting(nullptr);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("保存失败！"));
    // Not saved, so not made: the menu still ticks the voice in use.
    QVERIFY(female->isChecked());
    QVERIFY(!male->isChecked());
    QCOMPARE(program->context().voice(), Voice::Female);
    // Saved, it is made.
    male->trigger();
    QVERIFY(male->isChecked());
    QCOMPARE(program->context().voice(), Voice::Male);
}

QTEST_MAIN(TestStudyRecords)
#include "tst_studyrecords.moc"
