/*
 * Turns one volume's new words into export bytes and writes them to a file. ReadNewWordEntries
 * picks the new-word records out of a word file, each with its first non-blank example.
 * ExportNewWords then chooses by format between NewWordsTsv, NewWordsKvtml and a PDF drawn from a
 * PrintSheet that BuildNewWordList lays out. Every TSV and KVTML field except the lesson name
 * passes through TsvField, so no control character or line break reaches the output. All bytes are
 * built in memory before WriteFileAtomically runs, so a PDF that fails to draw never touches the
 * file; the remaining functions supply names, suffixes and dialog texts.
 */
#include "wordbook/NewWordExport.h"

#include "content/AtomicFile.h"
#include "content/WordFile.h"
#include "printing/PdfFile.h"
#include "printing/PrintFont.h"
#include "printing/PrintSheet.h"
#include "wordbook/EnglishFont.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QStandardPaths>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// The columns of the word list, in sheet pixels.
constexpr int NumberLeft = 0;
// Columns are separated by 6-pixel gaps: the number column ends at 44 and the word column starts
// at 50, 250 to 256, 416 to 422. The meaning column runs from 422 to the sheet width, 276 pixels
// on a 698-wide sheet.
constexpr int NumberWidth = 44;
constexpr int WordLeft = 50;
constexpr int WordWidth = 200;
constexpr int PhoneticLeft = 256;
constexpr int PhoneticWidth = 160;
constexpr int MeaningLeft = 422;
constexpr int EntryGap = 6;   // above and below the text of an entry
constexpr int ExampleGap = 2; // between the row and its example sentence
constexpr int TextSize = 12;  // points
constexpr int ExampleSize = 10;
constexpr int TitleSize = 18;

// A line under an entry: a writing area one line high draws exactly one line at its bottom.
void addRule(PrintSheet &sheet, int y) {
    PrintElement rule;
    rule.kind = PrintElement::Kind::RuledLines;
    // The one-pixel-high area ends just above y, so the line lies on the border between this entry
    // and the next, which starts at y.
    rule.rect = QRect(0, y - 1, sheet.width(), 1);
    rule.spacing = 1;
    sheet.append(rule);
}

// Other_Control covers tab, CR, LF and the other C0 and C1 controls; the Unicode line and
// paragraph separators count as well, so every character that can end a line is caught.
bool isBreakingSpace(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar(0x85);
}

} // namespace

// An unreadable file yields an empty list and an error: the reader's own reason, or a generic
// "cannot read" message when it gives none.
QList<NewWordEntry> ReadNewWordEntries(const QString &wordFile, QString *error) {
    QList<NewWordEntry> entries;
    QList<WordRecord> records;
    QList<Examples> examples;
    QString why;
    if (!ReadWordRecords(wordFile, records, &why, &examples)) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("cannot read %1").arg(wordFile) : why;
        return entries;
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        const WordRecord &record = records[i];
        if (!record.isNewWord())
            continue;
        NewWordEntry entry{record.english, record.chinese, record.phonetic, QString()};
        // Examples are matched to records by index, so a record with no examples entry, or whose
        // sentences are all blank, keeps an empty example.
        if (i < examples.size()) {
            for (const QString &sentence : examples[i].sentences) {
                if (!sentence.trimmed().isEmpty()) {
                    entry.example = sentence;
                    break;
                }
            }
        }
        entries.append(entry);
    }
    return entries;
}

// Each run of breaking characters collapses to one space before trimming, but an ordinary space
// ends a run. So "a\t\n b" gives "a", two spaces, then "b". Empty input gives an empty field.
QString TsvField(const QString &text) {
    QString field;
    field.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isBreakingSpace(c)) {
            if (!inBreak)
                field += u' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        field += c;
    }
    return field.trimmed();
}

// Each entry's id is its position in the list, and the lesson container refers back to entries by
// those same ids, so both loops must run over the same list in the same order.
QByteArray NewWordsKvtml(const QList<NewWordEntry> &entries, const QString &volumeName) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral(
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("information"));
    xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("Veltaro"));
    xml.writeTextElement(QStringLiteral("title"), NewWordListTitle(volumeName));
    xml.writeEndElement();
    // The word is the first language, its meaning the second.
    xml.writeStartElement(QStringLiteral("identifiers"));
    // Language id 0 is English and 1 Chinese; the translation ids below, 0 for the word and 1 for
    // the meaning, must match these.
    const std::pair<const char *, QString> languages[] = {{"en", QStringLiteral("English")},
                                                          {"zh_CN", QStringLiteral("中文")}};
    for (int id = 0; id < 2; ++id) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        xml.writeTextElement(QStringLiteral("name"), languages[id].second);
        xml.writeTextElement(QStringLiteral("locale"), QString::fromLatin1(languages[id].first));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // Fields are written as the TSV writes them: one line each, no control characters (which
    // XML cannot carry).
    const auto optional = [&xml](const char *name, const QString &text) {
        const QString field = TsvField(text);
        if (!field.isEmpty())
            xml.writeTextElement(QString::fromLatin1(name), field);
    };
    xml.writeStartElement(QStringLiteral("entries"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const NewWordEntry &entry = entries[i];
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("text"), TsvField(entry.english));
        optional("pronunciation", entry.phonetic);
        optional("example", entry.example);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("text"), TsvField(entry.chinese));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // One lesson, the volume, holding every word.
    xml.writeStartElement(QStringLiteral("lessons"));
    xml.writeStartElement(QStringLiteral("container"));
    xml.writeTextElement(QStringLiteral("name"), volumeName);
    xml.writeTextElement(QStringLiteral("inpractice"), QStringLiteral("true"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        xml.writeEmptyElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Every entry yields four fields and three tabs even when fields are empty, e.g. a word with no
// phonetic or example gives "word\tmeaning\t\t\n". No entries give empty bytes.
QByteArray NewWordsTsv(const QList<NewWordEntry> &entries) {
    QString text;
    for (const NewWordEntry &entry : entries) {
        text += TsvField(entry.english) + u'\t' + TsvField(entry.chinese) + u'\t' +
                TsvField(entry.phonetic) + u'\t' + TsvField(entry.example) + u'\n';
    }
    return text.toUtf8();
}

QPageLayout NewWordListPage() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

QString NewWordListTitle(const QString &volumeName) {
    return QStringLiteral("生词本　") + volumeName;
}

// Lays out top-down with a running y. Each addTextBlock returns the bottom of its block, and the
// cell lambda keeps the lowest bottom of the row in `bottom`, so a row is as tall as its tallest
// cell.
void BuildNewWordList(PrintSheet &sheet, const QString &volumeName,
                      const QList<NewWordEntry> &entries) {
    const int width = sheet.width();
    const QFont titleFont = PrintFont(TitleSize);
    const QFont font = PrintFont(TextSize);
    const QFont exampleFont = PrintFont(ExampleSize);
    // English in the Latin face, as on screen: the CJK face prints "don’t" as "don’ t".
    const QFont englishFont = EnglishFont(font);
    const QFont englishExampleFont = EnglishFont(exampleFont);
    QFont bold = font;
    bold.setBold(true);

    int y = sheet.addTextBlock(NewWordListTitle(volumeName), QRect(0, 0, width, 0), titleFont, {},
                               Qt::AlignHCenter);
    y = sheet.addTextBlock(QStringLiteral("共 %1 个生词").arg(entries.size()),
                           QRect(0, y + 2, width, 0), exampleFont, {}, Qt::AlignHCenter);
    // Twelve pixels of space between the count line and the heading row.
    y += 12;

    // The heading row stays with the first entry.
    const int headingTop = y;
    int bottom = y;
    const auto cell = [&](const QString &text, int left, int cellWidth, const QFont &cellFont,
                          int top) {
        bottom = std::max(bottom, sheet.addTextBlock(text, QRect(left, top, cellWidth, 0), cellFont,
                                                     {}, Qt::AlignLeft));
    };
    cell(QStringLiteral("序号"), NumberLeft, NumberWidth, bold, y + EntryGap);
    cell(QStringLiteral("单词"), WordLeft, WordWidth, bold, y + EntryGap);
    cell(QStringLiteral("音标"), PhoneticLeft, PhoneticWidth, bold, y + EntryGap);
    cell(QStringLiteral("词义"), MeaningLeft, width - MeaningLeft, bold, y + EntryGap);
    y = bottom + EntryGap;
    addRule(sheet, y);
    // The heading's top is registered, but the first entry registers none (only i > 0 does below),
    // so the heading and entry 1 form one item that a page does not split.
    sheet.addItemTop(headingTop);

    for (qsizetype i = 0; i < entries.size(); ++i) {
        const NewWordEntry &entry = entries[i];
        const int top = y;
        if (i > 0)
            sheet.addItemTop(top);
        bottom = top;
        const int rowTop = top + EntryGap;
        cell(QString::number(i + 1), NumberLeft, NumberWidth, font, rowTop);
        cell(entry.english, WordLeft, WordWidth, englishFont, rowTop);
        cell(entry.phonetic, PhoneticLeft, PhoneticWidth, englishFont, rowTop);
        cell(entry.chinese, MeaningLeft, width - MeaningLeft, font, rowTop);
        // The example is placed under the tallest cell of the row, spanning from the word column
        // to the right edge; a blank example adds no height.
        if (!entry.example.trimmed().isEmpty())
            cell(entry.example, WordLeft, width - WordLeft, englishExampleFont,
                 bottom + ExampleGap);
        y = bottom + EntryGap;
        addRule(sheet, y);
        sheet.addLineBreak(y);
    }
    // The sheet ends one gap below the last rule; with no entries that is just below the heading's
    // rule.
    sheet.setHeight(y + EntryGap);
}

// Only the PDF branch can fail before writing: an empty result from DrawPdf counts as a failed
// drawing and returns NotDrawn without touching the file. TSV and KVTML bytes, even empty TSV for
// no entries, always go to WriteFileAtomically, whose failure becomes NotSaved.
ExportOutcome ExportNewWords(const QList<NewWordEntry> &entries, NewWordExportFormat format,
                             const QString &path, const QString &volumeName, int *pages,
                             QString *error) {
    QByteArray bytes;
    if (format == NewWordExportFormat::Tsv) {
        bytes = NewWordsTsv(entries);
    } else if (format == NewWordExportFormat::Kvtml) {
        bytes = NewWordsKvtml(entries, volumeName);
    } else {
        PrintSheet sheet(NewWordListWidth);
        BuildNewWordList(sheet, volumeName, entries);
        const QString title = NewWordListTitle(volumeName);
        bytes = DrawPdf(
            {title, QStringLiteral("Veltaro"), NewWordListPage()},
            [&](QPagedPaintDevice &device) { return sheet.print(device, title); }, pages);
        if (bytes.isEmpty()) {
            if (error)
                *error = QStringLiteral("cannot draw the pages of %1").arg(path);
            return ExportOutcome::NotDrawn;
        }
    }
    return WriteFileAtomically(path, bytes, error) ? ExportOutcome::Written
                                                   : ExportOutcome::NotSaved;
}

// The suffix is compared without case, so "Words.PDF" gives Pdf; a missing or other suffix, e.g.
// "words.txt", falls back to TSV.
NewWordExportFormat ExportFormatOfFile(const QString &path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return NewWordExportFormat::Pdf;
    if (suffix.compare(QLatin1String("kvtml"), Qt::CaseInsensitive) == 0)
        return NewWordExportFormat::Kvtml;
    return NewWordExportFormat::Tsv;
}

// For volume "A" and Pdf this is "生词本-A.pdf" inside `folder`; the volume name is used as given.
QString DefaultExportPath(const QString &folder, const QString &volumeName,
                          NewWordExportFormat format) {
    return QDir(folder).filePath(QStringLiteral("生词本-") + volumeName + u'.' +
                                 ExportSuffix(format));
}

// Falls back to the home folder when Qt reports no documents location or the path is not an
// existing folder.
QString DefaultExportFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString ExportButtonText() {
    return QStringLiteral("导出…");
}

QString ExportTitle() {
    return QStringLiteral("导出生词本");
}

QString ExportFormatLabel() {
    return QStringLiteral("请选择导出的格式：");
}

QStringList ExportFormats() {
    return {QStringLiteral("表格文件（TSV，可导入背单词软件）"),
            QStringLiteral("PDF 单词表（可打印）"),
            QStringLiteral("KVTML 词汇文件（KWordQuiz、Parley 可直接打开）")};
}

// Tsv breaks out of the switch to share the final return with any value outside the enum;
// ExportSuffix below does the same.
QString ExportFileFilter(NewWordExportFormat format) {
    switch (format) {
    case NewWordExportFormat::Pdf:
        return QStringLiteral("PDF 单词表 (*.pdf)");
    case NewWordExportFormat::Kvtml:
        return QStringLiteral("KVTML 词汇文件 (*.kvtml)");
    case NewWordExportFormat::Tsv:
        break;
    }
    return QStringLiteral("表格文件 (*.tsv)");
}

QString ExportSuffix(NewWordExportFormat format) {
    switch (format) {
    case NewWordExportFormat::Pdf:
        return QStringLiteral("pdf");
    case NewWordExportFormat::Kvtml:
        return QStringLiteral("kvtml");
    case NewWordExportFormat::Tsv:
        break;
    }
    return QStringLiteral("tsv");
}

QString NothingToExportText(const QString &volumeName) {
    return QStringLiteral("“%1”的生词本中还没有生词，没有可导出的内容。").arg(volumeName);
}

// The path is shown with the platform's native separators, after a carriage return.
QString ExportedText(int words, const QString &path) {
    return QStringLiteral("已将 %1 个生词导出到：\r%2")
        .arg(words)
        .arg(QDir::toNativeSeparators(path));
}

QString NotDrawnText(const QString &path) {
    return QStringLiteral("无法生成 PDF 单词表，文件没有保存。\r\r文件：%1")
        .arg(QDir::toNativeSeparators(path));
}
