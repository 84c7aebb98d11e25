/*
 * Keeps the module area's children stacked on one another. The module page, the "no words" notice
 * and the drill panels are siblings, and showOnly leaves just one of them visible; child windows
 * adopted later sit above them all. Each of these widgets is given the area's full rectangle when
 * added or shown, and again on every resize. The notice makes its picture and text only on its
 * first show and places them through ModuleLayout.
 */
#include "app/ModuleArea.h"

#include "app/Artwork.h"
#include "app/ModuleLayout.h"
#include "app/ModulePage.h"
#include "common/InstalledFont.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// The black window colour shows only because auto-fill is on; the yellow label set up in build
// stands out against it.
NoWordsNotice::NoWordsNotice(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnl_wordinfo"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void NoWordsNotice::build() {
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgwordinfo"));
    m_picture->setPixmap(Artwork::NoticePicture());
    m_picture->adjustSize();
    m_label = new QLabel(QStringLiteral("所选单元没有相应的单词！"), this);
    m_label->setObjectName(QStringLiteral("lbl_wordinfo"));
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPixelSize(28);
    font.setBold(true);
    m_label->setFont(font);
    QPalette yellow = m_label->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    m_label->setPalette(yellow);
    m_label->adjustSize();
    m_label->setFixedHeight(m_picture->height());
    m_picture->show();
    m_label->show();
}

void NoWordsNotice::showEvent(QShowEvent *event) {
    // Most learners never see the notice: its picture and text are made when it first shows.
    if (!m_picture)
        build();
    // Layout runs on every show, not only the first, because the area may have been resized while
    // the notice was hidden.
    layOut();
    QFrame::showEvent(event);
}

void NoWordsNotice::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layOut();
}

// Does nothing until build has run, since a resize can reach the notice before it is ever shown.
void NoWordsNotice::layOut() {
    if (!m_picture)
        return;
    const auto rects = ModuleLayout::NoWordsNotice(size(), m_picture->size(), m_label->size());
    m_picture->setGeometry(rects.picture);
    m_label->setGeometry(rects.label);
}

ModuleArea::ModuleArea(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnlModule"));
    m_page = new ModulePage(this);
    m_page->hide(); // until a module is chosen: without a content tree there is none
    m_notice = new NoWordsNotice(this);
    m_notice->hide();
}

// The panel arrives hidden and already sized to the area. panel() later finds it by object name
// and returns the first match, so names must differ between panels.
void ModuleArea::addDrillPanel(QFrame *panel) {
    panel->setParent(this);
    panel->hide();
    fill(panel);
    m_drillPanels.append(panel);
}

QFrame *ModuleArea::panel(const QString &name) const {
    for (QFrame *panel : m_drillPanels)
        if (panel->objectName() == name)
            return panel;
    return nullptr;
}

void ModuleArea::hideAllPanels() {
    m_page->hide();
    m_notice->hide();
    for (QFrame *panel : m_drillPanels)
        panel->hide();
}

void ModuleArea::showOnly(QWidget *panel) {
    hideAllPanels();
    fill(panel);
    panel->show();
}

// Adding a window that is already listed keeps one entry, but it is still refitted and raised
// above its siblings.
void ModuleArea::adoptChildWindow(QWidget *window) {
    if (!m_childWindows.contains(window))
        m_childWindows.append(window);
    fill(window);
    window->raise();
}

void ModuleArea::fill(QWidget *widget) const {
    widget->setGeometry(rect());
}

void ModuleArea::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    fill(m_page);
    fill(m_notice);
    for (QFrame *panel : m_drillPanels)
        fill(panel);
    // QPointer turns an entry null once its window is destroyed, so those entries are dropped
    // before fitting.
    m_childWindows.removeAll(nullptr);
    for (const QPointer<QWidget> &window : std::as_const(m_childWindows))
        fill(window);
    // The listening choice panel keeps its close button 10 pixels from its right edge.
    if (QFrame *listening = panel(QStringLiteral("pnl_tylx"))) {
        if (auto *close = listening->findChild<QWidget *>(QStringLiteral("btn_tylx_close")))
            close->move(ModuleLayout::CloseButtonLeft(listening->width(), close->width()),
                        close->y());
    }
}
