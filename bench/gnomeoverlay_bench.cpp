// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop" on GNOME Shell: 400 finds through VekFinder's circles
// extension, from the program's call (GnomeShellOverlay::show) to the frame
// the shell painted with them, 100 shows in one shell, and what the shell
// spends on them. The finds move a few pixels from one show to the next, as
// those of a new find over a new screenshot do, so every show is a new frame.
// Between two shows the marks are taken away (not timed): a new find comes
// after Take Screen, which takes them off the desktop first, so each show
// starts from a desktop without marks, as the player's does. After each show
// and each hide the run waits until none of gnome-shell's threads has run for
// quietMillis, so that no show pays for the one before.
//   time                    from show() to the painted frame, the mean over
//                           the shows (manual time)
//   paint_median_ms, paint_mean_ms, paint_p90_ms, paint_max_ms
//                           the same, over the shows
//   first_show_ms           the first show, where the shell also makes one
//                           actor per mark and draws each circle
//   call_mean_ms            show() itself: it asks the shell for the
//                           desktop's size, then sends Show without waiting
//   taken_mean_ms           from show() until the shell has served Show (a
//                           Version call after it has been answered): the
//                           rest of the time is the frame's
//   shell_cpu_ms_to_frame   gnome-shell's processor time, utime + stime of
//                           /proc/PID/stat (every thread), from show() to the
//                           frame; the total over the shows / the shows (the
//                           kernel counts it in clock ticks, too coarse for
//                           one show)
//   shell_main_cpu_ms_to_frame  the same for the shell's main thread, where
//                           its JavaScript and its painting run, to the
//                           nanosecond (/proc/PID/schedstat)
//   shell_cpu_ms_per_cycle, shell_main_cpu_ms_per_cycle
//                           the same from show() until the shell is quiet
//                           after the hide that follows: all a show and its
//                           hide cost the shell. A frame's "after-paint" is
//                           when the shell has handed its drawing to the GL
//                           driver; a software driver (llvmpipe, in a
//                           headless session) may draw it on its own threads
//                           much later, at some later frame, so its part
//                           shows only here
//   hide_call_mean_ms, hide_frame_median_ms, hides_painted
//                           hide() itself, from hide() to the frame without
//                           the marks, and how many hides had such a frame
//                           within hideFrameWaitMillis
//   shell_rss_mb_before, shell_rss_mb_after_1, _after_10, _after_50,
//   _after_100              gnome-shell's VmRSS before the first show and
//                           after that many: it should level off
//
// The shell paints each monitor as a view of its own, with an "after-paint"
// of its own: the show's frame is that of the last monitor, so the time
// waits for one paint per monitor (the finds are on every monitor).
//
// Run inside a headless GNOME Shell with the extension, once per layout (the
// monitors are fixed per session; bench/gnomeoverlay.sh runs both), on one
// command line:
//   tests/support/with-gnome.sh --extension data/gnome-shell/vekfinder-circles@vekfinder.github.io
//     --monitor 3840x2160 [--monitor 3840x2160] build/bench/gnomeoverlay_bench
// The layout counts physical pixels (scale 1), so the screenshot has the
// desktop's size. VEK_BENCH_SHOWS=N makes it N shows instead of 100.
#include "overlay/gnomeshelloverlay.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int findCount = 400;
constexpr int defaultShows = 100;
constexpr int monitorWidth = 3840;
constexpr int pickedFind = 123;
// How far a find moves from one show to the next, at most, in pixels.
constexpr int moveBy = 4;
// A frame that takes longer is no frame: the run fails.
constexpr int frameTimeoutMillis = 10000;
// A hide's frame, when there is one, comes within this.
constexpr int hideFrameWaitMillis = 200;
// The shell is quiet once none of its threads has run for this long.
constexpr int quietMillis = 50;
constexpr int quietTimeoutMillis = 5000;

const QString sessionService = QStringLiteral("io.github.vekfinder.TestSession");
const QString sessionPath = QStringLiteral("/io/github/vekfinder/TestSession");

// CLOCK_MONOTONIC in microseconds: the shell's g_get_monotonic_time.
quint64 monotonicUsec()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return quint64(t.tv_sec) * 1000000u + quint64(t.tv_nsec) / 1000u;
}

QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments, int timeoutMillis)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // The overlay's own connection: the shell serves one connection's calls
    // in order, so a call answered here was served after the overlay's Show.
    return QDBusConnection::sessionBus().call(message, QDBus::Block, timeoutMillis);
}

// The monotonic time of the first frame the shell painted after usec; 0 when
// none came within timeoutMillis.
quint64 paintedAfter(quint64 usec, int timeoutMillis)
{
    const QDBusMessage reply = call(sessionService, sessionPath, sessionService, QStringLiteral("PaintedAfter"),
                                    {QVariant::fromValue(qulonglong(usec))}, timeoutMillis);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return 0;
    return reply.arguments().at(0).toULongLong();
}

bool circlesAnswer()
{
    const QDBusMessage reply = call(GnomeShellOverlay::service, GnomeShellOverlay::path, GnomeShellOverlay::interface,
                                    QStringLiteral("Version"), {}, frameTimeoutMillis);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The desktop's size as the extension has it; empty without the extension.
QSize desktopSize()
{
    const QDBusMessage reply = call(GnomeShellOverlay::service, GnomeShellOverlay::path, GnomeShellOverlay::interface,
                                    QStringLiteral("DesktopSize"), {}, frameTimeoutMillis);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {};
    return {int(reply.arguments().at(0).toUInt()), int(reply.arguments().at(1).toUInt())};
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray procFile(qint64 pid, const char *name)
{
    return readAll(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(name)));
}

// utime + stime of every thread of pid, in milliseconds; -1 when unreadable.
double processCpuMs(qint64 pid)
{
    const QByteArray stat = procFile(pid, "stat");
    // The command name, in parentheses, may hold spaces: the fields count
    // from after it, the first of them being the third (the state).
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields.at(14 - 3).toDouble() + fields.at(15 - 3).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A thread's time on a processor in nanoseconds, from its schedstat.
double schedstatNs(const QByteArray &schedstat)
{
    return schedstat.trimmed().split(' ').at(0).toDouble();
}

// The main thread's time on a processor, in milliseconds.
double mainThreadCpuMs(qint64 pid)
{
    return schedstatNs(procFile(pid, "schedstat")) / 1e6;
}

// Every thread's, in nanoseconds.
double threadsCpuNs(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double sum = 0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sum += schedstatNs(readAll(tasks + '/' + task + QStringLiteral("/schedstat")));
    return sum;
}

// Waits until none of pid's threads has run for quietMillis; false if that
// did not come within quietTimeoutMillis. The kernel's counts move at least
// once a scheduler tick while a thread runs.
bool awaitQuiet(qint64 pid)
{
    const quint64 start = monotonicUsec();
    quint64 lastRun = start;
    double last = threadsCpuNs(pid);
    for (;;) {
        usleep(1000);
        const quint64 now = monotonicUsec();
        const double cpu = threadsCpuNs(pid);
        if (cpu != last)
            lastRun = now;
        last = cpu;
        if (now - lastRun >= quint64(quietMillis) * 1000u)
            return true;
        if (now - start >= quint64(quietTimeoutMillis) * 1000u)
            return false;
    }
}

double rssMb(qint64 pid)
{
    for (const QByteArray &line : procFile(pid, "status").split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').at(0).toDouble() / 1024.0;
    }
    return -1;
}

// findCount finds spread over a desktop of size, in varied colours and in
// each pen style the finds use.
std::vector<FindEntry> findsOver(QSize size)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    QRandomGenerator random(11);
    // Whole circles, and room to move.
    const int margin = 30;
    std::vector<FindEntry> finds;
    for (int i = 0; i < findCount; ++i) {
        const QPoint at(margin + random.bounded(size.width() - 2 * margin),
                        margin + random.bounded(size.height() - 2 * margin));
        const QColor color = QColor::fromHsv((i * 47) % 360, 160 + (i * 13) % 96, 200 + (i * 7) % 56);
        finds.push_back({at, QStringLiteral("find %1").arg(i), color, styles[i % 5]});
    }
    return finds;
}

// The finds of show number shown: each a few pixels from where it was found
// first, somewhere else at each show.
void moveFinds(std::vector<FindEntry> &finds, const std::vector<FindEntry> &first, int shown)
{
    QRandomGenerator random(quint32(1000 + shown));
    for (size_t i = 0; i < finds.size(); ++i)
        finds[i].pos = first[i].pos + QPoint(random.bounded(-moveBy, moveBy + 1), random.bounded(-moveBy, moveBy + 1));
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

double mean(const std::vector<double> &values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// What main prints after the run.
std::string summary;

void showFinds(benchmark::State &state, QSize desktop, int shows)
{
    const qint64 shellPid = qEnvironmentVariableIntValue("VEK_SESSION_SHELL_PID");
    if (shellPid <= 0 || processCpuMs(shellPid) < 0 || rssMb(shellPid) < 0) {
        state.SkipWithError("needs gnome-shell's pid in VEK_SESSION_SHELL_PID: run it inside with-gnome.sh");
        return;
    }
    if (paintedAfter(0, frameTimeoutMillis) == 0) {
        state.SkipWithError("the session's test service does not answer PaintedAfter: run it inside with-gnome.sh");
        return;
    }
    const int monitors = std::max(1, desktop.width() / monitorWidth);
    const QPixmap screenshot(desktop);
    const std::vector<FindEntry> first = findsOver(desktop);
    std::vector<FindEntry> finds = first;
    GnomeShellOverlay overlay;
    if (!awaitQuiet(shellPid)) {
        state.SkipWithError("gnome-shell does not go quiet");
        return;
    }

    std::vector<double> paintMs;
    std::vector<double> callMs;
    std::vector<double> takenMs;
    std::vector<double> hideMs;
    std::vector<double> hideFrameMs;
    double cpuToFrame = 0;
    double mainCpuToFrame = 0;
    double cpuCycles = 0;
    double mainCpuCycles = 0;
    // VmRSS before the first show (at 0) and after the shows counted here.
    std::map<int, double> rss{{0, rssMb(shellPid)}};
    int shown = 0;
    for (auto _ : state) {
        ++shown;
        moveFinds(finds, first, shown);
        const double cpuBefore = processCpuMs(shellPid);
        const double mainCpuBefore = mainThreadCpuMs(shellPid);
        const quint64 t0 = monotonicUsec();
        if (!overlay.show(finds, screenshot, pickedFind)) {
            state.SkipWithError("the overlay showed nothing: is the desktop's layout in physical pixels?");
            return;
        }
        callMs.push_back(double(monotonicUsec() - t0) / 1e3);
        if (!circlesAnswer()) {
            state.SkipWithError("the circles extension does not answer after Show");
            return;
        }
        const quint64 t1 = monotonicUsec();
        quint64 frame = t1;
        for (int m = 0; m < monitors; ++m) {
            frame = paintedAfter(frame, frameTimeoutMillis);
            if (frame == 0) {
                state.SkipWithError("the shell painted no frame after the show");
                return;
            }
        }
        cpuToFrame += processCpuMs(shellPid) - cpuBefore;
        mainCpuToFrame += mainThreadCpuMs(shellPid) - mainCpuBefore;
        const double ms = double(frame - t0) / 1e3;
        state.SetIterationTime(ms / 1e3);
        paintMs.push_back(ms);
        takenMs.push_back(double(t1 - t0) / 1e3);

        // Not timed from here: the marks stay a moment, then go, as at Take
        // Screen.
        if (!awaitQuiet(shellPid)) {
            state.SkipWithError("gnome-shell does not go quiet after a show");
            return;
        }
        if (shown == 1 || shown == 10 || shown % 50 == 0 || shown == shows)
            rss[shown] = rssMb(shellPid);
        const quint64 h0 = monotonicUsec();
        overlay.hide();
        const quint64 h1 = monotonicUsec();
        hideMs.push_back(double(h1 - h0) / 1e3);
        quint64 hideFrame = h1;
        for (int m = 0; m < monitors && hideFrame != 0; ++m)
            hideFrame = paintedAfter(hideFrame, hideFrameWaitMillis);
        if (hideFrame != 0)
            hideFrameMs.push_back(double(hideFrame - h0) / 1e3);
        QCoreApplication::processEvents();  // ends the overlay's answered Show calls
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!awaitQuiet(shellPid)) {
            state.SkipWithError("gnome-shell does not go quiet after a hide");
            return;
        }
        cpuCycles += processCpuMs(shellPid) - cpuBefore;
        mainCpuCycles += mainThreadCpuMs(shellPid) - mainCpuBefore;
    }
    const double n = double(paintMs.size());
    const double paintMedian = percentile(paintMs, 0.5);
    const double paintMean = mean(paintMs);
    const double p90 = percentile(paintMs, 0.9);
    const double max = *std::max_element(paintMs.begin(), paintMs.end());
    const double hideFrameMedian = hideFrameMs.empty() ? 0.0 : percentile(hideFrameMs, 0.5);
    state.counters["paint_median_ms"] = paintMedian;
    state.counters["paint_mean_ms"] = paintMean;
    state.counters["paint_p90_ms"] = p90;
    state.counters["paint_max_ms"] = max;
    state.counters["first_show_ms"] = paintMs.front();
    state.counters["call_mean_ms"] = mean(callMs);
    state.counters["taken_mean_ms"] = mean(takenMs);
    state.counters["shell_cpu_ms_to_frame"] = cpuToFrame / n;
    state.counters["shell_main_cpu_ms_to_frame"] = mainCpuToFrame / n;
    state.counters["shell_cpu_ms_per_cycle"] = cpuCycles / n;
    state.counters["shell_main_cpu_ms_per_cycle"] = mainCpuCycles / n;
    state.counters["hide_call_mean_ms"] = mean(hideMs);
    state.counters["hide_frame_median_ms"] = hideFrameMedian;
    state.counters["hides_painted"] = double(hideFrameMs.size());
    state.counters["shell_rss_mb_before"] = rss[0];
    for (const auto &[after, mb] : rss) {
        if (after > 0)
            state.counters["shell_rss_mb_after_" + std::to_string(after)] = mb;
    }

    char text[2048];
    std::snprintf(text, sizeof text,
                  "%d finds over %dx%d (%d monitor%s), %d shows:\n"
                  "  show to painted frame: median %.1f ms, mean %.1f ms, p90 %.1f ms, max %.1f ms, first %.1f ms\n"
                  "  show() itself: mean %.1f ms; show to Show served: mean %.1f ms\n"
                  "  gnome-shell CPU per show, to the frame: %.1f ms (main thread %.1f ms)\n"
                  "  gnome-shell CPU per show and hide, all of it: %.1f ms (main thread %.1f ms)\n"
                  "  hide(): mean %.1f ms; to its frame: median %.1f ms (%zu of %d hides had one within %d ms)\n"
                  "  gnome-shell VmRSS: before %.1f MB",
                  findCount, desktop.width(), desktop.height(), monitors, monitors == 1 ? "" : "s", shows, paintMedian,
                  paintMean, p90, max, paintMs.front(), mean(callMs), mean(takenMs), cpuToFrame / n, mainCpuToFrame / n,
                  cpuCycles / n, mainCpuCycles / n, mean(hideMs), hideFrameMedian, hideFrameMs.size(), shows,
                  hideFrameWaitMillis, rss[0]);
    summary = text;
    for (const auto &[after, mb] : rss) {
        if (after > 0)
            summary += ", after " + std::to_string(after) + " " + QString::number(mb, 'f', 1).toStdString() + " MB";
    }
    summary += '\n';
}

}  // namespace

int main(int argc, char **argv)
{
    // The overlay needs only the session bus; the pixmap, a platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QSize desktop = desktopSize();
    if (desktop.isEmpty()) {
        std::fprintf(
            stderr,
            "gnomeoverlay_bench: the circles extension is not on the session bus: run it inside "
            "tests/support/with-gnome.sh --extension data/gnome-shell/vekfinder-circles@vekfinder.github.io\n");
        return 1;
    }
    const int shows =
        qEnvironmentVariableIsSet("VEK_BENCH_SHOWS") ? qEnvironmentVariableIntValue("VEK_BENCH_SHOWS") : defaultShows;
    if (shows < 1) {
        std::fprintf(stderr, "gnomeoverlay_bench: VEK_BENCH_SHOWS must be a number of shows\n");
        return 1;
    }
    const std::string name = "showFinds/" + std::to_string(desktop.width()) + "x" + std::to_string(desktop.height());
    benchmark::RegisterBenchmark(name.c_str(), showFinds, desktop, shows)
        ->Iterations(shows)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fputs(summary.c_str(), stdout);
    return 0;
}
