// Attributes the word file's own readers do not know (the review schedule `Review`, or another
// program's) survive every writer of the word file, and the known attributes keep their order,
// quotes and character references: a writer changes the values it sets and nothing else.
#include "content/WordFile.h"
#include "content/WordRecordUpdate.h"
#include "drills/DictationListWindow.h"
#include "tests/support/RecordFiles.h"
#include "wordbook/NewWordBook.h"
#include "wordbook/NewWordPractice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// CR LF line breaks, single and double quotes, character references, a comment (position 0), an
// element with content, and unknown attributes between the known ones.
const QByteArray Original =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<words>\r\n"
    "  <!-- kept -->\r\n"
    "  <lesson101a English='YXBwbGU=' Chinese=\"6Iu55p6c\" yinbiao=\"[&apos;&#230;pl]\" "
    "Review=\"2026-12-19 6 2.50 2\" TestTotal=\"3\" Mine=\"x &amp; y\" Fav='1'/>\r\n"
    "  <lesson101b English=\"YmFuYW5h\" Chinese=\"6aaZ6JWJ\" TestRight=\"2\" "
    "Review='2026-12-20 1 2.30 1' TestTotal=\"7\"></lesson101b>\r\n"
    "</words>\r\n";

using Writer = std::function<bool(const QString &path)>;
using Replacements = QList<std::pair<QByteArray, QByteArray>>;

} // namespace

// Registers the two types with Qt's metatype system so QTest data columns can carry them.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Replacements)

class TestExtraAttributes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writersKeepThem_data();
    void writersKeepThem();
    void readersPassThemOver();
};

// Each row pairs a writer with the exact byte edits it should make to Original. Any other byte
// that changes fails the whole-file comparison.
void TestExtraAttributes::writersKeepThem_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Replacements>("changes"); // in the original, each in turn

    // Makes a Writer that calls UpdateWordRecord at one position with two attribute names, each
    // given "1". In the rows below, an existing counter rises by one (TestTotal 3 to 4), and a
    // missing attribute is appended as "1".
    const auto counted = [](const char *name1, const char *name2, int position) {
        return Writer([=](const QString &path) {
            return UpdateWordRecord(path, QString::number(position), QString::fromLatin1(name1),
                                    QStringLiteral("1"), QString::fromLatin1(name2),
                                    QStringLiteral("1"));
        });
    };
    // Attributes added to an element go after its last attribute, in double quotes. The unknown
    // Review and Mine and the single quotes around Fav stay as they were.
    QTest::newRow("counters of a drill (UpdateWordRecord)")
        << counted("TestRight", "TestTotal", 1)
        << Replacements{{"TestTotal=\"3\"", "TestTotal=\"4\""},
                        {"Fav='1'/>", "Fav='1' TestRight=\"1\"/>"}};
    // Position 2 is the element with content. The new Fav goes before its ">", and the closing tag
    // is untouched.
    QTest::newRow("flag and count (UpdateWordRecord)")
        << counted("Fav", "TestTotal", 2)
        << Replacements{{"TestTotal=\"7\">", "TestTotal=\"8\" Fav=\"1\">"}};
    // Only TestRight of the second element changes, from 2 to 3. That element's single-quoted
    // Review stays as written.
    QTest::newRow("drill's change (ApplyWordRecordUpdate)") << Writer([](const QString &path) {
        return ApplyWordRecordUpdate(path, {QStringLiteral("2"), QStringLiteral("TestRight"),
                                            QString(), QString(), QString()});
    }) << Replacements{{"TestRight=\"2\"", "TestRight=\"3\""}};
    // An empty value empties the existing Fav and keeps its single quotes. Where Fav is missing,
    // it is added as Fav="".
    QTest::newRow("several records (SetRecordsAttribute)") << Writer([](const QString &path) {
        return SetRecordsAttribute(path, {1, 2}, QStringLiteral("Fav"), QString());
    }) << Replacements{{"Fav='1'", "Fav=''"}, {"TestTotal=\"7\">", "TestTotal=\"7\" Fav=\"\">"}};
    // Two updates on position 1. The counters behave as in the first row, and Review is replaced
    // in place, keeping its place among the other attributes.
    QTest::newRow("new-word practice with its schedule")
        << Writer([](const QString &path) {
               return ApplyWordRecordUpdates(
                   path, {{QStringLiteral("1"), QStringLiteral("TestTotal"), QString(),
                           QStringLiteral("TestRight"), QString()},
                          {QStringLiteral("1"), QStringLiteral("Review"),
                           QStringLiteral("2027-01-03 15 2.50 3"), QString(), QString()}});
           })
        << Replacements{{"Review=\"2026-12-19 6 2.50 2\" TestTotal=\"3\"",
                         "Review=\"2027-01-03 15 2.50 3\" TestTotal=\"4\""},
                        {"Fav='1'/>", "Fav='1' TestRight=\"1\"/>"}};
    // This update empties Fav and counts TestTotal up, and the unknown Review is left untouched.
    QTest::newRow("new-word practice without the schedule") << Writer([](const QString &path) {
        return ApplyWordRecordUpdates(path, {{QStringLiteral("1"), QStringLiteral("Fav"), QString(),
                                              QStringLiteral("TestTotal"), QString()}});
    }) << Replacements{{"TestTotal=\"3\"", "TestTotal=\"4\""}, {"Fav='1'", "Fav=''"}};
    // Removing a word from the book empties Fav rather than deleting the attribute.
    QTest::newRow("new-word book: remove")
        << Writer([](const QString &path) { return RemoveNewWords(path, {1}); })
        << Replacements{{"Fav='1'", "Fav=''"}};
    // The schedule grew from the counters, so it is cleared with them.
    QTest::newRow("new-word book: clear the counters")
        << Writer([](const QString &path) { return ClearPracticeRecords(path, {2}); })
        << Replacements{{"TestRight=\"2\"", "TestRight=\"\""},
                        {"Review='2026-12-20 1 2.30 1'", "Review=''"},
                        {"TestTotal=\"7\"", "TestTotal=\"\""}};
    // FlagNewWords returns a result whose saved field is the writer's outcome. Fav is added to the
    // element that had none.
    QTest::newRow("dictation list: flag") << Writer([](const QString &path) {
        return FlagNewWords(path, {QStringLiteral("2")}).saved;
    }) << Replacements{{"TestTotal=\"7\">", "TestTotal=\"7\" Fav=\"1\">"}};
}

// Writes Original into a fresh file, runs the row's writer, applies the expected edits to a copy
// of Original in turn, and compares whole files.
void TestExtraAttributes::writersKeepThem() {
    QFETCH(Writer, writer);
    QFETCH(Replacements, changes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hanzi1.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(Original), Original.size());
    file.close();

    QVERIFY(writer(path));
    QByteArray expected = Original;
    for (const auto &[from, to] : changes) {
        // Each searched text must occur exactly once in the bytes as they stand after the earlier
        // edits, so an edit cannot land on the wrong element.
        QCOMPARE(expected.count(from), 1);
        expected.replace(from, to);
    }
    QCOMPARE(ReadFileBytes(path), expected);
}

// Reads a fresh copy of Original and checks that the unknown attributes leave the known values
// unchanged.
void TestExtraAttributes::readersPassThemOver() {
    // The readers see the words as if the extra attributes were not there.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hanzi1.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(Original), Original.size());
    file.close();
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(path, records));
    // Two records: the comment gives none.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].english, QStringLiteral("apple"));
    // The character references in yinbiao are resolved: &apos; becomes a quote and &#230; becomes
    // æ.
    QCOMPARE(records[0].phonetic, QStringLiteral("['\u00e6pl]"));
    QCOMPARE(records[0].testTotal, 3);
    // The single-quoted Fav='1' still counts as a new word.
    QVERIFY(records[0].isNewWord());
    QCOMPARE(records[1].testRight, 2);
    QCOMPARE(records[1].testTotal, 7);
    // Only the flagged word is listed. Its position is 1 because the comment takes position 0.
    const QList<NewWordRow> rows = ListNewWords(path);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].english, QStringLiteral("apple"));
    QCOMPARE(rows[0].position, 1);
}

QTEST_GUILESS_MAIN(TestExtraAttributes)
#include "tst_extraattributes.moc"
