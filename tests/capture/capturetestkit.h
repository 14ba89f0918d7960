#pragma once

// Helpers shared by the capture tests: private access to the window, known
// images, message boxes closed by the test, a cap on file sizes, and the
// desktop background of a private X server.
#include "messageboxes.h"
#include "testwindow.h"
#include "vekfinder.h"
#include "ui_vekfinder.h"

#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

struct VekFinderTestAccess {
    static Ui::VekFinder *ui(VekFinder &w) { return w.ui; }
    static QPixmap &screenPixmap(VekFinder &w) { return w.screenPixmap; }
    static QImage &workImage(VekFinder &w) { return w.workImage; }
    static QImage &background(VekFinder &w) { return w.background; }
    static bool &backgroundValid(VekFinder &w) { return w.backgroundValid; }
    static const ColorGrid *colorGrid(const VekFinder &w) { return w.colorGrid.get(); }
    static QSize gridSize(const VekFinder &w) { return QSize(w.gridWidth, w.gridHeight); }
    static void applyGridRule(VekFinder &w) { w.applyGridRule(); }
    static bool compactMode(const VekFinder &w) { return w.compactMode; }
    static bool onTopActive(const VekFinder &w) { return w.onTopActive; }
    static QPoint savedPos(const VekFinder &w) { return w.savedPos; }
    static QMessageBox &msgBox(VekFinder &w) { return w.msgBox; }
    static std::unique_ptr<DesktopCapture> &desktopCapture(VekFinder &w) { return w.desktopCapture; }
};

// Every pixel different from its neighbours, so a shift or a scale shows.
inline QImage noiseImage(QSize size, quint32 seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    QRandomGenerator random(seed);
    const quint32 alpha = format == QImage::Format_RGB32 ? 0xFF000000u : 0u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | alpha;
    }
    return image;
}

// Colours equal pixel for pixel (alpha aside) outside hole; describes the first
// difference, or gives an empty string.
inline QString differenceOutside(const QImage &actual, const QImage &expected, const QRect &hole = {})
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const quint32 *>(a.constScanLine(y));
        const auto *le = reinterpret_cast<const quint32 *>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (((la[x] ^ le[x]) & 0xFFFFFFu) && !hole.contains(x, y))
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x).arg(y).arg(la[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .arg(le[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    }
    return {};
}

// Closes every message box that goes modal and keeps its texts.
class MessageCatcher
{
public:
    QStringList texts;
    QStringList informativeTexts;

private:
    MessageBoxCloser closer{10, [this](const QMessageBox &box) {
        texts << box.text();
        informativeTexts << box.informativeText();
    }};
};

// Writes beyond limit bytes fail (EFBIG) while this lives, even as root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit capped = old;
        capped.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }

private:
    rlimit old{};
};

// Makes the PNG file the root window's background, tiled over the whole X screen.
inline bool setRootBackground(const QString &pngFile)
{
    QProcess feh;
    feh.start(QStringLiteral("feh"), {"--no-fehbg", "--no-xinerama", "--bg-tile", pngFile});
    return feh.waitForFinished(20000) && feh.exitStatus() == QProcess::NormalExit && feh.exitCode() == 0;
}
