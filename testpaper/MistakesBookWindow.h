#pragma once

#include "content/MistakesBook.h"

#include <QWidget>

class ProgramContext;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "错题本": the items of the papers handed in that are still wrong, by volume and paper, newest
// paper first, each with the learner's last answer and the key. A paper's mistakes are done
// again on a sheet of their own ("重做错题"); an item can be taken out; a volume's book prints.
class MistakesBookWindow : public QWidget {
    Q_OBJECT
public:
    explicit MistakesBookWindow(ProgramContext &context, QWidget *parent = nullptr);

    // Reads the records again and shows what is in the book.
    void reload();
    const QList<MistakePaper> &book() const { return m_book; }
    QTreeWidget *tree() const { return m_tree; }

    // The buttons' handlers, for the paper, item or volume of the current row.
    void redoCurrent();
    void removeCurrent();
    void printCurrentVolume();

Q_SIGNALS:
    // "重做错题": the paper `paper` of `book` with only the items at `positions`.
    void redoRequested(const QString &book, const QString &paper, const QList<int> &positions);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The paper (and item, when the row is one) of the current row; null when none.
    const MistakePaper *currentPaper(const MistakeItem **item = nullptr) const;
    QString currentBook() const;
    void updateButtons();

    ProgramContext &m_context;
    QList<MistakePaper> m_book;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_redo = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_print = nullptr;
    bool m_placed = false;
};

// The caption of a volume's rows: the volume's name for book13 .. book17, else the folder.
QString BookCaption(const QString &bookFolder);
