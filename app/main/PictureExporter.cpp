/*
 * Takes the drawing out of the program, to a file, the clipboard or the desktop wallpaper, and
 * exchanges it with the source picture. Both save commands go through runSaveDialog, which asks
 * for a place and hands it to writeDrawing for encoding and writing. The pictures, the recipe and
 * the save folder live in the window's shared state, and the render's busy flag decides which
 * picture and recipe are saved and whether saving or copying may start. Failures while writing a
 * file are shown here, so they do not reach the command boundary.
 */
#include "main/PictureExporter.h"

#include "automation/Recipe.h"
#include "imaging/Codecs.h"
#include "main/MainWindow.h"
#include "main/ViewController.h"
#include "platform/DesktopWallpaper.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/PictureNames.h"
#include "widgets/StatusPanel.h"
#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

namespace limner::app {

namespace {

std::string Std(const QString& s) { return s.toStdString(); }

// A frame makes the drawing larger than the source, which it holds centred: that part is the
// drawing itself and keeps its black ink in a PNG even where it touches a black margin.
Rect FramedDrawingArea(const Bitmap& drawing, const Bitmap& source) {
    // Both sides must be larger: a drawing that grew in one direction only does not count as
    // framed.
    if (drawing.width() <= source.width() || drawing.height() <= source.height())
        return {};
    // A 1000 by 800 drawing of an 800 by 600 source gives left 100 and top 100, so the area is
    // 100, 100, 900, 700. With an odd difference the spare pixel falls to the right or the bottom.
    const int left = (drawing.width() - source.width()) / 2, top = (drawing.height() - source.height()) / 2;
    return {left, top, left + source.width(), top + source.height()};
}

} // namespace

// The window is the QObject parent and deletes the exporter, so w_ stays valid for its life. Both
// functions can be replaced; applyWallpaper may be empty, but wallpaperPath is called without a
// test.
PictureExporter::PictureExporter(MainWindow& window) : QObject(&window), w_(window) {
    wallpaperPath = DefaultWallpaperPath;
    applyWallpaper = ApplyDesktopWallpaper;
}

QStringList PictureExporter::SaveFilters() {
    // The order is tied to writeDrawing, which counts filters from 1: 2 is PNG, 3 is BMP and
    // anything else is written as JPEG.
    return {QStringLiteral("JPG Image files (*.jpg *.jpeg)"), QStringLiteral("PNG Image files (*.png)"),
            QStringLiteral("BMP Image files (*.bmp)")};
}

bool PictureExporter::mayOverwrite(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    return w_.dialogs().askOkCancel(&w_, QStringLiteral("Limnerhaven"),
                                    QString::fromStdString(w_.texts()[166]),
                                    QMessageBox::Warning);
}

// Encodes before asking about an existing file, so an encoder's error comes before the question
// and the bytes are fixed while it is open. A refusal returns normally, and runSaveDialog then
// still updates the save folder.
void PictureExporter::writeDrawing(QString path, int filterIndex, bool inProgress) {
    const MainState& s = w_.state();
    // While a render runs, the drawing as far as it got: what the drawing pane shows, and the
    // running render's recipe; afterwards only a drawing has one.
    const Bitmap& drawing = w_.shownDrawing();
    const std::string recipe = w_.renderState().busy || !s.drawingIsSource ? s.drawingRecipe : std::string();
    std::vector<std::uint8_t> bytes;
    switch (filterIndex) {
    case 2:
        bytes = EncodePng(drawing, inProgress ? PngAlpha::Opaque : PngAlpha::BlackTransparent, 3,
                          FramedDrawingArea(drawing, s.source));
        EmbedRecipe(bytes, recipe);
        // The extension is settled before the question, so the file asked about is the one that
        // will be written.
        path = QString::fromStdString(WithPngExtension(Std(path)));
        if (!mayOverwrite(path))
            return;
        break;
    case 3:
        // A BMP carries no recipe, and its path is used just as the dialog returned it.
        bytes = EncodeBmp(drawing);
        if (!mayOverwrite(path))
            return;
        break;
    default:
        bytes = EncodeJpeg(drawing, 92);
        PatchJpegDpi(bytes, s.pictureDpi);
        EmbedRecipe(bytes, recipe);
        path = QString::fromStdString(WithJpegExtension(Std(path)));
        if (QFileInfo::exists(path) && w_.parametersShown())
            w_.closeParameters();
        if (!mayOverwrite(path))
            return;
        break;
    }
    WriteFileAtomic(Std(path), bytes);
}

void PictureExporter::runSaveDialog(bool inProgress) {
    const MainState& s = w_.state();
    const int percent = w_.statusPanel()->progressBar()->value();
    const std::string name =
        inProgress ? DefaultSaveNameInProgress(s.pictureName, percent) : DefaultSaveName(s.pictureName);
    const std::optional<UserDialogs::SaveChoice> choice = w_.dialogs().savePicture(
        &w_, QString::fromStdString(s.saveFolder), QString::fromStdString(name), SaveFilters(), QStringLiteral("jpg"));
    if (choice) {
        // Remembered before writing, so it holds the last chosen path even if the write fails. The
        // save folder is taken from it below, also after a cancelled dialog.
        saveDialogFileName_ = choice->path;
        try {
            writeDrawing(choice->path, choice->filterIndex, inProgress);
        } catch (const std::exception& e) {
            w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
            return; // the save folder stays as it was
        }
    }
    w_.state().saveFolder = FolderOf(Std(saveDialogFileName_));
}

// Pending events run first because they may change the busy flag tested next.
void PictureExporter::save() {
    ProcessPendingEvents();
    if (!w_.renderState().busy) {
        w_.view().setZoom(100);
        ProcessPendingEvents();
        runSaveDialog(false);
        return;
    }
    w_.state().saveFolder = FolderOf(Std(saveDialogFileName_));
}

void PictureExporter::saveInProgress() { runSaveDialog(true); }

void PictureExporter::copy() {
    if (w_.renderState().busy || w_.textDialogShown())
        return;
    w_.view().setZoom(100);
    w_.view().naturalSize();
    WaitWhilePainting(200);
    // Takes the finished drawing directly, since the test above has ruled out a render and with it
    // a partial picture.
    QApplication::clipboard()->setImage(CopyToQImage(w_.state().drawing));
    WaitWhilePainting(500);
}

void PictureExporter::setAsWallpaper() {
    const QString path = wallpaperPath();
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileAtomic(Std(path), EncodeBmp(w_.state().drawing));
    } catch (const std::exception& e) {
        w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
        // Without the file there is nothing to show, so the desktop is not asked.
        return;
    }
    ProcessPendingEvents();
    WaitWhilePainting(500);
    // With no function set this counts as not accepted, and the notice then says only where the
    // file was saved.
    const bool accepted = applyWallpaper && applyWallpaper(path);
    // Where the picture went, and whether the desktop shows it.
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::homePath();
    // The slash is part of the test so that only whole folder names match: with home /home/user,
    // /home/user/a.bmp becomes ~/a.bmp, while /home/user2/a.bmp stays as it is.
    if (shown.startsWith(home + QLatin1Char('/')))
        shown = QStringLiteral("~") + shown.mid(home.size());
    w_.statusPanel()->showNotice(accepted ? tr("Wallpaper set (%1)").arg(shown)
                                          : tr("Saved as %1; this desktop could not be told to use it").arg(shown));
}

void PictureExporter::swap() {
    if (!w_.picturesStill())
        return;
    MainState& s = w_.state();
    ViewController& view = w_.view();
    view.setZoom(100);
    view.naturalSize();
    std::swap(s.source, s.drawing);
    view.setZoom(100);
    // The two pictures may differ in size, so the sizes are recorded again after the exchange and
    // before the zoom is applied and the panes are centred.
    w_.recordSizes();
    view.applyZoom(100);
    w_.CenterImages();
    w_.showPictureInfo();
    // From here writeDrawing leaves out the recipe, which described the picture that is now the
    // source.
    s.drawingIsSource = true;
    w_.statusPanel()->setStyleName({});
    s.drawingStyleName.clear();
    // Both pictures have changed, so the history gets a step for each.
    w_.saveToHistory(kSourceStep);
    w_.saveToHistory(kDrawingStep);
    w_.requestPreview({.centre = true, .copyCorner = true, .timerMs = 500});
}

} // namespace limner::app
