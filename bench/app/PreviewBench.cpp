// The live preview as the user waits for it in the window: the drawing-parameters dialog shown
// over a 12 MP photo, its preview timer fired, and the time from the start of the preview render
// to its end, events processed at the check points included.
#include "BenchPictures.h"

#include "main/MainWindow.h"
#include "parameters/DrawingParametersDialog.h"
#include "parameters/StyleCatalogue.h"
#include "startup/AppWindows.h"
#include "startup/StartUp.h"
#include "widgets/IntervalTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace limner;
using namespace limner::app;

namespace {

// Runs the event loop for a moment; unlike processEvents, it lets the idle work run, which
// clears the stop flag a click leaves behind.
void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

AppWindows& Windows() {
    static AppWindows* windows = [] {
        auto* w = new AppWindows;
        CreateWindows(*w, {});
        MainWindow& main = *w->main;
        main.hooks().firstShow = [] {};
        main.show();
        main.state().source = BenchPhoto12MP();
        main.state().drawing = main.state().source;
        main.picturesChanged();
        w->drawingParameters->show();
        QApplication::processEvents();
        return w;
    }();
    return *windows;
}

void BM_PreviewInWindow(benchmark::State& state) {
    DrawingParametersDialog& dialog = *Windows().drawingParameters;
    dialog.clickRow(RowOfStyle(int(state.range(0))));
    QElapsedTimer clock;
    qint64 started = 0, finished = -1;
    const auto start = QObject::connect(&dialog, &DrawingParametersDialog::previewStarted,
                                        [&] { started = clock.nsecsElapsed(); });
    const auto end = QObject::connect(&dialog, &DrawingParametersDialog::previewFinished,
                                      [&] { finished = clock.nsecsElapsed(); });
    for (auto _ : state) {
        // Let the click's own preview (or the last iteration's) settle, then fire the timer.
        while (dialog.previewRunning() || dialog.previewTimer().running())
            Spin(2);
        Spin(2);
        finished = -1;
        clock.start();
        dialog.previewTimer().setInterval(1);
        while (finished < 0)
            Spin(1);
        state.SetIterationTime(double(finished - started) / 1e9);
    }
    QObject::disconnect(start);
    QObject::disconnect(end);
}
BENCHMARK(BM_PreviewInWindow)->DenseRange(0, kStyleCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
