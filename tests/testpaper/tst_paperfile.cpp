// Reading test papers: list and marker conventions, options, answer key, media paths, lint.
#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperLint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Attribute names and values as written in the fixtures (UTF-8).
using Attributes = QList<std::pair<const char *, const char *>>;

// Turns UTF-8 literals into a QStringList; empty literals stay as empty elements.
QStringList list(std::initializer_list<const char *> items) {
    QStringList texts;
    for (const char *item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}

// A paper file's bytes: one element per item, every attribute but item13 encoded.
QByteArray paperXml(const QList<Attributes> &items, const QByteArray &between = {}) {
    // `between` goes before every item, so a test can put comments or processing instructions
    // between elements and check that the reader skips them.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shijuan>\n";
    for (const Attributes &item : items) {
        xml += between;
        xml += "  <ti";
        for (const auto &[name, value] : item) {
            const QString text = QString::fromUtf8(value);
            // Stores values as paper files do: item13 as plain text, every other value through
            // EncodeField, then XML-escaped.
            const QString stored = qstrcmp(name, "item13") == 0 ? text : EncodeField(text);
            xml += QByteArray(" ") + name + "=\"" + stored.toHtmlEscaped().toUtf8() + '"';
        }
        xml += "/>\n";
    }
    return xml + "</shijuan>\n";
}

// Builds the item in memory with plain texts, as ReadPaper would return them, without any
// encoding.
PaperItem itemOf(int type, const Attributes &attributes) {
    PaperItem item;
    item.type = type;
    for (const auto &[name, value] : attributes)
        item.attributes.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return item;
}

} // namespace

class TestPaperFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitList_data();
    void splitList();
    void blanks_data();
    void blanks();
    void choiceOptions_data();
    void choiceOptions();
    void optionKind_data();
    void optionKind();
    void numbersInValues_data();
    void numbersInValues();
    void matchingRowsAndPairs_data();
    void matchingRowsAndPairs();
    void readPaper();
    void readFailures_data();
    void readFailures();
    void answerKey();
    void mediaPaths_data();
    void mediaPaths();
    void lint();
    void pointsAtStakeDoNotWrap();
    void pointsOfUnbuiltItemsNotCounted();
};

// Splitting on "|" turns an empty value into no elements, but keeps the empty elements made by
// adjacent or trailing separators.
void TestPaperFile::splitList_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("elements");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one") << "is" << QStringList{QStringLiteral("is")};
    QTest::newRow("two") << "is|are" << QStringList{QStringLiteral("is"), QStringLiteral("are")};
    QTest::newRow("adjacent separators")
        << "a||b" << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("trailing separator") << "a|" << QStringList{QStringLiteral("a"), QString()};
}

void TestPaperFile::splitList() {
    QFETCH(QString, value);
    QFETCH(QStringList, elements);
    QCOMPARE(SplitPaperList(value), elements);
}

// item1 holds the text with blanks and item2 the answers. A row matches only when the number of
// answers equals the number of blanks.
void TestPaperFile::blanks_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("match");
    QTest::newRow("no blanks, no answers") << 1 << "Read this."
                                           << "" << 0 << true;
    QTest::newRow("two brackets") << 1 << "I (  ) a boy. She (  ) a girl."
                                  << "am|is" << 2 << true;
    // "am|" splits into two answers, one of them empty, against one blank, so it does not match.
    QTest::newRow("trailing bar gives an extra answer") << 1 << "I (  ) a boy."
                                                        << "am|" << 1 << false;
    QTest::newRow("underline blanks") << 2 << "He ﹏_____ tall, we ﹏___ short."
                                      << "is|are" << 2 << true;
    QTest::newRow("true-false markers") << 8 << "(     ) one (     ) two"
                                        << "√|×" << 2 << true;
    // In a type 1 item, one wide bracket counts as a single blank.
    QTest::newRow("a true-false marker is not two bracket blanks") << 1 << "(     ) one"
                                                                   << "x" << 1 << true;
    // Two underscore runs against one answer: the blanks are counted but do not match.
    QTest::newRow("filled passage") << 15 << "A _______ and a _______."
                                    << "cat" << 2 << false;
    QTest::newRow("open blanks") << 11 << "(  )(  )(  )"
                                 << "a|b|c" << 3 << true;
    // Type 3 counts no blanks, so any answers match.
    QTest::newRow("types without blanks always match") << 3 << "(  )"
                                                       << "x|y" << 0 << true;
}

void TestPaperFile::blanks() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(int, count);
    QFETCH(bool, match);
    PaperItem item;
    item.type = type;
    item.attributes.insert(QStringLiteral("item1"), text);
    item.attributes.insert(QStringLiteral("item2"), answers);
    QCOMPARE(item.blankCount(), count);
    QCOMPARE(item.blanksMatchAnswers(), match);
}

// For type 3 an empty C ends the options while an empty B is kept; type 5 stops at the first empty
// value; type 4 takes six options.
void TestPaperFile::choiceOptions_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("values"); // item2 onwards
    QTest::addColumn<QStringList>("options");
    QTest::newRow("single choice, four")
        << 3 << list({"a", "b", "c", "d"}) << list({"a", "b", "c", "d"});
    QTest::newRow("single choice stops at an empty C")
        << 3 << list({"a", "b", "", "d"}) << list({"a", "b"});
    QTest::newRow("single choice keeps an empty B")
        << 3 << list({"a", "", "c"}) << list({"a", "", "c"});
    QTest::newRow("choice list of six")
        << 4 << list({"a", "b", "c", "d", "e", "f"}) << list({"a", "b", "c", "d", "e", "f"});
    QTest::newRow("choice row stops at the first empty")
        << 5 << list({"a", "b", "c", "", "e"}) << list({"a", "b", "c"});
}

void TestPaperFile::choiceOptions() {
    QFETCH(int, type);
    QFETCH(QStringList, values);
    QFETCH(QStringList, options);
    PaperItem item;
    item.type = type;
    // values[0] becomes item2, values[1] item3, and so on.
    for (int i = 0; i < values.size(); ++i)
        item.attributes.insert(QStringLiteral("item%1").arg(i + 2), values[i]);
    QCOMPARE(ChoiceOptions(item), options);
}

// Extensions are matched without regard to case; a name with both a sound and a picture extension
// is taken as a picture.
void TestPaperFile::optionKind_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << "Good morning!" << int(OptionKind::Text);
    QTest::newRow("png") << "opt_red.png" << int(OptionKind::Picture);
    QTest::newRow("upper-case extension") << "KITE.JPG" << int(OptionKind::Picture);
    QTest::newRow("sound") << "green.mp3" << int(OptionKind::Sound);
    QTest::newRow("picture wins over sound") << "a.mp3.png" << int(OptionKind::Picture);
}

void TestPaperFile::optionKind() {
    QFETCH(QString, option);
    QFETCH(int, kind);
    QCOMPARE(int(ChoiceOptionKind(option)), kind);
}

// One text read two ways. As points, zero and negatives are valid; as columns, only positive
// numbers are, and anything invalid gives 1 column. Surrounding blanks are trimmed, and
// "99999999999" overflows int, so it gives 0 invalid points and 1 column.
void TestPaperFile::numbersInValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("pointsValid");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("columnsValid");
    QTest::newRow("a number") << "2" << 2 << true << 2 << true;
    QTest::newRow("blanks around it") << " 3 " << 3 << true << 3 << true;
    QTest::newRow("empty") << "" << 0 << false << 1 << false;
    QTest::newRow("words") << "five" << 0 << false << 1 << false;
    QTest::newRow("zero columns") << "0" << 0 << true << 1 << false;
    QTest::newRow("negative") << "-2" << -2 << true << 1 << false;
    QTest::newRow("largest int") << "2147483647" << 2147483647 << true << 2147483647 << true;
    QTest::newRow("beyond int") << "99999999999" << 0 << false << 1 << false;
}

void TestPaperFile::numbersInValues() {
    QFETCH(QString, value);
    QFETCH(int, points);
    QFETCH(bool, pointsValid);
    QFETCH(int, columns);
    QFETCH(bool, columnsValid);
    PaperItem item;
    item.type = 3;
    // The points come from item13; the same text is passed straight to the column functions.
    item.attributes.insert(QStringLiteral("item13"), value);
    QCOMPARE(item.points(), points);
    QCOMPARE(item.pointsValid(), pointsValid);
    QCOMPARE(ChoiceColumns(value), columns);
    QCOMPARE(ChoiceColumnsValid(value), columnsValid);
}

// Expected rows by digit count: 1 or 2 digits give 2, 4 give 2, 5 to 7 give 3, 8 give 4. Only a
// single digit hides the second pair, and blanks are trimmed first.
void TestPaperFile::matchingRowsAndPairs_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("secondPair");
    QTest::newRow("one digit") << "2" << 2 << false;
    QTest::newRow("two digits") << "24" << 2 << true;
    QTest::newRow("four") << "1423" << 2 << true;
    QTest::newRow("five") << "14235" << 3 << true;
    QTest::newRow("six") << "142356" << 3 << true;
    QTest::newRow("seven") << "1423567" << 3 << true;
    QTest::newRow("eight") << "14235678" << 4 << true;
    QTest::newRow("blanks are trimmed") << "  1423  " << 2 << true;
    QTest::newRow("one digit with blanks") << " 2 " << 2 << false;
}

void TestPaperFile::matchingRowsAndPairs() {
    QFETCH(QString, value);
    QFETCH(int, rows);
    QFETCH(bool, secondPair);
    QCOMPARE(MatchingRows(value), rows);
    QCOMPARE(ShowsSecondPair(value), secondPair);
}

// Elements are counted from 1 over every ti element, the unknown type 16 included: heading 1,
// blanks 2, unknown 3, choice 4. Unknown items are listed apart and not in `items`.
void TestPaperFile::readPaper() {
    const QByteArray xml = paperXml(
        {{{"ty", "13"}, {"bt", "一、听力（共 30 分）"}},
         {{"ty", "1"},
          {"bt", "1"},
          {"item1", "I (  ) Tom."},
          {"item2", "am"},
          {"item13", "2"},
          {"item11", "left"},
          {"item12", "boy.png"}},
         {{"ty", "16"}, {"bt", "unknown"}},
         {{"ty", "3"}, {"bt", "选择"}, {"item13", "x"}, {"item11", "up"}, {"item12", "kite.png"}}},
        "  <!-- a comment between items -->\n  <?pi ignored?>\n");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("paper.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();

    const PaperRead read = ReadPaper(path);
    QVERIFY(read.ok);
    QCOMPARE(read.items.size(), 3);
    QCOMPARE(read.unknown.size(), 1);
    QCOMPARE(read.unknown.first().position, 3);
    const PaperItem &heading = read.items[0];
    QCOMPARE(heading.type, 13);
    QCOMPARE(heading.title(), QStringLiteral("一、听力（共 30 分）"));
    const PaperItem &blanks = read.items[1];
    QCOMPARE(blanks.position, 2);
    QCOMPARE(blanks.value("item1"), QStringLiteral("I (  ) Tom."));
    // A one-character bt is not taken as a title. Placement "left" with a picture name counts as a
    // picture, while "up" does not; item13 "x" gives 0 points.
    QVERIFY(blanks.title().isEmpty()); // one character is no title
    QVERIFY(blanks.hasPicture());
    QCOMPARE(blanks.value("item13"), QStringLiteral("2"));
    QVERIFY(blanks.value("topicsnd").isEmpty());
    const PaperItem &choice = read.items[2];
    QCOMPARE(choice.position, 4);
    QVERIFY(!choice.hasPicture()); // "up" is too short a placement
    QCOMPARE(choice.points(), 0);
}

void TestPaperFile::readFailures_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A truncated document and an empty one both fail. Every row also checks that a missing path
    // and an empty path fail.
    QTest::newRow("not XML") << QByteArray("<shijuan><ti ty=");
    QTest::newRow("empty file") << QByteArray();
}

void TestPaperFile::readFailures() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!ReadPaperFromBytes(bytes).ok);
    QVERIFY(!ReadPaper(QStringLiteral("/nonexistent/paper.xml")).ok);
    QVERIFY(!ReadPaper(QString()).ok);
}

// Headings give their own key lines. Questions are numbered in order, but the type 10 and type 14
// items add no line and take no number, so type 12 becomes 第12题.
void TestPaperFile::answerKey() {
    const QList<PaperItem> items = {
        itemOf(13, {{"bt", "一、基础知识"}}),
        itemOf(1, {{"item2", "am|is"}}),
        itemOf(10, {{"bt", "阅读"}}),
        itemOf(3, {{"item6", "B"}}),
        itemOf(4, {{"item8", "13"}}),
        itemOf(5, {{"item8", "2456"}}),
        itemOf(6, {{"item9", "1423"}}),
        itemOf(
            7,
            {{"item2", "a"}, {"item3", "an"}, {"item5", "is"}, {"item6", "are"}, {"item8", "24"}}),
        // A struck word that holds a digit is not replaced again.
        itemOf(7, {{"item2", "1st"}, {"item3", "2nd"}, {"item8", "1"}}),
        itemOf(8, {{"item2", "√|×"}}),
        itemOf(9, {{"item2", ""}}),
        itemOf(9, {{"item2", "略"}}),
        itemOf(9, {{"item2", "作文"}}),
        itemOf(14, {{"item2", "a|b"}}),
        itemOf(12, {{"item2", "x|y|z"}}),
    };
    // Lists are joined with "，". Type 4 and 5 digits become letters, "13" becomes AC, while type 6
    // keeps its digits. For type 7, "24" picks the second word of each pair, an and are. An empty
    // written answer becomes 略.
    const QStringList expected = {
        QStringLiteral("一、基础知识"),    QStringLiteral("第1题：am，is"),
        QStringLiteral("第2题：B"),        QStringLiteral("第3题：AC"),
        QStringLiteral("第4题：BDEF"),     QStringLiteral("第5题：1423"),
        QStringLiteral("第6题：anare"),    QStringLiteral("第7题：1st"),
        QStringLiteral("第8题：√，×"),     QStringLiteral("第9题：略"),
        QStringLiteral("第10题：略"),      QStringLiteral("第11题：作文"),
        QStringLiteral("第12题：x，y，z"),
    };
    QCOMPARE(AnswerKeyLines(items), expected);
}

// Pictures resolve under Data/<edition>/TestPicture/<book>, and the script g is read as a plain g.
// A ".." that stays inside the folder is accepted. Climbing out, absolute paths, drive letters and
// an empty name all give an empty path.
void TestPaperFile::mediaPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("relative"); // empty: refused
    QTest::newRow("plain") << "kite.png"
                           << "Data/RJ/TestPicture/book13/kite.png";
    QTest::newRow("script g read as g") << "ɡirl.png"
                                        << "Data/RJ/TestPicture/book13/girl.png";
    QTest::newRow("subfolder") << "opt/red.png"
                               << "Data/RJ/TestPicture/book13/opt/red.png";
    QTest::newRow("dots that stay inside") << "opt/../red.png"
                                           << "Data/RJ/TestPicture/book13/opt/../red.png";
    QTest::newRow("climbing out") << "../../../../outside/secret.png"
                                  << "";
    QTest::newRow("climbing out with backslashes") << "..\\..\\secret.png"
                                                   << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    QTest::newRow("drive letter") << "C:\\Windows\\win.ini"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPaperFile::mediaPaths() {
    QFETCH(QString, name);
    QFETCH(QString, relative);
    QTemporaryDir dir;
    const ContentLayout layout(ContentPaths(dir.path()), QStringLiteral("RJ"));
    const QString path = PaperPicturePath(layout, QStringLiteral("book13"), name);
    // An empty expectation means the path must be refused. Otherwise both paths are compared after
    // cleanPath, because an accepted path may keep its "..".
    if (relative.isEmpty())
        QVERIFY2(path.isEmpty(), qPrintable(path));
    else
        QCOMPARE(QDir::cleanPath(path), QDir::cleanPath(dir.filePath(relative)));
}

void TestPaperFile::lint() {
    QTemporaryDir dir;
    const ContentLayout layout(ContentPaths(dir.path()), QStringLiteral("RJ"));
    // kite.png exists as an empty file, so only gone.png is reported missing.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data/RJ/TestPicture/book13"))));
    QFile present(dir.filePath(QStringLiteral("Data/RJ/TestPicture/book13/kite.png")));
    QVERIFY(present.open(QIODevice::WriteOnly));
    present.close();

    const PaperRead paper = ReadPaperFromBytes(paperXml({
        {{"ty", "1"}, {"item1", "(  )(  )"}, {"item2", "a|b"}, {"item13", "2"}}, // fine
        {{"ty", "1"}, {"item1", "(  )"}, {"item2", "a|"}, {"item13", "2"}},
        {{"ty", "3"},
         {"item2", "kite.png"},
         {"item3", "gone.png"},
         {"item6", "A"},
         {"item7", "two"},
         {"item13", "1.5"}},
        {{"ty", "10"}, {"item11", "left"}, {"item12", "../../../../outside/secret.png"}},
        {{"ty", "99"}},
        {{"ty", "2"}, {"item1", "x"}, {"item13", "1"}, {"topicsnd", "Hello there"}},
        {{"ty", "6"}, {"item13", "none"}, {"item9", "1423"}},  // counts as 0, no problem
        {{"ty", "6"}, {"item13", "5"}, {"item9", "14236578"}}, // "65" is never logged
        {{"ty", "6"}, {"item13", "5"}, {"item9", "1324"}},     // left with left, right with right
        {{"ty", "7"}, {"item13", "5"}, {"item8", "3"}},        // only the first pair is shown
        {{"ty", "7"}, {"item13", "5"}, {"item8", "24"}},       // fine
        {{"ty", "1"}, {"item1", "no blanks here"}, {"item13", ""}}, // nothing to lose: fine
    }));
    QVERIFY(paper.ok);
    const QList<PaperProblem> problems = LintPaper(paper, layout, QStringLiteral("book13"));
    QStringList seen;
    for (const PaperProblem &problem : problems)
        seen << QStringLiteral("%1: %2").arg(problem.position).arg(problem.text);
    // Problems are matched by position, counted from 1, and by part of their text; position 0
    // holds problems of the paper as a whole.
    auto has = [&](int position, const QString &part) {
        for (const PaperProblem &problem : problems)
            if (problem.position == position && problem.text.contains(part))
                return true;
        return false;
    };
    QVERIFY2(has(2, QStringLiteral("1 blanks but 2 answers")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(3, QStringLiteral("item13 \"1.5\"")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(3, QStringLiteral("item7 \"two\"")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(3, QStringLiteral("gone.png")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(4, QStringLiteral("leads outside the content folder")),
             qPrintable(seen.join(u'\n')));
    QVERIFY2(has(5, QStringLiteral("\"99\"")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(6, QStringLiteral("listening file of \"Hello there\"")),
             qPrintable(seen.join(u'\n')));
    QVERIFY2(has(8, QStringLiteral("pair \"65\" is written higher entry first")),
             qPrintable(seen.join(u'\n')));
    QVERIFY2(has(9, QStringLiteral("pair \"13\" does not join")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(9, QStringLiteral("pair \"24\" does not join")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(10, QStringLiteral("must name one word of pair 1")), qPrintable(seen.join(u'\n')));
    QVERIFY2(has(10, QStringLiteral("pair 2, which is not shown")), qPrintable(seen.join(u'\n')));
    // The fixture's points do not come to 100, which is a problem of the paper as a whole.
    QVERIFY2(has(0, QStringLiteral("the point values add up to")), qPrintable(seen.join(u'\n')));
    // Nothing else: the sound item, the present picture and the last pairs are fine.
    QCOMPARE(problems.size(), 13);
}

// Two blanks at 2147483647 points plus a 2-point choice give 4294967296. Summing in qint64 keeps
// this from wrapping in int.
void TestPaperFile::pointsAtStakeDoNotWrap() {
    const PaperRead paper = ReadPaperFromBytes(paperXml({
        {{"ty", "1"}, {"item1", "(  )(  )"}, {"item2", "a|b"}, {"item13", "2147483647"}},
        {{"ty", "3"}, {"item13", "2"}},
    }));
    QCOMPARE(PaperPointsAtStake(paper), qint64(2) * 2147483647 + 2);
}

void TestPaperFile::pointsOfUnbuiltItemsNotCounted() {
    // An item whose answers do not match its blanks is not built, so it costs nothing.
    const PaperRead paper = ReadPaperFromBytes(paperXml({
        {{"ty", "1"}, {"item1", "(  )(  )"}, {"item2", "a|b"}, {"item13", "10"}},
        {{"ty", "1"}, {"item1", "(  )(  )"}, {"item2", "a"}, {"item13", "10"}},
        {{"ty", "8"}, {"item1", "(     )"}, {"item2", "√|×"}, {"item13", "10"}},
        {{"ty", "3"}, {"item13", "5"}},
    }));
    // The second type 1 has one answer for two blanks, and the type 8 has one bracket for two
    // answers, so neither is built. That leaves 2 × 10 for the first item plus 5 for the choice,
    // 25.
    QCOMPARE(PaperPointsAtStake(paper), qint64(2 * 10 + 5));
}

QTEST_MAIN(TestPaperFile)
#include "tst_paperfile.moc"
