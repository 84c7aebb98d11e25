/*
 * Turns a handed-in sheet into the records kept for it and chooses what a sheet of mistakes shows.
 * RecordSubmission groups the judged answer controls by their item's place on the sheet. It fills
 * each item record's text and key once from MistakeItemText and MistakeItemKey and then appends
 * one unit per control. MistakeSheetItems and AnswerKeyLinesOf both work with indexes into the
 * paper's item list. The first picks the items to show with their heading and passages. The second
 * keeps only those items' lines from the whole paper's key, so the numbers match the full paper.
 */
#include "testpaper/PaperAttemptRecord.h"

#include "testpaper/PaperControls.h"

#include <QMap>
#include <QSet>

QString MistakeItemText(const PaperItem &item, int length) {
    QString text = item.title();
    const QString stem = item.value("item1").trimmed();
    if (!stem.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("　")) + stem;
    // simplified() folds line breaks and runs of spaces into single spaces, so the item fits on
    // one line.
    text = text.simplified();
    // With length 160 and a 200-character text, 159 characters are kept and the ellipsis makes
    // 160.
    if (text.size() > length)
        text = text.left(length - 1) + u'…';
    return text;
}

QString MistakeItemKey(const PaperItem &item) {
    QString key = AnswerText(item);
    if (item.type == PaperType::Matching) {
        // The pairs of entry numbers as the learner's answer shows them.
        QStringList pairs;
        const QString digits = key.trimmed();
        // The trimmed key is read as single-character pairs, so "1325" becomes "1-3，2-5". An odd
        // last character is dropped.
        for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
            pairs.append(digits.mid(i, 1) + u'-' + digits.mid(i + 1, 1));
        return pairs.join(QStringLiteral("，"));
    }
    return key.replace(u'|', QStringLiteral("，"));
}

PaperAttempt RecordSubmission(const QList<AnswerControl *> &controls,
                              const QList<PaperItem> &itemsOnSheet) {
    PaperAttempt attempt;
    QMap<int, PaperItemRecord> items; // by place on the sheet, which is paper order
    for (AnswerControl *control : controls) {
        const Verdict verdict = control->verdict();
        if (verdict != Verdict::Right && verdict != Verdict::Wrong)
            continue;
        // "paperItem" is a 1-based place among itemsOnSheet. Controls outside that range are
        // skipped rather than indexed.
        const int place = control->widget()->property("paperItem").toInt();
        if (place < 1 || place > itemsOnSheet.size())
            continue;
        PaperItemRecord &record = items[place];
        // Only the first unit seen for a place fills position, text and key. Later controls of the
        // same item just add their own units.
        if (record.units.isEmpty()) {
            const PaperItem &item = itemsOnSheet.at(place - 1);
            record.position = item.position;
            record.text = MistakeItemText(item);
            record.key = MistakeItemKey(item);
        }
        record.units.append({verdict == Verdict::Right, control->answerText()});
    }
    // QMap yields its values in ascending key order, so the records come out in sheet order.
    attempt.items = items.values();
    return attempt;
}

QList<int> MistakeSheetItems(const QList<PaperItem> &items, const QList<int> &positions) {
    const QSet<int> wanted(positions.cbegin(), positions.cend());
    QList<int> shown;
    QSet<int> taken;
    for (int i = 0; i < items.size(); ++i) {
        if (!wanted.contains(items[i].position))
            continue;
        // Back to the section heading: it and the passages under it come first.
        QList<int> context;
        // Walks back from the wanted item, skipping questions and collecting every non-question
        // item up to and including the first section heading. With no heading it walks to the
        // start of the paper.
        for (int j = i - 1; j >= 0; --j) {
            const int type = items[j].type;
            if (PaperType::IsQuestion(type))
                continue;
            context.prepend(j);
            if (type == PaperType::SectionHeading)
                break;
        }
        // Several wanted items under the same heading share their context, and taken keeps it from
        // being shown twice.
        for (int j : std::as_const(context)) {
            if (!taken.contains(j)) {
                taken.insert(j);
                shown.append(j);
            }
        }
        taken.insert(i);
        shown.append(i);
    }
    return shown;
}

QStringList AnswerKeyLinesOf(const QList<PaperItem> &items, const QList<int> &shown) {
    // Lines are matched to items by counting questions and headings in the same order
    // AnswerKeyLines uses. A missing line comes back empty from value().
    const QStringList all = AnswerKeyLines(items);
    // AnswerKeyLines gives a line for each question and each section heading, in order.
    const QSet<int> onSheet(shown.cbegin(), shown.cend());
    QStringList lines;
    int line = 0;
    for (int i = 0; i < items.size(); ++i) {
        const int type = items[i].type;
        if (!PaperType::IsQuestion(type) && type != PaperType::SectionHeading)
            continue;
        if (onSheet.contains(i))
            lines.append(all.value(line));
        ++line;
    }
    return lines;
}
