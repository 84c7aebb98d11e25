// A new version ships corrected and added words: a learner who has saved before gets them, with
// the records carried over word by word, the old words kept in a backup and the words that are
// gone named.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/ContentUpdate.h"
#include "content/FieldCodec.h"
#include "content/RecordsBackup.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "lessons/WordStudyWindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One shipped word before encoding: writeShipped passes both fields through EncodeField before
// putting them in the element's attributes.
struct Word {
    QString english;
    QString chinese;
};

// Unit 1 of volume 1 as shipped; other units as the sample content has them.
bool writeShipped(const QString &path, const QList<Word> &unit) {
    // Builds the shipped file as text, giving element i the name lesson101w<i>, so list order is
    // file order. It returns true only when the file opened and more than zero bytes were written.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n");
    for (int i = 0; i < unit.size(); ++i)
        xml += QStringLiteral("  <lesson101w%1 English=\"%2\" Chinese=\"%3\" yinbiao=\"\"/>\n")
                   .arg(i)
                   .arg(EncodeField(unit[i].english), EncodeField(unit[i].chinese));
    xml += QStringLiteral("</words>\n");
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(xml.toUtf8()) > 0;
}

// Version1 holds "can" twice with different meanings. After the update, records must follow each
// "can" by its occurrence, since the English alone cannot tell them apart. In this list's order,
// index 2 is the second "can" and index 3 is "ruler".
const QList<Word> Version1 = {{QStringLiteral("apple"), QStringLiteral("苹")},
                              {QStringLiteral("can"), QStringLiteral("能")},
                              {QStringLiteral("can"), QStringLiteral("罐头")},
                              {QStringLiteral("ruler"), QStringLiteral("尺子")},
                              {QStringLiteral("desk"), QStringLiteral("书桌")}};
// A word added in front, a meaning corrected, "ruler" taken out.
const QList<Word> Version2 = {{QStringLiteral("hello"), QStringLiteral("你好")},
                              {QStringLiteral("apple"), QStringLiteral("苹果")},
                              {QStringLiteral("can"), QStringLiteral("能；可以")},
                              {QStringLiteral("can"), QStringLiteral("罐头")},
                              {QStringLiteral("desk"), QStringLiteral("书桌")}};

// Returns the occurrence-th record (counting from 0) whose English matches, or a default
// WordRecord if there is none. The && means occurrence is decremented only on a match. For
// example, with apple, can, can and occurrence 1, the first "can" fails 1 == 0 and leaves 0, and
// the second "can" then matches.
WordRecord recordOf(const QList<WordRecord> &records, const QString &english, int occurrence = 0) {
    for (const WordRecord &record : records) {
        if (record.english == english && occurrence-- == 0)
            return record;
    }
    return {};
}

} // namespace

// Each test gets its own temporary installation from init, so the learner's copy and the backups
// of one test never reach another.
class TestContentUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void recordsCarriedOntoUpdatedWords();
    void unchangedContentIsLeftAlone();

private:
    // Starts the program with usr/bin as its program folder and shows it. A failed start comes
    // back as null for the caller's QVERIFY.
    std::unique_ptr<Program> start();
    // The shipped word file and the learner's copy share the relative path Data/RJ/xml/hanzi1.xml:
    // one lives under the shared data folder, the other under the records folder.
    QString shipped() const {
        return m_dir->filePath(QStringLiteral("usr/share/veltaro/Data/RJ/xml/hanzi1.xml"));
    }
    QString copy() const { return m_records + QStringLiteral("/Data/RJ/xml/hanzi1.xml"); }

    // Replaced in each init, so every test starts with a fresh tree. m_records is the records
    // folder under the fake home.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_records;
    // Records each dialog the program shows. Tests clear it before a start whose dialogs they
    // check.
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{5};
};

// Lays out a fake installation: an empty program folder, shared data from WriteSampleContent, and
// then hanzi1.xml overwritten with Version1. The overwrite must come after the sample content so
// that the shipped file holds Version1.
void TestContentUpdate::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_records = m_dir->filePath(QStringLiteral("home/.local/share/veltaro"));
    QDir().mkpath(m_dir->filePath(QStringLiteral("usr/bin")));
    SampleContentOptions options;
    options.dianDu = QStringLiteral("0"); // word study opens at start
    QVERIFY(WriteSampleContent(m_dir->filePath(QStringLiteral("usr/share/veltaro")), options));
    QVERIFY(writeShipped(shipped(), Version1));
    // Drops dialogs recorded by an earlier test.
    m_dialogs = RecordingDialogs();
}

std::unique_ptr<Program> TestContentUpdate::start() {
    std::unique_ptr<Program> program = Program::start(m_dir->filePath(QStringLiteral("usr/bin")),
                                                      m_dialogs, m_random, m_sound, m_records);
    if (program)
        program->show();
    return program;
}

void TestContentUpdate::recordsCarriedOntoUpdatedWords() {
    {
        std::unique_ptr<Program> program = start();
        QVERIFY(program);
        // Volume 1's word file already resolves to the learner's copy path, although the file only
        // appears after the click below.
        QCOMPARE(program->context().layout().wordFile(1), copy());
        // 加入生词本 on the first word: the learner's copy is made.
        auto *addToBook = program->mainWindow()->wordStudyWindow()->findChild<QPushButton *>(
            QStringLiteral("btnfav"));
        QVERIFY(addToBook);
        QTest::mouseClick(addToBook, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(copy()));
        // Practice on the second "can" and on "ruler".
        QVERIFY(SetRecordsAttribute(copy(), {2}, QStringLiteral("TestTotal"), QStringLiteral("3")));
        QVERIFY(SetRecordsAttribute(copy(), {3}, QStringLiteral("Fav"), QStringLiteral("1")));
    }
    // The copy's bytes before the update, compared later with the backup. The result is empty if
    // the file cannot be read.
    const QByteArray oldCopy = [this] {
        QFile file(copy());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The new version is installed.
    QVERIFY(writeShipped(shipped(), Version2));
    // Only dialogs from the start that applies the update should count.
    m_dialogs.shown.clear();
    {
        std::unique_ptr<Program> program = start();
        QVERIFY(program);
        QList<WordRecord> records;
        QVERIFY(ReadWordRecords(copy(), records));
        // Five records, as in Version2: "ruler" is dropped and "hello" is added.
        QCOMPARE(records.size(), Version2.size());
        QCOMPARE(recordOf(records, QStringLiteral("apple")).chinese, QStringLiteral("苹果"));
        // "apple" takes the corrected meaning and still keeps the Fav set by the click.
        QVERIFY(recordOf(records, QStringLiteral("apple")).isNewWord());
        // The first "can" gets its corrected meaning and no counters, while the second keeps the
        // TestTotal of 3 set on it before the update.
        QCOMPARE(recordOf(records, QStringLiteral("can"), 0).chinese, QStringLiteral("能；可以"));
        QCOMPARE(recordOf(records, QStringLiteral("can"), 0).testTotal, 0);
        QCOMPARE(recordOf(records, QStringLiteral("can"), 1).testTotal, 3);
        // The added word arrives with no record, so it is not in the new-word book.
        QVERIFY(!recordOf(records, QStringLiteral("hello")).isNewWord());
        // "ruler" is gone: named, and kept in the backup made before the update.
        QVERIFY(!m_dialogs.shown.isEmpty());
        const QString told = m_dialogs.shown.first().text;
        // The removed word is named together with its volume label.
        QVERIFY2(told.contains(QStringLiteral("ruler（七年级上册）")), qPrintable(told));
        QStringList kept = RecordsBackup::Backups(m_records);
        // Keeps only before-update backups, and exactly one is expected.
        kept.removeIf([](const QString &name) { return !IsBeforeUpdateBackup(name); });
        QCOMPARE(kept.size(), 1);
        QFile keptCopy(RecordsBackup::CopyOf(m_records, kept.first(),
                                             QStringLiteral("Data/RJ/xml/hanzi1.xml")));
        QVERIFY(keptCopy.open(QIODevice::ReadOnly));
        // The backup holds the copy exactly as it was before the update, byte for byte.
        QCOMPARE(keptCopy.readAll(), oldCopy);
    }
    // The next start finds nothing new.
    m_dialogs.shown.clear();
    // The copy now matches the shipped file, so a third start shows no dialog.
    std::unique_ptr<Program> again = start();
    QVERIFY(again);
    QVERIFY(m_dialogs.shown.isEmpty());
}

// A reinstall of the same words gives a new file time but no word change. WordContentDiffers must
// see no difference, and the start must leave the copy's modification time unchanged, show no
// dialog and make no backup.
void TestContentUpdate::unchangedContentIsLeftAlone() {
    {
        std::unique_ptr<Program> program = start();
        QVERIFY(program);
        QVERIFY(SetRecordsAttribute(copy(), {1}, QStringLiteral("TestTotal"), QStringLiteral("2")));
    }
    // The same words shipped again (a new file time, as a reinstall gives).
    QVERIFY(writeShipped(shipped(), Version1));
    QVERIFY(!WordContentDiffers(shipped(), copy()));
    const QDateTime before = QFileInfo(copy()).lastModified();
    m_dialogs.shown.clear();
    std::unique_ptr<Program> program = start();
    QVERIFY(program);
    QVERIFY(m_dialogs.shown.isEmpty());
    QCOMPARE(QFileInfo(copy()).lastModified(), before);
    QVERIFY(RecordsBackup::Backups(m_records).isEmpty());
}

QTEST_MAIN(TestContentUpdate)
#include "tst_contentupdate.moc"
