#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>

class QFontMetrics;

// The three panels of the main window's status bar: the version, the publisher, and the unit being
// studied. The third is drawn by hand in bold, its colour switching between red and blue every
// time it is drawn, so that it catches the eye. The third panel takes all the width the first two
// leave; a unit name that still does not fit ends in "…" and shows whole as the tooltip.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidths[3] = {122, 200, 500};
    // The panels' rectangles in a bar `size` wide and high; the third reaches the right edge.
    static std::array<QRect, 3> PanelRects(QSize size);
    // The third panel's text as drawn in `width` pixels of `metrics`.
    static QString FittedPanel2Text(const QString &text, const QFontMetrics &metrics, int width);

    explicit StatusPanels(QWidget *parent = nullptr);

    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const { return m_texts.value(panel); }
    // The colour the third panel was drawn in last (invalid before the first drawing).
    QColor lastPanel2Color() const { return m_lastColor; }

    QSize sizeHint() const override;

    // The third panel's text as it is drawn now.
    QString shownPanel2Text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont panel2Font() const;
    // The third panel's text as drawn `width` pixels wide.
    QString fittedPanel2Text(int width) const;
    void updateTooltip();

    QStringList m_texts{QString(), QString(), QString()};
    // The third text's width in its font, measured once per text: the bar is resized several
    // times while the window opens, and shaping a long Chinese line each time adds up.
    mutable int m_panel2Advance = -1;
    bool m_red = false;
    QColor m_lastColor;
};
