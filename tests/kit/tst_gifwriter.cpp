/*
 * Checks GifWriter by round trips: frames are encoded, read back with Qt's GIF reader and compared
 * with the source images, either exactly or within a colour tolerance. The compression step is
 * checked separately by decoding its LZW code stream by hand, including clear and end codes, code
 * width growth and the 4096-entry table limit. The last test feeds frames from DrawAnimationFrames
 * through the same encoder.
 */
#include "tools/kit/GifWriter.h"
#include "tools/kit/PageDrawer.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Decodes every frame into RGB32 so it compares equal with RGB32 source images whatever format the
// reader returns; delay receives the value nextImageDelay reports after the last frame read.
QList<QImage> readAll(const QByteArray &gif, int *delay = nullptr) {
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    QImage frame;
    // Reading stops at the first frame that cannot be read, at the end or on a bad stream.
    while (reader.read(&frame)) {
        if (delay)
            *delay = reader.nextImageDelay();
        frames.append(frame.convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

} // namespace

class GifWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each frame is white with one 20x20 square of a pure colour, so it has few colours and must
    // decode exactly.
    void framesDecodeToWhatWasDrawn() {
        QList<QImage> frames;
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (const QColor &colour : colours) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::white);
            for (int y = 5; y < 25; ++y) {
                for (int x = 10; x < 30; ++x)
                    image.setPixelColor(x, y, colour);
            }
            frames.append(image);
        }
        int delay = 0;
        const QList<QImage> decoded = readAll(GifWriter::encode(frames, 120), &delay);
        QCOMPARE(decoded.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(decoded[i].size(), QSize(40, 30));
            QCOMPARE(decoded[i], frames[i]);
        }
        // The 120 ms passed to encode must come back from the reader.
        QCOMPARE(delay, 120);
    }

    // Noise fills the code table many times over, so the writer must start afresh correctly.
    void manyColoursAndFullCodeTables() {
        // 30000 pixels drawn from four colours with a fixed seed, so every run encodes the same
        // noise.
        QImage image(200, 150, QImage::Format_RGB32);
        QRandomGenerator random(7);
        const QRgb palette[4] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 0, 0),
                                 qRgb(0, 0, 200)};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, palette[random.bounded(4)]);
        }
        // The mirrored second frame has other pixels but the same four colours.
        const QList<QImage> decoded = readAll(GifWriter::encode({image, image.mirrored()}, 100));
        QCOMPARE(decoded.size(), 2);
        QCOMPARE(decoded[0], image);
        QCOMPARE(decoded[1], image.mirrored());
    }

    void moreThan256ColoursMapToNearest() {
        QImage image(300, 2, QImage::Format_RGB32);
        // Each row holds 256 distinct colours, 512 in all, so the writer cannot keep every colour
        // exactly.
        for (int x = 0; x < 300; ++x) {
            image.setPixel(x, 0, qRgb(x % 256, 0, 0));
            image.setPixel(x, 1, qRgb(0, x % 256, 255));
        }
        const QList<QImage> decoded = readAll(GifWriter::encode({image}, 100));
        QCOMPARE(decoded.size(), 1);
        // Every 37th pixel of row 1 is sampled, nine in all, and the channel differences must sum
        // to less than 40.
        for (int x = 0; x < 300; x += 37) {
            const QColor want = image.pixelColor(x, 1);
            const QColor got = decoded[0].pixelColor(x, 1);
            QVERIFY(qAbs(want.red() - got.red()) + qAbs(want.green() - got.green()) +
                        qAbs(want.blue() - got.blue()) <
                    40);
        }
    }

    void compressesTinyInput_data() {
        QTest::addColumn<QByteArray>("indexes");
        // Empty input, a single index and a run of 5000 equal indexes.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one") << QByteArray(1, 3);
        QTest::newRow("run") << QByteArray(5000, 1);
    }

    void compressesTinyInput() {
        QFETCH(QByteArray, indexes);
        // Decode the codes back by hand to check the stream independently of Qt.
        const QByteArray data = GifWriter::compress(indexes, 8);
        QByteArray out;
        int width = 9;
        quint32 buffer = 0;
        int bits = 0;
        qsizetype position = 0;
        QList<QByteArray> table;
        // The table holds 256 single-byte entries plus two placeholders at the clear and end
        // codes, so new entries begin at 258.
        auto reset = [&] {
            table.clear();
            for (int i = 0; i < 256; ++i)
                table.append(QByteArray(1, char(i)));
            table.append(QByteArray());
            table.append(QByteArray());
            width = 9;
        };
        reset();
        QByteArray previous;
        bool ended = false;
        while (!ended) {
            // GIF packs codes least significant bit first, so bytes are shifted in above the bits
            // still held.
            while (bits < width && position < data.size()) {
                buffer |= quint32(uchar(data[position++])) << bits;
                bits += 8;
            }
            // Running out of data before the end code fails the test.
            QVERIFY(bits >= width);
            const int code = int(buffer & ((1u << width) - 1));
            buffer >>= width;
            bits -= width;
            if (code == 256) {
                reset();
                previous.clear();
                continue;
            }
            if (code == 257) {
                ended = true;
                break;
            }
            QByteArray entry;
            // A code one past the table is the case where the entry is the previous entry followed
            // by its own first byte.
            if (code < table.size())
                entry = table[code];
            else
                entry = previous + previous.left(1);
            // No entry is added right after a clear, and none once the table holds 4096 entries.
            if (!previous.isEmpty() && table.size() < 4096)
                table.append(previous + entry.left(1));
            // For example, when the table reaches 512 entries the width rises from 9 to 10, and it
            // never goes past 12.
            if (table.size() == (1 << width) && width < 12)
                ++width;
            out += entry;
            previous = entry;
        }
        // The decoded bytes must equal the input, so empty input must give a stream with no data
        // codes.
        QCOMPARE(out, indexes);
    }

    // Six 100x100 frames of a star with a colour and text; the first two must differ and all six
    // must survive encoding.
    void animationHasSeveralDistinctFrames() {
        const QList<QImage> frames = DrawAnimationFrames(
            {QStringLiteral("★"), QStringLiteral("#e0a100"), QStringLiteral("真棒！")},
            QSize(100, 100), 6);
        QCOMPARE(frames.size(), 6);
        QVERIFY(frames[0] != frames[1]);
        QCOMPARE(readAll(GifWriter::encode(frames, 100)).size(), 6);
    }
};

QTEST_MAIN(GifWriterTest)
#include "tst_gifwriter.moc"
