#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// The three panels of the main window's status bar: the version, the publisher, and the unit being
// studied. The third is drawn by hand in bold, its colour switching between red and blue every
// time it is drawn, so that it catches the eye.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidths[3] = {122, 200, 500};

    explicit StatusPanels(QWidget *parent = nullptr);

    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const { return m_texts.value(panel); }
    // The colour the third panel was drawn in last (invalid before the first drawing).
    QColor lastPanel2Color() const { return m_lastColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_texts{QString(), QString(), QString()};
    bool m_red = false;
    QColor m_lastColor;
};
