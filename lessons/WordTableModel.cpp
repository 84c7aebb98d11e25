/*
 * Turns the volumes' word files into rows for the word table and works out the table's geometry.
 * UnitTableRows reads one unit. SearchAllVolumes scans the file of each volume and labels each hit
 * with captions from the content tree, found through the helpers in the anonymous namespace. The
 * other functions are plain arithmetic on widths and colours, which the window calls again
 * whenever its list is resized.
 */
#include "lessons/WordTableModel.h"

#include "content/ContentLayout.h"
#include "content/ContentTree.h"
#include "content/WordFile.h"

namespace {

// The unit nodes of volume v as the tree holds them (volumes under the first top node).
const QList<ContentTreeNode> *unitNodes(const ContentTree &tree, int volume) {
    if (tree.topLevel.isEmpty())
        return nullptr;
    const QList<ContentTreeNode> &volumes = tree.topLevel.first().children;
    // Volumes are counted from 1, so volume 2 is the second child of the first top node. A volume
    // out of range gives null rather than an index past the list.
    if (volume < 1 || volume > volumes.size())
        return nullptr;
    return &volumes[volume - 1].children;
}

QString volumeCaption(const ContentTree &tree, int volume) {
    // A volume the tree does not hold falls back to VolumeName, so a hit still shows some volume
    // text.
    if (!tree.topLevel.isEmpty() && volume >= 1 && volume <= tree.topLevel.first().children.size())
        return tree.topLevel.first().children[volume - 1].caption;
    return VolumeName(volume);
}

// The caption of the first unit of the volume whose key the record's element name contains,
// as the table would list it when that unit is chosen.
QString unitCaption(const ContentTree &tree, int volume, const QString &elementName) {
    const QList<ContentTreeNode> *units = unitNodes(tree, volume);
    if (!units)
        return {};
    // Units are tried in tree order, and the first whose key occurs in the element name wins. If
    // none matches, the caption is empty, and PlaceText then shows the volume caption alone.
    for (qsizetype u = 0; u < units->size(); ++u) {
        if (elementName.contains(UnitKey(volume, int(u + 1))))
            return units->at(u).caption;
    }
    return {};
}

} // namespace

QList<WordTableRow> UnitTableRows(const QString &wordFile, const QString &unitKey) {
    UnitWords words;
    QList<WordTableRow> rows;
    if (!ReadUnitWords(wordFile, unitKey, words))
        return rows;
    // The English list sets the row count. A shorter Chinese, transcription or position list gives
    // empty values and position 0 for the missing entries instead of failing.
    rows.reserve(words.english.size());
    for (qsizetype i = 0; i < words.english.size(); ++i) {
        WordTableRow row;
        row.number = QString::number(i + 1);
        row.english = words.english[i];
        row.chinese = words.chinese.value(i);
        row.phonetic = words.phonetic.value(i);
        row.position = words.positions.value(i).toInt();
        rows.append(std::move(row));
    }
    return rows;
}

QList<WordTableRow> SearchAllVolumes(const ContentLayout &layout, const ContentTree &tree,
                                     const QString &text) {
    QList<WordTableRow> rows;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return rows;
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        QList<WordRecord> records;
        if (!ReadWordRecords(layout.wordFile(volume), records))
            continue;
        const QString volumeText = volumeCaption(tree, volume);
        for (const WordRecord &record : records) {
            if (!record.english.contains(wanted, Qt::CaseInsensitive) &&
                !record.chinese.contains(wanted, Qt::CaseInsensitive))
                continue;
            WordTableRow row;
            // Numbering runs through all volumes: the first hit of volume 2 follows on from the
            // last hit of volume 1 instead of starting again at 1.
            row.number = QString::number(rows.size() + 1);
            row.english = record.english;
            row.chinese = record.chinese;
            row.phonetic = record.phonetic;
            row.place = PlaceText(volumeText, unitCaption(tree, volume, record.elementName));
            row.volume = volume;
            row.position = record.position;
            rows.append(std::move(row));
        }
    }
    return rows;
}

QString PlaceColumnCaption() {
    return QStringLiteral("所在单元");
}

QString PlaceText(const QString &volumeCaption, const QString &unitCaption) {
    if (unitCaption.isEmpty())
        return volumeCaption;
    return volumeCaption + QStringLiteral(" · ") + unitCaption;
}

QColor TableRowColor(int row) {
    return row % 2 == 0 ? QColor(124, 206, 248) : QColor(120, 180, 218);
}

QList<int> TableColumnWidths(int listWidth, bool withPlace) {
    const bool narrow = listWidth < NarrowListWidth;
    const int number = narrow ? NarrowNumberColumnWidth : NumberColumnWidth;
    const int rest = qMax(0, listWidth - number);
    if (withPlace)
        return {number, rest * 22 / 100, rest * 26 / 100, rest * 20 / 100, rest * 32 / 100};
    // A narrow list keeps a transcription such as /ɡʊd ˈiːvnɪŋ/ on one line: meanings wrap
    // between their characters, transcriptions only at their few blanks.
    if (narrow)
        return {number, rest * 28 / 100, rest * 36 / 100, rest * 36 / 100};
    // Example: a 600-pixel list gives 80, 156, 208 and 156. A 400-pixel list is narrow and gives
    // 50, 98, 126 and 126. Integer division can leave a pixel unassigned.
    return {number, rest * 30 / 100, rest * 40 / 100, rest * 30 / 100};
}

int TableFontPixels(int listWidth) {
    return listWidth < SmallFontListWidth ? 18 : 21;
}

WordTableParts WordTablePartsFor(int windowWidth) {
    WordTableParts parts;
    // Example: at 1000 pixels the tree gets 200, the panel 300 and the table 500. At 800 the tree
    // stops at 160 and the panel at 270, which leaves 370. At 1920 they cap at 270 and 410, which
    // leaves 1240.
    parts.treeWidth = qBound(LeastTreeWidth, windowWidth * 20 / 100, FullTreeWidth);
    parts.panelWidth = qBound(LeastPanelWidth, windowWidth * 30 / 100, FullPanelWidth);
    parts.tableWidth = qMax(0, windowWidth - parts.treeWidth - parts.panelWidth);
    return parts;
}

QList<int> WidenForPieces(QList<int> widths, const QList<int> &least, int donor, int donorLeast) {
    for (int c = 0; c < widths.size() && c < least.size(); ++c) {
        if (c == donor || donor >= widths.size() || least[c] <= widths[c])
            continue;
        // Columns are served from left to right, so an earlier column can use up the donor's spare
        // room first. Example: widths {80,156,208,156}, least {0,200,0,180}, donor 2 keeping 100.
        // Column 1 takes 44 (the donor drops to 164), then column 3 takes 24 (the donor drops to
        // 140). The total width stays the same.
        const int spare = qMax(0, widths[donor] - donorLeast);
        const int moved = qMin(spare, least[c] - widths[c]);
        widths[c] += moved;
        widths[donor] -= moved;
    }
    return widths;
}

int WidestPiece(const QString &text, const std::function<int(const QString &)> &advance) {
    int widest = 0;
    // Runs of blanks give no empty pieces, so an empty or all-blank text gives 0.
    for (const QString &piece : text.split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, advance(piece));
    return widest;
}
