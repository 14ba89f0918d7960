#include "vekfinder.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace {

const QString group = QStringLiteral("USER-SETTINGS");

// A position from another monitor layout (or edited by hand) can put the window
// where no screen shows it, and then it cannot be reached at all.
bool reachable(const QPoint &pos, const QSize &size)
{
    const QRect window(pos, size);
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(window))
            return true;
    }
    return screens.isEmpty();
}

}  // namespace

void VekFinder::loadSettings()
{
    settings = std::make_unique<QSettings>(QStringLiteral("config.cfg"), QSettings::IniFormat);
    settings->beginGroup(group);
    const int y = settings->value(QStringLiteral("pos_y"), QVariant(100)).toInt();
    const int x = settings->value(QStringLiteral("pos_x"), QVariant(20)).toInt();
    savedPos = QPoint(x, y);
    const int height = settings->value(QStringLiteral("height"), QVariant(560)).toInt();
    const int width = settings->value(QStringLiteral("width"), QVariant(660)).toInt();
    savedSize = QSize(width, height);
    onTopSetting = settings->value(QStringLiteral("ontop"), QVariant(false)).toBool();
    settings->endGroup();
    settings->sync();

    if (!reachable(savedPos, compactSize))
        savedPos = defaultPos;
}

void VekFinder::saveSettings()
{
    settings->beginGroup(group);
    settings->setValue(QStringLiteral("pos_x"), QVariant(savedPos.x()));
    settings->setValue(QStringLiteral("pos_y"), QVariant(savedPos.y()));
    settings->setValue(QStringLiteral("width"), QVariant(savedSize.width()));
    settings->setValue(QStringLiteral("height"), QVariant(savedSize.height()));
    settings->setValue(QStringLiteral("ontop"), QVariant(onTopSetting));
    settings->endGroup();
    settings->sync();
}
