#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct UnitWords;

// The word intervals of the dictation, by the index of the drop-down: 5, 8, 10, 15, 20, 30 and
// 60 seconds, and manual (0).
QStringList DictationIntervalItems();
int DictationIntervalAt(int index); // milliseconds
inline constexpr int DefaultDictationIntervalIndex = 3;

// One dictation: the step reads the next word, records what was typed for the word before, and
// finishes after the last. Never reorders the words and never counts study records.
class DictationSession {
public:
    DictationSession(const UnitWords &unit, QString unitTitle, int intervalMs, bool typing);

    struct Step {
        std::optional<int> wordRead; // index of the word read aloud (none: the finishing step)
        QString countdownText;       // what the countdown label shows now
        int progress = 0;            // 0..100
        QString stateText;
        bool restartIntervalTimer = false;
        bool finished = false;
    };
    // One step. In typing mode `typedText` is what the answer box holds (the answer for the word
    // read before); it is trimmed of blanks and control characters.
    Step step(const QString &typedText = {});
    // The countdown, once a second while there is an interval: the label's text.
    QString countdownTick();
    // The word to read again, if any was read.
    std::optional<int> replayIndex() const;
    // Whether Enter in the answer box moves on: only a non-blank answer does.
    static bool EnterMovesOn(const QString &typedText);

    int position() const { return m_position; }
    bool typing() const { return m_typing; }
    const QStringList &typedAnswers() const { return m_typed; }
    int intervalMs() const { return m_interval; }

private:
    QStringList m_english;
    int m_count = 0;
    QString m_title;
    int m_interval = 0;
    bool m_typing = false;
    int m_position = 0;
    int m_countdown = 0;
    QStringList m_typed;
};

// The rows of the result window.
struct DictationRow {
    int number = 0; // 1-based
    QString english;
    QString chinese;
    QString answer; // "纸上听写" in paper mode
    QString mark;   // "√", "×", or empty in paper mode
    bool wrong = false;
    bool ticked = false;
    QString position;
};
QList<DictationRow> DictationRows(const UnitWords &unit, const QStringList &typedAnswers);
// The words of `unit` whose row is wrong, in their order, to be dictated again.
UnitWords WrongWords(const UnitWords &unit, const QList<DictationRow> &rows);
QString DictationTotalsText(const QList<DictationRow> &rows, bool typing);
// Widths of the columns "正确单词", "单词词义" and "我的答案" in a list `clientWidth` wide.
QList<int> DictationColumnWidths(int clientWidth, bool typing);
// The letters of a wrong answer that are not where the right word has them (those outside the
// longest common subsequence, without regard to case), one flag per typed character.
QList<bool> DifferingLetters(const QString &answer, const QString &word);

QString DictationTitle();
QString DictationNoWordsText();
QString DictationOneWordText();
QString DictationFinishedTitle();
QString DictationFinishedText();
QString DictationStatusNote();
