// SPDX-License-Identifier: GPL-3.0-or-later
// "Show on desktop" on a Wayland desktop: putting 400 finds over two 4K
// outputs through the layer shell, from the marks to the committed surfaces:
// the drawing, the surfaces and the round trip that brings their configure
// events and answers them. Taking them away again is not timed.
//   first_show_ms             the first show after prepare(), as the window
//                             has it after a Take Screen
//   first_show_cpu_ms         the processor time of that show: what is left
//                             is waiting, for the compositor or for a core
//   unprepared_first_show_ms  a first show that also makes the buffers
//   time                      the shows after it, which reuse the buffers
// The compositor's own drawing of the surfaces, later and in its own
// process, is not ours and not in the figures.
//
// It needs a compositor with a layer shell; run it inside a headless sway:
//   tests/support/with-sway.sh --no-portal --two-outputs build/bench/overlay_bench
// It makes both outputs 3840x2160 itself (swaymsg): both at scale 1, and
// the second at scale 2 (a mixed layout, where the first output's marks are
// carried from the screenshot's scale down to its own). Or inside a headless
// KWin, which starts with the two outputs (both at scale 1 only):
//   tests/support/with-kwin.sh --two-4k-outputs build/bench/overlay_bench
#include "overlay/layershelloverlay.h"

#include "finders/footprints.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool sway(const QString &command)
{
    QProcess p;
    p.start("swaymsg", {command});
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

// count finds spread over a screenshot of size, in the built-in table's mark
// colours and styles.
std::vector<FindEntry> findsOver(QSize size, int count)
{
    QRandomGenerator random(7);
    const std::vector<Footprint> table = builtinFootprints();
    std::vector<FindEntry> marks;
    for (int i = 0; i < count; ++i) {
        const Footprint &f = table[size_t(i) % table.size()];
        const QPoint at(random.bounded(size.width()), random.bounded(size.height()));
        marks.push_back({at, QString(), f.markColor, Qt::PenStyle(f.penStyle)});
    }
    return marks;
}

void showFinds(benchmark::State &state)
{
    const int secondScale = int(state.range(0));
    if (!LayerShellOverlay::offered()) {
        state.SkipWithError("needs a compositor with a layer shell: run it inside with-sway.sh or with-kwin.sh");
        return;
    }
    if (qEnvironmentVariableIsSet("SWAYSOCK")) {
        if (!sway("output HEADLESS-1 resolution 3840x2160 position 0 0 scale 1")
            || !sway(
                QStringLiteral("output HEADLESS-2 resolution 3840x2160 position 3840 0 scale %1").arg(secondScale))) {
            state.SkipWithError("sway cannot make two 4K outputs HEADLESS-1 and HEADLESS-2 (--two-outputs)");
            return;
        }
        QTest::qWait(500);
    } else if (secondScale != 1) {
        state.SkipWithError("only sway can set one output's scale");
        return;
    }
    // The screenshot: the layout at the highest scale; only its size counts.
    const QSize shot = QSize(3840 + 3840 / secondScale, 2160) * secondScale;
    const QPixmap screenshot(shot);
    const std::vector<FindEntry> marks = findsOver(shot, 400);
    // The window gets the overlay ready when the screenshot is in; the find
    // and its show come after the player's click on Find, timed here a
    // second later. Without that the first show also makes the buffers:
    // timed apart, on an overlay of its own.
    {
        LayerShellOverlay unprepared;
        QElapsedTimer first;
        first.start();
        const bool shown = unprepared.show(marks, screenshot, 0);
        state.counters["unprepared_first_show_ms"] = double(first.nsecsElapsed()) / 1e6;
        if (!shown) {
            state.SkipWithError("the overlay showed nothing: are there two 3840x2160 outputs side by side?");
            return;
        }
    }
    LayerShellOverlay overlay;
    overlay.prepare();
    QTest::qWait(1000);
    QElapsedTimer first;
    const double cpuBefore = threadCpuMs();
    first.start();
    const bool shown = overlay.show(marks, screenshot, 0);
    state.counters["first_show_ms"] = double(first.nsecsElapsed()) / 1e6;
    state.counters["first_show_cpu_ms"] = threadCpuMs() - cpuBefore;
    overlay.hide();
    if (!shown) {
        state.SkipWithError("the overlay showed nothing");
        return;
    }
    for (auto _ : state) {
        if (!overlay.show(marks, screenshot, 0)) {
            state.SkipWithError("the overlay showed nothing");
            return;
        }
        state.PauseTiming();
        overlay.hide();
        state.ResumeTiming();
    }
}

BENCHMARK(showFinds)->ArgName("secondOutputScale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
