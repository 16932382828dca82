/*
 * Converts a list of picture files one after another through the main window: each becomes the
 * source picture, is rendered by drawNow() and is written by a background task. process() drives
 * the run: openImage(), chooseStyle() once after the first picture, then render and saveImage()
 * for each file, with endRun() on its returns once the run has begun. Two futures link the steps:
 * written_ is the result being saved, next_ the picture read ahead for the next openImage().
 * running_ turns away a second run and the list commands meanwhile, and stopBatch_ is the stop
 * request tested between steps. attach() has to come first, since the commands do nothing without
 * the main window.
 */
#include "automation/BatchWindow.h"

#include "automation/BatchOutput.h"
#include "automation/UserFiles.h"
#include "main/MainWindow.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "parameters/DrawingParametersDialog.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/LanguageList.h"
#include "session/PictureNames.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <future>

namespace limner::app {

namespace {

const char* const kPictureFilter = "All Image Files (*.jpg *.jpeg *.png *.bmp);;PNG Image Files (*.png);;"
                                   "BMP Image Files (*.bmp);;JPEG Image Files (*.jpg *.jpeg)";

// Keeps the order of the URLs and drops those that are not local, such as web links. Null data
// gives an empty list, which eventFilter() answers by refusing the drag.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

// "/out" becomes "/out/" and "/out/" stays as it is. An empty text would become "/", the root
// folder, so the callers test for empty first.
QString WithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// With 3 results written from a list of 10 it reads "3 of 10". Files passed over without an error
// are not in the first number.
QString Converted(int converted, int total) {
    return QStringLiteral("The batch stopped: %1 of %2 files converted.").arg(converted).arg(total);
}

// Runs a callback when the watched window hides.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* watched, std::function<void()> hidden) : hidden_(std::move(hidden)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            hidden_();
        // False lets the event go on to the watched widget; the watcher only listens.
        return false;
    }

private:
    std::function<void()> hidden_;
};

// The selectors match the object names set in buildControls(), so a control renamed there loses
// its rules here without any error. A skin other than Charcoal gets the light sheet.
QString SkinSheet(Skin skin) {
    if (skin == Skin::Charcoal)
        return QStringLiteral(R"(
QListWidget#ListBox1 { background: #2C2C2C; color: #E8E8E8; border: 1px solid #1A1A1A; }
QLabel#Label1, QLabel#Label2 { color: #9FC7F0; font-weight: bold; }
QPushButton#Button5 { color: #FFFFFF; font-weight: bold; border: 1px solid #2A67A6; border-radius: 4px;
    padding: 5px 18px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #63AEF2, stop:1 #3A83CF); }
QPushButton#Button5:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #78BBF5, stop:1 #4A91DA); }
QPushButton#Button5:disabled { background: #4A5B6C; color: #A0A0A0; }
)");
    return QStringLiteral(R"(
QListWidget#ListBox1 { background: #FFFFFF; color: #1E2228; border: 1px solid #AEB5BE; }
QLabel#Label1, QLabel#Label2 { color: #2D5F9E; font-weight: bold; }
QPushButton#Button5 { color: #FFFFFF; font-weight: bold; border: 1px solid #2C5C98; border-radius: 4px;
    padding: 5px 18px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5B93D6, stop:1 #3467AA); }
QPushButton#Button5:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6FA3E0, stop:1 #3F74B8); }
QPushButton#Button5:disabled { background: #9DB0C8; color: #E8E8E8; }
)");
}

} // namespace

// The controls are built before applyLanguage(), which writes to them. The English texts stand
// until another list is applied.
BatchWindow::BatchWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    buildControls();
    applySkin();
    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { Timer1Timer(); }, this);
    applyLanguage(EnglishLanguageList());
}

// The hook set in attach() captured this window, so it is cleared before the window goes. main()
// reads through windows_ here, so the AppWindows object has to outlive this one.
BatchWindow::~BatchWindow() {
    if (MainWindow* w = main())
        w->hooks().stopBatchAfterFile = nullptr;
}

void BatchWindow::buildControls() {
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    listBox1_->setAcceptDrops(true);
    listBox1_->viewport()->setAcceptDrops(true);
    listBox1_->setDragDropMode(QAbstractItemView::DropOnly);
    // Both are watched because an item view gets its drag and drop events at the viewport, but its
    // key presses at the list itself.
    listBox1_->installEventFilter(this);
    listBox1_->viewport()->installEventFilter(this);
    button1_ = new QPushButton(this);
    button1_->setObjectName(QStringLiteral("Button1"));
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->installEventFilter(this);
    button2_ = new QPushButton(QStringLiteral("..."), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setFixedWidth(34);
    checkBox1_ = new QCheckBox(this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    button5_ = new QPushButton(this);
    button5_->setObjectName(QStringLiteral("Button5"));
    button5_->setDefault(true);
    button4_ = new QPushButton(this);
    button4_->setObjectName(QStringLiteral("Button4"));

    connect(button1_, &QPushButton::clicked, this, &BatchWindow::addFilesCommand);
    connect(button2_, &QPushButton::clicked, this, &BatchWindow::chooseFolder);
    connect(button5_, &QPushButton::clicked, this, &BatchWindow::process);
    connect(button4_, &QPushButton::clicked, this, &BatchWindow::cancel);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 12, 14, 14);
    layout->setVerticalSpacing(6);
    layout->addWidget(label1_, 0, 0, 1, 3);
    layout->addWidget(listBox1_, 1, 0, 1, 3);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(button1_);
    addRow->addStretch();
    layout->addLayout(addRow, 2, 0, 1, 3);
    layout->addItem(new QSpacerItem(0, 8), 3, 0);
    layout->addWidget(label2_, 4, 0, 1, 3);
    layout->addWidget(edit1_, 5, 0, 1, 2);
    layout->addWidget(button2_, 5, 2);
    layout->addWidget(checkBox1_, 6, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button4_);
    buttons->addWidget(button5_);
    layout->addItem(new QSpacerItem(0, 8), 7, 0);
    layout->addLayout(buttons, 8, 0, 1, 3);
    // Only the list's row takes up extra height, so a taller window shows more files and the rows
    // below stay as they are.
    layout->setRowStretch(1, 1);
    resize(560, 420);
}

void BatchWindow::applySkin() {
    // Setting a sheet is itself a style change: only when the window style really changed.
    const QString sheet = SkinSheet(CurrentSkin());
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

// Keeps a pointer to windows without owning it. The hook sets only the flag: unlike cancel() it
// neither asks the render to stop nor sets the timer, and process() acts on it at its next test.
void BatchWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    MainWindow* w = main();
    if (!w)
        return;
    w->wireCommand("Batchprocessing1", [this] { showBatch(); });
    w->hooks().stopBatchAfterFile = [this] { stopBatch_ = true; };
}

// The numbers are places in the language list, so the list and this method have to change
// together: 33 is the label above the files, 36 the window title, 39 the button that starts the
// run.
void BatchWindow::applyLanguage(const LanguageList& texts) {
    auto text = [&](int n) { return QString::fromStdString(texts[n]); };
    label1_->setText(text(33));
    label2_->setText(text(34));
    checkBox1_->setText(text(35));
    setWindowTitle(text(36));
    button1_->setText(text(37));
    button4_->setText(text(38));
    button5_->setText(text(39));
}

// Looked up on each call, so a main window created after attach() is found too. Null means that
// attach() has not run or that there is no main window at the moment.
MainWindow* BatchWindow::main() const { return windows_ ? windows_->main.get() : nullptr; }

DrawingParametersDialog* BatchWindow::dialog() const {
    return windows_ ? windows_->drawingParameters.get() : nullptr;
}

void BatchWindow::showBatch() {
    MainWindow* w = main();
    if (w)
        w->closeParameters();
    if (w && !placed_) {
        placed_ = true; // centred over the main window the first time, where the user left it later
        // With the main window's centre at (800, 500) and this window at 560 by 420, the corner
        // goes to (520, 290).
        move(w->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

// ---- the list and the output folder ---------------------------------------------------------

QStringList BatchWindow::files() const {
    // The rows are the only store of the paths: what a row shows is the path that process() opens.
    QStringList list;
    for (int i = 0; i < listBox1_->count(); ++i)
        list << listBox1_->item(i)->text();
    return list;
}

void BatchWindow::addFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    listBox1_->addItems(paths);
    // Only the first of the new paths counts: with the box empty, "/in/a.png" puts "/in/" there. A
    // text already present is left alone.
    if (edit1_->text().isEmpty()) {
        const std::string folder = FolderOf(paths.constFirst().toStdString());
        if (!folder.empty())
            edit1_->setText(WithSeparator(QString::fromStdString(folder)));
    }
}

// eventFilter() has accepted the drop by now, so one that lands during a run is used up without
// changing the list.
void BatchWindow::dropFiles(const QStringList& paths) {
    if (!running_)
        addFiles(paths);
}

void BatchWindow::removeSelected() {
    if (running_)
        return;
    // selectedItems() returns a list of its own, and deleting an item also takes it out of the
    // widget, so deleting inside the loop is allowed.
    for (QListWidgetItem* item : listBox1_->selectedItems())
        delete item;
}

QString BatchWindow::outputFolder() const { return edit1_->text(); }

void BatchWindow::setOutputFolder(const QString& text) { edit1_->setText(text); }

// Called when the box loses the focus. A text from setOutputFolder() has not passed this test,
// which is one reason why process() checks the folder again.
void BatchWindow::validateOutputFolder() {
    if (!edit1_->text().isEmpty() && !QFileInfo(edit1_->text()).isDir())
        edit1_->clear();
}

bool BatchWindow::overwrite() const { return checkBox1_->isChecked(); }

void BatchWindow::addFilesCommand() {
    MainWindow* w = main();
    if (!w || w->renderState().busy || running_)
        return;
    const QStringList chosen = w->dialogs().openFiles(this, lastFolder_, tr(kPictureFilter));
    if (chosen.isEmpty())
        return;
    // A cancelled dialog has returned above, so the folder handed to the next dialog changes only
    // with a real choice.
    lastFolder_ = QString::fromStdString(FolderOf(chosen.constFirst().toStdString()));
    addFiles(chosen);
}

void BatchWindow::chooseFolder() {
    MainWindow* w = main();
    if (!w || w->renderState().busy || running_)
        return;
    const QString folder = w->dialogs().chooseFolder(this, tr("Select a directory"), edit1_->text());
    if (!folder.isEmpty())
        edit1_->setText(WithSeparator(folder));
}

// ---- the run --------------------------------------------------------------------------------

void BatchWindow::process() {
    MainWindow* w = main();
    DrawingParametersDialog* d = dialog();
    // chooseStyle() runs an event loop inside this method, so another call can arrive while the
    // first is still on the stack; running_ turns it away.
    if (!w || !d || running_ || w->renderState().busy)
        return;
    const QStringList list = files();
    // An empty list closes the window without a run, so runEnded() is not emitted.
    if (list.isEmpty()) {
        close();
        return;
    }
    // Results go beside the folder text; without an existing folder they would land anywhere.
    const std::string firstOutput = BatchOutputPath(edit1_->text().toStdString(), list.constFirst().toStdString());
    // Taken from a finished output path and not from the box, so the test looks at the place where
    // the first result will really go.
    const std::string folder = FolderOf(firstOutput);
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir()) {
        w->dialogs().showError(this, tr("Choose an existing output folder first."));
        return;
    }
    w->renderState().cancelRequested = false;
    d->hide();
    stopBatch_ = false;
    running_ = true;
    // Reset here and not in endRun(), because convertedCount() reports the last run after it has
    // ended.
    converted_ = 0;
    const int total = int(list.size());
    selectRow(0);
    // The first picture is opened before the style is asked for, so the preview that openImage()
    // requests shows a picture of this batch.
    if (!openImage(list.constFirst(), total)) {
        endRun();
        return;
    }
    w->renderTimer().stop(); // no render of its own starts in between
    if (!chooseStyle() || stopBatch_) {
        endRun(); // left without "Draw!": nothing converted, the list kept
        return;
    }
    d->hide();
    for (int i = 0; i < total; ++i) {
        selectRow(i);
        if (i > 0 && !openImage(list.at(i), total)) {
            endRun();
            return;
        }
        // The run sits at the top of the stack: stop requests so far were for previews.
        w->renderState().cancelRequested = false;
        // For three files, i = 2 gives an empty path, and nothing is read ahead after the last
        // one.
        const QString nextPath = i + 1 < total ? list.at(i + 1) : QString();
        // Lets the saving begin before drawNow() returns. A stop request made by then keeps even a
        // finished drawing from being written.
        w->hooks().renderDone = [&](bool done) {
            if (done && !stopBatch_)
                startSaving(list.at(i), nextPath);
        };
        const bool finished = w->drawNow();
        w->hooks().renderDone = nullptr; // it refers to this loop's locals
        // Tested before finished, since a render that was stopped may also come back unfinished. A
        // stop clears the list and closes the window; a failure keeps both.
        if (stopBatch_) {
            stopRun();
            return;
        }
        if (!finished) { // a failed render has shown its message
            endRun();
            return;
        }
        if (!saveImage(list.at(i), nextPath, total)) {
            endRun();
            return;
        }
        // The stop came after the render: the file just saved keeps its place in the count, and
        // the next one is not opened.
        if (stopBatch_) {
            stopRun();
            return;
        }
    }
    d->hide();
    listBox1_->clear();
    // Has to come before close(): closeEvent() refuses to close while running_ is set and would
    // treat it as a cancel.
    endRun();
    close();
}

// Waits in a local event loop until the dialog hides. quit() takes effect only when control is
// back in that loop, so a drawPressed sent right after the hide, in the same handler, still
// counts. Left any other way, the result is false.
bool BatchWindow::chooseStyle() {
    DrawingParametersDialog* d = dialog();
    bool drawn = false;
    QEventLoop loop;
    const QMetaObject::Connection pressed =
        connect(d, &DrawingParametersDialog::drawPressed, this, [&drawn] { drawn = true; });
    HideWatcher watcher(d, [&loop, d] {
        // A hide with steppedAside() true keeps the loop waiting; only one without it ends the
        // choice.
        if (!d->steppedAside())
            loop.quit();
    });
    // A change of modality works only from the next show, so the dialog must be hidden here, which
    // process() has seen to. For the same reason it is hidden again below before it becomes
    // non-modal.
    d->setWindowModality(Qt::ApplicationModal);
    d->show();
    d->raise();
    d->activateWindow();
    // A dialog that did not appear would send no hide event, and the loop would never end.
    if (d->isVisible())
        loop.exec();
    d->removeEventFilter(&watcher);
    // The slot holds a reference to drawn and is bound to this window, which outlives the call.
    // Left connected, the next press would write to a local that is gone.
    disconnect(pressed);
    d->hide();
    d->setWindowModality(Qt::NonModal);
    return drawn;
}

// The user's own selection is cleared, so only the file in work is marked. A row outside the list
// is ignored, as item() would give null for it.
void BatchWindow::selectRow(int row) {
    if (row < 0 || row >= listBox1_->count())
        return;
    listBox1_->clearSelection();
    listBox1_->setCurrentRow(row);
    listBox1_->item(row)->setSelected(true);
    listBox1_->scrollToItem(listBox1_->item(row));
}

bool BatchWindow::openImage(const QString& path, int total) {
    MainWindow* w = main();
    MainState& s = w->state();
    ViewController& view = w->view();
    view.setZoom(100);
    view.naturalSize();
    Bitmap picture;
    try {
        // next_ is the file that startSaving() read ahead, and it is this one because the files go
        // in list order. get() waits for it, rethrows a read error into the catch below and leaves
        // next_ empty. The first file has no such task and is read here.
        picture = next_.valid() ? next_.get() : ReadUserPicture(path.toStdString());
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()) + QStringLiteral("\n\n") + Converted(converted_, total));
        return false;
    }
    // Reached only after a successful read, so a file that fails leaves the former source and
    // drawing in place.
    s.source = std::move(picture);
    s.drawing = s.source;
    UpdateSourceChannelMeans(s); // what the styles read is this picture's, not the last one's
    s.pictureName = FileNameOf(path.toStdString());
    w->loader().setOpenDialogFileName(path);
    w->recordSizes();
    view.naturalSize();
    view.setZoom(100);
    w->CenterImages();
    // The preview shows this picture: an origin left from a larger one would crop nothing.
    w->requestPreview({.centre = true});
    w->showPictureInfo();
    return true;
}

// The captures are filled on the calling thread, so the tasks read no widget and no window state
// from theirs. saveImage() has to collect written_ before the next call, because assigning over a
// future from std::async waits for its task.
void BatchWindow::startSaving(const QString& path, const QString& nextPath) {
    // Encoding and writing the drawing and reading the next file run beside what the window
    // does meanwhile (the history's snapshot, the panes, the events): one after the other they
    // would add a good part of a short render.
    written_ = std::async(std::launch::async, [drawing = main()->state().drawing,
                                               output = BatchOutputPath(edit1_->text().toStdString(), path.toStdString()),
                                               source = path.toStdString(), overwrite = overwrite(),
                                               recipe = main()->state().drawingRecipe] {
        return WriteBatchPicture(drawing, output, source, overwrite, recipe);
    });
    if (!nextPath.isEmpty())
        next_ = std::async(std::launch::async, [next = nextPath.toStdString()] { return ReadUserPicture(next); });
}

bool BatchWindow::saveImage(const QString& path, const QString& nextPath, int total) {
    MainWindow* w = main();
    // The renderDone hook normally started the saving during drawNow(); if it did not, it starts
    // here.
    if (!written_.valid())
        startSaving(path, nextPath);
    // Lets a click on the cancel button through before get(), which blocks this thread until the
    // file is written.
    ProcessPendingEvents();
    try {
        // get() empties written_ for the next file and rethrows an error from the task. A result
        // other than Written is no error: the run goes on and the count stays.
        if (written_.get() == BatchWrite::Written)
            ++converted_;
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()) + QStringLiteral("\n\n") + Converted(converted_, total));
        return false;
    }
    return true;
}

void BatchWindow::stopRun() {
    listBox1_->clear();
    // Set again even after cancel() did so: that tick may have passed while the run was still
    // going, and Timer1Timer() then stops the timer without closing.
    timer1_->setInterval(1000);
    endRun();
}

// Waits for both background tasks, so none is left at work when the run counts as over.
void BatchWindow::endRun() {
    // A result under way is finished (and counted); a file read ahead is not opened.
    if (written_.valid()) {
        try {
            if (written_.get() == BatchWrite::Written)
                ++converted_;
        } catch (const std::exception&) {
            // the run has already ended for another reason, which was shown
        }
    }
    if (next_.valid())
        next_.wait();
    // Left valid, the old picture would be taken by openImage() as the first file of the next run.
    next_ = {};
    running_ = false;
    // Comes last, so a slot sees running() false and the final convertedCount().
    Q_EMIT runEnded();
}

// The two flags do different work: cancelRequested ends the render in progress, stopBatch_ tells
// process() that the end was wanted and is no failure. With no run going, only the timer matters,
// and it closes the window a second later.
void BatchWindow::cancel() {
    if (MainWindow* w = main())
        w->renderState().cancelRequested = true; // the render stops at its next check point
    stopBatch_ = true;
    timer1_->setInterval(1000);
}

void BatchWindow::Timer1Timer() {
    // Stopped first, so each setInterval() leads to a single close and not to one every second.
    timer1_->stop();
    if (running_)
        return; // closed once the run has stopped
    stopBatch_ = false;
    close();
}

// An empty key sequence removes the shortcut. event() takes the keys away when this window is
// activated and closeEvent() gives them back.
void BatchWindow::setRotateShortcuts(bool on) {
    MainWindow* w = main();
    if (!w)
        return;
    // Plain letters: while this window is active they are typed, not run.
    w->action(QStringLiteral("Rotateleft1"))->setShortcut(on ? QKeySequence(Qt::Key_L) : QKeySequence());
    w->action(QStringLiteral("Rotateright1"))->setShortcut(on ? QKeySequence(Qt::Key_R) : QKeySequence());
}

// ---- events ---------------------------------------------------------------------------------

void BatchWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not wipe out a stop request made during a run.
    if (MainWindow* w = main(); w && !event->spontaneous())
        w->renderState().cancelRequested = false;
}

void BatchWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        cancel(); // closing during a run stops it; the window goes a second later
        event->ignore();
        return;
    }
    if (MainWindow* w = main()) {
        // cancel() without a run leaves this request set with nothing to use it up; kept, it could
        // stop a later render.
        w->renderState().cancelRequested = false;
        w->renderState().busy = false;
    }
    setRotateShortcuts(true);
    QWidget::closeEvent(event);
}

bool BatchWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        // A stop left over from before is dropped, but during a run it has to survive the user
        // switching back to this window.
        if (!running_)
            stopBatch_ = false;
        setRotateShortcuts(false);
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // Style events can arrive before buildControls() has made the list. The one sent by
        // applySkin()'s own sheet ends there, as the sheets are then equal.
        if (listBox1_)
            applySkin();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listBox1_->viewport() || watched == listBox1_) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The drag enter and drag move events both derive from QDropEvent, so one cast serves
            // the two cases.
            auto* de = static_cast<QDropEvent*>(event);
            if (!running_ && !LocalFiles(de->mimeData()).isEmpty())
                de->acceptProposedAction();
            else
                de->ignore();
            // True ends the handling here; otherwise the list's own drag and drop code would
            // answer the event a second time.
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(event);
            de->acceptProposedAction();
            dropFiles(LocalFiles(de->mimeData()));
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                removeSelected();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == edit1_ && event->type() == QEvent::FocusOut) {
        // The event is not used up: the base class returns false, so the box still handles its
        // loss of focus.
        validateOutputFolder();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace limner::app
