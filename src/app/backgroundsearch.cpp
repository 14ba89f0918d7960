// SPDX-License-Identifier: GPL-3.0-or-later
#include "backgroundsearch.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {
// Hands the search to a pool thread and spins a local event loop until it finishes; the flag spans
// the whole wait.
bool underWay = false;
}  // namespace

std::vector<Find> searchAwayFromWindow(const std::function<std::vector<Find>()> &search)
{
    underWay = true;
    QFutureWatcher<std::vector<Find>> watcher;
    QEventLoop loop;
    // Connected before the future is set, so that the finished signal cannot be missed.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(search));
    // A quick search may be done before the loop would start.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
    underWay = false;
    return watcher.result();
}

bool searchUnderWay()
{
    return underWay;
}
