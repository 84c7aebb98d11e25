/*
 * Shows the missed words in a read-only table with the columns word, meaning and tries, above two
 * buttons that only emit practiseAgain and leave. What those signals do is left to the owner.
 * showMissed() refills the table and then shows and raises the frame over the panel.
 */
#include "drills/MissedWordsView.h"

#include "drills/PanelParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

MissedWordsView::MissedWordsView(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnlmissed"));
    setAccessibleName(QStringLiteral("本次练习小结"));
    PanelParts::Paint(this, PanelParts::BandBackground);
    setFrameShape(QFrame::Box);

    m_title =
        PanelParts::Label(QStringLiteral("lblmissed"), QString(), this, 14, QColor(255, 220, 120));
    m_title->setWordWrap(true);
    // The table starts with no rows; showMissed() sets the row count each time.
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("lvmissed"));
    m_table->setAccessibleName(QStringLiteral("答错的单词"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("单词"), QStringLiteral("词义"), QStringLiteral("尝试次数")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The two text columns share the width, and the tries column takes only what its numbers need.
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    QFont tableFont = m_table->font();
    tableFont.setPointSize(13);
    m_table->setFont(tableFont);

    m_again = PanelParts::Button(QStringLiteral("btnagain"), QStringLiteral("再练这些词"), this);
    m_back = PanelParts::Button(QStringLiteral("btnmissedback"), QStringLiteral("返回"), this);
    for (QPushButton *button : {m_again, m_back}) {
        button->setMinimumSize(150, 46);
        // PanelParts::Button() gives buttons no focus, so it is set back here: in the summary, Tab
        // and the keyboard must reach both buttons.
        button->setFocusPolicy(Qt::StrongFocus);
    }
    connect(m_again, &QPushButton::clicked, this, &MissedWordsView::practiseAgain);
    connect(m_back, &QPushButton::clicked, this, &MissedWordsView::leave);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_again);
    buttons->addSpacing(20);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_title);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    setTabOrder(m_table, m_again);
    setTabOrder(m_again, m_back);
}

void MissedWordsView::showMissed(const QList<MissedWords::Entry> &missed) {
    m_title->setText(QStringLiteral("本次练习中答错过的单词：%1 个").arg(missed.size()));
    // setRowCount() drops the rows of an earlier run, and setItem() replaces any item still in a
    // cell.
    m_table->setRowCount(int(missed.size()));
    for (int r = 0; r < missed.size(); ++r) {
        const MissedWords::Entry &entry = missed[r];
        // The tries count includes the right answer, so a word missed once and then answered right
        // shows 2.
        const QString texts[] = {entry.english, entry.chinese, QString::number(entry.tries)};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 2)
                item->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeRowsToContents();
    show();
    raise();
    // The keyboard lands on practising again, the button the panel connects to a restart on these
    // words.
    m_again->setFocus(Qt::OtherFocusReason);
}
