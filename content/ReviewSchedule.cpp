/*
 * Converts a word's review schedule to and from the text of its Review attribute and works out the
 * next schedule after a right or a wrong answer.
 */
#include "content/ReviewSchedule.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr char DateFormat[] = "yyyy-MM-dd";
// Eases are kept to two decimals, as they are written: reading a file back gives the same state.
double rounded(double ease) {
    // For example, 2.456 becomes 2.46.
    return std::round(ease * 100.0) / 100.0;
}

double boundedEase(double ease) {
    // Clamps to 1.3..2.5 before rounding: an ease of 1.25 becomes 1.3.
    return rounded(std::clamp(ease, ReviewSchedule::LowestEase, ReviewSchedule::StartEase));
}

} // namespace

QString ReviewSchedule::toText() const {
    if (!due.isValid())
        return QString();
    return due.toString(QLatin1StringView(DateFormat)) + u' ' + QString::number(interval) + u' ' +
           QString::number(ease, 'f', 2) + u' ' + QString::number(streak);
}

std::optional<ReviewSchedule> ReviewSchedule::fromText(const QString &text) {
    // Fields apart by any run of blanks, tabs or line breaks.
    const QString simplified = text.simplified();
    // Blank text is a word never reviewed, not a failure.
    if (simplified.isEmpty())
        return ReviewSchedule();
    const QStringList fields = simplified.split(u' ');
    if (fields.size() != 4)
        return std::nullopt;
    ReviewSchedule schedule;
    schedule.due = QDate::fromString(fields[0], QLatin1StringView(DateFormat));
    bool intervalOk = false;
    bool easeOk = false;
    bool streakOk = false;
    const int interval = fields[1].toInt(&intervalOk);
    const double ease = fields[2].toDouble(&easeOk);
    const int streak = fields[3].toInt(&streakOk);
    if (!schedule.due.isValid() || !intervalOk || !easeOk || !streakOk || !std::isfinite(ease))
        return std::nullopt;
    // Readable values out of range are pulled in: an interval of -3 becomes 0, one of 5000 becomes
    // 3650, and a negative streak becomes 0.
    schedule.interval = std::clamp(interval, 0, LongestInterval);
    schedule.ease = boundedEase(ease);
    schedule.streak = std::max(streak, 0);
    return schedule;
}

ReviewSchedule ReviewSchedule::read(const QString &text) {
    return fromText(text).value_or(ReviewSchedule());
}

ReviewSchedule ReviewSchedule::afterRight(const QDate &today) const {
    ReviewSchedule next = *this;
    // The streak stops at the largest int instead of overflowing.
    next.streak = streak == std::numeric_limits<int>::max() ? streak : streak + 1;
    if (next.streak == 1)
        next.interval = 1;
    else if (next.streak == 2)
        next.interval = 6;
    else
        next.interval =
            std::min(LongestInterval, std::max(interval + 1, int(std::lround(interval * ease))));
    next.ease = boundedEase(ease + EaseAfterRight);
    next.due = today.addDays(next.interval);
    return next;
}

ReviewSchedule ReviewSchedule::afterWrong(const QDate &today) const {
    ReviewSchedule next = *this;
    next.streak = 0;
    next.interval = 0;
    next.ease = boundedEase(ease - EaseAfterWrong);
    // Due today, so isDue(today) holds at once.
    next.due = today;
    return next;
}

ReviewClock SystemReviewClock() {
    return [] {
        return QDate::currentDate();
    };
}
