// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the preview shows, read back from the widget as it paints itself.
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

// The preview as its window shows it, one pixel per widget pixel.
inline QImage shownPreview(QWidget *preview)
{
    return preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the preview shows picture whole and fitted, and nothing else: the
// picture scaled smoothly to the widget keeping its aspect, at the left and in
// the middle from top to bottom, on the widget's background, as a label shows
// a pixmap scaled to its size. Describes the first difference, or gives an
// empty string.
inline QString fittedPreviewDifference(QWidget *preview, const QImage &picture)
{
    const QImage shown = shownPreview(preview);
    const QPixmap scaled =
        QPixmap::fromImage(picture).scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(preview->palette().color(preview->backgroundRole()));
    QPainter painter(&expected);
    painter.drawPixmap(0, preview->height() / 2 - scaled.height() / 2, scaled);
    painter.end();
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb s = shown.pixel(x, y) & 0xFFFFFFu;
            const QRgb e = expected.pixel(x, y) & 0xFFFFFFu;
            if (s != e)
                return QStringLiteral("preview %1x%2 with the picture at %3x%4: pixel %5,%6 shows %7, expected %8")
                    .arg(preview->width())
                    .arg(preview->height())
                    .arg(scaled.width())
                    .arg(scaled.height())
                    .arg(x)
                    .arg(y)
                    .arg(s, 6, 16, QLatin1Char('0'))
                    .arg(e, 6, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// How many pixels of the preview are within tolerance of colour in each
// channel: the fitted preview blends a mark's pen with the pixels beside it.
inline int pixelsNear(QWidget *preview, QColor colour, int tolerance = 40)
{
    const QImage shown = shownPreview(preview);
    int n = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            n += qAbs(qRed(p) - colour.red()) <= tolerance && qAbs(qGreen(p) - colour.green()) <= tolerance
                 && qAbs(qBlue(p) - colour.blue()) <= tolerance;
        }
    }
    return n;
}
