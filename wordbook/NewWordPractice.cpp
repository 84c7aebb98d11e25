/*
 * Holds the state of a new-word drill and turns each answer into WordRecordUpdate values, which
 * ApplyWordRecordUpdates writes to the word file with one load and one save. load() comes first:
 * it rebuilds the practice set and the option pools and resets the cursor. start() and next() move
 * the cursor m_index and clear the per-word wrong count and miss flag. answerChoice, answerHint
 * and judge all act on the word under that cursor, and scheduleStep shares m_missed with them so a
 * schedule steps back once per showing. The rest computes view rectangles from sizes, keeps the
 * review-order setting in the ini file, and supplies the views' fixed texts.
 */
#include "wordbook/NewWordPractice.h"

#include "common/Random.h"
#include "content/AtomicFile.h"
#include "content/FieldCodec.h"
#include "content/IniFile.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"
#include "wordbook/SpellingDrill.h"

#include <QSet>
#include <algorithm>

NewWordPractice::NewWordPractice(Random &random)
    : m_random(random) {
}

bool NewWordPractice::load(const QString &wordFile) {
    // Everything is cleared before the file is read, so a file that fails to load leaves an empty
    // set and empty pools, and the cursor, wrong count and miss flag start over for the new set.
    m_set.clear();
    m_englishPool.clear();
    m_chinesePool.clear();
    m_index = 0;
    m_wrong = 0;
    m_missed = false;
    XmlDocument document;
    if (!document.load(wordFile))
        return false;
    QList<Word> newWords;
    // position counts every child of the document element, element or not, and becomes the
    // record's position text that ApplyWordRecordUpdates later hands to childAt.
    int position = 0;
    for (const pugi::xml_node record : document.documentElement().children()) {
        if (record.type() == pugi::node_element) {
            const QString english = DecodeField(attributeText(record, "English"));
            const QString chinese = DecodeField(attributeText(record, "Chinese"));
            // Both pools take every element record, new or not, and grow together, so one index
            // means the same record in each; wrong options thus come from the whole volume.
            m_englishPool.append(english);
            m_chinesePool.append(chinese);
            // A record counts as new when its Fav text contains a '1' anywhere; an empty or
            // missing Fav leaves it out of the practice set.
            if (attributeText(record, "Fav").contains(u'1'))
                newWords.append({english, chinese, QString::number(position),
                                 ReviewSchedule::read(attributeText(record, ReviewAttribute))});
        }
        ++position;
    }
    // Each word in turn drawn from those not yet taken.
    while (!newWords.isEmpty())
        m_set.append(newWords.takeAt(m_random.below(int(newWords.size()))));
    if (m_reviewOrder) {
        // Earliest due day first: the longest overdue, then the due, then the rest.
        const QDate today = m_clock();
        std::stable_sort(m_set.begin(), m_set.end(), [&today](const Word &a, const Word &b) {
            return a.schedule.dueOn(today) < b.schedule.dueOn(today);
        });
    }
    return true;
}

void NewWordPractice::start() {
    m_index = 0;
    m_wrong = 0;
    m_missed = false;
}

bool NewWordPractice::next() {
    if (isLast())
        return false;
    ++m_index;
    m_wrong = 0;
    m_missed = false;
    return true;
}

std::optional<WordRecordUpdate> NewWordPractice::scheduleStep(bool right) {
    if (!m_reviewOrder || isEmpty())
        return std::nullopt;
    Word &word = m_set[m_index];
    const QDate today = m_clock();
    if (right && !word.schedule.isDue(today))
        return std::nullopt;
    // m_missed is cleared only by start, next and load, so after the first wrong answer of a
    // showing, further misses return nothing and the schedule steps back once.
    if (!right && m_missed)
        return std::nullopt;
    if (!right)
        m_missed = true;
    word.schedule = right ? word.schedule.afterRight(today) : word.schedule.afterWrong(today);
    // The update sets only the schedule attribute; its empty second name is skipped by
    // ApplyWordRecordUpdates.
    return WordRecordUpdate{word.position, QString::fromLatin1(ReviewAttribute),
                            word.schedule.toText(), QString(), QString()};
}

QList<WordRecordUpdate> NewWordPractice::answerChoice(bool right) {
    if (isEmpty())
        return {};
    // The counter comes first, then the schedule's step when there is one; an empty set gives no
    // changes at all.
    QList<WordRecordUpdate> updates{countChoice(right)};
    if (const std::optional<WordRecordUpdate> step = scheduleStep(right))
        updates.append(*step);
    return updates;
}

QList<WordRecordUpdate> NewWordPractice::answerHint() {
    // A hint costs what a wrong choice costs: one try counted and, with the review order on, one
    // step back unless this showing was already missed.
    return answerChoice(false);
}

bool NewWordPractice::hasChoiceOptions(Direction direction) const {
    const QStringList &pool = direction == Direction::ChooseChinese ? m_chinesePool : m_englishPool;
    // Counts distinct texts exactly: a pool of "cat", "cat", "dog", "pig", "cow" holds four and is
    // enough; texts differing only in spaces count as different here.
    return QSet<QString>(pool.cbegin(), pool.cend()).size() >= 4;
}

std::optional<NewWordPractice::Direction> NewWordPractice::choiceDirection(Direction wanted) const {
    if (hasChoiceOptions(wanted))
        return wanted;
    const Direction other =
        wanted == Direction::ChooseChinese ? Direction::ChooseEnglish : Direction::ChooseChinese;
    if (hasChoiceOptions(other))
        return other;
    return std::nullopt;
}

std::optional<NewWordPractice::ChoiceQuestion>
NewWordPractice::choiceQuestion(Direction direction) {
    if (isEmpty())
        return std::nullopt;
    const bool chooseChinese = direction == Direction::ChooseChinese;
    const QStringList &pool = chooseChinese ? m_chinesePool : m_englishPool;
    const Word word = current();
    const QString answer = chooseChinese ? word.chinese : word.english;
    const QString prompt = chooseChinese ? word.english : word.chinese;
    // A wrong option may not be right as well: the meaning of another word spelt as the prompt,
    // or another word with the prompt's meaning ("hi" and "hello", both "你好").
    const QStringList &promptPool = chooseChinese ? m_englishPool : m_chinesePool;
    QSet<QString> rightToo{answer};
    // Every record whose prompt-side text equals the prompt after trimming adds its other side to
    // rightToo; load fills both pools together, so both bounds are the same.
    for (qsizetype i = 0; i < pool.size() && i < promptPool.size(); ++i) {
        if (promptPool[i].trimmed() == prompt.trimmed())
            rightToo.insert(pool[i]);
    }
    QSet<QString> different(pool.cbegin(), pool.cend());
    different.subtract(rightToo);
    // This can fail even when hasChoiceOptions holds: with four different Chinese texts and two
    // records both spelt "bank", both meanings are right and only two wrong ones remain, so no
    // question is made.
    if (different.size() < 3)
        return std::nullopt;

    QStringList wrong;
    while (wrong.size() < 3) {
        // Draws with repetition from the pool, so a text held by several records comes up more
        // often; right texts and repeats are drawn again, and the check above guarantees three
        // distinct wrong texts exist.
        const QString drawn = pool.at(m_random.below(int(pool.size())));
        if (!rightToo.contains(drawn) && !wrong.contains(drawn))
            wrong.append(drawn);
    }
    ChoiceQuestion question;
    question.question = prompt;
    // The wrong options fill the other positions in draw order: with right at 2, the options are
    // wrong[0], wrong[1], answer, wrong[2].
    question.right = m_random.below(4);
    int nextWrong = 0;
    for (int p = 0; p < 4; ++p)
        question.options[p] = p == question.right ? answer : wrong.at(nextWrong++);
    return question;
}

WordRecordUpdate NewWordPractice::countChoice(bool right) const {
    // The "1" values are not written as they stand: ApplyWordRecordUpdates replaces TestTotal and
    // TestRight by CountedUp of their stored text. A wrong choice leaves the second name empty, so
    // only the total moves.
    if (right)
        return {current().position, QStringLiteral("TestTotal"), QStringLiteral("1"),
                QStringLiteral("TestRight"), QStringLiteral("1")};
    return {current().position, QStringLiteral("TestTotal"), QStringLiteral("1"), QString(),
            QString()};
}

NewWordPractice::Judgement NewWordPractice::judge(const QString &typed, Rule rule) {
    using Result = Judgement::Result;
    Judgement judgement;
    if (isEmpty())
        return judgement;
    const QString word = current().english;
    // Enter judges with SpellingRightByEnter; KeyUp and Button both use SpellingRightAsTyped.
    const bool right =
        rule == Rule::Enter ? SpellingRightByEnter(typed, word) : SpellingRightAsTyped(typed, word);
    if (!right) {
        // KeyUp judges on every keystroke, so a wrong result there costs nothing; a wrong Enter or
        // Button counts a try and may step the schedule back.
        if (rule == Rule::KeyUp)
            return judgement; // an unfinished word is not judged
        judgement.result = Result::Wrong;
        judgement.updates = answerChoice(false);
        // Once m_wrong is above zero, a later right spelling of this showing keeps the word in the
        // book.
        ++m_wrong;
        return judgement;
    }
    judgement.result = Result::Right;
    judgement.pause = rule != Rule::Enter;
    // Taken before any move of the cursor, so the window can offer a restart after the last word.
    judgement.wasLastWord = isLast();
    if (m_wrong == 0) {
        // First-try right: Fav is written empty, which load no longer takes as new, and the word
        // counts one try and one success. No schedule step is taken here; the schedule is reset
        // instead.
        judgement.removedFromBook = true;
        judgement.notice = (rule == Rule::KeyUp ? QStringLiteral("单词[ ") : QStringLiteral("[ ")) +
                           word + QStringLiteral(" ]已从生词本删除。");
        judgement.updates.append(
            {current().position, QStringLiteral("Fav"), QString(), QString(), QString()});
        judgement.updates.append(countChoice(true));
        // A word leaving the book leaves its schedule too: should it come back, it was
        // forgotten, and it is due at once.
        Word &word = m_set[m_index];
        if (m_reviewOrder && word.schedule != ReviewSchedule()) {
            word.schedule = ReviewSchedule();
            judgement.updates.append({word.position, QString::fromLatin1(ReviewAttribute),
                                      QString(), QString(), QString()});
        }
        return judgement;
    }
    // A right spelling after misses counts a success and, when the word is due, moves its schedule
    // on.
    judgement.updates += answerChoice(true);
    return judgement;
}

WordRecordUpdate NewWordPractice::countHint() const {
    return countChoice(false);
}

bool ApplyWordRecordUpdates(const QString &path, const QList<WordRecordUpdate> &updates) {
    // No updates means no load and no save, and true.
    if (updates.isEmpty())
        return true;
    XmlDocument document;
    if (!document.load(path))
        return false;
    for (const WordRecordUpdate &update : updates) {
        bool ok = false;
        const int position = update.position.trimmed().toInt(&ok);
        // A position text that is not a number, or a child that is not an element, ends the call
        // before the save, so none of the list's updates reaches the file.
        const pugi::xml_node record = ok ? document.childAt(position) : pugi::xml_node();
        if (record.type() != pugi::node_element)
            return false;
        // Each update carries up to two attribute pairs; a blank name is skipped, so a single
        // change leaves the second pair empty.
        const std::pair<const QString &, const QString &> pairs[] = {{update.name1, update.value1},
                                                                     {update.name2, update.value2}};
        for (const auto &[rawName, value] : pairs) {
            const QString name = rawName.trimmed();
            if (name.isEmpty())
                continue;
            const QByteArray attribute = name.toUtf8();
            const QString next = name == u"TestTotal" || name == u"TestRight"
                                     ? CountedUp(attributeText(record, attribute.constData()))
                                     : value;
            // A failed attribute write also returns before the save, leaving the file as it was.
            if (!document.setAttribute(record, attribute.constData(), next))
                return false;
        }
    }
    return document.save(path);
}

PracticeSpellingLayout LayOutPracticeSpelling(const PracticeSpellingSizes &s) {
    const int w = s.view.width();
    const int h = s.view.height();
    PracticeSpellingLayout l;
    // QRect::right is left + width - 1, hence the "+ 1" before each gap below. An 800 x 600 view
    // with a 520 x 60 box puts the box at (140, 290) and the button row at 349 + 1 + 40 = 390.
    l.typed = QRect(QPoint((w - s.typed.width()) / 2, h / 2 - 10), s.typed);
    l.ruleLabel =
        QRect(QPoint(l.typed.left(), l.typed.top() - s.ruleLabel.height() - 2), s.ruleLabel);
    l.hintButton = QRect(QPoint(l.ruleLabel.right() + 1 + 1, l.ruleLabel.top() - 3), s.hintButton);
    const int rowTop = l.typed.bottom() + 1 + 40;
    l.judge = QRect(QPoint((w - s.button.width()) / 2, rowTop), s.button);
    l.clear = QRect(QPoint(l.judge.left() - 160, rowTop), s.button);
    l.exit = QRect(QPoint(l.judge.left() + 160, rowTop), s.button);
    l.info = QRect(QPoint(l.typed.left(), l.typed.bottom() + 1 + 4), s.info);
    const int removedLeft = l.typed.right() + 1 + 1;
    // With those sizes, the removal label starts at 140 + 519 + 1 + 1 = 661 and is 800 - 2 - 661 =
    // 137 wide; qMax keeps the width at 0 in a narrow view.
    l.removed = QRect(removedLeft, l.typed.top(), qMax(0, w - 2 - removedLeft), s.removedHeight);
    return l;
}

PracticeStartLayout LayOutPracticeStart(const PracticeStartSizes &s) {
    const int w = s.view.width();
    const int h = s.view.height();
    PracticeStartLayout l;
    const int buttonLeft = (w - s.button.width()) / 2;
    // A 1000 x 800 view with 220 x 56 buttons puts them at x 390 with tops 344, 424 and 504; the
    // frame then starts at 322 and the title at 256.
    const int buttonTop = h / 2 - s.button.height();
    l.choice = QRect(QPoint(buttonLeft, buttonTop), s.button);
    l.spelling = QRect(QPoint(buttonLeft, buttonTop + 80), s.button);
    l.close = QRect(QPoint(buttonLeft, buttonTop + 160), s.button);
    // Wide enough for the buttons, the note, the check box, and the title beside the count
    // above it.
    const int frameWidth =
        qMax(qMax(qMax(s.button.width() + 120, s.note.width() + 40), s.option.width() + 40),
             s.title.width() + s.unitInfo.width() + 40);
    const int frameTop = buttonTop - 22;
    const int noteTop = l.close.bottom() + 1 + 16;
    l.note = QRect(QPoint((w - s.note.width()) / 2, noteTop), s.note);
    l.option = QRect(QPoint((w - s.option.width()) / 2, l.note.bottom() + 1 + 12), s.option);
    const int frameBottom = l.option.bottom() + 1 + 16;
    l.frame = QRect((w - frameWidth) / 2, frameTop, frameWidth, frameBottom - frameTop);
    l.title = QRect(QPoint(l.frame.left(), frameTop - 66), s.title);
    l.unitInfo = QRect(QPoint(l.frame.right() + 1 - s.unitInfo.width(),
                              l.title.top() + (s.title.height() - s.unitInfo.height()) / 2),
                       s.unitInfo);
    l.banner =
        QRect(QPoint((w - s.banner.width()) / 2, qMax(0, (l.title.top() - s.banner.height()) / 2)),
              s.banner);
    return l;
}

namespace {
const QString ReviewOrderSection = QStringLiteral("BasicSet");
const QString ReviewOrderKey = QStringLiteral("ReviewBySchedule");
} // namespace

bool ReadReviewOrderChoice(const QString &iniPath) {
    IniFile ini;
    if (!ini.load(iniPath))
        return false;
    // Only the exact text "1" turns the order on; a missing key, any other value or an unreadable
    // file all give false.
    return ini.value(ReviewOrderSection, ReviewOrderKey).value_or(QString()) == u"1";
}

bool WriteReviewOrderChoice(const QString &iniPath, bool on) {
    IniFile ini;
    // A Set.ini that cannot be read is not written over: it holds the content's settings.
    if (!ini.load(iniPath)) {
        ReportSaveFailure({iniPath, 0, SaveFailure::Cause::Unreadable,
                           QStringLiteral("cannot read %1").arg(iniPath)});
        return false;
    }
    // Only this one key is set on the ini as loaded, so the file's other settings are saved back
    // unchanged with it.
    ini.setValue(ReviewOrderSection, ReviewOrderKey,
                 on ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.save();
}

QString ReviewOrderText() {
    return QStringLiteral("按遗忘规律复习");
}

QString ReviewOrderHint() {
    return QStringLiteral(
        "勾选后，生词按复习日期排列：到期最久的生词最先练习，其余按到期的先后排列。"
        "答对的生词隔的天数越来越长，答错的生词当天再练。");
}

QString PracticeUnitInfo(int count) {
    return QStringLiteral("本册共有生词") + QString::number(count) + QStringLiteral("个。");
}

// index is zero-based, so index 0 of 12 reads as word 1 of 12; the spelling view's state text
// counts the same way.
QString ChoiceStateText(int index, int count) {
    return QStringLiteral("　第") + QString::number(index + 1) + QStringLiteral("词，共") +
           QString::number(count) + QStringLiteral("词");
}

QString ChoiceEmptyStateText() {
    return QStringLiteral("本册目前还没有可以练习的生词噢！ ");
}

QString ChoiceEmptyTopicText() {
    return QStringLiteral("没有可以练习的生词噢~~");
}

QString TooFewWordsTitle() {
    return QStringLiteral("生词选择练习说明！");
}

QString TooFewWordsText() {
    return QStringLiteral("本册的单词太少，不足四个不同的选项，无法进行生词的选择练习！\r\r"
                          "请使用拼写练习来巩固本册的生词。");
}

QString ChoiceRestartTitle() {
    return QStringLiteral("是否重新开始生词选择练习？");
}

QString ChoiceRestartText() {
    return QStringLiteral("本册中的生词，在选择练习中已全部完成，你是否要重新进行生词的选择练习呢？"
                          "\r\r点击是，将重新开始本册中生词的选择练习，点击否，返回选择界面。");
}

QString PracticeSpellingStateText(int index, int count) {
    return QStringLiteral("第") + QString::number(index + 1) + QStringLiteral("词，共") +
           QString::number(count) + QStringLiteral("词");
}

QString PracticeSpellingRestartTitle() {
    return QStringLiteral("是否重新开始生词拼写训练？");
}

QString PracticeSpellingRestartText() {
    return QStringLiteral("本册中的生词已经全部拼写完毕，你是否要重新进行生词的拼写呢？\r\r"
                          "点击是，将重新开始本册中生词的拼写练习，点击否，返回选择界面。");
}

QString NoHintTitle() {
    return QStringLiteral("生词提示！");
}

QString NoHintText() {
    return QStringLiteral("没有生词提示！");
}

QString HintTitle() {
    return QStringLiteral("提示！");
}

QString HintText(const QString &word) {
    return QStringLiteral("要拼写的单词为：【") + word +
           QStringLiteral("】\r\r请注意在生词强化练习时，不要经常使用本功能！\r\r"
                          "说明：使用本功能，本词的做错记录自动增加1次！");
}

QStringList PracticeRuleTexts() {
    return {QStringLiteral("1. 单词如果拼写正确会自动判断。"),
            QStringLiteral("2. 一次拼写正确的单词，会从生词本删除。"),
            QStringLiteral("3. 单词实行强化记忆，输入不正确，不能进入下一词。")};
}

QString EmptyBoxText() {
    return QStringLiteral("没有输入单词，请在此处输入单词！");
}
