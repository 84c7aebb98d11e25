#pragma once

#include "content/WordFile.h"
#include "lessons/WordStudyLayout.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class ProgramContext;
class QTimer;
class QWidget;

// What the word study window knows and does, without widgets: the current unit's words with
// their examples and info texts, the card's word index, automatic browsing through `timauto`,
// adding a word to the new-word book, and playing the sounds behind the window's texts (refused
// while the learner is recording). The window shows what this class holds; tests drive it
// directly.
class WordStudySession : public QObject {
    Q_OBJECT

public:
    static QString BrowseTitle();       // "单词浏览说明！"
    static QString LastWordText();      // "已经是所学课程的最后一个单词了！"
    static QString FirstWordText();     // "已经是所学课程的第一个单词了！"
    static QString RecordingTitle();    // "录音说明！"
    static QString TextRefusal();       // words, meanings and their labels while recording
    static QString ButtonRefusal();     // the sound buttons while recording
    static QString CardNewWordEnding(); // "]已经成功加入生词本！"
    static QString ListNewWordEnding(); // "]已经成功加入到本册的生词本！"
    static constexpr int AutoBrowseMs = 4000;

    // Which refusal a control gives while recording.
    enum class Control { Text, Button };

    explicit WordStudySession(ProgramContext &context, QObject *parent = nullptr);
    // The window the message boxes belong to.
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }

    // The show step: reads the current unit's words from the program context and, from the
    // word file, the examples of every word and the unit's info texts; back to the first word.
    void load();

    int count() const { return m_words.english.size(); }
    int index() const { return m_index; }
    QString word(int i) const { return m_words.english.value(i); }
    QString meaning(int i) const { return m_words.chinese.value(i); }
    QString phonetic(int i) const { return m_words.phonetic.value(i); }
    QString info(int i) const { return m_infos.value(i); }
    // The five examples of word i (empty entries where the word has fewer).
    QList<ExampleText> examples(int i) const;
    // "第" + (index + 1) + "词，共" + count + "词。"
    QString stateText() const;
    // The hint of an English word: the word with the voice suffix, which names its sound file.
    QString wordHint(int i) const;

    // Card navigation; at either end a message box, and at the last word browsing stops.
    void next();
    void previous();
    // `timauto`: runs while automatic browsing is on; each tick is a press of "下一个".
    QTimer *autoTimer() const { return m_autoTimer; }
    bool autoBrowse() const { return m_autoBrowse; }
    void setAutoBrowse(bool on);
    void tick();
    // The window closes: the timer stops, the choice of automatic browsing stays.
    void stop();

    // Puts word i into the new-word book (its `Fav` becomes "1", one save of the word file) and
    // says so with `ending` ("]已经成功加入生词本！" on the card, the list's own ending in the
    // list). A failure says nothing. False when nothing was saved.
    bool addToNewWords(int i, const QString &ending);

    // Whether the learner is recording; while so, playing is refused with a message.
    void setRecordingCheck(std::function<bool()> isRecording) {
        m_isRecording = std::move(isRecording);
    }
    // A click on an English word (its hint is the word with the voice suffix) or on a meaning
    // (its hint is the meaning alone) plays the sound file the hint names on the shared playback
    // channel. False when refused.
    bool playWord(const QString &word, Control control);
    bool playMeaning(const QString &meaning, Control control);
    // The button beside an example sentence plays the sentence's own recording: the sound file
    // named by its sound name, without voice suffix. Refused like a sound button.
    bool playSentence(const QString &soundName);
    // The card's word is pronounced when the card is shown (PlayWordSound).
    void pronounce(int i);

Q_SIGNALS:
    // The card's word changed (next, previous, tick).
    void indexChanged(int index);
    // Automatic browsing was switched (by setAutoBrowse or at the last word).
    void autoBrowseChanged(bool on);

private:
    bool refuse(Control control);

    ProgramContext &m_context;
    QString m_wordFile;
    UnitWords m_words;
    QStringList m_infos;
    QList<Examples> m_examples;
    int m_index = 0;
    bool m_autoBrowse = false;
    QTimer *m_autoTimer;
    std::function<bool()> m_isRecording;
    QWidget *m_dialogParent = nullptr;
};
