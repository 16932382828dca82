#include "main/MainWindow.h"

#include "imaging/StrokeAngleTable.h"
#include "main/AppWindows.h"
#include "main/MainLayout.h"
#include "main/PicturePane.h"
#include "main/SplitterBar.h"
#include "main/StatusPanel.h"
#include "main/ToolPanel.h"
#include "resources/BuiltinPictures.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStackedLayout>
#include <QTimer>

namespace limner::app {
namespace {

// The client area: the window colour, thin outlines around the panels and panes, and the
// layout whenever its size changes.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> resized;
    std::function<QList<QRect>()> outlined;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (resized)
            resized();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), WindowColour(CurrentSkin()));
        if (!outlined)
            return;
        p.setPen(OutlineColour());
        for (const QRect& r : outlined())
            p.drawRect(r.adjusted(-1, -1, 0, 0));
    }
};

const char* const kStopQuestion = "Do you really wish to stop the process?";

bool AskOkCancel(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), rng_(ClockSeed()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Limnerhaven - Version 2.50"));
    SetOpacity(this, 1); // fades in at the first idle moment

    auto* menuHolder = new QWidget(this);
    menus_ = new QStackedLayout(menuHolder);
    menus_->setContentsMargins(0, 0, 0, 0);
    buildMenus();
    setMenuWidget(menuHolder);

    auto* client = new ClientArea(this);
    client_ = client;
    setCentralWidget(client_);
    panel1_ = new ToolPanel(client_);
    resizeImage_ = new SplitterBar(client_); // under the panes: they overlap it by a pixel
    scrollBox1_ = new PicturePane(1, client_);
    scrollBox2_ = new PicturePane(2, client_);
    panel2_ = new StatusPanel(client_);
    client->resized = [this] { layoutClient(); };
    client->outlined = [this] {
        return QList<QRect>{panel1_->geometry(), scrollBox2_->geometry(), scrollBox1_->geometry(),
                            panel2_->geometry()};
    };
    buildToolBar();

    resizeImage_->dragged = [this](int x) {
        scrollBox1_->background()->setGuideX(x < 0 ? scrollBox1_->width() + x : -1);
        scrollBox2_->background()->setGuideX(x < 0 ? -1 : x - 8);
    };
    resizeImage_->released = [this](int x) {
        scrollBox1_->background()->setGuideX(-1);
        scrollBox2_->background()->setGuideX(-1);
        state_.splitterOffset = state_.splitterOffset == 10000 ? 0 : client_->width() / 2 - resizeImage_->x() - x;
        layoutClient();
    };
    resizeImage_->doubleClicked = [this] { state_.splitterOffset = 10000; };

    hooks_.confirm = [this](const QString& caption, const QString& text) { return AskOkCancel(this, caption, text); };

    state_.taskbarProgressAvailable = taskbar_.available();
    idle_ = new IdleWatcher([this] { onIdle(); }, this);

    const BuiltinPictures& pictures = BuiltinPictures::instance();
    state_.source = pictures.samplePhoto();
    state_.drawing = pictures.sampleDrawing();
    scrollBox1_->picture()->setBitmap(&state_.source);
    scrollBox2_->picture()->setBitmap(&state_.drawing);
    scrollBox1_->picture()->setCursor(HandCursor());
    scrollBox2_->picture()->setCursor(HandCursor());
    (void)StrokeAngleTable::instance(); // built once, before any renderer needs it

    setUndoAvailable(false);
    setRedoAvailable(false);

    setMinimumSize(770, 110);
    resize(kClientWidth, kClientHeight + menuHolder->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    layoutClient();
    picturesChanged();
    qApp->installEventFilter(this); // the window sees keys before its controls
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::buildMenus() {
    mainMenu1_ = new QMenuBar;
    mainMenu1_->setObjectName(QStringLiteral("MainMenu1"));
    mainMenu1_->setNativeMenuBar(false);
    mainMenu2_ = new QMenuBar;
    mainMenu2_->setObjectName(QStringLiteral("MainMenu2"));
    mainMenu2_->setNativeMenuBar(false);
    menus_->addWidget(mainMenu1_);
    menus_->addWidget(mainMenu2_);

    auto submenu = [](QMenuBar* bar, QMenu* parentMenu, const char* name, const QString& caption) {
        QMenu* m = bar ? bar->addMenu(caption) : parentMenu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Commands that do not work yet stay disabled until their controllers are plugged in.
    auto item = [this](QWidget* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setEnabled(false);
        menu->addAction(a);
        return a;
    };
    auto separator = [](QMenu* m) { m->addSeparator(); };

    QMenu* file = submenu(mainMenu1_, nullptr, "File1", tr("File"));
    item(file, "Openpicture1", tr("Open a picture"), QKeySequence(QStringLiteral("Ctrl+O")));
    item(file, "Savepicture1", tr("Save the drawing as\u2026"), QKeySequence(QStringLiteral("Ctrl+S")));
    item(file, "Imprimer1", tr("Print\u2026"), QKeySequence(QStringLiteral("Ctrl+P")));
    separator(file);
    QAction* quit = item(file, "Quit1", tr("Quit"), QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setEnabled(true);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = submenu(mainMenu1_, nullptr, "Edit1", tr("Edit"));
    item(edit, "Annuler1", tr("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    item(edit, "Rtablir1", tr("Redo"), QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    separator(edit);
    item(edit, "Copierledessindanslepressepapier1", tr("Copy drawing to clipboard"),
         QKeySequence(QStringLiteral("Ctrl+C")));
    item(edit, "Colleruneimagedepuislepressepapier1", tr("Paste image from clipboard"),
         QKeySequence(QStringLiteral("Ctrl+V")));
    item(edit, "Swap1", tr("Swap left and right images"), QKeySequence(Qt::Key_F12));
    item(edit, "EnregistrerenfonddcranWindows1", tr("Set the drawing as wallpaper"),
         QKeySequence(QStringLiteral("Ctrl+W")));
    separator(edit);
    item(edit, "ModifySourceImage1", tr("Modify source image"), QKeySequence(Qt::Key_F9));
    item(edit, "Redimensionnerlimagesource1", tr("Resize source image..."), QKeySequence(QStringLiteral("Ctrl+R")));
    item(edit, "Rotateright1", tr("Rotate right"), QKeySequence(Qt::Key_R));
    item(edit, "Rotateleft1", tr("Rotate left"), QKeySequence(Qt::Key_L));
    item(edit, "Automaticcontrast1", tr("Automatic contrast and sharpening"), QKeySequence(QStringLiteral("Ctrl+A")));
    separator(edit);
    item(edit, "Sketchit1", tr("Drawing parameters..."), QKeySequence(Qt::Key_F10));
    item(edit, "Ajoutdetexte1", tr("Add text"), QKeySequence(QStringLiteral("Ctrl+T")));
    item(edit, "Batchprocessing1", tr("Batch processing..."), QKeySequence(QStringLiteral("Ctrl+B")));
    item(edit, "Script1", tr("Script"), QKeySequence(Qt::Key_F5));

    QMenu* help = submenu(mainMenu1_, nullptr, "About1", tr("Help"));
    item(help, "Aideenligne1", tr("Online help"), QKeySequence(Qt::Key_F1));
    item(help, "Checkforupdate", tr("Check for update"));
    separator(help);
    QMenu* languages = submenu(nullptr, help, "Changelangage1", tr("Change language\u2026"));
    languages->menuAction()->setEnabled(false);
    QMenu* styles = submenu(nullptr, help, "Changewindowstyle1", tr("Change window style"));
    auto* styleGroup = new QActionGroup(this);
    QAction* charcoal = item(styles, "Carbon1", QStringLiteral("Charcoal"));
    QAction* slate = item(styles, "Slate1", QStringLiteral("Slate"));
    for (QAction* a : {charcoal, slate}) {
        a->setCheckable(true);
        a->setEnabled(true);
        styleGroup->addAction(a);
    }
    charcoal->setChecked(true);
    connect(charcoal, &QAction::triggered, this, [this] { setSkin(Skin::Charcoal); });
    connect(slate, &QAction::triggered, this, [this] { setSkin(Skin::Slate); });
    separator(help);
    item(help, "Remerciements1", tr("Credits"));
    item(help, "About2", tr("About Limnerhaven"));
    item(help, "Unpetitcaf1", tr("How about a coffee?"));

    QAction* cancel = item(mainMenu2_, "Canceloperation1", tr("Interrupt process (ESC)"));
    cancel->setEnabled(true);
    connect(cancel, &QAction::triggered, this, &MainWindow::askToStop);
    item(mainMenu2_, "Saveinprogress1", tr("Save the drawing as\u2026"));

    menus_->setCurrentWidget(mainMenu1_);
}

void MainWindow::buildToolBar() {
    const char* const commands[ToolPanel::kIconCount] = {
        "Openpicture1", "Savepicture1", "Copierledessindanslepressepapier1", "Colleruneimagedepuislepressepapier1",
        "Annuler1", "Rtablir1", nullptr, "ModifySourceImage1", "Sketchit1", "Ajoutdetexte1", "Imprimer1", "About2",
        "Aideenligne1", "Unpetitcaf1", nullptr, nullptr, nullptr};
    for (int n = 1; n <= ToolPanel::kIconCount; ++n) {
        if (const char* name = commands[n - 1])
            panel1_->setIconAction(n, action(QString::fromLatin1(name)));
        else
            panel1_->icon(n)->setEnabled(false); // crop and zoom come with their controllers
    }
    panel1_->setBusyTest([this] { return renderState_.busy; });
}

QMenuBar* MainWindow::currentMenu() const { return qobject_cast<QMenuBar*>(menus_->currentWidget()); }

QAction* MainWindow::action(const QString& name) const {
    for (QAction* a : findChildren<QAction*>(name))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void MainWindow::layoutClient() {
    const MainLayout l = ComputeMainLayout(client_->width(), client_->height(), state_.splitterOffset, CurrentSkin());
    if (state_.splitterOffset != 10000)
        state_.splitterOffset = l.splitterOffset;
    resizeImage_->setGeometry(l.resizeImage);
    panel1_->setGeometry(l.panel1);
    scrollBox2_->setGeometry(l.scrollBox2);
    scrollBox1_->setGeometry(l.scrollBox1);
    CenterImages();
    panel2_->setGeometry(l.panel2);
    client_->update();
}

void MainWindow::CenterImages() {
    scrollBox1_->centerPicture();
    scrollBox2_->centerPicture();
}

void MainWindow::picturesChanged() {
    state_.sourceWidth = state_.source.width();
    state_.sourceHeight = state_.source.height();
    state_.drawingWidth = state_.drawing.width();
    state_.drawingHeight = state_.drawing.height();
    const int zoom = panel1_->zoomTrackBar()->value();
    scrollBox1_->picture()->applyZoom(zoom);
    scrollBox2_->picture()->applyZoom(zoom);
    CenterImages();
}

void MainWindow::showPictureInfo() { panel2_->setInfo(QString::fromStdString(state_.pictureInfo())); }

void MainWindow::setUndoAvailable(bool available) {
    action(QStringLiteral("Annuler1"))->setEnabled(available);
    panel1_->setUndoAvailable(available);
}

void MainWindow::setRedoAvailable(bool available) {
    action(QStringLiteral("Rtablir1"))->setEnabled(available);
    panel1_->setRedoAvailable(available);
}

void MainWindow::setSkin(Skin skin) {
    ApplySkin(skin);
    state_.skinNumber = int(skin);
    action(skin == Skin::Charcoal ? QStringLiteral("Carbon1") : QStringLiteral("Slate1"))->setChecked(true);
    layoutClient(); // the drawing pane's width depends on the style
    scrollBox1_->background()->update();
    scrollBox2_->background()->update();
}

RenderContext MainWindow::makeRenderContext(const StyleSettings& settings) {
    RenderContext ctx(settings, rng_, renderState_);
    ctx.pictures = &BuiltinPictures::instance();
    ctx.progress.started = [this] { progressStarted(); };
    ctx.progress.changed = [this](int percent) { progressChanged(percent); };
    ctx.progress.ended = [this] { progressEnded(); };
    ctx.yield = [this] {
        IdleWatcher::RenderScope scope(*idle_);
        QCoreApplication::processEvents();
    };
    ctx.showPartial = [this](const Bitmap& b) { scrollBox2_->picture()->showNow(b); };
    return ctx;
}

void MainWindow::showMenu(QMenuBar* menu) {
    if (menus_->currentWidget() == menu)
        return;
    menus_->setCurrentWidget(menu);
    menuWidget()->repaint(); // the frame is redrawn at once, not when the render ends
}

void MainWindow::progressStarted() {
    panel2_->showProgress();
    showMenu(mainMenu2_);
}

void MainWindow::progressChanged(int percent) {
    panel2_->setProgress(percent);
    if (state_.taskbarProgressAvailable)
        taskbar_.setPercent(panel2_->progressBar()->value());
}

void MainWindow::progressEnded() {
    panel2_->hideProgress();
    showMenu(mainMenu1_);
    if (state_.taskbarProgressAvailable)
        taskbar_.clear();
}

bool MainWindow::batchVisible() const { return windows_ && windows_->batch && windows_->batch->isVisible(); }

void MainWindow::askToStop() {
    if (batchVisible())
        return; // the batch window has its own stop
    const QString caption = action(QStringLiteral("Canceloperation1"))->text();
    if (!hooks_.confirm || !hooks_.confirm(caption, tr(kStopQuestion)))
        return;
    renderState_.cancelRequested = true;
    if (windows_ && windows_->drawingParameters)
        windows_->drawingParameters->show();
}

bool MainWindow::keyPreview(QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Escape:
        if (!renderState_.busy || batchVisible())
            return false;
        askToStop();
        return true;
    case Qt::Key_Insert:
        if (renderState_.busy)
            return false;
        SetOpacity(this, 1);
        setSkin(CurrentSkin() == Skin::Charcoal ? Skin::Slate : Skin::Charcoal);
        QCoreApplication::processEvents();
        relayoutByOnePixel();
        SetOpacity(this, 255);
        return true;
    default:
        return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return keyPreview(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (!shownOnce_) {
            shownOnce_ = true;
            // The menu's height is known now that the style is final: keep the design client size.
            resize(kClientWidth, kClientHeight + menuWidget()->sizeHint().height());
            if (QScreen* screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
            QTimer::singleShot(0, this, &MainWindow::commandLine);
        }
        break;
    case QEvent::WindowActivate:
        if (state_.firstIdlePending && !activatedOnce_)
            firstActivation();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void MainWindow::commandLine() {
    if (commandLineDone_)
        return;
    commandLineDone_ = true;
    if (hooks_.firstShow)
        hooks_.firstShow();
}

void MainWindow::firstActivation() {
    activatedOnce_ = true;
    commandLine(); // the command line always comes before the settings file
    if (hooks_.readSettings)
        hooks_.readSettings();
    showPictureInfo();
}

void MainWindow::onIdle() {
    if (isVisible()) {
        renderState_.cancelRequested = false;
        renderState_.busyStyle = 0;
        renderState_.busy = false;
        if (state_.firstIdlePending) {
            state_.firstIdlePending = false;
            // Out of the dispatcher's hands: settings and language may want to show a message.
            QTimer::singleShot(0, this, &MainWindow::firstIdleWork);
        }
        if (state_.showDialogOnIdle && isActiveWindow() && !batchVisible() && windows_ &&
            windows_->drawingParameters) {
            state_.showDialogOnIdle = false;
            QTimer::singleShot(0, windows_->drawingParameters.get(), &QWidget::show);
        }
    }
    if (panel1_->highlight()->isVisible() &&
        !QRect(panel1_->mapToGlobal(QPoint(0, 0)), panel1_->size()).contains(QCursor::pos()))
        panel1_->hideHighlight();
}

void MainWindow::firstIdleWork() {
    if (!activatedOnce_) // a window manager may never activate us
        firstActivation();
    if (hooks_.applyLanguage)
        hooks_.applyLanguage();
    if (state_.skinNumber == 2)
        setSkin(Skin::Slate);
    scrollBox1_->background()->update();
    scrollBox2_->background()->update();
    relayoutByOnePixel(); // forces a fresh layout with the final style and texts
    startFadeIn();
}

void MainWindow::relayoutByOnePixel() {
    if (isMaximized() || isFullScreen()) {
        layoutClient();
        return;
    }
    resize(width() - 1, height());
    resize(width() + 1, height());
}

void MainWindow::startFadeIn() {
    if (!fadeTimer_) {
        fadeTimer_ = new QTimer(this);
        fadeTimer_->setInterval(5);
        connect(fadeTimer_, &QTimer::timeout, this, [this] {
            if (fadeStep_ <= 25) {
                SetOpacity(this, fadeStep_ * 10);
                ++fadeStep_;
            } else {
                SetOpacity(this, 255);
                fadeTimer_->stop();
            }
        });
    }
    fadeStep_ = 0;
    fadeTimer_->start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (hooks_.writeSettings)
        hooks_.writeSettings();
    if (windows_) {
        for (QWidget* w : {static_cast<QWidget*>(windows_->text.get()), static_cast<QWidget*>(windows_->frame.get()),
                           static_cast<QWidget*>(windows_->about.get())})
            if (w)
                w->close();
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace limner::app
