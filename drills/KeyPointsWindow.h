#pragma once

#include <QWidget>

class ProgramContext;
class QFrame;
class QLabel;
class QLineEdit;
class QTextBrowser;

// The key points of one unit, shown modally over the main window: read from the volume's
// key-points file each time the window shows.
class KeyPointsWindow : public QWidget {
    Q_OBJECT
public:
    explicit KeyPointsWindow(ProgramContext &context, QWidget *parent = nullptr);

    // The book number (13..17) and unit number whose key points are shown.
    void setUnit(int book, int unit);
    int book() const { return m_book; }
    int unit() const { return m_unit; }
    QLabel *titleLabel() const { return m_title; }
    QTextBrowser *textView() const { return m_text; }

    // Reads the key points of the unit into the view (done on every showing).
    void loadKeyPoints();

    // The text's size in percent (Ctrl+wheel, Ctrl +/−, Ctrl+0).
    int zoom() const { return m_zoom; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setZoom(int percent);
    bool zoomKey(const QKeyEvent *event);
    void openFind();
    void closeFind();
    void findNext(bool backward);

    ProgramContext &m_context;
    int m_book = 0;
    int m_unit = 0;
    QLabel *m_title = nullptr;
    QTextBrowser *m_text = nullptr;
    QFrame *m_findBar = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_findResult = nullptr;
    int m_zoom = 100;
};
