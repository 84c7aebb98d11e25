/*
 * Builds a small content folder under programDir/Data: an optional Set.ini, unit.xml holding one
 * volume node per volume, a hanzi word file per volume, empty paper files for books 13 to 17, and
 * an empty sound file. Each word record is picked from the Words table by the same formula
 * SampleWord uses, so a test can predict any word without reading the files back. Every write is
 * folded into `ok` with &=, so a failed file does not stop the files after it from being written.
 */
#include "SampleContent.h"

#include "content/ContentLayout.h"
#include "content/FieldCodec.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Each row holds an English word, its Chinese text and its phonetic text; column 0 is what
// SampleWord returns and what the English attribute carries.
const char16_t *const Words[][3] = {
    {u"apple", u"苹果", u"ˈæpl"},           {u"book", u"书", u"bʊk"},
    {u"classroom", u"教室", u"ˈklɑːsruːm"}, {u"desk", u"课桌", u"desk"},
    {u"family", u"家庭", u"ˈfæməli"},       {u"garden", u"花园", u"ˈɡɑːdn"},
    {u"happy", u"快乐的", u"ˈhæpi"},        {u"island", u"岛", u"ˈaɪlənd"},
    {u"jacket", u"夹克衫", u"ˈdʒækɪt"},     {u"kitchen", u"厨房", u"ˈkɪtʃɪn"},
    {u"library", u"图书馆", u"ˈlaɪbrəri"},  {u"morning", u"早晨", u"ˈmɔːnɪŋ"},
    {u"notebook", u"笔记本", u"ˈnəʊtbʊk"},  {u"orange", u"橙子", u"ˈɒrɪndʒ"},
    {u"pencil", u"铅笔", u"ˈpensl"},        {u"question", u"问题", u"ˈkwestʃən"},
    {u"river", u"河流", u"ˈrɪvə"},          {u"school", u"学校", u"skuːl"},
    {u"teacher", u"老师", u"ˈtiːtʃə"},      {u"umbrella", u"雨伞", u"ʌmˈbrelə"},
    {u"village", u"村庄", u"ˈvɪlɪdʒ"},      {u"window", u"窗户", u"ˈwɪndəʊ"},
    {u"yellow", u"黄色的", u"ˈjeləʊ"},      {u"zoo", u"动物园", u"zuː"},
};
// Derived from the table size (24 rows), so adding or removing a row changes which word every
// (volume, unit, index) maps to.
constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

// Creates the parent folders first, because QFile does not create them. It truncates any earlier
// file, writes UTF-8 and reports failure to open or to flush; a failed mkpath shows up as a failed
// open.
bool writeText(const QString &path, const QString &text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return file.flush();
}

// Values end up inside double-quoted XML attributes, so &, <, > and quotes must be escaped.
QString escaped(const QString &text) {
    return text.toHtmlEscaped();
}

} // namespace

// Both %1 take the same number, e.g. unit 3 gives "Unit 3 第3单元".
QString SampleUnitCaption(int unit) {
    return QStringLiteral("Unit %1 第%1单元").arg(unit);
}

QString SampleWord(int volume, int unit, int index) {
    // Must match the formula in WriteSampleContent. Example: volume 1, unit 1, index 0 gives (7 +
    // 3 + 0) % 24 = 10, the row "library".
    const int i = (volume * 7 + unit * 3 + index) % WordCount;
    return QString::fromUtf16(Words[i][0]);
}

bool WriteSampleContent(const QString &programDir, const SampleContentOptions &o) {
    const QString data = programDir + QStringLiteral("/Data/");
    bool ok = true;
    // The multi-argument arg() fills %1 with dianDu, %2 with publisher and %3 with gBegin in one
    // pass, so placeholder-like text inside a value is not substituted again. Lines end in CRLF.
    if (o.writeSettings)
        ok &= writeText(data + QStringLiteral("systxt/Set.ini"),
                        QStringLiteral("[BasicSet]\r\nDianDu=%1\r\nJiaoCai=%2\r\nBanBen=RJ\r\n"
                                       "GBegin=%3\r\n[Book]\r\npage=60,58,62,60,70\r\n")
                            .arg(o.dianDu, o.publisher, o.gBegin));

    QString tree = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<units>\n"
                                  "  <top text=\"英语（人教版）\" ImageIndex=\"0\" "
                                  "SelectedIndex=\"0\">\n");
    // Each volume adds one volume node to the tree and writes its own word file within the same
    // pass.
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        tree += QStringLiteral("    <volume text=\"%1\" ImageIndex=\"1\" SelectedIndex=\"2\">\n")
                    .arg(VolumeName(volume));
        // Every volume gets the same unit captions, 1 to unitsPerVolume, including units listed in
        // unitsWithoutWords.
        for (int unit = 1; unit <= o.unitsPerVolume; ++unit)
            tree += QStringLiteral("      <unit text=\"%1\" ImageIndex=\"3\" "
                                   "SelectedIndex=\"4\"/>\n")
                        .arg(escaped(SampleUnitCaption(unit)));
        tree += QStringLiteral("    </volume>\n");

        QString words = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n");
        for (int unit = 1; unit <= o.unitsPerVolume; ++unit) {
            // A listed (volume, unit) still has its unit node in the tree; only its word records
            // are left out.
            if (o.unitsWithoutWords.contains(qMakePair(volume, unit)))
                continue;
            for (int index = 0; index < o.wordsPerUnit; ++index) {
                const int i = (volume * 7 + unit * 3 + index) % WordCount;
                // The element name packs volume, zero-padded unit and index: volume 2, unit 3,
                // index 5 gives "lesson203w5", while index 12 gives "lesson203w12". English and
                // Chinese go through EncodeField and are trimmed; the phonetic text is only
                // escaped.
                words += QStringLiteral("  <lesson%1%2w%3 English=\"%4\" Chinese=\"%5\" "
                                        "yinbiao=\"%6\"/>\n")
                             .arg(volume)
                             .arg(unit, 2, 10, QLatin1Char('0'))
                             .arg(index)
                             .arg(EncodeField(QString::fromUtf16(Words[i][0])).trimmed(),
                                  EncodeField(QString::fromUtf16(Words[i][1])).trimmed(),
                                  escaped(QString::fromUtf16(Words[i][2])));
            }
        }
        words += QStringLiteral("</words>\n");
        ok &= writeText(data + QStringLiteral("RJ/xml/hanzi%1.xml").arg(volume), words);
    }
    tree += QStringLiteral("  </top>\n</units>\n");
    // The tree can only be written after the loop, once the top element is closed.
    ok &= writeText(data + QStringLiteral("RJ/xml/unit.xml"), tree);

    // Each book gets the two default papers unless `papers` has an entry for it. A later entry for
    // the same book replaces an earlier one, and an empty list writes no files, so no folder is
    // created for that book.
    for (int book = 13; book <= 17; ++book) {
        QStringList names = {QStringLiteral("第1单元测试"), QStringLiteral("第2单元测试")};
        for (const auto &entry : o.papers)
            if (entry.first == book)
                names = entry.second;
        for (const QString &name : names)
            ok &= writeText(data + QStringLiteral("RJ/ceshi/book%1/%2.xml").arg(book).arg(name),
                            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<paper/>\n"));
    }
    // An empty QString writes zero bytes, so the sound file exists but has no content.
    ok &= writeText(data + QStringLiteral("sndsoft/move.mp3"), QString());
    return ok;
}
