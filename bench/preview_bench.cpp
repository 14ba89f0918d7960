// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's paint at the views a player uses: fitted (a repaint, and the
// first paint after a resize, which scales the picture smoothly once), 1:1,
// 8:1, and a pan step at 1:1, on 1080p and 4K pictures in a 900 x 560 preview.
// The "heap" counter of the zoom run is what the heap grew by over 40 zoom
// steps with a paint each: the view keeps no copy per step.
#include "mapimages.h"
#include "preview/previewview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>

namespace {

const QSize previewSize(900, 560);

const QImage &pictureOf(int w, int h)
{
    static std::map<std::pair<int, int>, QImage> pictures;
    auto it = pictures.find({w, h});
    if (it == pictures.end())
        it = pictures.emplace(std::make_pair(w, h), syntheticMap(w, h).screen).first;
    return it->second;
}

struct Preview {
    explicit Preview(const QImage &picture) : canvas(previewSize, QImage::Format_RGB32)
    {
        view.resize(previewSize);
        view.setPicture(picture);
    }
    void paint()
    {
        QPainter painter(&canvas);
        view.render(&painter);
    }
    PreviewView view;
    QImage canvas;
};

void fitRepaint(benchmark::State &state)
{
    Preview p(pictureOf(int(state.range(0)), int(state.range(1))));
    p.paint();  // the fitted copy is made once
    for (auto _ : state)
        p.paint();
}

void fitAfterResize(benchmark::State &state)
{
    Preview p(pictureOf(int(state.range(0)), int(state.range(1))));
    int step = 0;
    for (auto _ : state) {
        p.view.resize(previewSize + QSize(++step % 2, 0));  // a width that changes the fitted size
        p.paint();
    }
}

void zoomed(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Preview p(pictureOf(w, h));
    p.view.centreOn(QPointF(w / 2.0, h / 2.0), qreal(state.range(2)));
    for (auto _ : state)
        p.paint();
}

void panStep(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Preview p(pictureOf(w, h));
    p.view.centreOn(QPointF(w / 2.0, h / 2.0), 1.0);
    const QPointF start(450, 280);
    QMouseEvent press(QEvent::MouseButtonPress, start, p.view.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&p.view, &press);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 200 pixels, 7 at a time.
        const qreal dx = 7.0 * (step < 29 ? step : 57 - step);
        step = (step + 1) % 57;
        const QPointF to = start + QPointF(dx, dx / 2);
        QMouseEvent move(QEvent::MouseMove, to, p.view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p.view, &move);
        p.paint();
    }
}

void zoomSteps(benchmark::State &state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    Preview p(pictureOf(w, h));
    p.paint();
    double grown = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 20; ++i) {
            p.view.zoomAt(QPointF(300, 200), PreviewView::zoomStep);
            p.paint();
        }
        for (int i = 0; i < 20; ++i) {
            p.view.zoomAt(QPointF(300, 200), 1 / PreviewView::zoomStep);
            p.paint();
        }
        grown = std::max(grown, double(mallinfo2().uordblks) - double(before));
    }
    state.counters["heap"] = grown;
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

void sizesAndScales(benchmark::internal::Benchmark *b)
{
    for (int scale : {1, 8})
        b->Args({1920, 1080, scale})->Args({3840, 2160, scale});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(fitRepaint)->Apply(sizes);
BENCHMARK(fitAfterResize)->Apply(sizes);
BENCHMARK(zoomed)->Apply(sizesAndScales);
BENCHMARK(panStep)->Apply(sizes);
BENCHMARK(zoomSteps)->Apply(sizes)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
