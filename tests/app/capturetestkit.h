// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the tests of the window's capture: private access to
// the window, known images, message boxes closed by the test, a cap on file
// sizes, and the desktop background of a private X server.
#include "filesizelimit.h"
#include "messageboxes.h"
#include "noiseimage.h"
#include "windowaccess.h"
#include "workingfolder.h"

#include <QProcess>

// Colours equal pixel for pixel (alpha aside) outside hole; describes the first
// difference, or gives an empty string.
inline QString differenceOutside(const QImage &actual, const QImage &expected, const QRect &hole = {})
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const quint32 *>(a.constScanLine(y));
        const auto *le = reinterpret_cast<const quint32 *>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (((la[x] ^ le[x]) & 0xFFFFFFu) && !hole.contains(x, y))
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(la[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .arg(le[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    }
    return {};
}

// Makes the PNG file the root window's background, tiled over the whole X screen.
inline bool setRootBackground(const QString &pngFile)
{
    QProcess feh;
    feh.start(QStringLiteral("feh"), {"--no-fehbg", "--no-xinerama", "--bg-tile", pngFile});
    return feh.waitForFinished(20000) && feh.exitStatus() == QProcess::NormalExit && feh.exitCode() == 0;
}
