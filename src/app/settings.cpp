// SPDX-License-Identifier: GPL-3.0-or-later
#include "vekfinder.h"
#include "screenfit.h"
#include "texts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cstdio>
#include <limits>

namespace {

const QString group = QStringLiteral("USER-SETTINGS");

// A position from another monitor layout (or edited by hand) can put the window
// where no screen shows it, and then it cannot be reached at all.
// In 64 bits: QRect's own arithmetic overflows near the ends of int, and then
// a position of 2147483647 seemed to lie on the screen.
bool reachable(const QPoint &pos, const QSize &size)
{
    const qint64 left = pos.x(), top = pos.y();
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect a = screen->availableGeometry();
        if (left < qint64(a.x()) + a.width() && left + size.width() > a.x() && top < qint64(a.y()) + a.height()
            && top + size.height() > a.y())
            return true;
    }
    return screens.isEmpty();
}

// Qt 6's QVariant wraps a number beyond int (4294967396 reads as 100); such a
// value is no int and reads as 0, as any other text that is no int does.
int intValue(const QVariant &value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : 0;
}

// QSettings writes a new file beside the old one and renames it over it, and
// refuses to where the old one is read-only: both must be writable. Asked
// without touching either.
bool writable(const QString &file)
{
    const QFileInfo info(file);
    return QFileInfo(info.absolutePath()).isWritable() && (!info.exists() || info.isWritable());
}

}  // namespace

void VekFinder::loadSettings()
{
    settings = std::make_unique<QSettings>(QStringLiteral("config.cfg"), QSettings::IniFormat);
    settings->beginGroup(group);
    const int y = intValue(settings->value(QStringLiteral("pos_y"), QVariant(defaultPos.y())));
    const int x = intValue(settings->value(QStringLiteral("pos_x"), QVariant(defaultPos.x())));
    savedPos = QPoint(x, y);
    const int height = intValue(settings->value(QStringLiteral("height"), QVariant(defaultSize.height())));
    const int width = intValue(settings->value(QStringLiteral("width"), QVariant(defaultSize.width())));
    // The window's memory grows with its size: no larger than a screen.
    savedSize = boundedToAreas(QSize(width, height), WindowPlacement::availableAreas());
    onTopSetting = settings->value(QStringLiteral("ontop"), QVariant(false)).toBool();
    overlayControl->setSetting(settings->value(QStringLiteral("overlay"), QVariant(false)).toBool());
    findsView->setListWanted(settings->value(QStringLiteral("findlist"), QVariant(true)).toBool(), !compactMode);
    // Qt's portable names ("Ctrl+Alt+F"); an empty value turns the key off.
    if (settings->contains(QStringLiteral("findkey")))
        requests->shortcut().setSetting(
            QKeySequence(settings->value(QStringLiteral("findkey")).toString(), QKeySequence::PortableText));
    settings->endGroup();
    settings->sync();

    if (!reachable(savedPos, compactSize))
        savedPos = defaultPos;

    // Said once the window runs, while the player can still do something about it.
    if (!writable(settings->fileName()))
        QMetaObject::invokeMethod(this, [this] { showMessage(Texts::settingsNotWritten()); }, Qt::QueuedConnection);
}

void VekFinder::saveSettings()
{
    settings->beginGroup(group);
    settings->setValue(QStringLiteral("pos_x"), QVariant(savedPos.x()));
    settings->setValue(QStringLiteral("pos_y"), QVariant(savedPos.y()));
    settings->setValue(QStringLiteral("width"), QVariant(savedSize.width()));
    settings->setValue(QStringLiteral("height"), QVariant(savedSize.height()));
    settings->setValue(QStringLiteral("ontop"), QVariant(onTopSetting));
    // The three choices below are written only once they differ from their
    // defaults or stand in the file already, so a player who never changed
    // them keeps a file of just the window's place, size and "on top".
    if (overlayControl->setting() || settings->contains(QStringLiteral("overlay")))
        settings->setValue(QStringLiteral("overlay"), QVariant(overlayControl->setting()));
    if (!findsView->listWanted() || settings->contains(QStringLiteral("findlist")))
        settings->setValue(QStringLiteral("findlist"), QVariant(findsView->listWanted()));
    if (requests->shortcut().key() != ShortcutControl::defaultKey || settings->contains(QStringLiteral("findkey")))
        settings->setValue(QStringLiteral("findkey"),
                           QVariant(requests->shortcut().key().toString(QKeySequence::PortableText)));
    settings->endGroup();
    settings->sync();
    // The window is on its way out: the player heard of it at the start.
    if (settings->status() == QSettings::AccessError)
        std::fprintf(stderr, "vekfinder: %s\n", qUtf8Printable(Texts::settingsNotWritten()));
}
