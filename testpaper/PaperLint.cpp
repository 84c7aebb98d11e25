/*
 * Checks a read paper for problems, each kept as an item position and a text. LintPaper puts the
 * known and unknown items in position order and passes each to a Linter. The Linter records the
 * item's position before it reports, so every problem found in an item carries that position.
 * Paper-wide problems use position 0, which PaperProblemLine prints as belonging to the paper.
 * Item checks cover blank and answer counts, points, single-choice settings, pairs that no
 * sequence of clicks could match, and the media files an item names. Media are checked by a
 * supplied inspector, or else by whether the file exists. PaperPointsAtStake adds up the points
 * each item can lose, saturating rather than wrapping.
 */
#include "testpaper/PaperLint.h"

#include "testpaper/PaperFile.h"

#include <QFileInfo>
#include <limits>

namespace {

// A connection is logged lower entry first, odd (left) with even (right): a pair written
// any other way can never be matched, and the item can never be answered right.
void MatchingPairReasons(const PaperItem &item, QStringList &reasons) {
    // The entry count is twice the rows MatchingRows gives. An odd length gives one reason and
    // stops, since the text cannot be split into pairs.
    const QString pairs = item.value("item9").trimmed();
    const int entries = 2 * MatchingRows(item.value("item9"));
    if (pairs.size() % 2 != 0) {
        reasons.append(QStringLiteral("item9 \"%1\" is not a list of two-digit pairs").arg(pairs));
        return;
    }
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QString pair = pairs.mid(i, 2);
        // digitValue gives -1 for a non-digit, which fails the range test. With 3 rows (6
        // entries), "14" passes, "13" joins one column, "17" is out of range, and "41" is reported
        // with "14" as the suggestion.
        const int first = pair.at(0).digitValue();
        const int second = pair.at(1).digitValue();
        const bool inRange = first >= 1 && second >= 1 && first <= entries && second <= entries;
        if (!inRange || (first + second) % 2 == 0)
            reasons.append(
                QStringLiteral("item9 pair \"%1\" does not join a left entry with a right "
                               "one of the %2 entries")
                    .arg(pair)
                    .arg(entries));
        else if (first > second)
            reasons.append(QStringLiteral("item9 pair \"%1\" is written higher entry first, as no "
                                          "connection is logged; write \"%2\"")
                               .arg(pair, QString(pair.at(1)) + pair.at(0)));
    }
}

// Each pair shown needs one word to strike: digit 1 or 2 for the first pair, 3 or 4 for the
// second; a digit of a pair that is not shown strikes nothing.
void StruckWordReasons(const PaperItem &item, QStringList &reasons) {
    // The first pair is always shown. A pair counts its digits found anywhere in item8: a shown
    // pair needs exactly one, and a hidden pair needs none. So "12" fails pair 1, and "23" fails
    // pair 2 when it is hidden.
    const QString digits = item.value("item8").trimmed();
    const bool second = ShowsSecondPair(item.value("item8"));
    const QList<QPair<QString, bool>> pairs{{QStringLiteral("12"), true},
                                            {QStringLiteral("34"), second}};
    for (int p = 0; p < pairs.size(); ++p) {
        const QString &words = pairs.at(p).first;
        const int named = int(digits.contains(words.at(0))) + int(digits.contains(words.at(1)));
        if (pairs.at(p).second && named != 1)
            reasons.append(
                QStringLiteral("item8 \"%1\" must name one word of pair %2 (digit %3 or %4)")
                    .arg(digits)
                    .arg(p + 1)
                    .arg(words.at(0))
                    .arg(words.at(1)));
        else if (!pairs.at(p).second && named > 0)
            reasons.append(
                QStringLiteral("item8 \"%1\" names a word of pair %2, which is not shown")
                    .arg(digits)
                    .arg(p + 1));
    }
}

} // namespace

QStringList UnanswerableReasons(const PaperItem &item) {
    QStringList reasons;
    // Only matching and word-striking items can give these reasons; every other type returns an
    // empty list.
    if (item.type == PaperType::Matching)
        MatchingPairReasons(item, reasons);
    if (item.type == PaperType::WordStriking)
        StruckWordReasons(item, reasons);
    return reasons;
}

namespace {

class Linter {
public:
    Linter(const ContentLayout &layout, const QString &bookFolder,
           const PaperMediaInspector &inspectMedia)
        : m_layout(layout)
        , m_bookFolder(bookFolder)
        , m_inspectMedia(inspectMedia) {}

    void item(const PaperItem &item) {
        // This must come first, so that report() tags every problem of this item with its
        // position.
        m_position = item.position;
        const int type = item.type;
        if (!item.blanksMatchAnswers())
            report(QStringLiteral("%1 blanks but %2 answers")
                       .arg(item.blankCount())
                       .arg(item.answers().size()));
        // Points matter only where a unit can be wrong: a blank item without blanks has none.
        const bool blankType = !PaperType::BlankMarker(type).isEmpty();
        // A blank type without blanks has no unit that can be wrong, so its points are not
        // checked. The negative test runs only on points that parse.
        const bool judged = (type <= PaperType::ChoiceRow || type == PaperType::TrueFalse) &&
                            (!blankType || item.blankCount() > 0);
        if (judged && !item.pointsValid())
            report(QStringLiteral("item13 \"%1\" is not a whole number of points")
                       .arg(item.value("item13")));
        else if (judged && item.points() < 0)
            report(QStringLiteral("item13 \"%1\" is a negative number of points")
                       .arg(item.value("item13")));
        if (type == PaperType::SingleChoice) {
            if (!ChoiceColumnsValid(item.value("item7")))
                report(QStringLiteral("item7 \"%1\" is not a positive number of columns")
                           .arg(item.value("item7")));
            // The comparison is exact, so "a" or " A" is reported.
            if (!QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D")}
                     .contains(item.value("item6")))
                report(
                    QStringLiteral("item6 \"%1\" is not one of A to D").arg(item.value("item6")));
            // Picture and sound options are checked as media; text options need no file.
            for (const QString &option : ChoiceOptions(item)) {
                if (ChoiceOptionKind(option) == OptionKind::Picture)
                    picture(option, QStringLiteral("picture option"));
                else if (ChoiceOptionKind(option) == OptionKind::Sound)
                    media({m_position, PaperSoundOptionPath(m_layout, option),
                           QStringLiteral("sound option \"%1\"").arg(option), false});
            }
        }
        for (const QString &reason : UnanswerableReasons(item))
            report(reason);
        // Types that usesPicture rejects never show item12, so their picture file is not checked.
        if (item.hasPicture() && usesPicture(type))
            picture(item.value("item12"), QStringLiteral("item picture"));
        const QString listening = item.value("topicsnd");
        // A listening name that is blank after trimming means the item has no listening file.
        if (!listening.trimmed().isEmpty() && usesListening(type))
            media({m_position, PaperListeningPath(m_layout, listening),
                   QStringLiteral("listening file of \"%1\"").arg(listening), false});
    }

    void unknown(const PaperItem &item) {
        m_position = item.position;
        // The raw "ty" text is quoted, since the type number may not parse.
        report(QStringLiteral("type \"%1\" is not one of 1 to 15; the item is skipped")
                   .arg(item.value("ty")));
    }

    QList<PaperProblem> problems;

private:
    static bool usesPicture(int type) {
        using namespace PaperType;
        return type != ChoiceRow && type != TrueFalse && type != SectionHeading &&
               type != UnderlinedPassage && type != FilledPassage;
    }
    static bool usesListening(int type) {
        using namespace PaperType;
        return type == BracketBlanks || type == UnderlineBlanks || type == SingleChoice ||
               type == OpenBracketBlanks || type == OpenUnderlineBlanks;
    }

    void picture(const QString &name, const QString &what) {
        const QString path = PaperPicturePath(m_layout, m_bookFolder, name);
        // An empty path from PaperPicturePath is reported as leaving the content folder and is not
        // checked further.
        if (path.isEmpty())
            report(QStringLiteral("%1 \"%2\" leads outside the content folder").arg(what, name));
        else
            media({m_position, path, QStringLiteral("%1 \"%2\"").arg(what, name), true});
    }
    void media(const PaperMediaFile &file) {
        // The inspector's problems replace the existence test. Without an inspector, isFile is
        // false for directories as well as missing paths.
        if (m_inspectMedia) {
            for (const QString &problem : m_inspectMedia(file))
                report(problem);
        } else if (!QFileInfo(file.path).isFile()) {
            report(MissingFileText(file.what, file.path));
        }
    }
    void report(const QString &text) { problems.append({m_position, text}); }

    const ContentLayout &m_layout;
    QString m_bookFolder;
    PaperMediaInspector m_inspectMedia;
    int m_position = 0;
};

} // namespace

QList<PaperProblem> LintPaper(const PaperRead &paper, const ContentLayout &layout,
                              const QString &bookFolder, const PaperMediaInspector &inspectMedia) {
    Linter linter(layout, bookFolder, inspectMedia);
    // An oversized paper is reported, but its items are still checked.
    if (PaperElementCount(paper) > MaxPaperItems)
        linter.problems.append({0, QStringLiteral("%1 items, more than the %2 a paper may have: "
                                                  "the program refuses to open it")
                                       .arg(PaperElementCount(paper))
                                       .arg(MaxPaperItems)});
    // In paper order, unknown items among the rest.
    QList<const PaperItem *> all;
    for (const PaperItem &item : paper.items)
        all.append(&item);
    for (const PaperItem &item : paper.unknown)
        all.append(&item);
    std::sort(all.begin(), all.end(),
              [](const PaperItem *a, const PaperItem *b) { return a->position < b->position; });
    for (const PaperItem *item : std::as_const(all)) {
        // An item in paper.items whose type lies outside this range is also reported as unknown.
        if (item->type >= PaperType::BracketBlanks && item->type <= PaperType::FilledPassage)
            linter.item(*item);
        else
            linter.unknown(*item);
    }
    const qint64 points = PaperPointsAtStake(paper);
    // The sum comes from PaperPointsAtStake, so items skipped there add nothing here.
    if (points != 100)
        linter.problems.append(
            {0, QStringLiteral("the point values add up to %1, not 100").arg(points)});
    return linter.problems;
}

QString MissingFileText(const QString &what, const QString &path) {
    return QStringLiteral("%1 is missing: %2").arg(what, path);
}

QString UnreadablePaperText(const QString &path, const QString &why) {
    return QStringLiteral("cannot read the paper %1: %2").arg(path, why);
}

QString PaperProblemLine(const PaperProblem &problem) {
    // A position of 0 or below means the problem belongs to the whole paper.
    return problem.position > 0
               ? QStringLiteral("item %1: %2").arg(problem.position).arg(problem.text)
               : QStringLiteral("paper: %1").arg(problem.text);
}

qint64 PaperPointsAtStake(const PaperRead &paper) {
    qint64 total = 0;
    const auto add = [&total](qint64 points, qint64 units) {
        // Each product fits (both factors are below 2^31); only the running sum can run over.
        const qint64 lost = points * units;
        // The builtin stores the wrapped sum and returns true on overflow. The total is then
        // pinned to the limit on the side the product points to, so later additions cannot wrap it
        // back.
        if (__builtin_add_overflow(total, lost, &total))
            total =
                lost < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    };
    for (const PaperItem &item : paper.items) {
        // An item whose blanks and answers disagree is skipped.
        if (!item.blanksMatchAnswers())
            continue; // not built, so nothing of it can be lost
        const qint64 points = item.points();
        switch (item.type) {
        case PaperType::BracketBlanks:
        case PaperType::UnderlineBlanks:
        case PaperType::TrueFalse:
            // Blank and true/false items lose their points once per blank, choice and matching
            // items once, and word-striking items once per character of the trimmed item8, so "13"
            // counts twice. Other types add nothing.
            add(points, item.blankCount());
            break;
        case PaperType::SingleChoice:
        case PaperType::ChoiceList:
        case PaperType::ChoiceRow:
        case PaperType::Matching:
            add(points, 1);
            break;
        case PaperType::WordStriking:
            add(points, item.value("item8").trimmed().size());
            break;
        default:
            break;
        }
    }
    return total;
}
