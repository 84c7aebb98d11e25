#pragma once

#include "tools/kit/DemoSource.h"
#include "tools/kit/PageLayout.h"

#include <QFont>
#include <QImage>
#include <QList>

// Draws the demo edition's pictures with QPainter: lesson pages from their layout, word and
// test pictures, the frames of the feedback animations and the paper marks. Needs a
// QGuiApplication (fonts); the offscreen platform will do.

QFont FontFor(TextStyle style);

// Measures with the fonts the pages are drawn with.
TextMeasure FontMeasure();

QImage DrawPage(const LaidOutPage &page, const PageGeometry &geometry = {});

// A card with a large symbol and an optional caption.
QImage DrawPicture(const PictureSpec &picture, QSize size);

// The frames of a feedback animation: the symbol bounces and grows while the caption shows.
QList<QImage> DrawAnimationFrames(const PictureSpec &picture, QSize size, int frameCount);

// A paper mark: the symbol alone on a transparent background.
QImage DrawMark(const PictureSpec &mark, int size);
