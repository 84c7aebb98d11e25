#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes animated GIF files, which Qt reads but cannot write. All frames share one palette of
// at most 256 colours, chosen from the colours the frames use most; the animation loops for
// ever.
class GifWriter {
public:
    // `delayMs` is the time each frame is shown, in milliseconds (GIF stores hundredths).
    static QByteArray encode(const QList<QImage> &frames, int delayMs);
    static bool write(const QString &path, const QList<QImage> &frames, int delayMs,
                      QString *error = nullptr);

    // GIF's variable-length LZW compression of palette indexes with the given minimum code size,
    // returned before it is cut into sub-blocks.
    static QByteArray compress(const QByteArray &indexes, int minimumCodeSize);
};
