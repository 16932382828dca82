/*
 * Renders a picture in every style on a worker thread and gathers the tiles in a window, where the
 * user can save them as one sheet or pick a style. start() gives each run its own Run and a new
 * generation number. The worker touches no widget: it posts the tiles and the end of the run as
 * queued calls, so the tiles, the count and the grid change on the window's thread alone. Queued
 * calls can outlast their run, so tileFinished() and runEnded() drop those of an older generation.
 * cancel() only raises the flag; joinWorker() has to follow before a new thread starts or the
 * window goes.
 */
#include "overview/StyleOverviewWindow.h"

#include "imaging/Codecs.h"
#include "imaging/Parallel.h"
#include "imaging/Rng.h"
#include "main/MainWindow.h"
#include "overview/StyleTileGrid.h"
#include "parameters/DrawingParametersDialog.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleListBox.h"
#include "platform/QtPictures.h"
#include "render/ContactSheet.h"
#include "session/PictureNames.h"
#include "startup/AppWindows.h"
#include "widgets/UserDialogs.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <atomic>
#include <exception>

namespace limner::app {

// One run's input and stop flag, shared by the window and its worker thread.
struct StyleOverviewWindow::Run {
    // Filled before the thread starts and not changed by the window afterwards, so it needs no
    // lock.
    ContactSheetInput input;
    // Atomic because the window sets it while the worker is reading it.
    std::atomic<bool> cancel{false};
};

StyleOverviewWindow::StyleOverviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), tiles_(std::size_t(kStyleCount)) {
    setObjectName(QStringLiteral("StyleOverview"));

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("OverviewCaption"));
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("SaveSheetButton"));
    save_->setEnabled(false);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CloseOverviewButton"));
    for (QPushButton* b : {save_, close_})
        b->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] { saveSheet(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    grid_ = new StyleTileGrid;
    grid_->setTileSize(kContactTileSize);
    grid_->clicked = [this](int style) { chooseStyle(style); };
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("OverviewScroll"));
    scroll_->setWidget(grid_);
    // The grid takes the width of the viewport and works out its columns from it; the minimum
    // height it sets makes the area scroll.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(StyleTileGrid::kMargin, 10, StyleTileGrid::kMargin, 4);
    bar->addWidget(caption_, 1);
    bar->addWidget(save_);
    bar->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    // Room for the whole grid where the screen allows it.
    const QSize wanted = grid_->sizeHint() + QSize(24, 50);
    // At most nine tenths of the available screen: 1920 x 1040 allows 1728 x 936.
    QSize size = wanted;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = wanted.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    // Comes last because it writes to the caption, the buttons and the grid, which must exist by
    // now.
    applyLanguage(EnglishLanguageList());
}

// The worker uses `this`, and destroying a std::thread that is still joinable ends the program, so
// the join can't be left out. Calls still queued for the window are discarded with it.
StyleOverviewWindow::~StyleOverviewWindow() {
    cancel();
    joinWorker();
}

// Keeps a pointer, so `windows` must outlive this window. Until this is called main() gives null,
// and the methods that need the main window do nothing.
void StyleOverviewWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    if (MainWindow* w = main())
        w->wireCommand("Styleoverview1", [this] { open(); });
}

void StyleOverviewWindow::applyLanguage(const LanguageList& texts) {
    texts_ = texts;
    setWindowTitle(text("overview.title"));
    save_->setText(text("overview.save"));
    close_->setText(text("overview.close"));
    showNames();
    showProgress();
}

QString StyleOverviewWindow::text(const char* key) const { return QString::fromStdString(texts_.extra(key)); }

void StyleOverviewWindow::showNames() {
    QStringList names;
    for (const std::string& n : styleNames())
        names << QString::fromStdString(n);
    grid_->setNames(names);
}

MainWindow* StyleOverviewWindow::main() const { return windows_ ? windows_->main.get() : nullptr; }

std::vector<std::string> StyleOverviewWindow::styleNames() const {
    // The names as the parameters dialog's list shows them, in the interface's language.
    if (windows_ && windows_->drawingParameters) {
        const QStringList& rows = windows_->drawingParameters->styleList()->texts();
        // List rows are numbered differently from styles, so RowOfStyle() translates. A list with
        // another number of rows would make those indexes wrong; the English names are used then.
        if (rows.size() == kListRowCount) {
            std::vector<std::string> names(static_cast<std::size_t>(kStyleCount));
            for (int style = 0; style < kStyleCount; ++style)
                names[std::size_t(style)] = rows.at(RowOfStyle(style)).trimmed().toStdString();
            return names;
        }
    }
    return EnglishStyleNames();
}

void StyleOverviewWindow::open() {
    MainWindow* w = main();
    if (!w || w->renderState().busy)
        return;
    showNames();
    const MainState& s = w->state();
    start(s.source, &s.drawing, ClockSeed());
    // The parameters dialog stays on top: it comes back when a tile is chosen.
    w->closeParameters();
    // Only a hidden window is centred; one that is already showing stays where the user put it.
    if (!isVisible()) {
        if (const QScreen* screen = w->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
}

void StyleOverviewWindow::start(const Bitmap& picture, const Bitmap* drawing, std::uint32_t seed) {
    // The old worker must be joined before worker_ is assigned below: assigning to a joinable
    // std::thread ends the program.
    cancel();
    joinWorker();
    auto run = std::make_shared<Run>();
    run->input = MakeContactSheetInput(picture, drawing, kContactTileSize, seed);
    run_ = run;
    // The worker's calls carry this number, so those still queued from the previous run no longer
    // match and are dropped.
    const unsigned generation = ++generation_;
    for (Bitmap& t : tiles_)
        t = Bitmap();
    tilesDone_ = 0;
    grid_->clearTiles();
    grid_->setChosen(-1);
    // Set before the thread starts and before the caption is written, since showProgress() picks
    // its text by it and tileFinished() refuses tiles without it.
    running_ = true;
    save_->setEnabled(false);
    showProgress();
    const int jobs = HardwareThreads();
    // The lambda holds its own reference to the run, so input and flag last as long as the thread.
    // `this` stays valid because the destructor joins.
    worker_ = std::thread([this, run, generation, jobs] {
        QString failure;
        try {
            RenderContactTiles(run->input, jobs, run->cancel, [&](int style, Bitmap&& tile) {
                // The tile is moved into the queued call, which spares a copy of its pixels.
                QMetaObject::invokeMethod(
                    this, [this, generation, style, t = std::move(tile)]() mutable {
                        tileFinished(generation, style, std::move(t));
                    },
                    Qt::QueuedConnection);
            });
        } catch (const std::exception& e) {
            // An exception leaving a thread's function would end the program, so it travels to the
            // window as text.
            failure = QString::fromUtf8(e.what());
        }
        // Posted after the rendering call has returned, so it queues behind the tiles posted
        // before it.
        QMetaObject::invokeMethod(
            this, [this, generation, failure] { runEnded(generation, failure); }, Qt::QueuedConnection);
    });
}

// Returns without waiting for the worker. The tiles shown stay, and clearing running_ makes
// tileFinished() refuse those still queued under the same generation.
void StyleOverviewWindow::cancel() {
    if (run_)
        run_->cancel = true;
    running_ = false;
    showProgress();
}

void StyleOverviewWindow::joinWorker() {
    // A cancelled run stops at its tiles' next check points: a moment at most.
    if (worker_.joinable())
        worker_.join();
}

void StyleOverviewWindow::tileFinished(unsigned generation, int style, Bitmap tile) {
    if (generation != generation_ || !running_)
        return;
    // The image must be copied before the next statement moves the bitmap away.
    grid_->setTile(style, CopyToQImage(tile));
    tiles_[std::size_t(style)] = std::move(tile);
    ++tilesDone_;
    showProgress();
    Q_EMIT tileArrived(style);
}

void StyleOverviewWindow::runEnded(unsigned generation, const QString& failure) {
    if (generation != generation_)
        return;
    // A failure that arrives after a cancel isn't reported. The button is still set below: if the
    // cancel came after the last tile, the sheet is complete and can be saved.
    const bool wasRunning = running_;
    running_ = false;
    save_->setEnabled(tilesDone_ == kStyleCount);
    showProgress();
    if (!failure.isEmpty() && wasRunning) {
        if (MainWindow* w = main())
            w->dialogs().showError(this, failure);
    }
    if (tilesDone_ == kStyleCount)
        Q_EMIT allTilesDone();
}

void StyleOverviewWindow::showProgress() {
    if (!caption_)
        return;
    // Three cases: still running, complete, or stopped early. A run cancelled after 12 tiles shows
    // the last text with 12 and the number of styles.
    if (running_)
        caption_->setText(text("overview.rendering").arg(tilesDone_).arg(kStyleCount));
    else if (tilesDone_ == kStyleCount)
        caption_->setText(text("overview.done").arg(kContactTileSize));
    else
        caption_->setText(text("overview.partial").arg(tilesDone_).arg(kStyleCount));
}

Bitmap StyleOverviewWindow::sheet() const { return ComposeContactSheet(tiles_, styleNames(), kContactTileSize); }

void StyleOverviewWindow::saveSheet() {
    MainWindow* w = main();
    // Only a complete set is saved, even when the call doesn't come from the button.
    if (!w || tilesDone_ != kStyleCount)
        return;
    MainState& s = w->state();
    // Only the last extension is dropped: "portrait.old.jpg" gives "portrait.old".
    const QString name = text("overview.file_name").arg(QFileInfo(QString::fromStdString(s.pictureName)).completeBaseName());
    const auto choice = w->dialogs().savePicture(this, QString::fromStdString(s.saveFolder), name,
                                                 {text("overview.filter")}, QStringLiteral("png"));
    if (!choice || choice->path.isEmpty())
        return;
    const std::string path = WithPngExtension(choice->path.toStdString());
    try {
        // The sheet is composed and encoded before the write begins. The folder is remembered only
        // after the write succeeds, since an exception skips that line.
        WriteFileAtomic(path, EncodePng(sheet(), PngAlpha::None, 6));
        s.saveFolder = FolderOf(path);
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
}

void StyleOverviewWindow::chooseStyle(int style) {
    MainWindow* w = main();
    // main() is null whenever windows_ is, so testing `w` first keeps windows_ from being used as
    // null.
    if (!w || !windows_->drawingParameters || w->renderState().busy)
        return;
    grid_->setChosen(style);
    // The dialog's list wants a row, not a style number. The style is chosen before the dialog is
    // brought up.
    windows_->drawingParameters->clickRow(RowOfStyle(style));
    w->drawingParametersCommand();
}

// Closing doesn't wait for the worker; the next start() or the destructor joins it.
void StyleOverviewWindow::closeEvent(QCloseEvent* event) {
    if (running_)
        cancel();
    event->accept();
}

void StyleOverviewWindow::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget doesn't close on Escape as a QDialog does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace limner::app
