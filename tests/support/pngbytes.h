// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PNG files made in memory, for tests that plant valid or lying images.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

// The image encoded as a PNG file.
inline QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The CRC-32 that PNG chunks carry.
inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims width x height, with a correct CRC, so a
// reader trusts the size until it allocates.
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    QImage small(1, 1, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png = pngOf(small);
    // IHDR follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// The image as a PNG with a text chunk whose CRC is wrong: libpng warns that
// it skips the chunk and reads the picture whole.
inline QByteArray pngWithBrokenTextChunk(const QImage &image)
{
    QByteArray png = pngOf(image);
    const QByteArray data("Comment\0broken", 14);
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    chunk += "tEXt" + data;
    QByteArray crc(4, '\0');
    qToBigEndian(~crc32(chunk.mid(4)), crc.data());
    // After the signature (8 bytes) and IHDR (25).
    return png.insert(33, chunk + crc);
}
