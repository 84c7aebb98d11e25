#pragma once

#include "drills/MissedWords.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTableWidget;

// The summary at the end of a drill: the words missed and their tries, with "再练这些词" (the
// same drill on those words only) and "返回".
class MissedWordsView : public QFrame {
    Q_OBJECT
public:
    explicit MissedWordsView(QWidget *parent = nullptr);

    void showMissed(const QList<MissedWords::Entry> &missed);
    QTableWidget *table() const { return m_table; }

Q_SIGNALS:
    void practiseAgain();
    void leave();

private:
    QLabel *m_title = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_again = nullptr;
    QPushButton *m_back = nullptr;
};
