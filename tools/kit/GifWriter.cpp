/*
 * Encodes frames as a looping GIF89a. encode converts each frame to RGB32 and picks one shared
 * 256-entry palette of the most used colours. It writes the header, palette and loop block, then
 * maps each frame's pixels to their nearest palette index. Those indexes are LZW-compressed by
 * compress, which emits variable-width codes through BitPacker, and the result is cut into
 * length-prefixed sub-blocks. write stores the bytes with QSaveFile, so the target file is
 * replaced only when commit succeeds.
 */
#include "tools/kit/GifWriter.h"

#include <QHash>
#include <QSaveFile>
#include <algorithm>

namespace {

// Little-endian 16 bits, low byte first: 300 gives 0x2C then 0x01. Higher bits are dropped.
void putWord(QByteArray &out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

class BitPacker {
public:
    // Codes are packed from the lowest bit up: a code goes above the bits already waiting, and
    // each full byte is emitted. At most 7 bits wait and codes are at most 12 bits wide, so the
    // 32-bit buffer cannot overflow.
    void put(int code, int width) {
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.append(char(m_buffer & 0xff));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    // A last, partly filled byte is emitted with its unused high bits as zero.
    QByteArray finish() {
        if (m_bits > 0)
            m_out.append(char(m_buffer & 0xff));
        m_buffer = 0;
        m_bits = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

// Counts every pixel with alpha forced to opaque. Colours are sorted by descending count (the
// count is negated) and then by colour value. The first 256 are kept, and black pads the palette
// to exactly 256 entries.
QList<QRgb> choosePalette(const QList<QImage> &frames) {
    QHash<QRgb, qint64> counts;
    for (const QImage &frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                ++counts[line[x] | 0xff000000];
        }
    }
    QList<QPair<qint64, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.append({-it.value(), it.key()});
    // Ties are broken by the colour value, so the same frames always give the same file.
    std::sort(byCount.begin(), byCount.end());
    QList<QRgb> palette;
    for (qsizetype i = 0; i < byCount.size() && i < 256; ++i)
        palette.append(byCount[i].second);
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));
    return palette;
}

// Picks the entry with the smallest squared RGB distance. The strict comparison keeps the lowest
// index on a tie. The result is cached, so each distinct colour is searched only once.
uchar nearest(const QList<QRgb> &palette, QRgb colour, QHash<QRgb, uchar> &cache) {
    const auto found = cache.constFind(colour);
    if (found != cache.cend())
        return found.value();
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    cache.insert(colour, uchar(best));
    return uchar(best);
}

} // namespace

QByteArray GifWriter::compress(const QByteArray &indexes, int minimumCodeSize) {
    // With minimumCodeSize 8, the clear code is 256, the end code is 257, the first new code is
    // 258 and codes start 9 bits wide.
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    BitPacker packer;
    QHash<quint32, int> table; // (prefix code << 8 | next index) -> code
    int nextCode = endCode + 1;
    int width = minimumCodeSize + 1;
    packer.put(clearCode, width);
    // Empty input still gives a valid stream: a clear code then an end code.
    if (indexes.isEmpty()) {
        packer.put(endCode, width);
        return packer.finish();
    }
    // prefix is the code of the longest run seen so far that the table holds; a single index is
    // its own code.
    int prefix = uchar(indexes[0]);
    for (qsizetype i = 1; i < indexes.size(); ++i) {
        const int symbol = uchar(indexes[i]);
        const quint32 key = quint32(prefix) << 8 | quint32(symbol);
        const auto found = table.constFind(key);
        if (found != table.cend()) {
            prefix = found.value();
            continue;
        }
        // The run cannot be extended, so its code is emitted and run-plus-symbol gets the next
        // free code.
        packer.put(prefix, width);
        table.insert(key, nextCode);
        // The decoder widens its codes once the code just added needs one more bit.
        if (nextCode == (1 << width) && width < 12)
            ++width;
        if (++nextCode == 4096) {
            // The table is full: start afresh so later data compresses as well as the first.
            packer.put(clearCode, width);
            table.clear();
            nextCode = endCode + 1;
            width = minimumCodeSize + 1;
        }
        // The new run starts with the symbol that could not be added.
        prefix = symbol;
    }
    // Flushes the pending run before the end code.
    packer.put(prefix, width);
    packer.put(endCode, width);
    return packer.finish();
}

QByteArray GifWriter::encode(const QList<QImage> &frames, int delayMs) {
    // No frames gives an empty byte array, not a GIF.
    if (frames.isEmpty())
        return {};
    QList<QImage> converted;
    for (const QImage &frame : frames)
        converted.append(frame.convertToFormat(QImage::Format_RGB32));
    // The first frame's size is the canvas size, and other frames are scaled to it below.
    const QSize size = converted.first().size();
    const QList<QRgb> palette = choosePalette(converted);

    QByteArray out("GIF89a");
    putWord(out, size.width());
    putWord(out, size.height());
    out.append(char(0xf7)); // global colour table of 256 entries, 8 bits per primary
    out.append(char(0));    // background colour index
    out.append(char(0));    // no aspect ratio
    for (const QRgb colour : palette) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    // Loop for ever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    // One cache serves all frames because they share the palette.
    QHash<QRgb, uchar> cache;
    for (const QImage &frame : converted) {
        // Each frame gets a control block and an image descriptor covering the whole canvas from
        // 0,0.
        out.append("\x21\xf9\x04", 3);
        out.append(char(0x04)); // leave the frame in place
        // Delay is rounded to the nearest hundredth of a second, with a minimum of 1: 150 ms gives
        // 15, and 4 ms gives 1.
        putWord(out, std::max(1, (delayMs + 5) / 10));
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2c));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, size.width());
        putWord(out, size.height());
        out.append(char(0)); // no local colour table, not interlaced
        QByteArray indexes;
        indexes.reserve(qsizetype(size.width()) * size.height());
        const QImage scaled = frame.size() == size ? frame : frame.scaled(size);
        for (int y = 0; y < size.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                indexes.append(char(nearest(palette, line[x] | 0xff000000, cache)));
        }
        // Minimum code size 8 matches the 256-entry palette and the value passed to compress.
        out.append(char(8));
        const QByteArray data = compress(indexes, 8);
        // Each sub-block is preceded by its length of at most 255 bytes, and a zero-length block
        // ends the frame's data.
        for (qsizetype i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3b));
    return out;
}

// An empty frame list writes an empty file, since encode returns no bytes. error may be null.
bool GifWriter::write(const QString &path, const QList<QImage> &frames, int delayMs,
                      QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encode(frames, delayMs)) < 0 ||
        !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
