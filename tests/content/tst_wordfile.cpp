/*
 * Qt Test suite that runs the word-file functions against a small XML vocabulary file. It checks
 * how they read words, fields and examples by unit key or node position, how they count answers,
 * and what exact bytes they leave on disk after a save. init builds a fresh temporary directory
 * and sample file before every test function, so no test sees another test's changes. fileBytes
 * and attribute read the result back, one as raw bytes and one through ReadWordRecords. Most save
 * tests compare whole byte arrays, so any change to layout, quoting, encoding or leftover files
 * shows up. The failure tests check that a refused or failed save leaves the file and directory as
 * they were.
 */
#include "content/AtomicFile.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// A word file with a declaration, a comment and a processing instruction among the records, so
// record positions count them as the program's DOM does.
//   0 comment, 1 lesson101 apple, 2 lesson101 ice cream, 3 PI, 4 lesson1010 (belongs to 101),
//   5 lesson110 (unit 10), 6 lesson102 with counters
class WordFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, so every test starts from the same freshly
    // written hanzi1.xml.
    void init();
    void unitKey_data();
    void unitKey();
    void readUnitWords_data();
    void readUnitWords();
    void readUnitWordsOfMissingFileEmptiesLists();
    void readUnitField();
    void readExamples();
    void readExamplesOfBadPosition_data();
    void readExamplesOfBadPosition();
    void updateCounters_data();
    void updateCounters();
    void updateSetsOtherAttributes();
    void updateKeepsTheRestOfTheFile();
    void updateRejectsWhatWouldBreakTheFile_data();
    void updateRejectsWhatWouldBreakTheFile();
    void failedSaveLeavesOldFileWhole();
    void readWordRecords();
    void setRecordsAttributeSavesOnce();
    void countedUp_data();
    void countedUp();
    void hugeCounterNeverShrinks();
    void encodings_data();
    void encodings();
    void declarationSpellings_data();
    void declarationSpellings();
    void unreadableBytesAreNeverRewritten_data();
    void unreadableBytesAreNeverRewritten();
    void saveKeepsLayoutOfDeepFile();
    void saveChangesOnlyTheValue();
    void valueWithControlCharacterRefused();
    void attributeAddedAfterMultibyteName();
    void characterOutsideEncodingWrittenAsReference();
    void leftoverTemporaryFilesRemoved();
    void saveKeepsMode_data();
    void saveKeepsMode();
    void fullDiskIsNamed();

private:
    // Replacing this pointer in init destroys the previous QTemporaryDir, which by default removes
    // that directory and everything a test left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Full path of hanzi1.xml inside m_dir; almost every test reads or rewrites this one file.
    QString m_path;
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    QByteArray fileBytes() const;
    QString attribute(int position, const char *name) const;
};

// The result is UTF-8 bytes, so callers splice it straight into byte arrays or turn it back into a
// QString with fromUtf8; the readers are expected to give back the plain text, such as "apple".
static QByteArray field(const QString &text) {
    // Attributes keep the encoded line breaks as character references, as XML writers do.
    return EncodeField(text).replace(QStringLiteral("\r\n"), QStringLiteral("&#13;&#10;")).toUtf8();
}

void WordFileTest::init() {
    // A new temporary directory per test; see m_dir for why the old one disappears.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("hanzi1.xml"));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                     "  <!-- unit 1 -->\n";
    // The apple record carries the example fields (juzi, juyi, snd_juzi) that readExamples checks,
    // and "s1 , t1" is the value expected to split into a sound name and a second item.
    xml += "  <lesson101_1 English=\"" + field(QStringLiteral("apple")) + "\" Chinese=\"" +
           field(QStringLiteral("苹果")) + "\" yinbiao=\"ˈæpl\" info=\"" +
           field(QStringLiteral("(n.名词)")) + "\" juzi1=\"" +
           field(QStringLiteral("I like apples.")) + "\" juyi1=\"" +
           field(QStringLiteral("我喜欢苹果。")) + "\" snd_juzi1=\"" +
           field(QStringLiteral("s1 , t1")) + "\" snd_juzi2=\"" + field(QStringLiteral("s2")) +
           "\" juzi2=\"" + field(QStringLiteral("An apple a day.")) + "\" juzi3=\"" +
           field(QStringLiteral("This sentence is long enough to need more than one line.")) +
           "\"/>\n";
    xml += "  <lesson101_2 English=\"" + field(QStringLiteral("ice cream")) + "\" Chinese=\"" +
           field(QStringLiteral("冰淇淋")) + "\" yinbiao=\"aɪs kriːm\"/>\n";
    xml += "  <?marker keep me?>\n";
    xml += "  <lesson1010_1 English=\"" + field(QStringLiteral("ten")) + "\" Chinese=\"" +
           field(QStringLiteral("十")) + "\" yinbiao=\"ten\"/>\n";
    xml += "  <lesson110_1 English=\"" + field(QStringLiteral("unit ten")) + "\" Chinese=\"" +
           field(QStringLiteral("第十单元")) + "\" yinbiao=\"\"/>\n";
    // The pear record starts with counters: TestTotal 7, a non-numeric TestRight and Fav 1, plus
    // an unknown attribute that every save must keep.
    xml += "  <lesson102_1 English=\"" + field(QStringLiteral("pear")) + "\" Chinese=\"" +
           field(QStringLiteral("梨")) +
           "\" yinbiao=\"peə\" TestTotal=\"7\" TestRight=\"abc\" Fav=\"1\" extra=\"kept\"/>\n";
    // The root is closed last so the file parses; the QFile is flushed and closed by its
    // destructor when init returns, before the test body reads it.
    xml += "</words>\n";
    QFile file(m_path);
    // A failed QVERIFY in init fails the test function that follows it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
}

QByteArray WordFileTest::fileBytes() const {
    QFile file(m_path);
    // Reading fails quietly into an empty array rather than aborting the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WordFileTest::attribute(int position, const char *name) const {
    QList<WordRecord> records;
    // Parses the whole file again on every call, so it always reflects what the last save wrote.
    if (!ReadWordRecords(m_path, records))
        return QStringLiteral("<unreadable>");
    for (const WordRecord &record : records) {
        // position is the node index among all children of the root, comment and processing
        // instruction included.
        if (record.position != position)
            continue;
        const QString n = QString::fromLatin1(name);
        // Counters are rendered with QString::number, so the tests expect an absent or non-numeric
        // counter to come back as "0".
        if (n == u"TestTotal")
            return QString::number(record.testTotal);
        if (n == u"TestRight")
            return QString::number(record.testRight);
        if (n == u"Fav")
            return record.fav;
    }
    return QStringLiteral("<none>");
}

// The key is "lesson", then the volume, then the unit padded to two digits: volume 1 unit 3 gives
// lesson103, and volume 5 unit 12 gives lesson512.
void WordFileTest::unitKey_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("key");
    QTest::newRow("padded") << 1 << 3 << QStringLiteral("lesson103");
    QTest::newRow("two digits") << 5 << 12 << QStringLiteral("lesson512");
    QTest::newRow("volume 2 unit 4") << 2 << 4 << QStringLiteral("lesson204");
}

void WordFileTest::unitKey() {
    QFETCH(int, volume);
    QFETCH(int, unit);
    QFETCH(QString, key);
    QCOMPARE(UnitKey(volume, unit), key);
}

void WordFileTest::readUnitWords_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("positions");
    // lesson1010_1 begins with "lesson101" and is expected in unit 1, but it must not turn up
    // under lesson110.
    QTest::newRow("unit 1 holds lesson1010 too")
        << QStringLiteral("lesson101")
        << QStringList{QStringLiteral("apple"), QStringLiteral("ice cream"), QStringLiteral("ten")}
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")};
    QTest::newRow("unit 10 does not hold lesson1010")
        << QStringLiteral("lesson110") << QStringList{QStringLiteral("unit ten")}
        << QStringList{QStringLiteral("5")};
    // The pear record is the seventh child of the root, so its position is 6 even though it is
    // only the fifth record.
    QTest::newRow("position counts comment and PI")
        << QStringLiteral("lesson102") << QStringList{QStringLiteral("pear")}
        << QStringList{QStringLiteral("6")};
    // A key with no records still reads successfully and yields empty lists.
    QTest::newRow("unit without words")
        << QStringLiteral("lesson105") << QStringList() << QStringList();
}

void WordFileTest::readUnitWords() {
    QFETCH(QString, key);
    QFETCH(QStringList, english);
    QFETCH(QStringList, positions);
    UnitWords words;
    // The list is filled with stale content first, to show that reading replaces the lists rather
    // than appending to them.
    words.english = QStringList{QStringLiteral("stale")};
    QVERIFY(ReadUnitWords(m_path, key, words));
    QCOMPARE(words.english, english);
    QCOMPARE(words.positions, positions);
    // The chinese and phonetic lists run parallel to english, with one entry per record.
    QCOMPARE(words.chinese.size(), english.size());
    QCOMPARE(words.phonetic.size(), english.size());
    if (key == u"lesson101") {
        QCOMPARE(words.chinese.first(), QStringLiteral("苹果"));
        QCOMPARE(words.phonetic.first(), QStringLiteral("ˈæpl"));
    }
}

// On failure the output lists must be emptied and the error text must name the file.
void WordFileTest::readUnitWordsOfMissingFileEmptiesLists() {
    UnitWords words;
    words.english = QStringList{QStringLiteral("stale")};
    words.positions = QStringList{QStringLiteral("3")};
    QString error;
    // hanzi9.xml was never created in the temporary directory.
    QVERIFY(!ReadUnitWords(m_dir->filePath(QStringLiteral("hanzi9.xml")),
                           QStringLiteral("lesson101"), words, &error));
    QVERIFY(words.english.isEmpty());
    QVERIFY(words.positions.isEmpty());
    QVERIFY(error.contains(QStringLiteral("hanzi9.xml")));

    QFile broken(m_path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // A truncated document must also fail to read, and must clear what the earlier call left in
    // words.
    broken.write("<words><lesson101 English=\"x\"");
    broken.close();
    QVERIFY(!ReadUnitWords(m_path, QStringLiteral("lesson101"), words, &error));
    QVERIFY(words.isEmpty());
}

// ReadUnitField returns one entry per record of the unit, with an empty string where the record
// lacks the attribute: lesson101 has three records, and only the first has info.
void WordFileTest::readUnitField() {
    QCOMPARE(ReadUnitField(m_path, QStringLiteral("lesson101"), QStringLiteral("info")),
             (QStringList{QStringLiteral("(n.名词)"), QString(), QString()}));
    QCOMPARE(ReadUnitField(m_path, QStringLiteral("lesson102"), QStringLiteral("yinbiao")),
             QStringList{QStringLiteral("peə")});
    // A missing file gives an empty list rather than an error flag.
    QVERIFY(ReadUnitField(m_dir->filePath(QStringLiteral("none.xml")), QStringLiteral("lesson101"),
                          QStringLiteral("info"))
                .isEmpty());
}

// Position "1" is the apple record. The result always has five slots; juzi1 to juzi3 fill the
// first three and slot 4 stays empty.
void WordFileTest::readExamples() {
    Examples examples;
    QVERIFY(ReadExamples(m_path, QStringLiteral("1"), examples));
    QCOMPARE(examples.sentences.size(), 5);
    QCOMPARE(examples.translations.size(), 5);
    QCOMPARE(examples.soundNames.size(), 5);
    QCOMPARE(examples.secondItems.size(), 5);
    QCOMPARE(examples.sentences[0], QStringLiteral("I like apples."));
    QCOMPARE(examples.translations[0], QStringLiteral("我喜欢苹果。"));
    QCOMPARE(examples.soundNames[0], QStringLiteral("s1"));
    QCOMPARE(examples.secondItems[0], QStringLiteral("t1"));
    QCOMPARE(examples.sentences[1], QStringLiteral("An apple a day."));
    // snd_juzi2 holds "s2" with no comma, so its second item is empty.
    QCOMPARE(examples.soundNames[1], QStringLiteral("s2"));
    QCOMPARE(examples.secondItems[1], QString());
    QCOMPARE(examples.sentences[4], QString());
}

void WordFileTest::readExamplesOfBadPosition_data() {
    QTest::addColumn<QString>("position");
    // Position 0 is the comment node, and 7 is one past the last node (nodes run 0 to 6).
    QTest::newRow("comment node") << QStringLiteral("0");
    QTest::newRow("past the end") << QStringLiteral("7");
    QTest::newRow("negative") << QStringLiteral("-1");
    QTest::newRow("not a number") << QStringLiteral("one");
}

void WordFileTest::readExamplesOfBadPosition() {
    QFETCH(QString, position);
    Examples examples;
    QString error;
    QVERIFY(!ReadExamples(m_path, position, examples, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(examples.sentences.isEmpty());
}

// Each row passes two name/value pairs. TestTotal and TestRight are counted up whatever value is
// given, while other names such as Fav are set to the value.
void WordFileTest::updateCounters_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("fav");
    const QString tt = QStringLiteral("TestTotal"), tr = QStringLiteral("TestRight");
    const QString fav = QStringLiteral("Fav"), one = QStringLiteral("1");
    QTest::newRow("right answer on a fresh record")
        << 1 << QStringList{tr, one, tt, one} << QStringLiteral("1") << QStringLiteral("1")
        << QString();
    QTest::newRow("value of a counter pair is ignored")
        << 1 << QStringList{tr, QStringLiteral("5"), tt, QString()} << QStringLiteral("1")
        << QStringLiteral("1") << QString();
    // Record 2 gets TestTotal 1 and Fav 1; its absent TestRight reads back as 0.
    QTest::newRow("wrong answer into the new-word book")
        << 2 << QStringList{fav, one, tt, one} << QStringLiteral("1") << QStringLiteral("0") << one;
    // An empty first pair is skipped, not refused, and the second pair is still applied.
    QTest::newRow("wrong answer, empty first pair")
        << 2 << QStringList{QString(), QString(), tt, one} << QStringLiteral("1")
        << QStringLiteral("0") << QString();
    // A name that is only blanks is skipped the same way.
    QTest::newRow("blank name skipped") << 2 << QStringList{QStringLiteral("   "), one, tt, one}
                                        << QStringLiteral("1") << QStringLiteral("0") << QString();
    // Record 6 goes from TestTotal 7 to 8, and TestRight goes from "abc" to 1 because non-numeric
    // text counts as 0.
    QTest::newRow("existing counter counted up, non-numeric counts as 0")
        << 6 << QStringList{tr, one, tt, one} << QStringLiteral("8") << QStringLiteral("1") << one;
    // Only Fav is touched, so TestTotal stays 7 and TestRight still reads as 0.
    QTest::newRow("Fav set again stays 1") << 6 << QStringList{fav, one, QString(), QString()}
                                           << QStringLiteral("7") << QStringLiteral("0") << one;
    // The name is trimmed, so " TestTotal " counts TestTotal up from nothing to 1.
    QTest::newRow("name with surrounding blanks")
        << 1 << QStringList{QStringLiteral(" TestTotal "), QString(), QString(), QString()}
        << QStringLiteral("1") << QStringLiteral("0") << QString();
}

void WordFileTest::updateCounters() {
    QFETCH(int, position);
    QFETCH(QStringList, pairs);
    QFETCH(QString, total);
    QFETCH(QString, right);
    QFETCH(QString, fav);
    // The four strings are the two name/value pairs in order.
    QVERIFY(UpdateWordRecord(m_path, QString::number(position), pairs[0], pairs[1], pairs[2],
                             pairs[3]));
    QCOMPARE(attribute(position, "TestTotal"), total);
    QCOMPARE(attribute(position, "TestRight"), right);
    QCOMPARE(attribute(position, "Fav"), fav);
}

// Setting Fav to an empty value clears it, and record 6, which read as a new word before, is then
// expected not to be one.
void WordFileTest::updateSetsOtherAttributes() {
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("6"), QStringLiteral("Fav"), QString(),
                             QString(), QString()));
    QCOMPARE(attribute(6, "Fav"), QString());
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(m_path, records));
    QVERIFY(!records.last().isNewWord());
    // Counting twice reads back the first update.
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("4"), QStringLiteral("TestTotal"), {}, {}, {}));
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("4"), QStringLiteral("TestTotal"), {}, {}, {}));
    QCOMPARE(attribute(4, "TestTotal"), QStringLiteral("2"));
}

// After a save the declaration appears exactly once, and the comment, processing instruction,
// unknown attribute and record order are all kept.
void WordFileTest::updateKeepsTheRestOfTheFile() {
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("6"), QStringLiteral("TestTotal"), QString(),
                             QString(), QString()));
    const QByteArray saved = fileBytes();
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QCOMPARE(saved.count("<?xml"), 1);
    QVERIFY(saved.contains("<!-- unit 1 -->"));
    QVERIFY(saved.contains("<?marker keep me?>"));
    QVERIFY(saved.contains("extra=\"kept\""));
    QVERIFY(saved.indexOf("lesson101_1") < saved.indexOf("lesson101_2"));
    QVERIFY(saved.indexOf("lesson101_2") < saved.indexOf("marker"));
    // Positions and fields survive the save unchanged.
    UnitWords words;
    QVERIFY(ReadUnitWords(m_path, QStringLiteral("lesson101"), words));
    QCOMPARE(words.positions,
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    QCOMPARE(words.chinese.first(), QStringLiteral("苹果"));
    Examples examples;
    QVERIFY(ReadExamples(m_path, QStringLiteral("1"), examples));
    QCOMPARE(examples.sentences[0], QStringLiteral("I like apples."));
    QCOMPARE(examples.sentences[2],
             QStringLiteral("This sentence is long enough to need more than one line."));
    // The encoded line breaks are still there after the save.
    QVERIFY(saved.contains("&#13;&#10;") || saved.contains("&#xD;&#xA;"));
}

// Each row must be refused before anything is written. "a b" is not an XML name, and a quote in a
// name would end the attribute early.
void WordFileTest::updateRejectsWhatWouldBreakTheFile_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("comment position") << QStringLiteral("0") << QStringLiteral("Fav");
    QTest::newRow("past the end") << QStringLiteral("99") << QStringLiteral("Fav");
    QTest::newRow("not a number") << QStringLiteral("x") << QStringLiteral("Fav");
    QTest::newRow("name XML cannot hold") << QStringLiteral("1") << QStringLiteral("a b");
    QTest::newRow("name with quote") << QStringLiteral("1") << QStringLiteral("x\"y");
}

void WordFileTest::updateRejectsWhatWouldBreakTheFile() {
    QFETCH(QString, position);
    QFETCH(QString, name);
    // The bytes are taken before the call so the test can prove the file was not touched at all.
    const QByteArray before = fileBytes();
    QString error;
    QVERIFY(!UpdateWordRecord(m_path, position, name, QStringLiteral("1"), QString(), QString(),
                              &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(), before);
}

void WordFileTest::failedSaveLeavesOldFileWhole() {
    // A file-size limit makes the write fail part way, as a full disk does.
    const QByteArray before = fileBytes();
    // The file must be larger than the 512-byte limit set below, or the rewrite would succeed.
    QVERIFY(before.size() > 600);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it makes
    // the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("TestRight"),
                                        QString(), QStringLiteral("TestTotal"), QString());
    // The limit and handler are restored before any assertion, because a failing QVERIFY returns
    // at once and would leave the small limit in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved);
    QCOMPARE(fileBytes(), before);
    // Apart from the word file, the listing must be empty after the failed save.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("hanzi1.xml")});
}

// Comment and processing-instruction nodes are not records, so five records come back, each
// keeping its node position: records[0] is at 1 and records[4] is at 6.
void WordFileTest::readWordRecords() {
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(m_path, records));
    QCOMPARE(records.size(), 5);
    QCOMPARE(records[0].position, 1);
    QCOMPARE(records[0].english, QStringLiteral("apple"));
    QCOMPARE(records[0].info, QStringLiteral("(n.名词)"));
    // records[2] is lesson1010_1, which belongs to unit lesson101.
    QVERIFY(records[2].belongsTo(QStringLiteral("lesson101")));
    QCOMPARE(records[4].position, 6);
    QCOMPARE(records[4].testTotal, qint64(7));
    // The "abc" TestRight parses as 0.
    QCOMPARE(records[4].testRight, qint64(0));
    QVERIFY(records[4].isNewWord());
    QVERIFY(!records[0].isNewWord());
    // A failed read also clears the list it was given.
    QVERIFY(!ReadWordRecords(m_dir->filePath(QStringLiteral("none.xml")), records));
    QVERIFY(records.isEmpty());
}

// Positions 0 (the comment) and 42 (past the end) are skipped without failing the call. Records 1
// and 4 get Fav, and record 2 stays untouched.
void WordFileTest::setRecordsAttributeSavesOnce() {
    QVERIFY(SetRecordsAttribute(m_path, {1, 0, 4, 42}, QStringLiteral("Fav"), QStringLiteral("1")));
    QCOMPARE(attribute(1, "Fav"), QStringLiteral("1"));
    QCOMPARE(attribute(4, "Fav"), QStringLiteral("1"));
    QCOMPARE(attribute(2, "Fav"), QString());
    QVERIFY(fileBytes().contains("<!-- unit 1 -->"));
    QVERIFY(!SetRecordsAttribute(m_dir->filePath(QStringLiteral("none.xml")), {1},
                                 QStringLiteral("Fav"), QStringLiteral("1")));
}

// CountedUp works on the decimal text itself, so values past 64 bits still count up. Missing or
// non-numeric text becomes 1, blanks, a plus sign and leading zeros are dropped ("0099" gives
// "100"), and "-5" gives "-4".
void WordFileTest::countedUp_data() {
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("next");
    QTest::newRow("missing") << QString() << QStringLiteral("1");
    QTest::newRow("not a number") << QStringLiteral("abc") << QStringLiteral("1");
    QTest::newRow("plain") << QStringLiteral("7") << QStringLiteral("8");
    QTest::newRow("blanks and plus") << QStringLiteral(" +41 ") << QStringLiteral("42");
    QTest::newRow("leading zeros") << QStringLiteral("0099") << QStringLiteral("100");
    QTest::newRow("int top") << QStringLiteral("2147483647") << QStringLiteral("2147483648");
    QTest::newRow("above int") << QStringLiteral("99999999999") << QStringLiteral("100000000000");
    QTest::newRow("above 64 bits")
        << QStringLiteral("99999999999999999999999") << QStringLiteral("100000000000000000000000");
    QTest::newRow("negative") << QStringLiteral("-5") << QStringLiteral("-4");
}

void WordFileTest::countedUp() {
    QFETCH(QString, counter);
    QFETCH(QString, next);
    QCOMPARE(CountedUp(counter), next);
}

// The replace depends on init's exact TestTotal="7" text. The new value is too large for a 32-bit
// int, and after counting, both the file text and the parsed qint64 must show 100000000000.
void WordFileTest::hugeCounterNeverShrinks() {
    QByteArray xml = fileBytes();
    xml.replace("TestTotal=\"7\"", "TestTotal=\"99999999999\"");
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    // This also counts TestRight, whose "abc" becomes 1; only TestTotal is checked here.
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("6"), QStringLiteral("TestRight"), QString(),
                             QStringLiteral("TestTotal"), QString()));
    QVERIFY(fileBytes().contains("TestTotal=\"100000000000\""));
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(m_path, records));
    QCOMPARE(records.last().testTotal, qint64(100000000000));
}

// A word file in the given encoding: a declaration naming it (unless empty), the byte order
// mark when asked, records whose phonetic text and comment need the encoding.
static QByteArray encodedWordFile(const char *codec, const QByteArray &declared, bool bom,
                                  const QString &phonetic) {
    // Without a declaration the encoding must come from the byte order mark alone.
    QString xml;
    if (!declared.isEmpty())
        xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n")
                   .arg(QString::fromLatin1(declared));
    xml += QStringLiteral("<words>\r\n\t<!-- %1 -->\r\n").arg(phonetic);
    // The first record uses single quotes and the second double quotes, with tabs and CRLF line
    // breaks, so a byte-exact compare shows whether the save keeps each style.
    xml += QStringLiteral("\t<lesson101_1 English='%1' yinbiao='%2' TestTotal='3'/>\r\n")
               .arg(QString::fromUtf8(field(QStringLiteral("apple"))), phonetic);
    xml += QStringLiteral("\t<lesson101_2 English=\"%1\" yinbiao=\"x\"/>\r\n</words>\r\n")
               .arg(QString::fromUtf8(field(QStringLiteral("pear"))));
    // With WriteBom the encoder puts the byte order mark in front of the encoded text.
    QStringEncoder encoder(codec, bom ? QStringConverter::Flag::WriteBom
                                      : QStringConverter::Flag::Default);
    return encoder.encode(xml);
}

// The codec that writes the bytes and the name in the declaration can differ: GB2312 text written
// by the GBK encoder, a lower-case "gbk", UTF-16 declared for either byte order, and UTF-8 with no
// declaration at all.
void WordFileTest::encodings_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("declared");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("phonetic");
    const QString chinese = QStringLiteral("苹果 ˈæpl");
    QTest::newRow("GB2312") << QByteArray("GBK") << QByteArray("GB2312") << false
                            << QStringLiteral("苹果 píng");
    QTest::newRow("GBK") << QByteArray("GBK") << QByteArray("gbk") << false
                         << QStringLiteral("苹果 ɑ ɡ");
    // The phonetic text includes a character outside the Basic Multilingual Plane.
    QTest::newRow("GB18030") << QByteArray("GB18030") << QByteArray("GB18030") << false
                             << QStringLiteral("苹果 ˈæpl 😀");
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QByteArray("ISO-8859-1") << false
                                << QStringLiteral("pommé ñ");
    QTest::newRow("UTF-16 with BOM")
        << QByteArray("UTF-16LE") << QByteArray("UTF-16") << true << chinese;
    QTest::newRow("UTF-16BE without BOM")
        << QByteArray("UTF-16BE") << QByteArray("UTF-16") << false << chinese;
    QTest::newRow("UTF-8 with BOM") << QByteArray("UTF-8") << QByteArray() << true << chinese;
}

void WordFileTest::encodings() {
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, declared);
    QFETCH(bool, bom);
    QFETCH(QString, phonetic);
    const QByteArray original = encodedWordFile(codec.constData(), declared, bom, phonetic);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(original);
    file.close();

    UnitWords words;
    QVERIFY(ReadUnitWords(m_path, QStringLiteral("lesson101"), words));
    QCOMPARE(words.phonetic.value(0), phonetic);
    QCOMPARE(words.english.value(1), QStringLiteral("pear"));
    // Three counted answers: nothing but the counters may change, however often it is saved.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("TestTotal"),
                                 QString(), QStringLiteral("Fav"), QStringLiteral("1")));
        QVERIFY(UpdateWordRecord(m_path, QStringLiteral("2"), QStringLiteral("TestRight"),
                                 QString(), QString(), QString()));
    }
    QVERIFY(ReadUnitWords(m_path, QStringLiteral("lesson101"), words));
    QCOMPARE(words.phonetic.value(0), phonetic);
    // Any other reader of the declared encoding sees the file as it was, with the new counts.
    const QByteArray saved = fileBytes();
    // The first four bytes (a byte order mark or the start of the declaration) must come through
    // unchanged.
    QCOMPARE(saved.startsWith(original.left(4)), true);
    QByteArray expected = original;
    // The expected bytes are built by encoding each fragment in the same codec, so the comparison
    // works for single-byte, multibyte and UTF-16 files alike.
    const QByteArray before =
        QStringEncoder(codec.constData()).encode(QStringLiteral("TestTotal='3'"));
    // The changed value keeps its single quotes, while the new Fav attribute goes after it in
    // double quotes.
    const QByteArray after =
        QStringEncoder(codec.constData()).encode(QStringLiteral("TestTotal='6' Fav=\"1\""));
    expected.replace(before, after);
    const QByteArray pearTag =
        QStringEncoder(codec.constData()).encode(QStringLiteral("yinbiao=\"x\""));
    // The new TestRight on the pear record goes right after its last attribute, before "/>".
    expected.replace(
        pearTag,
        pearTag + QStringEncoder(codec.constData()).encode(QStringLiteral(" TestRight=\"3\"")));
    QCOMPARE(saved, expected);
    QStringDecoder decoder(codec.constData());
    // Decoding the saved bytes must give back the phonetic text, so nothing was mangled.
    QVERIFY(QString(decoder.decode(saved)).contains(phonetic));
}

void WordFileTest::unreadableBytesAreNeverRewritten_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("encoding");
    // 0x81 0x20 is no GBK character: the file reads, but a save would have to change it.
    QTest::newRow("GBK") << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?><words>"
                                       "<lesson101_1 English=\"" +
                                       field(QStringLiteral("apple")) +
                                       "\" yinbiao=\"\x81 \xD6\xD0\"/></words>")
                         << QStringLiteral("GBK");
    // Found by fuzzing: a lone surrogate in UTF-16 has no UTF-8 form and came back as U+FFFD.
    QByteArray utf16 =
        QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)
                                     .encode(QStringLiteral("<words><lesson101_1 English=\"") +
                                             QString::fromUtf8(field(QStringLiteral("apple"))) +
                                             QStringLiteral("\" yinbiao=\"x"));
    utf16 += QByteArray("\x6E\xDA", 2); // U+DA6E alone
    utf16 += QStringEncoder(QStringConverter::Utf16LE).encode(QStringLiteral("\"/></words>"));
    QTest::newRow("UTF-16 lone surrogate") << utf16 << QStringLiteral("UTF-16LE");
}

// The file reads and the record can be found, but UpdateWordRecord must refuse to save, name the
// encoding in its error and leave every byte unchanged.
void WordFileTest::unreadableBytesAreNeverRewritten() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, encoding);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    UnitWords words;
    QVERIFY(ReadUnitWords(m_path, QStringLiteral("lesson101"), words));
    QCOMPARE(words.english, QStringList{QStringLiteral("apple")});
    QString error;
    QVERIFY(!UpdateWordRecord(m_path, QStringLiteral("0"), QStringLiteral("TestTotal"), QString(),
                              QString(), QString(), &error));
    QVERIFY2(error.contains(encoding), qPrintable(error));
    QCOMPARE(fileBytes(), xml);
}

void WordFileTest::saveKeepsLayoutOfDeepFile() {
    // A record holding elements nested thousands deep, written without any layout: indenting
    // it again at every save made such a file grow with the square of its depth.
    constexpr int Depth = 5000;
    // The record element has children, so new attributes go into its start tag, before the first
    // "<n>".
    QByteArray xml = "<words><lesson101_1 English=\"" + field(QStringLiteral("deep")) + "\">";
    for (int i = 0; i < Depth; ++i)
        xml += "<n>";
    for (int i = 0; i < Depth; ++i)
        xml += "</n>";
    xml += "</lesson101_1>\n</words>\n";
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("0"), QStringLiteral("TestRight"), QString(),
                             QStringLiteral("TestTotal"), QString()));
    const QByteArray added = " TestRight=\"1\" TestTotal=\"1\"";
    // The first save grows the file only by the two added attributes.
    QCOMPARE(QFileInfo(m_path).size(), xml.size() + added.size());
    // Counting TestTotal from 1 to 2 keeps the same number of digits, so any change in size would
    // mean the file was laid out again.
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("0"), QStringLiteral("TestTotal"), QString(),
                             QString(), QString()));
    QCOMPARE(QFileInfo(m_path).size(), xml.size() + added.size());
}

// Record 0 goes from TestTotal 12 to 13, keeping the blanks around "=" and the single quotes, and
// its empty Fav becomes 1 in place. Record 1 gets a new Fav inserted before " >".
void WordFileTest::saveChangesOnlyTheValue() {
    // Line breaks, single quotes, character references, tabs and the place of each attribute
    // stay as the file had them.
    const QByteArray xml = "<?xml version='1.0'?>\r\n<words>\r\n\t<lesson101_1  English='" +
                           field(QStringLiteral("apple")) +
                           "'\r\n\t\tTestTotal = '12' Fav='' note='&#x4E2D;&amp;'/>\r\n"
                           "\t<lesson101_2 English=\"" +
                           field(QStringLiteral("pear")) + "\" >text</lesson101_2>\r\n</words>";
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("0"), QStringLiteral("TestTotal"), QString(),
                             QStringLiteral("Fav"), QStringLiteral("1")));
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("Fav"),
                             QStringLiteral("<\"&'>"), QString(), QString()));
    QByteArray expected = xml;
    expected.replace("TestTotal = '12' Fav=''", "TestTotal = '13' Fav='1'");
    // In the double-quoted new value, <, ", & and > are escaped and the apostrophe is left as it
    // is; reading it back gives the original text.
    expected.replace("\" >text", "\" Fav=\"&lt;&quot;&amp;'&gt;\" >text");
    QCOMPARE(fileBytes(), expected);
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(m_path, records));
    QCOMPARE(records.value(1).fav, QStringLiteral("<\"&'>"));
}

// The rows cover quoting, blanks around "=", line breaks inside the declaration, and "myencoding"
// appearing before the real attribute, which must not be taken for it.
void WordFileTest::declarationSpellings_data() {
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<bool>("gbk");
    QTest::newRow("double quotes")
        << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>") << true;
    QTest::newRow("single quotes, blanks round =")
        << QByteArray("<?xml version='1.0' encoding = 'gb2312' ?>") << true;
    QTest::newRow("tab and line break before")
        << QByteArray("<?xml version=\"1.0\"\r\n\tencoding=\"GBK\"?>") << true;
    QTest::newRow("a longer name ending in encoding first")
        << QByteArray("<?xml version=\"1.0\" myencoding=\"UTF-8\" encoding=\"GBK\"?>") << true;
    // "-GBK" does not start with a letter and is not taken as a name, so the body is written as
    // UTF-8 to match the fallback.
    QTest::newRow("name not starting with a letter")
        << QByteArray("<?xml version=\"1.0\" encoding=\"-GBK\"?>") << false;
    QTest::newRow("none declared") << QByteArray("<?xml version=\"1.0\"?>") << false;
}

// The declared encoding is found however the declaration is spaced and quoted; a declaration
// that names none properly leaves the file read as UTF-8.
void WordFileTest::declarationSpellings() {
    QFETCH(QByteArray, declaration);
    QFETCH(bool, gbk);
    const QString body = QStringLiteral("<words><a t=\"中文\"/></words>");
    const QByteArray bytes =
        declaration + (gbk ? QStringEncoder("GBK").encode(body) : QByteArray(body.toUtf8()));
    XmlDocument doc;
    QString error;
    // loadFromString parses bytes already in memory, so this checks only how the encoding is
    // found, with no file involved.
    QVERIFY2(doc.loadFromString(bytes, &error), qPrintable(error));
    QCOMPARE(attributeText(doc.childAt(0), "t"), QStringLiteral("中文"));
    // GBK and gb2312 both count as found when the reported name starts with "GB".
    QCOMPARE(doc.encodingName().toUpper().startsWith(QStringLiteral("GB")), gbk);
}

void WordFileTest::characterOutsideEncodingWrittenAsReference() {
    // ISO-8859-1 holds é but not 中: that one goes in as a character reference, so the file
    // stays valid in its own encoding.
    const QByteArray xml =
        QStringEncoder(QStringConverter::Latin1)
            .encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                   "<words><lesson101_1 English=\"YQ==\" "
                                   "yinbiao=\"é\"/></words>"));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    // The record is at position 0 because this file has no comment before it.
    QVERIFY(SetRecordsAttribute(m_path, {0}, QStringLiteral("note"), QStringLiteral("中é")));
    QByteArray expected = xml;
    // é stays as its single Latin-1 byte, both in the existing yinbiao value and in the new note.
    expected.replace("yinbiao=\"\xE9\"", "yinbiao=\"\xE9\" note=\"&#x4E2D;\xE9\"");
    QCOMPARE(fileBytes(), expected);
    QCOMPARE(ReadUnitField(m_path, QStringLiteral("lesson101"), QStringLiteral("yinbiao")),
             QStringList{QStringLiteral("é")});
    XmlDocument doc;
    // Reading through XmlDocument resolves the reference, so the note comes back as the two
    // original characters.
    QVERIFY(doc.load(m_path));
    QCOMPARE(attributeText(doc.childAt(0), "note"), QStringLiteral("中é"));
}

// One tag has a blank before "/>" and one does not. The new attribute must go right after the
// whole name in both, and the blank must stay in place.
void WordFileTest::attributeAddedAfterMultibyteName() {
    // Found by fuzzing: "à" is C3 A0 in UTF-8, and A0 was taken for a blank before "/>", so the
    // new attribute went in between the two bytes of the name's last character.
    const QByteArray xml = "<words><lesson101_\xC3\xA0 /><lesson101_\xC3\xA0/></words>";
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    QVERIFY(SetRecordsAttribute(m_path, {0, 1}, QStringLiteral("Fav"), QStringLiteral("1")));
    QCOMPARE(fileBytes(), QByteArray("<words><lesson101_\xC3\xA0 Fav=\"1\" />"
                                     "<lesson101_\xC3\xA0 Fav=\"1\"/></words>"));
}

// A control character such as U+0001 cannot appear in an XML 1.0 document, even as a reference, so
// the value is refused before anything is written.
void WordFileTest::valueWithControlCharacterRefused() {
    const QByteArray before = fileBytes();
    QString error;
    QVERIFY(!UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("Fav"),
                              QStringLiteral("a\x01b"), QString(), QString(), &error));
    QVERIFY(error.contains(QStringLiteral("control character")));
    QCOMPARE(fileBytes(), before);
}

void WordFileTest::leftoverTemporaryFilesRemoved() {
    // What a kill between writing the temporary file and the rename leaves behind.
    const QStringList ours{QStringLiteral(".hanzi1.xml.veltaro-Ab12Cd"),
                           QStringLiteral(".hanzi1.xml.veltaro-zzzzzz")};
    // These only look alike (another base name, an extra suffix, or a backup copy) and must
    // survive.
    const QStringList others{QStringLiteral("hanzi1.xml.backup"),
                             QStringLiteral(".hanzi2.xml.veltaro-Ab12Cd"),
                             QStringLiteral(".hanzi1.xml.veltaro-Ab12Cd.keep")};
    for (const QString &name : ours + others) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileBytes());
    }
    QVERIFY(UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("TestTotal"), QString(),
                             QString(), QString()));
    QStringList expected = others;
    expected.append(QStringLiteral("hanzi1.xml"));
    expected.sort();
    // QDir::Hidden is needed, or the dot-named files would not be listed.
    QStringList found = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    QCOMPARE(found, expected);
}

// File permission bits to set before the save; the save must leave them as they were.
void WordFileTest::saveKeepsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0640") << 0640;
    QTest::newRow("0604") << 0604;
    QTest::newRow("0444 read-only") << 0444;
}

void WordFileTest::saveKeepsMode() {
    QFETCH(int, mode);
    const QByteArray path = QFile::encodeName(m_path);
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    const QByteArray before = fileBytes();
    // When the file is not writable the save must fail and leave the bytes alone; otherwise the
    // counter change must show up.
    const bool writable = ::access(path.constData(), W_OK) == 0; // root writes even 0444
    QCOMPARE(UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("TestTotal"), QString(),
                              QString(), QString()),
             writable);
    if (!writable)
        QCOMPARE(fileBytes(), before);
    else
        QVERIFY(fileBytes() != before);
    struct stat after {};
    QCOMPARE(::stat(path.constData(), &after), 0);
    // Only the permission and special bits are compared, and they must match the mode set above
    // whether or not the save happened.
    QCOMPARE(int(after.st_mode & 07777), mode);
}

void WordFileTest::fullDiskIsNamed() {
    const QByteArray before = fileBytes();
    // The disk fills up after the first few bytes.
    AtomicFile::setWriteFunctionForTesting([](int fd, const void *data, std::size_t size) -> long {
        // Being static, this flag lives for the whole process, not just one call of the lambda.
        static bool first = true;
        if (first && size > 100) {
            first = false;
            return long(::write(fd, data, 100));
        }
        errno = ENOSPC;
        return -1;
    });
    QString error;
    const bool saved = UpdateWordRecord(m_path, QStringLiteral("1"), QStringLiteral("TestTotal"),
                                        QString(), QString(), QString(), &error);
    // The hook is removed before any assertion, so a failure here cannot leave later tests writing
    // through it.
    AtomicFile::setWriteFunctionForTesting(nullptr);
    QVERIFY(!saved);
    // The error must describe ENOSPC in words, not just report that the save failed.
    QVERIFY2(error.contains(QStringLiteral("no space left on device")), qPrintable(error));
    QCOMPARE(fileBytes(), before);
    // Hidden files are listed too, so a leftover temporary file would show up here.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("hanzi1.xml")});
}

// Provides main with a QCoreApplication and no GUI; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(WordFileTest)
#include "tst_wordfile.moc"
