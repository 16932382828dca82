/*
 * Puts new pixels into the window's source picture and brings what depends on it back in step. A
 * file or download is decoded into a local first and then moved into the shared state; a clipboard
 * image goes there directly. The drawing usually becomes a copy of the source, then sizes, zoom,
 * name, resolution and the info line follow, and the history gets the source step before the
 * drawing step. Contrast and resizing work on separate bitmaps and replace the state's pictures
 * once these are finished.
 */
#include "main/PictureLoader.h"

#include "imaging/AutoContrast.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "imaging/Parallel.h"
#include "main/MainWindow.h"
#include "main/ViewController.h"
#include "platform/Download.h"
#include "platform/QtPictures.h"
#include "session/History.h"
#include "session/PictureNames.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"
#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace limner::app {

namespace {

// The hourglass for the length of a command, whichever way it ends.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so this push needs exactly one matching pop; the
    // destructor supplies it on early returns and exceptions too.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time when it is destroyed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string Std(const QString& s) { return s.toStdString(); }

// A picture file read once: the picture by its content, the resolution from a JPEG's header.
struct PictureFile {
    Bitmap picture;
    int dpi = kDefaultDpi;
};

// The bytes are read once and serve both the decoder and the density lookup. Each caller wraps the
// call in a try block and shows the what() text of the exception it catches.
PictureFile ReadPicture(const QString& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(Std(path));
    PictureFile file{DecodePicture(bytes, Std(path))};
    if (ExtensionKind(Std(path)) == PictureExtension::Jpeg)
        file.dpi = ReadJpegDpi(bytes);
    return file;
}

} // namespace

PictureLoader::PictureLoader(MainWindow& window) : QObject(&window), w_(window) {}

QString PictureLoader::OpenFilter() {
    // The patterns in the form Qt's dialogs read (they match either case).
    return QStringLiteral("Image files (*.bmp *.jpg *.jpeg *.png)");
}

// Resolution and zoom are reset before the dialog appears, so the old values are saved first. A
// file that cannot be read gets both back and ends the command; a cancelled dialog gets the
// resolution back and goes on through the layout and history steps.
void PictureLoader::open() {
    if (w_.renderState().busy)
        return;
    MainState& s = w_.state();
    ViewController& view = w_.view();
    const int previousDpi = s.pictureDpi;
    const int previousZoom = view.zoom();
    w_.closeManualBrush();
    s.pictureDpi = kDefaultDpi;

    if (w_.parametersShown()) {
        // Its preview render stops; give it a second to unwind, painting meanwhile.
        w_.renderState().cancelRequested = true;
        w_.closeParameters();
        WaitWhilePainting(1001);
    }
    w_.closeTextDialog();
    view.setZoom(100);
    view.naturalSize();

    const QString chosen = w_.dialogs().openPicture(&w_, QString::fromStdString(s.openFolder), OpenFilter());
    // Created after the dialog has returned, so the user chooses a file with the normal cursor.
    WaitCursor hourglass;
    if (!chosen.isEmpty()) {
        PictureFile file;
        try {
            file = ReadPicture(chosen);
        } catch (const std::exception& e) {
            // Nothing of the window changes: the old picture keeps its resolution and zoom.
            s.pictureDpi = previousDpi;
            view.applyZoom(previousZoom);
            w_.CenterImages();
            // The hourglass is popped for the error box and pushed again afterwards, because the
            // destructor of the local object still pops one on return.
            QGuiApplication::restoreOverrideCursor();
            w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        openDialogFileName_ = chosen;
        s.pictureDpi = file.dpi;
        s.source = std::move(file.picture);
        s.drawing = s.source;
        s.pictureName = FileNameOf(Std(chosen));
        w_.recordSizes();
        // Needed beside setZoom(100): the slider was already put at 100 before the dialog, and
        // setting the same value again emits no signal that would lay out the views.
        view.naturalSize();
        view.setZoom(100);
        w_.requestPreview({.centre = true});
        s.openFolder = FolderOf(Std(chosen));
    }

    if (chosen.isEmpty())
        s.pictureDpi = previousDpi;
    if (!openDialogFileName_.isEmpty())
        s.history.setUndoAvailable(true);
    // A cancelled dialog leaves the picture's name alone: the source may be a pasted picture
    // since the last file was opened.
    w_.showPictureInfo();
    w_.saveToHistory(kSourceStep);
    w_.statusPanel()->setStyleName({});
    s.drawingStyleName.clear();
    s.drawingIsSource = true;
    w_.saveToHistory(kDrawingStep);
    // Has to follow recordSizes(), since fittedZoom() works from the sizes kept in the state and
    // not from the bitmaps.
    view.applyZoom(view.fittedZoom(true));
    w_.CenterImages();
    if (!w_.batchVisible()) {
        w_.showParameters();
        ProcessPendingEvents();
    }
}

// Common tail of loadImageFile() and dropFiles(). It receives finished pixels and moves them into
// the source, so a damaged file never gets this far. A running render is asked to stop before the
// pictures change.
void PictureLoader::applyLoadedFile(const QString& path, Bitmap picture, int dpi) {
    MainState& s = w_.state();
    ViewController& view = w_.view();
    w_.renderState().cancelRequested = true;
    w_.closeManualBrush();
    view.setZoom(100);
    s.source = std::move(picture);
    // The status line, the default save name and the saved density describe this file from now on.
    s.pictureName = FileNameOf(Std(path));
    s.pictureDpi = dpi;
    view.naturalSize();
    openDialogFileName_ = path;
    w_.closeTextDialog();
    // The hook may be unset, hence the test before the call.
    if (w_.hooks().textPlacementReset)
        w_.hooks().textPlacementReset();
    s.drawing = s.source;
    view.naturalSize();
    view.setZoom(100);
    ProcessPendingEvents();
    w_.recordSizes();
    s.history.setUndoAvailable(true);
    w_.showPictureInfo();
    w_.CenterImages();
    s.drawingIsSource = true;
    w_.statusPanel()->setStyleName({});
    s.drawingStyleName.clear();
    w_.saveToHistory(kSourceStep);
    w_.saveToHistory(kDrawingStep);
}

// An extension of another kind is no error here: render and manual brush are stopped, the view
// goes back to 100 %, and false is returned without a message. False after a message means that
// reading or decoding failed.
bool PictureLoader::loadImageFile(const QString& path) {
    if (ExtensionKind(Std(path)) == PictureExtension::Other) {
        w_.renderState().cancelRequested = true;
        w_.closeManualBrush();
        w_.view().setZoom(100);
        w_.view().naturalSize();
        return false;
    }
    PictureFile file;
    try {
        file = ReadPicture(path);
    } catch (const std::exception& e) {
        w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
        return false;
    }
    applyLoadedFile(path, std::move(file.picture), file.dpi);
    return true;
}

void PictureLoader::dropFiles(const QStringList& paths) {
    if (w_.renderState().busy || paths.isEmpty())
        return;
    const QString path = paths.constFirst();
    if (ExtensionKind(Std(path)) == PictureExtension::Other) {
        w_.saveToHistory(kSourceStep);
        loadImageFile(path);
    } else {
        // Decoded here instead of through loadImageFile(), so that a damaged file returns before
        // the history receives an entry.
        PictureFile file;
        try {
            file = ReadPicture(path);
        } catch (const std::exception& e) {
            w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
            return;
        }
        w_.saveToHistory(kSourceStep); // the current source once more, before it is replaced
        applyLoadedFile(path, std::move(file.picture), file.dpi);
    }
    if (w_.parametersShown())
        w_.requestPreview({.timerMs = 500});
}

void PictureLoader::paste() {
    if (w_.renderState().busy || w_.textDialogShown())
        return;
    MainState& s = w_.state();
    ViewController& view = w_.view();
    const QImage clip = QApplication::clipboard()->image();
    // Without an image on the clipboard the source stays, and the steps below run with the present
    // picture.
    if (!clip.isNull()) {
        s.source = FromQImage(clip);
        s.pictureName = kDefaultPictureName;
        s.pictureDpi = kDefaultDpi; // a pasted picture carries no resolution
        s.drawingStyleName.clear();
        view.naturalSize();
    }
    ProcessPendingEvents();
    WaitWhilePainting(300);
    ProcessPendingEvents();
    WaitWhilePainting(200);
    ProcessPendingEvents();
    // The drawing gives way when its size no longer matches the source. Beside an 800x600 drawing,
    // a pasted 640x480 picture replaces it, while a pasted 800x600 picture leaves it as it is.
    if (s.source.width() != s.drawing.width() || s.source.height() != s.drawing.height()) {
        s.drawing = s.source;
        s.drawingIsSource = true;
        w_.statusPanel()->setStyleName({});
        s.drawingStyleName.clear();
    }
    view.setZoom(100);
    view.naturalSize();
    w_.recordSizes();
    w_.showPictureInfo();
    w_.CenterImages();
    w_.saveToHistory(kSourceStep);
    w_.saveToHistory(kDrawingStep);
    if (!w_.batchVisible())
        w_.showParameters();
    w_.requestPreview({.centre = true, .copyCorner = true, .timerMs = 500});
}

void PictureLoader::openWebAddress(const QString& url) {
    MainState& s = w_.state();
    ViewController& view = w_.view();
    Bitmap picture;
    int dpi = kDefaultDpi;
    try {
        // Lives inside the try block: unwinding destroys it before the handler runs, so the error
        // box has the normal cursor without the pop and push that open() needs.
        WaitCursor hourglass;
        const std::vector<std::uint8_t> body = Download(url);
        picture = DecodeDownloadedPicture(body, Std(url));
        dpi = ReadJpegDpi(body); // 72 unless it is a JPEG with a density
    } catch (const std::exception& e) {
        w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
        return;
    }
    // Reached with a decoded picture in hand; a failed download has already returned with render,
    // brush and pictures untouched.
    w_.renderState().cancelRequested = true;
    w_.closeManualBrush();
    view.setZoom(100);
    s.source = std::move(picture);
    w_.closeTextDialog();
    if (w_.hooks().textPlacementReset)
        w_.hooks().textPlacementReset();
    s.drawing = s.source;
    view.naturalSize();
    view.setZoom(100);
    ProcessPendingEvents();
    w_.recordSizes();
    s.history.setUndoAvailable(true);
    // No local file lies behind this picture, so it takes the default name, and the open dialog's
    // file name keeps its earlier value.
    s.pictureName = kDefaultPictureName;
    s.pictureDpi = dpi;
    w_.showPictureInfo();
    w_.CenterImages();
    w_.saveToHistory(kSourceStep);
    w_.saveToHistory(kDrawingStep);
}

void PictureLoader::commandLine(const QStringList& arguments) {
    if (arguments.size() < 2)
        return;
    const QString arg = arguments.at(1);
    if (arg == QLatin1String("-silent"))
        return; // converted before any window existed
    // Tested before the extension, since an address may end in .jpg too and has to be downloaded,
    // not opened as a local path.
    if (IsWebAddress(Std(arg))) {
        openWebAddress(arg);
        return;
    }
    const std::string ext = Lower(ExtensionOf(Std(arg)));
    if (ExtensionKind(Std(arg)) != PictureExtension::Other) {
        loadImageFile(arg);
        openDialogFileName_ = arg;
    } else if (ext == ".lhp" || ext == ".lhc") {
        // Either hook may be unset; an existing file is then passed over without a message.
        const auto& load = ext == ".lhp" ? w_.hooks().loadParameterFile : w_.hooks().loadScriptFile;
        if (!QFileInfo::exists(arg))
            w_.dialogs().showMessage(&w_, tr("File not found"));
        else if (load)
            load(arg);
    }
}

void PictureLoader::automaticContrast() {
    if (w_.renderState().busy)
        return;
    MainState& s = w_.state();
    {
        WaitCursor hourglass;
        // While this is set, open(), dropFiles() and paste() return at once and zoom changes do
        // not resize the views. Both ways out of the block have to clear it.
        w_.renderState().busy = true;
        // On a copy: a failure leaves the source as it was.
        Bitmap picture = s.source;
        try {
            EqualizeHistogram(picture, 0.23f);
            AdaptiveSharpen(picture, picture, 25);
        } catch (const std::exception& e) {
            w_.renderState().busy = false;
            QGuiApplication::restoreOverrideCursor();
            w_.dialogs().showError(&w_, QString::fromUtf8(e.what()));
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        s.source = std::move(picture);
        w_.sourcePane()->repaintPane();
        w_.renderState().busy = false;
    }
    w_.saveToHistory(kSourceStep);
    if (w_.parametersShown())
        w_.requestPreview({.timerMs = 100});
}

// Source and drawing both take exactly the given size, so proportions can change: 400x300 to
// 200x200 halves the width but cuts the height by a third. A width or height of 1 or less skips
// the resizing, yet a text dialog closed above is still reopened.
void PictureLoader::resizeSource(int width, int height) {
    MainState& s = w_.state();
    const bool textWasShown = w_.textDialogShown();
    if (textWasShown)
        w_.closeTextDialog();
    if (width > 1 && height > 1) {
        ProcessPendingEvents();
        // Both pictures are made before either is replaced: a failure changes neither.
        const ParallelScope threads(HardwareThreads());
        Bitmap resized(width, height);
        ResampleBilinear(s.source, resized);
        Bitmap drawing(width, height);
        ResampleBilinear(s.drawing, drawing);
        s.source = std::move(resized);
        s.drawing = std::move(drawing);
        w_.view().naturalSize();
        w_.recordSizes();
        w_.requestPreview({.centre = true, .originYZero = true});
        w_.showPictureInfo();
        // Same zoom, new sizes: applyZoom() lays out the views again although the slider does not
        // move.
        w_.view().applyZoom(w_.view().zoom());
        w_.CenterImages();
        if (w_.parametersShown())
            w_.requestPreview({.timerMs = 500});
    }
    if (textWasShown && w_.hooks().reopenTextDialog)
        w_.hooks().reopenTextDialog();
}

} // namespace limner::app
