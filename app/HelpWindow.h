#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class MainWindow;
class ProgramContext;
class QTextBrowser;
class QUrl;

// The handbook chapter (an anchor of handbook.html) that tells about the window `widget` lies
// in: its own or its nearest ancestor's (the main window's is that of the module shown), "start"
// when none has one.
QString HelpChapterFor(const QWidget *widget);

// The learner's handbook, compiled into the program, in a window of its own.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static QUrl HandbookUrl();

    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the handbook at `chapter` and brings the window to the front.
    void showChapter(const QString &chapter);
    QTextBrowser *browser() const { return m_browser; }

private:
    void placeOnScreen();

    QTextBrowser *m_browser = nullptr;
    bool m_placed = false;
};

// F1 anywhere in the program opens the handbook at the chapter of the window it was pressed in.
// Installed on the application, so that one place serves every window.
class HelpKey : public QObject {
    Q_OBJECT
public:
    ~HelpKey() override;
    // Opens the handbook at the chapter for `widget`'s window.
    void openFor(const QWidget *widget);
    // Opens the handbook at `chapter` (an anchor).
    void openAt(const QString &chapter);
    HelpWindow *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<HelpWindow> m_window;
};

// The 设置 menu's entries "使用帮助" (F1) and "关于 Veltaro".
void AddHelpEntries(MainWindow &main, HelpKey &help, ProgramContext &context);
