#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// When a new word is next due for review, kept in the word file as one extra attribute of its
// record, `Review`, which other readers of the word file pass over:
//
//     Review="<due yyyy-MM-dd> <interval in days> <ease> <right answers in a row>"
//     Review="2026-12-19 6 2.50 2"
//
// The maths follow SM-2 in a simple form: the first right answer brings the word back after one
// day, the second after six, every further one after the last interval times the ease. A wrong
// answer sets the run back to nothing, makes the word due again at once and lowers the ease by
// 0.2 (never below 1.3); a right answer raises it by 0.1 (never above the starting 2.5), so a
// word once forgotten comes back more often until it is known again.
struct ReviewSchedule {
    static constexpr double StartEase = 2.5;
    static constexpr double LowestEase = 1.3;
    static constexpr double EaseAfterRight = 0.1;
    static constexpr double EaseAfterWrong = 0.2;
    // Intervals stop growing at ten years: a word answered right every day for decades must
    // not overflow the date arithmetic.
    static constexpr int LongestInterval = 3650;

    QDate due; // invalid: never reviewed, due at once
    int interval = 0;
    double ease = StartEase;
    int streak = 0; // right answers in a row since the last wrong one

    // The attribute's value; a word never reviewed has none (empty text).
    QString toText() const;
    // Reads an attribute's value. Empty text gives a word never reviewed; anything that is not
    // four well-formed fields gives no value, which callers take as a word never reviewed too.
    // Numbers out of range are brought into it.
    static std::optional<ReviewSchedule> fromText(const QString &text);
    // fromText(), with a word never reviewed for text that cannot be read.
    static ReviewSchedule read(const QString &text);

    ReviewSchedule afterRight(const QDate &today) const;
    ReviewSchedule afterWrong(const QDate &today) const;

    // The day from which the word is due: `due`, or `today` for a word never reviewed.
    QDate dueOn(const QDate &today) const { return due.isValid() ? due : today; }
    bool isDue(const QDate &today) const { return dueOn(today) <= today; }

    friend bool operator==(const ReviewSchedule &, const ReviewSchedule &) = default;
};

// The name of the record's attribute.
inline constexpr char ReviewAttribute[] = "Review";

// Where the schedule takes today's date from; tests give a fixed day.
using ReviewClock = std::function<QDate()>;
ReviewClock SystemReviewClock();
