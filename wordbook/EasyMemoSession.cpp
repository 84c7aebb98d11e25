/*
 * Reads a volume's word records into memorisation words and steps one run through a group of
 * positions, keeping track of the word on screen. It also places the memorisation window's parts
 * and builds its notice texts. The session's position starts at the group's first position and
 * only grows. hasWord needs the position inside both the word list and the group. After the last
 * word, remember leaves the position one past the group, finished turns true, and the shown word
 * falls back to the group's last word, which flag then targets.
 */
#include "wordbook/EasyMemoSession.h"

#include "content/WordFile.h"
#include "wordbook/NewWordNotice.h"

#include <QDir>

bool ReadEasyMemoWords(const QString &wordFile, QList<EasyMemoWord> &words) {
    // Cleared first, so a file that cannot be read leaves the list empty.
    words.clear();
    QList<WordRecord> records;
    if (!ReadWordRecords(wordFile, records))
        return false;
    words.reserve(records.size());
    for (const WordRecord &record : std::as_const(records))
        words.append({record.english, record.chinese, QString::number(record.position)});
    return true;
}

EasyMemoSession::EasyMemoSession(QList<EasyMemoWord> words, GroupRange range)
    : m_words(std::move(words))
    , m_range(range)
    , m_position(range.first) {
}

bool EasyMemoSession::hasWord() const {
    // All three bounds matter: the position may also lie past the list when the file holds fewer
    // records than the range covers.
    return m_position >= 1 && m_position <= m_words.size() && m_position < m_range.end;
}

EasyMemoWord EasyMemoSession::word() const {
    return hasWord() ? m_words.at(m_position - 1) : EasyMemoWord();
}

bool EasyMemoSession::hasShownWord() const {
    if (!finished())
        return hasWord();
    // Once finished, the shown word is the group's last position, end - 1; for a group of 11..20
    // (end 21) that is 20, valid only if the list has at least 20 words.
    const int last = m_range.end - 1;
    return last >= m_range.first && last >= 1 && last <= m_words.size();
}

EasyMemoWord EasyMemoSession::shownWord() const {
    if (!finished())
        return word();
    // Position end - 1 sits at list index end - 2 because positions count from 1.
    return hasShownWord() ? m_words.at(m_range.end - 2) : EasyMemoWord();
}

bool EasyMemoSession::remember() {
    // For a group 11..20 (end 21): at 20, 21 > 20, so the position is set to 21 and false is
    // returned; at 21 and later the test holds again and the position stays 21.
    if (m_position + 1 > m_range.end - 1) {
        m_position = m_range.end;
        return false;
    }
    ++m_position;
    return true;
}

WordRecordUpdate EasyMemoSession::flag() const {
    // Targets the shown word's record, so after the group is done its last word is the one
    // flagged; the field named Fav is set to "1".
    return {shownWord().position, {}, {}, QStringLiteral("Fav"), QStringLiteral("1")};
}

EasyMemoLayout LayOutEasyMemo(const EasyMemoLayoutSizes &s) {
    const int sw = s.screen.width();
    const int sh = s.screen.height();
    EasyMemoLayout l;
    l.options = QRect(QPoint((sw - s.options.width()) / 2, 20), s.options);
    l.typed = QRect(QPoint((sw - s.typed.width()) / 2, sh * 4 / 7), s.typed);
    // Example on 1920×1080 with a 40-high strip: the box top is 1080*4/7 = 617, so the 150-high
    // text starts at (617 + 40 - 150) / 2 = 253.
    l.shown = QRect(0, (l.typed.top() + s.options.height() - s.shownHeight) / 2, sw, s.shownHeight);
    l.replay = QRect(QPoint((sw - s.replay.width()) / 2,
                            (l.typed.top() + s.options.height() - s.replay.height()) / 2),
                     s.replay);
    l.gauge = QRect(0, sh - s.gaugeHeight, sw, s.gaugeHeight);
    // With a 24-high gauge the gauge top is 1056; the box ends at 682, so 48-high buttons start at
    // (1056 + 683 - 48) / 2 = 845.
    l.buttons = QRect(
        QPoint(l.typed.left(), (l.gauge.top() + l.typed.bottom() + 1 - s.buttons.height()) / 2),
        s.buttons);
    return l;
}

QString WordFileUnreadableText(const QString &path) {
    // The notices break lines with "\r".
    return QStringLiteral("无法读取单词文件：\r") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r\r不能进行轻松背单词！");
}

QString NoRecordAtText(const QString &path, int position) {
    return QStringLiteral("单词文件：\r") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r\r中没有第%1个单词的记录，本组的背诵到此为止！").arg(position);
}

QString EmptyGroupText() {
    return QStringLiteral("所选的组中没有单词（本册的单词比组数少）。\r\r请重新选择分组！");
}

QString EasyMemoAddedText(const QString &english) {
    return AddedToNewWordBookText(english);
}
