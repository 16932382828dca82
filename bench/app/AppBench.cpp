// The main window's painting and opening with Qt, offscreen: a pane repaint at several zooms of
// a 12 MP picture, and the Open command until both panes have painted the new picture.
#include "BenchPictures.h"

#include "imaging/Codecs.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/RenderDriver.h"
#include "main/MainWindow.h"
#include "main/ViewController.h"
#include "widgets/PicturePane.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace limner;
using namespace limner::app;

namespace {

// Answers the open dialog with one file, every time.
struct FixedDialogs : UserDialogs {
    QString file;
    QString openPicture(QWidget*, const QString&, const QString&) override { return file; }
    std::optional<SaveChoice> savePicture(QWidget*, const QString&, const QString&, const QStringList&,
                                          const QString&) override {
        return std::nullopt;
    }
    bool askOkCancel(QWidget*, const QString&, const QString&, QMessageBox::Icon) override { return true; }
    void showError(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showMessage(QWidget*, const QString&) override {}
};

std::string PhotoFile() {
    static const std::string path = [] {
        std::string p = "/tmp/limner_app_bench_photo_" + std::to_string(getpid()) + ".jpg";
        std::vector<std::uint8_t> bytes = EncodeJpeg(BenchPhoto12MP(), 90);
        WriteFileAtomic(p, bytes);
        return p;
    }();
    return path;
}

MainWindow& Window() {
    static MainWindow* w = [] {
        auto* window = new MainWindow;
        auto dialogs = std::make_unique<FixedDialogs>();
        dialogs->file = QString::fromStdString(PhotoFile());
        window->setDialogs(std::move(dialogs));
        window->hooks().firstShow = [] {};
        window->show();
        QApplication::processEvents();
        return window;
    }();
    return *w;
}

void BM_PaneRepaint12MP(benchmark::State& state) {
    MainWindow& w = Window();
    MainState& s = w.state();
    if (s.source.width() != BenchPhoto12MP().width()) {
        s.source = BenchPhoto12MP();
        s.drawing = s.source;
    }
    w.picturesChanged();
    w.view().applyZoom(int(state.range(0)));
    w.CenterImages();
    QApplication::processEvents();
    PicturePane* pane = w.drawingPane();
    // What the window system's backing store receives: background, shadow and the visible part
    // of the picture.
    QImage target(pane->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        pane->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    // The picture really was painted: the pane's centre shows the picture's centre pixel.
    const PictureView* v = pane->picture();
    const QPoint c(pane->width() / 2, pane->height() / 2);
    const QPoint inPicture = (c - v->pos()) * s.drawing.width() / v->width();
    const Colour expected = s.drawing.pixel(inPicture.x(), inPicture.y());
    const QRgb shown = target.pixel(c);
    state.counters["painted"] = std::abs(qRed(shown) - RedOf(expected)) + std::abs(qGreen(shown) - GreenOf(expected)) < 40;
}
BENCHMARK(BM_PaneRepaint12MP)->Arg(5)->Arg(11)->Arg(50)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Open12MPUntilBothPanesPainted(benchmark::State& state) {
    MainWindow& w = Window();
    QAction* open = w.action(QStringLiteral("Openpicture1"));
    QImage target(w.drawingPane()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        open->trigger(); // decode, both snapshots, fitted zoom
        w.sourcePane()->render(&target);
        w.drawingPane()->render(&target);
    }
    state.counters["history"] = w.state().history.position();
}
BENCHMARK(BM_Open12MPUntilBothPanesPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

// A full-size render with the window's context (its check points process events, at most once
// a frame, show progress and repaint the drawing pane) against the same render with no window
// hooks: the window should cost within 10 % more. Cartoon 1 (index 17) and Emergence (index
// 22) on the 1 MP photo, Cartoon 1 on the 12 MP one; wall time, as the user waits it.
void RenderWithWindowContext(benchmark::State& state, bool window) {
    MainWindow& w = Window();
    const StyleSettings settings = DefaultStyleSettings(int(state.range(0)));
    const Bitmap& source = state.range(1) == 12 ? BenchPhoto12MP() : BenchPhoto1MP();
    for (auto _ : state) {
        Bitmap drawing = source;
        RenderContext ctx = w.makeRenderContext(settings);
        if (!window) {
            ctx.yield = nullptr;
            ctx.showPartial = nullptr;
            ctx.progress = {};
        }
        RenderFullSize(source, drawing, ctx);
        benchmark::DoNotOptimize(drawing.data());
    }
    QApplication::processEvents();
}

void BM_RenderInWindow(benchmark::State& state) { RenderWithWindowContext(state, true); }
BENCHMARK(BM_RenderInWindow)->Args({17, 1})->Args({22, 1})->Args({17, 12})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RenderHeadless(benchmark::State& state) { RenderWithWindowContext(state, false); }
BENCHMARK(BM_RenderHeadless)->Args({17, 1})->Args({22, 1})->Args({17, 12})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplySkin(Skin::Charcoal);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(PhotoFile().c_str());
    return 0;
}
