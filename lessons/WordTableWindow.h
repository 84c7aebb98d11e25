#pragma once

#include "lessons/WordTableModel.h"

#include <QList>
#include <QWidget>

class ProgramContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RecordingPanel;

// The word table "单词表": any unit's words as a table chosen from its own content tree, the
// chosen word read aloud and shown large, a search through the words of all five volumes, and
// a recording panel. It stands in for the main window while it is open. Created hidden at start;
// its controls are built on the first show.
class WordTableWindow : public QWidget {
    Q_OBJECT
public:
    static QString SearchTitle(); // "查找说明！"
    static QString NoHitText(const QString &text);
    // The caption over the table: which unit it lists, or which search's hits.
    static QString UnitCaption(const QString &volume, const QString &unit, int words);
    static QString SearchCaption(const QString &text, int hits);

    explicit WordTableWindow(ProgramContext &context, QWidget *parent = nullptr);

    // The volume and unit of the table's unit (iunit, ilesson); 0 before the first show.
    int volume() const { return m_volume; }
    int unit() const { return m_unit; }
    // What the table lists: the unit's words, or the hits of the last search.
    const QList<WordTableRow> &rows() const { return m_rows; }
    bool showsSearch() const { return m_showsSearch; }

    // The search of `txtwordfind` (Enter or "查找"): the matches of all five volumes, the first
    // chosen and read; no match says so; a blank text lists the unit again.
    void search();

    QTreeWidget *tree() const { return m_tree; }
    QTableWidget *table() const { return m_table; }
    RecordingPanel *recordingPanel() const { return m_recording; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildTree();
    void showChosenUnit();
    void listRows(const QList<WordTableRow> &rows, bool withPlace);
    void chooseRow(int row, bool clicked);
    void playShownWord();
    void sizeColumns();

    ProgramContext &m_context;
    bool m_firstShow = true;
    int m_volume = 0;
    int m_unit = 0;
    QList<WordTableRow> m_rows;
    bool m_showsSearch = false;

    QTreeWidget *m_tree = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_caption = nullptr; // what the table lists
    QLabel *m_word = nullptr;
    QLabel *m_phonetic = nullptr;
    QLineEdit *m_find = nullptr;
    QPushButton *m_findButton = nullptr;
    RecordingPanel *m_recording = nullptr;
    QWidget *m_side = nullptr; // pnlright: the word, its transcription, the recording panel
};
