// A batch of 20 one-megapixel JPEGs in style 0 with a frame and text, through the batch window:
// how much of the run is spent outside the style's own renders (opening, frame and text,
// history, saving, painting the panes). Elapsed time: the renders use every core, and processor
// time would count their threads' waits as work. The renders are those of the run itself, as the
// main window times them; the same renders back to back outside the window are shown beside
// (they run from warm caches, so the window's own are a little slower).
#include "BenchPictures.h"

#include "automation/BatchWindow.h"
#include "imaging/Codecs.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "main/MainWindow.h"
#include "parameters/DrawingParametersDialog.h"
#include "resources/BuiltinPictures.h"
#include "startup/AppWindows.h"
#include "startup/StartUp.h"
#include "styles/Chains.h"
#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>

using namespace limner;
using namespace limner::app;

namespace {

constexpr int kFiles = 20;

double Seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct QuietDialogs : UserDialogs {
    QString openPicture(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<SaveChoice> savePicture(QWidget*, const QString&, const QString&, const QStringList&,
                                          const QString&) override {
        return std::nullopt;
    }
    bool askOkCancel(QWidget*, const QString&, const QString&, QMessageBox::Icon) override { return true; }
    void showError(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showMessage(QWidget*, const QString&) override {}
};

void BM_Batch20Jpeg1MPStyle0FrameAndText(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("limner_batch_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "in");
    QStringList files;
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(BenchPhoto1MP(), 90);
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = (dir / "in" / ("photo" + std::to_string(i) + ".jpg")).string();
        WriteFileAtomic(path, jpeg);
        files << QString::fromStdString(path);
    }

    AppWindows windows;
    CreateWindows(windows, {});
    MainWindow* main = windows.main.get();
    DrawingParametersDialog* dialog = windows.drawingParameters.get();
    BatchWindow* batch = windows.batch.get();
    main->setDialogs(std::make_unique<QuietDialogs>());
    main->hooks().firstShow = [] {};
    main->show();
    QApplication::processEvents();
    dialog->clickRow(RowOfStyle(0));
    dialog->setFinishingChoice({.frame = true, .text = true, .texture = false});

    // Of the runs, the fastest counts (the machine may be busy with other work).
    const StyleSettings settings = dialog->settings();
    const Bitmap source = DecodePicture(jpeg, "photo.jpg");
    double aloneSeconds = 1e30, totalSeconds = 1e30, renderSeconds = 0;
    for (auto _ : state) {
        double alone = 0;
        for (int i = 0; i < kFiles; ++i) {
            Rng rng(1);
            RenderState flags;
            flags.busy = true;
            RenderContext ctx(settings, rng, flags);
            ctx.pictures = &BuiltinPictures::instance();
            ctx.threads = HardwareThreads();
            const ParallelScope threads(ctx.threads);
            Bitmap drawing = source;
            const double start = Seconds();
            FullSizeMethodOf(0)(source, drawing, ctx);
            alone += Seconds() - start;
        }
        aloneSeconds = std::min(aloneSeconds, alone);

        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        main->action(QStringLiteral("Batchprocessing1"))->trigger();
        batch->addFiles(files);
        batch->setOutputFolder(QString::fromStdString((dir / "out").string() + "/"));
        double start = 0;
        QObject::connect(dialog, &DrawingParametersDialog::drawPressed, batch, [&start] { start = Seconds(); },
                         Qt::SingleShotConnection);
        QTimer::singleShot(50, dialog, [dialog] { dialog->draw(); });
        const auto styleBefore = main->styleTime();
        batch->process();
        const double total = Seconds() - start;
        if (total < totalSeconds) {
            totalSeconds = total;
            renderSeconds = std::chrono::duration<double>(main->styleTime() - styleBefore).count();
        }
        if (batch->convertedCount() != kFiles)
            state.SkipWithError("not every file was converted");
    }
    state.counters["render_s"] = renderSeconds;
    state.counters["alone_s"] = aloneSeconds;
    state.counters["total_s"] = totalSeconds;
    state.counters["overhead_pct"] = 100.0 * (totalSeconds - renderSeconds) / totalSeconds;
    fs::remove_all(dir);
}
BENCHMARK(BM_Batch20Jpeg1MPStyle0FrameAndText)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace
