/*
 * Builds the shared pieces of the drill panels, such as painted bands, buttons, labels, check box
 * pairs and key badges. It also holds the sizing helpers that the panels' layOut() and fitTexts()
 * call on every layout. Buttons get no focus, so keys reach the panel instead. The fitting helpers
 * shrink a font from a maximum until the text fits a box, with a floor that is returned even when
 * nothing fits.
 */
#include "drills/PanelParts.h"

#include "common/ClickableLabel.h"
#include "common/InstalledFont.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace PanelParts {

void Paint(QWidget *widget, const QColor &colour) {
    // Without the auto-filled background, the Window colour in the palette would not be painted.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void SetTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    // All three text roles are set, so the colour holds for labels, buttons and check boxes alike.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QFrame *Band(const QString &name, int height, QWidget *parent) {
    auto *band = new QFrame(parent);
    band->setObjectName(name);
    band->setFixedHeight(height);
    Paint(band, BandBackground);
    return band;
}

QPushButton *Button(const QString &name, const QString &caption, QWidget *parent, int pointSize) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPointSize(pointSize);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus); // keys belong to the drill, not to a button
    return button;
}

QLabel *Label(const QString &name, const QString &text, QWidget *parent, int pointSize,
              const QColor &colour) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPointSize(pointSize);
    label->setFont(font);
    SetTextColour(label, colour);
    return label;
}

int FittingPoints(QFont font, const QString &text, QSize box, int maxPoints) {
    int points = maxPoints;
    // The size steps down one point at a time, checking one line's width and height. If nothing
    // fits, 6 is returned unchecked; for example, maxPoints 20 tries 20 down to 7.
    for (; points > 6; --points) {
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height())
            break;
    }
    return points;
}

void FitRuleBesideCount(QLabel *rule, QLabel *count, int width, int bandHeight, int maxPoints) {
    count->adjustSize();
    QFont ruleFont = rule->font();
    ruleFont.setPointSize(FittingPoints(
        ruleFont, rule->text(), QSize(width - 40 - 12 - count->width(), bandHeight), maxPoints));
    rule->setFont(ruleFont);
    rule->adjustSize();
    rule->move(20, (bandHeight - rule->height()) / 2);
}

QSize OptionPairSize(QWidget *box, QWidget *label) {
    box->adjustSize();
    label->adjustSize();
    // The 4 px gap is the same one layOut() puts between a box and its label.
    return QSize(box->width() + 4 + label->width(), qMax(box->height(), label->height()));
}

void ShowNewChildren(QWidget *panel) {
    // Only direct children are shown, and no top-level windows. A widget hidden or shown
    // explicitly keeps its state, so hidden parts such as a feedback picture stay hidden.
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
}

Option MakeOption(const QString &boxName, const QString &labelName, const QString &text,
                  QWidget *parent) {
    Option option;
    option.box = new QCheckBox(parent);
    option.box->setObjectName(boxName);
    option.box->setFocusPolicy(Qt::NoFocus);
    QCheckBox *box = option.box;
    option.label = new ClickableLabel(
        labelName, [box] { box->toggle(); }, parent);
    option.label->setText(text);
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPointSize(12);
    option.label->setFont(font);
    SetTextColour(option.label, Qt::white);
    return option;
}

QLabel *AddKeyBadge(QPushButton *button, const QString &keys) {
    auto *badge = new QLabel(keys, button);
    badge->setObjectName(QStringLiteral("keyBadge"));
    QFont font = badge->font();
    font.setPointSize(7);
    font.setBold(false);
    badge->setFont(font);
    badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 170);"
                                        " border: 1px solid rgba(255, 255, 255, 140);"
                                        " border-radius: 3px; padding: 0px 2px; }"));
    // The badge lets clicks through to its button, and it sits at the button's top-left corner.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->adjustSize();
    badge->move(1, 1);
    button->setAccessibleDescription(QStringLiteral("快捷键：") + keys);
    return badge;
}

} // namespace PanelParts
