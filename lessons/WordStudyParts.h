#pragma once

// What the word study window's card and list share: colours, sizes and the makers of their
// controls.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>
#include <QString>

class HoverLabel;
class QIcon;
class QPushButton;
class QToolButton;
class QWidget;

namespace WordStudyParts {

inline const QColor Background(0, 42, 56);
inline const QColor BarBackground(0, 28, 38);
inline const QColor SentenceColor(238, 238, 238);
inline const QColor TranslationColor(111, 208, 255);
inline const QColor TranslationHover(0, 255, 0);
inline const QColor ListWordColor(0, 255, 0);
inline const QColor WordColor(255, 255, 255);
inline const QColor PhoneticColor(255, 214, 64);
inline const QColor MeaningColor(0, 255, 0);
inline const QColor InfoColor(111, 208, 255);
inline const QColor StateColor(200, 220, 228);

constexpr int BarHeight = 56;
constexpr int ProgressHeight = 25;
constexpr int Margin = 12;
constexpr int LineStep = 40;          // one line of the mouse wheel
constexpr int ListBuildBudgetMs = 30; // rows built per turn of the event loop

inline const QString ExampleFamily = QStringLiteral("宋体");

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color);
void paintBackground(QWidget *widget, const QColor &color);
QFont pointFont(const QString &family, int points, bool bold = false);
QFont interfaceFont(const QWidget *widget, int points, bool bold = false);
QSize textSize(const QFont &font, const QString &text);
HoverLabel *makeLabel(const QString &name, const QColor &normal, const QColor &hover,
                      QWidget *parent);
QToolButton *makeIconButton(const QString &name, const QIcon &icon, int size, QWidget *parent);
QPushButton *makeBarButton(const QString &name, const QString &caption, QWidget *parent);

} // namespace WordStudyParts
