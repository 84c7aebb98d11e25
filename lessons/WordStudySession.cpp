/*
 * Holds the word study state apart from any widget. load copies the current unit's words from the
 * program context and reads each word's examples and the unit's info texts from the word file. The
 * resulting index drives next, previous and the timer's tick, and each move emits indexChanged for
 * the window to redraw. Automatic browsing is a QTimer whose timeout calls next; reaching the last
 * word switches it off. Every sound request except pronounce first passes through refuse, which
 * asks the window's recording check and shows a message box instead of playing.
 */
#include "lessons/WordStudySession.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"

#include <QTimer>

QString WordStudySession::BrowseTitle() {
    return QStringLiteral("单词浏览说明！");
}
QString WordStudySession::LastWordText() {
    return QStringLiteral("已经是所学课程的最后一个单词了！");
}
QString WordStudySession::FirstWordText() {
    return QStringLiteral("已经是所学课程的第一个单词了！");
}
QString WordStudySession::RecordingTitle() {
    return QStringLiteral("录音说明！");
}
QString WordStudySession::TextRefusal() {
    return QStringLiteral("当前正在录音，不支持单词的朗读噢~~\r\r\r"
                          "请点击“停止”录音的按钮后，再点击相应的单词即可发音。");
}
QString WordStudySession::ButtonRefusal() {
    return QStringLiteral("当前正在录音，不支持单词朗读噢~~\r\r\r"
                          "请点击“停止”录音的按钮后，再点击相应的单词即可发音。");
}
QString WordStudySession::CardNewWordEnding() {
    return QStringLiteral("]已经成功加入生词本！");
}
QString WordStudySession::ListNewWordEnding() {
    return QStringLiteral("]已经成功加入到本册的生词本！");
}

// The timer is a child of the session, so it is deleted with it. Its interval is AutoBrowseMs
// (4000 ms), one word every four seconds while it runs. Only setAutoBrowse(true) or a resume from
// the window starts it.
WordStudySession::WordStudySession(ProgramContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_autoTimer(new QTimer(this)) {
    m_autoTimer->setObjectName(QStringLiteral("timauto"));
    m_autoTimer->setInterval(AutoBrowseMs);
    connect(m_autoTimer, &QTimer::timeout, this, &WordStudySession::tick);
}

void WordStudySession::load() {
    const CurrentUnit &unit = m_context.unit;
    m_wordFile = unit.wordFilePath;
    m_words = unit.words;
    // Back to zero, so a new unit with fewer words than the last position never leaves the index
    // past count().
    m_index = 0;
    // The lists are read afresh at every show, so a second unit never shows the first one's
    // sentences. A file that cannot be read leaves the words without examples and info.
    if (!ReadExamplesOfRecords(m_wordFile, m_words.positions, m_examples))
        m_examples.clear();
    // info(i) reads this list with value(i), so a unit with fewer info entries than words gives
    // empty text rather than an out-of-range read.
    m_infos = ReadUnitField(m_wordFile, unit.unitKey, QStringLiteral("info"));
}

QList<ExampleText> WordStudySession::examples(int i) const {
    QList<ExampleText> list;
    // An index past the list, as after a failed read cleared it, yields no examples.
    if (i < 0 || i >= m_examples.size())
        return list;
    const Examples &e = m_examples[i];
    for (qsizetype k = 0; k < e.sentences.size(); ++k)
        list.append({e.sentences[k], e.translations.value(k), e.soundNames.value(k),
                     e.secondItems.value(k)});
    return list;
}

QString WordStudySession::stateText() const {
    // The index is zero-based, so the first of 20 words shows position 1 and count 20.
    return QStringLiteral("第%1词，共%2词。").arg(m_index + 1).arg(count());
}

QString WordStudySession::wordHint(int i) const {
    return word(i) + m_context.voiceSuffix();
}

void WordStudySession::next() {
    // With 10 words, index 8 moves to 9. At 9, or with no words at all, the branch fails and the
    // end message is shown.
    if (m_index + 1 < count()) {
        ++m_index;
        Q_EMIT indexChanged(m_index);
        return;
    }
    // Browsing stops before the box, so the message is shown once.
    setAutoBrowse(false);
    m_context.dialogs().information(m_dialogParent, BrowseTitle(), LastWordText());
}

void WordStudySession::previous() {
    if (m_index > 0) {
        --m_index;
        Q_EMIT indexChanged(m_index);
        return;
    }
    // At the first word only the message appears; automatic browsing is left as it is.
    m_context.dialogs().information(m_dialogParent, BrowseTitle(), FirstWordText());
}

void WordStudySession::setAutoBrowse(bool on) {
    // The timer is started or stopped even when the flag is unchanged, so the window can resume a
    // paused timer by calling this with true again. QTimer::start restarts a running timer.
    if (on)
        m_autoTimer->start();
    else
        m_autoTimer->stop();
    // The signal fires only on a real change. The window's checkbox mirrors it, and the checkbox's
    // toggled calls back here, so this guard ends that round trip.
    if (m_autoBrowse == on)
        return;
    m_autoBrowse = on;
    Q_EMIT autoBrowseChanged(on);
}

void WordStudySession::tick() {
    next();
}

void WordStudySession::stop() {
    // Only the timer stops; m_autoBrowse keeps the choice so the next show can resume.
    m_autoTimer->stop();
}

bool WordStudySession::addToNewWords(int i, const QString &ending) {
    if (i < 0 || i >= count())
        return false;
    // The word is addressed by its record position in the file, not by its index. A failed save
    // returns false and shows nothing.
    if (!UpdateWordRecord(m_wordFile, m_words.positions[i], QStringLiteral("Fav"),
                          QStringLiteral("1"), QString(), QString()))
        return false;
    m_context.dialogs().information(
        m_dialogParent, BrowseTitle(),
        QStringLiteral("单词[ ") + word(i) + ending + QStringLiteral("\r\r") +
            QStringLiteral("可通过生词练习进行专项训练，以达到巩固本词的目的！"));
    return true;
}

bool WordStudySession::refuse(Control control) {
    // With no check set, nothing is ever refused. The message depends on which kind of control
    // asked.
    if (!m_isRecording || !m_isRecording())
        return false;
    m_context.dialogs().information(m_dialogParent, RecordingTitle(),
                                    control == Control::Text ? TextRefusal() : ButtonRefusal());
    return true;
}

bool WordStudySession::playWord(const QString &word, Control control) {
    if (refuse(control))
        return false;
    m_context.playWord(word);
    return true;
}

bool WordStudySession::playMeaning(const QString &meaning, Control control) {
    if (refuse(control))
        return false;
    // The meaning text itself names the sound file, with no voice suffix, played on the shared
    // channel.
    m_context.playShared(m_context.layout().soundFile(meaning));
    return true;
}

bool WordStudySession::playSentence(const QString &soundName) {
    if (refuse(Control::Button))
        return false;
    m_context.playShared(m_context.layout().soundFile(soundName));
    return true;
}

void WordStudySession::pronounce(int i) {
    // Out-of-range indexes are ignored. This path does not go through refuse.
    if (i >= 0 && i < count())
        m_context.playWord(word(i));
}
