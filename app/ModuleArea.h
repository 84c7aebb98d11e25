#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class ModulePage;
class QLabel;

// The "no words" notice: a black panel with a picture and a yellow message, centred.
class NoWordsNotice : public QFrame {
    Q_OBJECT
public:
    explicit NoWordsNotice(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void layOut();

    QLabel *m_picture = nullptr;
    QLabel *m_label = nullptr;
};

// The module area: the module page, the "no words" notice and the drill panels, one
// visible at a time, all filling the area; and the child windows (word study, spelling) that
// cover them.
class ModuleArea : public QFrame {
    Q_OBJECT
public:
    explicit ModuleArea(QWidget *parent = nullptr);

    ModulePage *page() const { return m_page; }
    NoWordsNotice *notice() const { return m_notice; }
    // The drill panels by name: pnl_dcjy, pnl_tylx, pnl_bqdc, pnl_wnnx.
    QFrame *panel(const QString &name) const;
    // Takes a drill panel (hidden) into the area, which keeps it filling the area.
    void addDrillPanel(QFrame *panel);

    void hideAllPanels();
    // Hides the others and shows `panel`.
    void showOnly(QWidget *panel);

    // A child window that fills the area above the panels.
    void adoptChildWindow(QWidget *window);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill(QWidget *widget) const;

    ModulePage *m_page = nullptr;
    NoWordsNotice *m_notice = nullptr;
    QList<QFrame *> m_drillPanels;
    QList<QPointer<QWidget>> m_childWindows;
};
