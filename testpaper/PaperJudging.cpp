/*
 * Judges a paper's answers and turns the verdicts into marks and a score. The free functions
 * compare one answer with its expected text and give a verdict at once. WordPairJudge and
 * MatchingJudge keep state across clicks and give their verdict when asked. Submit walks the
 * judged units once: it appends a mark picture and its corner for each unit, counts right, wrong
 * and unjudged units, and subtracts each wrong unit's points from the starting 100. InkBounds
 * measures a mark picture so that AnswerPanelMarkRect can place it by its drawn part, and
 * ResultSound picks a sound file from the final score.
 */
#include "testpaper/PaperJudging.h"

#include <QImage>
#include <QRectF>
#include <algorithm>

namespace {

// Full-width digits map onto ASCII by their offset, so '３', three past '０', becomes '3'. The
// listed full-width punctuation and both curly double quotes become their ASCII forms. Every other
// character is left alone.
void foldDigitsAndPunctuation(QString &text) {
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(u'0' + (u - u'０'));
        else if (u == u'！')
            c = u'!';
        else if (u == u'，')
            c = u',';
        else if (u == u'？')
            c = u'?';
        else if (u == u'；')
            c = u';';
        else if (u == u'“' || u == u'”')
            c = u'"';
        else if (u == u'。')
            c = u'.';
    }
}

} // namespace

QString NormaliseBlankAnswer(const QString &text) {
    QString folded = text;
    // Ideographic (U+3000) and ASCII spaces are removed wherever they stand, not only at the ends,
    // so "1 2" and "12" compare equal.
    folded.remove(QChar(0x3000));
    folded.remove(u' ');
    foldDigitsAndPunctuation(folded);
    return folded;
}

Verdict JudgeBlank(const QString &typed, const QString &expected) {
    return NormaliseBlankAnswer(typed) == NormaliseBlankAnswer(expected) ? Verdict::Right
                                                                         : Verdict::Wrong;
}

// Option i (counted from 0) adds the digit i + 1, in option order, so ticks on A and C give "13".
QString TickedDigits(const QList<bool> &ticked) {
    QString digits;
    for (int i = 0; i < ticked.size(); ++i)
        if (ticked[i])
            digits += QChar(u'1' + i);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

Verdict JudgeTicks(const QList<bool> &ticked, const QString &expectedDigits) {
    // Only the expected text is trimmed. The ticked digits always come in ascending order, so an
    // expected "31" never matches.
    return TickedDigits(ticked) == expectedDigits.trimmed() ? Verdict::Right : Verdict::Wrong;
}

Verdict JudgeExact(const QString &chosen, const QString &expected) {
    return chosen == expected ? Verdict::Right : Verdict::Wrong;
}

WordPairJudge::WordPairJudge(bool strikeFirst, bool strikeSecond)
    : m_toStrike{strikeFirst, strikeSecond} {
}

// An index other than 0 or 1 changes nothing. After each click only one word carries a counted
// verdict. With strikeFirst false and strikeSecond true, strike(1) gives {NotCounted, Right} and
// strike(0) gives {NotCounted, Wrong}.
void WordPairJudge::strike(int word) {
    if (word < 0 || word > 1)
        return;
    const int partner = 1 - word;
    m_struck = word;
    if (m_toStrike[word]) {
        m_verdicts[word] = Verdict::Right;
        m_verdicts[partner] = Verdict::NotCounted;
    } else {
        m_verdicts[word] = Verdict::NotCounted;
        m_verdicts[partner] = Verdict::Wrong;
    }
}

MatchingJudge::MatchingJudge(int entryCount, QString expectedPairs)
    : m_states(entryCount, EntryState::Free)
    , m_expected(std::move(expectedPairs)) {
}

// A click that is out of range or on a connected entry does nothing. Otherwise the click looks for
// another selected entry. One of the opposite parity, and so the other column, connects with it:
// clicks on 4 then 1 log "14", lower number first, and return left 1, right 4. A selected entry in
// the same column is freed instead, and the clicked entry becomes the selection. A second click on
// the selected entry skips itself in the loop, so the entry stays selected.
std::optional<MatchingJudge::Connection> MatchingJudge::click(int number) {
    if (number < 1 || number > m_states.size())
        return std::nullopt;
    EntryState &clicked = m_states[number - 1];
    if (clicked == EntryState::Connected)
        return std::nullopt;
    for (int other = 1; other <= m_states.size(); ++other) {
        if (m_states[other - 1] != EntryState::Selected || other == number)
            continue;
        if ((other + number) % 2 == 1) {
            m_states[other - 1] = EntryState::Connected;
            clicked = EntryState::Connected;
            const int low = qMin(other, number);
            const int high = qMax(other, number);
            m_log += QString::number(low) + QString::number(high);
            // Odd entries stand in the left column.
            return Connection{number % 2 == 1 ? number : other, number % 2 == 1 ? other : number};
        }
        m_states[other - 1] = EntryState::Free; // same column: the selection moves
    }
    clicked = EntryState::Selected;
    return std::nullopt;
}

void MatchingJudge::clear() {
    // Clearing the log makes verdict() return Wrong until new connections are made.
    m_states.fill(EntryState::Free);
    m_log.clear();
}

Verdict MatchingJudge::verdict() const {
    // The log must be as long as the expected text, so every expected pair has to be connected.
    // With expected "1436", the log "3614" is judged Right.
    if (m_log.isEmpty() || m_log.size() != m_expected.size())
        return Verdict::Wrong;
    // Pairs are looked for anywhere in the expected text, so their order does not matter.
    for (qsizetype i = 0; i + 1 < m_log.size(); i += 2)
        if (!m_expected.contains(m_log.mid(i, 2)))
            return Verdict::Wrong;
    return Verdict::Right;
}

QRect InkBounds(const QImage &picture) {
    if (picture.isNull())
        return {};
    // Converting to ARGB32 lets every format be read as QRgb. A format without alpha converts to
    // opaque pixels, so its whole area counts as ink.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width();
    int top = argb.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 only when no pixel has any alpha, which gives the empty rectangle.
    if (right < 0)
        return {};
    // Dividing by the device pixel ratio turns device pixels into logical ones, and toAlignedRect
    // rounds outward. Ink from x 3 to 6 at ratio 2 becomes x 1.5, width 2, which is aligned to x
    // 1, width 3.
    const qreal ratio = picture.devicePixelRatio();
    return QRectF(left / ratio, top / ratio, (right - left + 1) / ratio, (bottom - top + 1) / ratio)
        .toAlignedRect();
}

QRect AnswerPanelMarkRect(const QRect &panel, const QSize &picture, const QRect &ink) {
    // A little air between the last option row and the mark.
    constexpr int Gap = 2;
    const int inkTop = ink.isEmpty() ? 0 : ink.top();
    // Subtracting the ink's top raises the picture so that its first drawn row lands Gap px below
    // the panel. For a panel at y 100, 60 high, with ink starting 12 px down, the picture's top is
    // 150 and its ink starts at 162.
    return QRect(QPoint(panel.x() + panel.width() / 2, panel.y() + panel.height() + Gap - inkTop),
                 picture);
}

// Marks follow the units' order. Unjudged units are counted apart from right and wrong and cost no
// points. A word label whose verdict is NotCounted or Unjudged gets no mark and no count.
SubmissionResult Submit(const QList<JudgedUnit> &units, int answerBoxMarkWidth,
                        const PanelMarkInks &panelInks) {
    SubmissionResult result;
    // QRect's right() and bottom() are one short of the edges the marks are placed from.
    for (const JudgedUnit &unit : units) {
        const QRect &r = unit.rect;
        // A rectangle at x 10 that is 50 wide has right() 59, but its mark goes at 60.
        const int rightEdge = r.x() + r.width();
        const int bottomEdge = r.y() + r.height();
        auto wrong = [&](const QString &picture, QPoint at) {
            result.marks.append({picture, at});
            ++result.wrong;
            result.score -= unit.points;
        };
        auto right = [&](const QString &picture, QPoint at) {
            result.marks.append({picture, at});
            ++result.right;
        };
        switch (unit.kind) {
        case JudgedUnit::Kind::AnswerPanel: {
            if (unit.verdict == Verdict::Right)
                right(QStringLiteral("dui.png"),
                      AnswerPanelMarkRect(r, {}, panelInks.right).topLeft());
            else
                wrong(QStringLiteral("cuo.png"),
                      AnswerPanelMarkRect(r, {}, panelInks.wrong).topLeft());
            break;
        }
        case JudgedUnit::Kind::BlankBox: {
            // For a box at y 40 that is 30 high, right and unjudged marks sit at y 60, and a wrong
            // mark sits at y 50, 20 px above the bottom edge.
            const QPoint upper(rightEdge, r.y() + r.height() * 2 / 3);
            if (unit.verdict == Verdict::Right) {
                right(QStringLiteral("dsmall.png"), upper);
            } else if (unit.verdict == Verdict::Unjudged) {
                result.marks.append({QStringLiteral("hssmall.png"), upper});
                ++result.unjudged;
            } else {
                wrong(QStringLiteral("csmall.png"), {rightEdge, bottomEdge - 20});
            }
            break;
        }
        case JudgedUnit::Kind::AnswerBox:
            // The x comes from the box's width alone: the mark's width plus 30 px to the left of
            // it. The y is 80 px above the box's top.
            result.marks.append(
                {QStringLiteral("hslarge.png"), {r.width() - answerBoxMarkWidth - 30, r.y() - 80}});
            ++result.unjudged;
            break;
        case JudgedUnit::Kind::DropDown:
            if (unit.verdict == Verdict::Right)
                right(QStringLiteral("dsmall.png"), {rightEdge, r.y() + r.height() * 2 / 3});
            else
                wrong(QStringLiteral("csmall.png"), {rightEdge, bottomEdge});
            break;
        case JudgedUnit::Kind::WordLabel:
            if (unit.verdict == Verdict::Right)
                right(QStringLiteral("dsmall.png"), {rightEdge, r.y() - 10});
            else if (unit.verdict == Verdict::Wrong)
                wrong(QStringLiteral("csmall.png"), {rightEdge, r.y() - 10});
            break;
        }
    }
    return result;
}

QString ResultSound(qint64 score) {
    // Thresholds are checked from the top down, so 85 gives "test3.mp3" and 0 gives "test9.mp3".
    int number = 9;
    if (score >= 100)
        number = 1;
    else if (score >= 90)
        number = 2;
    else if (score >= 80)
        number = 3;
    else if (score >= 70)
        number = 4;
    else if (score >= 60)
        number = 5;
    else if (score >= 41)
        number = 6;
    else if (score >= 21)
        number = 7;
    else if (score >= 2)
        number = 8;
    return QStringLiteral("test%1.mp3").arg(number);
}
