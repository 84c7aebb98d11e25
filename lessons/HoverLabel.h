#pragma once

#include <QColor>
#include <QLabel>

// A label whose text changes colour while the pointer is over it and that reports clicks: the
// example sentences, translations and the list's words and meanings.
class HoverLabel : public QLabel {
    Q_OBJECT
public:
    HoverLabel(const QColor &normal, const QColor &hover, QWidget *parent = nullptr);

    void setColors(const QColor &normal, const QColor &hover);

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyColor(const QColor &color);

    QColor m_normal;
    QColor m_hover;
    bool m_pressed = false;
};

// The pictures of the window's small buttons, drawn here: a loudspeaker for the sound buttons
// and a marked book for the new-word buttons.
QIcon SpeakerIcon();
QIcon NewWordIcon();
