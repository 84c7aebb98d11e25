/*
 * Builds the 44-byte RIFF/WAVE header of a recording image and patches its two size fields,
 * writing each field little-endian at its fixed offset. The read helpers use the same offsets.
 */
#include "sound/WaveImage.h"

#include <QtEndian>

namespace WaveImage {

namespace {

void putUInt32(QByteArray &image, int offset, quint32 value) {
    qToLittleEndian(value, image.data() + offset);
}

void putUInt16(QByteArray &image, int offset, quint16 value) {
    qToLittleEndian(value, image.data() + offset);
}

} // namespace

QByteArray initialHeader() {
    QByteArray header(HeaderSize, '\0');
    header.replace(0, 4, "RIFF");
    putUInt32(header, 4, 36);
    header.replace(8, 4, "WAVE");
    header.replace(12, 4, "fmt ");
    putUInt32(header, 16, 16);
    putUInt16(header, 20, 1); // PCM
    putUInt16(header, 22, Channels);
    putUInt32(header, 24, SampleRate);
    putUInt32(header, 28, BytesPerSecond);
    putUInt16(header, 32, Channels * 2);
    putUInt16(header, 34, 16);
    header.replace(36, 4, "data");
    putUInt32(header, 40, 0);
    return header;
}

// An image shorter than the header is left unchanged. A 44 + 17640 byte image gets RIFF size 17676
// and data size 17640.
void patchSizes(QByteArray &image) {
    if (image.size() < HeaderSize)
        return;
    putUInt32(image, 4, quint32(image.size() - 8));
    putUInt32(image, 40, quint32(image.size() - HeaderSize));
}

quint32 readUInt32(const QByteArray &image, int offset) {
    return qFromLittleEndian<quint32>(image.constData() + offset);
}

quint16 readUInt16(const QByteArray &image, int offset) {
    return qFromLittleEndian<quint16>(image.constData() + offset);
}

} // namespace WaveImage
