#pragma once

// Small pieces the paper sheet's item builders share: colours, edges of placed widgets, captions
// wrapped for buttons, the analysis buttons' icon.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

class QFont;
class QWidget;

namespace PaperSheetParts {

inline const QColor Navy(0, 0, 128);
inline const QColor Maroon(128, 0, 0);
inline const QColor Green(0, 128, 0);

// What a radio option needs beside its caption: the indicator, and a gap before the next option.
constexpr int OptionCaptionRoom = 28;

int Bottom(const QWidget *widget);
int Right(const QWidget *widget);
void SetColour(QWidget *widget, const QColor &colour);
// Where `marker` stands in `text`, each place once.
QList<int> MarkerPositions(const QString &text, const QString &marker);
// A caption broken into the lines it takes at `width`, for buttons that cannot wrap themselves.
QString WrapCaption(const QString &caption, const QFont &font, int width, int *lines);
// The room a tick box's own square and the gap after it take before the caption.
int TickBoxRoom(const QWidget *widget);
// The red heart of the analysis buttons, drawn once for every button of the run.
QIcon HeartIcon();

} // namespace PaperSheetParts
