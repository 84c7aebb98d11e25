#pragma once

// What the drill panel test programs share: a small content folder with drill words, a program
// context over it with recording dialogs and sound, the main window's two drill timers, and
// helpers that find, click and measure controls.

#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "drills/DictationListWindow.h"
#include "drills/DictationPanel.h"
#include "drills/KeyPointsDocument.h"
#include "drills/KeyPointsWindow.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/MissedWordsView.h"
#include "drills/WordMemoryPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <sys/inotify.h>
#include <unistd.h>

struct Word {
    QString english;
    QString chinese;
};

// Volume 1: unit 1 has five words, unit 2 one phrase, unit 3 two words, unit 4 none.
inline const QList<Word> Unit1 = {{QStringLiteral("apple"), QStringLiteral("苹果")},
                                  {QStringLiteral("banana"), QStringLiteral("香蕉")},
                                  {QStringLiteral("cat"), QStringLiteral("猫")},
                                  {QStringLiteral("dog"), QStringLiteral("狗")},
                                  {QStringLiteral("egg"), QStringLiteral("鸡蛋")}};
inline const QList<Word> Unit2 = {{QStringLiteral("Good afternoon!"), QStringLiteral("下午好")}};
inline const QList<Word> Unit3 = {{QStringLiteral("apple"), QStringLiteral("苹果")},
                                  {QStringLiteral("Tuesday"), QStringLiteral("星期二")}};
// Unit 5: a word with no letter to hide before a usual one.
inline const QList<Word> Unit5 = {{QStringLiteral("?!"), QStringLiteral("问号和叹号")},
                                  {QStringLiteral("cat"), QStringLiteral("猫")}};
// Unit 6: a long phrase first.
inline const QList<Word> Unit6 = {
    {QStringLiteral("What's your telephone number?"), QStringLiteral("你的电话号码是多少？")},
    {QStringLiteral("cat"), QStringLiteral("猫")}};
// Unit 7: five words, but only three different English texts, two of them with two meanings.
inline const QList<Word> Unit7 = {{QStringLiteral("can"), QStringLiteral("能")},
                                  {QStringLiteral("can"), QStringLiteral("罐头")},
                                  {QStringLiteral("bat"), QStringLiteral("蝙蝠")},
                                  {QStringLiteral("bat"), QStringLiteral("球拍")},
                                  {QStringLiteral("cat"), QStringLiteral("猫")}};
// Unit 8: a phrase of 32 characters.
inline const QList<Word> Unit8 = {{QStringLiteral("Excuse me, where is the library?"),
                                   QStringLiteral("打扰一下，图书馆在哪里？")}};

// Unit 9: four long phrases.
inline const QList<Word> Unit9 = {
    {QStringLiteral("Could you tell me the way to the nearest post office?"),
     QStringLiteral("你能告诉我去最近的邮局怎么走吗？")},
    {QStringLiteral("What do you usually do on weekends with your family?"),
     QStringLiteral("你周末通常和家人做什么？")},
    {QStringLiteral("It is important for us to protect the environment."),
     QStringLiteral("保护环境对我们来说很重要。")},
    {QStringLiteral("Many students like to read English books at school."),
     QStringLiteral("许多学生喜欢在学校读英语书。")}};

// Module areas of the main window at 1366 x 768, 1024 x 600 and 800 x 600.
inline const QSize Area1366{1080, 620};
inline const QSize Area1024{738, 465};
inline const QSize Area800{514, 465};

// Writes the drill words above into volume 1's word file.
bool writeWordFile(const QString &programDir);

// Counts the saves of one file: every atomic save renames a finished file over it.
class SaveCounter {
public:
    explicit SaveCounter(const QString &path)
        : m_name(QFileInfo(path).fileName().toUtf8()) {
        m_fd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveCounter() { close(m_fd); }
    // Saves since the last call.
    int take() {
        int saves = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                if (event->len > 0 && m_name == QByteArray(event->name))
                    ++saves;
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return saves;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

template<typename T = QWidget> T *child(QWidget *parent, const char *name) {
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

inline void click(QWidget *parent, const char *name) {
    QWidget *control = child(parent, name);
    QVERIFY2(control && control->isVisible(), name);
    QTest::mouseClick(control, Qt::LeftButton);
}

// The control's rectangle in the panel's coordinates.
inline QRect rectIn(QWidget *panel, QWidget *control) {
    return QRect(control->mapTo(panel, QPoint(0, 0)), control->size());
}

// Every control of the panel that shows stands inside it.
inline void checkAllInside(QWidget *panel) {
    for (QWidget *control : panel->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(panel) || control->isWindow())
            continue;
        QVERIFY2(panel->rect().contains(rectIn(panel, control)),
                 qPrintable(control->objectName() + QStringLiteral(" at %1,%2 %3x%4")
                                                        .arg(rectIn(panel, control).x())
                                                        .arg(rectIn(panel, control).y())
                                                        .arg(control->width())
                                                        .arg(control->height())));
    }
}

// The button shows its key in a badge that stands inside it, clear of its centred caption.
inline void checkKeyBadge(QPushButton *button, const QString &keys) {
    auto *badge = button->findChild<QLabel *>(QStringLiteral("keyBadge"));
    QVERIFY2(badge, qPrintable(button->objectName()));
    QCOMPARE(badge->text(), keys);
    QVERIFY(badge->isVisible());
    QVERIFY2(button->rect().contains(badge->geometry()), qPrintable(button->objectName()));
    const QRect caption =
        QFontMetrics(button->font()).boundingRect(button->rect(), Qt::AlignCenter, button->text());
    QVERIFY2(!caption.intersects(badge->geometry()),
             qPrintable(button->objectName() + QStringLiteral(": \"") + button->text() +
                        QStringLiteral("\" from %1 to %2, badge to %3")
                            .arg(caption.left())
                            .arg(caption.right())
                            .arg(badge->geometry().right())));
    QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(button->accessibleDescription().contains(keys));
}

// No control's tooltip holds `answer`.
inline void checkNoTooltipHolds(QWidget *panel, const QString &answer) {
    for (QWidget *control : panel->findChildren<QWidget *>())
        QVERIFY2(!control->toolTip().contains(answer),
                 qPrintable(control->objectName() + QStringLiteral(": ") + control->toolTip()));
}

inline void pressKey(QWidget *target, Qt::Key key, const QString &text = {},
                     bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(target, &press);
}

class DrillPanelFixture : public QObject {
protected:
    // For each test's init() and cleanup().
    void setUp();
    void tearDown();

    void chooseUnit(int unit);
    QString wordFile() const { return m_context->layout().wordFile(1); }
    WordRecord record(int position) const;
    void showPanel(QWidget *panel);
    void writeKeyPoints(int volume, const QList<QPair<QString, QString>> &units);

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{5};
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<QTimer> m_timers[2];
    std::unique_ptr<QWidget> m_panel;
};
