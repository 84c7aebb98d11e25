#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>

class ClickableLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces the drill panels share: coloured backgrounds, bands, buttons and option rows.
namespace PanelParts {

inline const QColor DarkBackground{14, 28, 38};
inline const QColor BandBackground{28, 52, 66};

// Fills the widget's background with `colour`.
void Paint(QWidget *widget, const QColor &colour);
// The text colour of a label or button.
void SetTextColour(QWidget *widget, const QColor &colour);
// A band of the given height (top or bottom of a panel), laid out by the panel.
QFrame *Band(const QString &name, int height, QWidget *parent);
QPushButton *Button(const QString &name, const QString &caption, QWidget *parent,
                    int pointSize = 14);
QLabel *Label(const QString &name, const QString &text, QWidget *parent, int pointSize = 13,
              const QColor &colour = Qt::white);
// The largest point size, at most `maxPoints` and at least 6, at which `text` in `font` fits in
// `box` on one line.
int FittingPoints(QFont font, const QString &text, QSize box, int maxPoints);
// Places the rule at the left of a top band `width` wide and `bandHeight` high, its font made
// smaller (from `maxPoints`) where the count at the right needs the room, so it is never cut off.
// The count is sized, not moved.
void FitRuleBesideCount(QLabel *rule, QLabel *count, int width, int bandHeight, int maxPoints);
// The room a check box and its label take side by side in a band, both sized first.
QSize OptionPairSize(QWidget *box, QWidget *label);
// Shows the direct children of a panel that were made while it was already on screen (such
// children stay hidden until shown), except those hidden on purpose.
void ShowNewChildren(QWidget *panel);
// A check box with a clickable label that toggles it (the label carries the text).
struct Option {
    QCheckBox *box = nullptr;
    ClickableLabel *label = nullptr;
};
Option MakeOption(const QString &boxName, const QString &labelName, const QString &text,
                  QWidget *parent);

// A small key cap in the top left corner of `button` naming the key that presses it (tooltips
// never show for a learner at the keyboard). It takes no clicks, and the button's accessible
// description names the key too.
QLabel *AddKeyBadge(QPushButton *button, const QString &keys);

} // namespace PanelParts
