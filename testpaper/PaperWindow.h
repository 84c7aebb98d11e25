#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;
class QToolButton;

// The test paper window, opened inside the main window's paper host for each chosen paper.
// Its sheet, judging and tools come with the paper's own work; for now it shows what it was
// given and can be closed.
class Tfrm_shijuan : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_shijuan(ProgramContext &context, QWidget *parent = nullptr);

    // The paper `paperName` in the paper folder `bookFolder` ("book13" .. "book17").
    void setPaper(const QString &paperName, const QString &bookFolder);
    QString paperName() const { return m_paperName; }
    QString bookFolder() const { return m_bookFolder; }
    // The paper file, found case-insensitively under the edition's ceshi folder.
    QString paperFile() const;

    QLabel *shownTitle() const { return m_shownTitle; } // lblbiaoti_show
    QLabel *title() const { return m_title; }           // lblbiaoti
    QLabel *clock() const { return m_clock; }           // pnltime

Q_SIGNALS:
    // The window was closed; the host hides and the status bar returns.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ProgramContext &m_context;
    QString m_paperName;
    QString m_bookFolder;
    QLabel *m_shownTitle = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_clock = nullptr;
};
