/*
 * Checks ReadContentTree, which reads an XML file of nested elements into ContentTreeNode values
 * that each carry a caption, two icon indices and their children. Each test writes its XML through
 * write() into the same unit.xml in a temporary folder that lasts for the whole run, then reads it
 * back. The cases are a normal three-level read, a bad index that stops the build but keeps what
 * came before it, a missing file, nesting at and beyond MaxContentTreeDepth, and a file declared
 * as GB2312.
 */
#include "content/ContentTree.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class ContentTreeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThreeLevels();
    void badIndexStopsBuilding_data();
    void badIndexStopsBuilding();
    void missingFile();
    void deepNestingStopsWithError_data();
    void deepNestingStopsWithError();
    void gb2312CaptionsRead();

private:
    QTemporaryDir m_dir;
    QString write(const QByteArray &xml);
};

// Each call overwrites unit.xml and returns its path even when the open fails, in which case
// nothing is written.
QString ContentTreeTest::write(const QByteArray &xml) {
    const QString path = m_dir.filePath(QStringLiteral("unit.xml"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(xml);
    return path;
}

void ContentTreeTest::readsThreeLevels() {
    // Element names such as top, v1 and u play no part, only their nesting does; the comment node
    // adds no child, and text, ImageIndex and SelectedIndex become caption, imageIndex and
    // selectedIndex.
    const ContentTree tree = ReadContentTree(
        write("<tree><top text=\"英语\" ImageIndex=\"0\" SelectedIndex=\"0\">"
              "<!-- volumes -->"
              "<v1 text=\"七年级上册\" ImageIndex=\"1\" SelectedIndex=\"2\">"
              "<u text=\"Unit 1\" ImageIndex=\"3\" SelectedIndex=\"4\"/>"
              "<u text=\"Unit 2\" ImageIndex=\"3\" SelectedIndex=\"4\"/></v1>"
              "<v2 text=\"七年级下册\" ImageIndex=\"1\" SelectedIndex=\"2\"/></top></tree>"));
    QVERIFY(tree.complete());
    QCOMPARE(tree.topLevel.size(), 1);
    const ContentTreeNode &top = tree.topLevel.first();
    QCOMPARE(top.caption, QStringLiteral("英语"));
    QCOMPARE(top.children.size(), 2);
    QCOMPARE(top.children[0].caption, QStringLiteral("七年级上册"));
    QCOMPARE(top.children[0].imageIndex, 1);
    QCOMPARE(top.children[0].selectedIndex, 2);
    QCOMPARE(top.children[0].children.size(), 2);
    QCOMPARE(top.children[0].children[1].caption, QStringLiteral("Unit 2"));
    QCOMPARE(top.children[1].children.size(), 0);
}

void ContentTreeTest::badIndexStopsBuilding_data() {
    QTest::addColumn<QByteArray>("badUnit");
    QTest::newRow("missing ImageIndex") << QByteArray("<u text=\"Unit 2\" SelectedIndex=\"4\"/>");
    QTest::newRow("non-integer SelectedIndex")
        << QByteArray("<u text=\"Unit 2\" ImageIndex=\"3\" SelectedIndex=\"four\"/>");
}

// The bad unit is the second of three under the first volume, so building stops there: the tree
// keeps top, the first volume and Unit 1, drops Unit 3 and the second volume, and the error names
// Unit 2.
void ContentTreeTest::badIndexStopsBuilding() {
    QFETCH(QByteArray, badUnit);
    const ContentTree tree = ReadContentTree(
        write("<tree><top text=\"英语\" ImageIndex=\"0\" SelectedIndex=\"0\">"
              "<v1 text=\"七年级上册\" ImageIndex=\"1\" SelectedIndex=\"2\">"
              "<u text=\"Unit 1\" ImageIndex=\"3\" SelectedIndex=\"4\"/>" +
              badUnit +
              "<u text=\"Unit 3\" ImageIndex=\"3\" SelectedIndex=\"4\"/></v1>"
              "<v2 text=\"七年级下册\" ImageIndex=\"1\" SelectedIndex=\"2\"/></top></tree>"));
    QVERIFY(!tree.complete());
    QVERIFY(tree.error.contains(QStringLiteral("Unit 2")));
    QCOMPARE(tree.topLevel.size(), 1);
    const ContentTreeNode &volume = tree.topLevel.first().children.first();
    QCOMPARE(tree.topLevel.first().children.size(), 1);
    QCOMPARE(volume.children.size(), 1);
    QCOMPARE(volume.children.first().caption, QStringLiteral("Unit 1"));
}

void ContentTreeTest::missingFile() {
    const ContentTree tree = ReadContentTree(m_dir.filePath(QStringLiteral("none.xml")));
    QVERIFY(!tree.complete());
    QVERIFY(tree.topLevel.isEmpty());
}

void ContentTreeTest::deepNestingStopsWithError_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("deepest allowed") << MaxContentTreeDepth;
    QTest::newRow("one too deep") << MaxContentTreeDepth + 1;
    // 30,000 levels overflowed the stack of the recursive builder; 200,000 does with any frame.
    QTest::newRow("200,000 levels") << 200000;
}

// Builds a chain of depth nested n elements and then a sibling after the chain, so a complete read
// has two top-level nodes.
void ContentTreeTest::deepNestingStopsWithError() {
    QFETCH(int, depth);
    QByteArray xml = "<unit>";
    for (int i = 0; i < depth; ++i)
        xml +=
            "<n text=\"" + QByteArray::number(i + 1) + "\" ImageIndex=\"0\" SelectedIndex=\"0\">";
    for (int i = 0; i < depth; ++i)
        xml += "</n>";
    xml += "<after text=\"after\" ImageIndex=\"0\" SelectedIndex=\"0\"/></unit>";
    const ContentTree tree = ReadContentTree(write(xml));
    // Counts levels by following the first child down from the top level; with depth
    // MaxContentTreeDepth + 1 this gives MaxContentTreeDepth levels, a single top-level node and
    // an error saying how many levels deep the file goes.
    int levels = 0;
    for (const QList<ContentTreeNode> *nodes = &tree.topLevel; !nodes->isEmpty();
         nodes = &nodes->first().children)
        ++levels;
    QCOMPARE(levels, std::min(depth, MaxContentTreeDepth));
    QCOMPARE(tree.complete(), depth <= MaxContentTreeDepth);
    QCOMPARE(tree.topLevel.size(), depth <= MaxContentTreeDepth ? 2 : 1);
    if (depth > MaxContentTreeDepth)
        QVERIFY2(tree.error.contains(QStringLiteral("levels deep")), qPrintable(tree.error));
}

void ContentTreeTest::gb2312CaptionsRead() {
    // The bytes are GBK under a GB2312 declaration, so the caption matches only if the reader
    // follows the declared encoding instead of assuming UTF-8.
    QStringEncoder gbk("GBK");
    const ContentTree tree = ReadContentTree(write(gbk.encode(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<unit><top text=\"七年级上册\" "
        "ImageIndex=\"0\" SelectedIndex=\"0\"/></unit>"))));
    QVERIFY(tree.complete());
    QCOMPARE(tree.topLevel.value(0).caption, QStringLiteral("七年级上册"));
}

QTEST_GUILESS_MAIN(ContentTreeTest)
#include "tst_contenttree.moc"
