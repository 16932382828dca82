// The drawing-parameters dialog's file commands: "Load parameters" and "Save parameters" (.lhp
// files, also one named on the command line), the parameters of a drawing's recipe, and the
// custom brush loaded from a picture or reset to the built-in one.
#include "parameters/DrawingParametersDialog.h"

#include "automation/Recipe.h"
#include "imaging/Codecs.h"
#include "main/MainWindow.h"
#include "parameters/DialogControls.h"
#include "parameters/ParameterFile.h"
#include "parameters/StyleListBox.h"
#include "parameters/Textures.h"
#include "platform/QtPictures.h"
#include "widgets/IntervalTimer.h"
#include "widgets/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

namespace limner::app {

namespace {

const char* const kBrushFilter = "Image files (*.bmp *.jpg *.jpeg *.png)";
const char* const kDrawingFilter = "Drawings (*.png *.jpg *.jpeg)";
const char* const kCustomBrushNote =
    "This drawing was made with a custom brush, which the picture does not hold: load the brush with "
    "\"Load custom brush\" to draw it again.";

// The first local file of a drag, or nothing.
QString DraggedFile(const QMimeData* data) {
    // URLs that are not local files, such as a web link, are passed over, so with several items
    // the first one on disk wins. Missing data gives an empty string, which dragEnterEvent treats
    // as nothing to accept.
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                return url.toLocalFile();
    return {};
}

} // namespace

void DrawingParametersDialog::loadCustomBrush() {
    MainWindow* w = main();
    if (!w)
        return;
    // A render in flight sees the flag while it works, so it is raised and pending events are
    // processed before the modal file dialog opens.
    w->renderState().cancelRequested = true;
    ProcessPendingEvents();
    MainState& s = w->state();
    const QString path = w->dialogs().openPicture(this, QString::fromStdString(s.brushFolder), tr(kBrushFilter));
    if (path.isEmpty())
        return;
    try {
        // The assignment happens only once reading and squaring have both succeeded. A picture
        // that throws leaves the previous brush, its check box and the remembered folder as they
        // were.
        customBrush_ = CustomBrushSquare(ReadPictureFile(path.toStdString()));
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    checkBox5_->setChecked(true);
    timer1_->setInterval(500);
    s.brushFolder = QFileInfo(path).absolutePath().toStdString();
}

void DrawingParametersDialog::resetBrush() {
    // Without a main window there is no render to cancel, but the brush is still reset below.
    if (MainWindow* w = main()) {
        w->renderState().cancelRequested = true;
        ProcessPendingEvents();
    }
    // Only the check box is cleared: customBrush_ keeps its bitmap. With no custom brush in use
    // nothing changes, so no new preview is asked for.
    if (checkBox5_->isChecked()) {
        checkBox5_->setChecked(false);
        timer1_->setInterval(500);
    }
}

void DrawingParametersDialog::loadParameters() {
    MainWindow* w = main();
    if (!w)
        return;
    const QString path = w->dialogs().openPicture(this, QString(), parameterFilter_);
    if (path.isEmpty())
        return;
    // A path typed into the dialog may not exist. A file named on the command line goes straight
    // to loadParameterFile, where a failed read is reported through the exception's text.
    if (!QFileInfo::exists(path)) {
        w->dialogs().showMessage(this, tr("File not found"));
        return;
    }
    loadParameterFile(path);
}

void DrawingParametersDialog::loadParameterFile(const QString& path) {
    try {
        // The file is read straight into model_. On an exception the function returns before any
        // control is updated, so the list text and sliders are not refreshed.
        LoadParameterFile(path.toStdString(), model_);
    } catch (const std::exception& e) {
        if (MainWindow* w = main())
            w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    // A negative row means no style is chosen. It must be caught here because QStringList::at
    // needs a valid index.
    const int row = model_.chosenRow();
    if (row < 0)
        return;
    edit1_->setText(rowTexts_.at(row));
    applyRow();
}

void DrawingParametersDialog::loadParametersFromPicture() {
    MainWindow* w = main();
    if (!w)
        return;
    const QString path =
        w->dialogs().openPicture(this, QString::fromStdString(w->state().saveFolder), tr(kDrawingFilter));
    if (!path.isEmpty())
        loadRecipeFrom(path);
}

bool DrawingParametersDialog::loadRecipeFrom(const QString& path) {
    MainWindow* w = main();
    // Refused without a message while a render is busy, since applying a recipe overwrites the
    // frame, the text and the next seed held by the main window.
    if (!w || w->renderState().busy)
        return false;
    Recipe recipe;
    try {
        // The recipe is read into a local first, so a picture that cannot be read leaves the whole
        // dialog unchanged.
        recipe = ReadRecipeFile(path.toStdString());
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return false;
    }
    applyRecipe(recipe);
    const bool brushStyle = StyleInfoOf(recipe.settings.style).customBrushButtons;
    // Tested after applyRecipe, which unticks checkBox5_ only for recipes without a custom brush.
    // If a brush was already in use, it stays in use and the note is not shown.
    if (recipe.settings.customBrush && brushStyle && !checkBox5_->isChecked())
        w->dialogs().showMessage(this, tr(kCustomBrushNote));
    return true;
}

void DrawingParametersDialog::applyRecipe(const Recipe& recipe) {
    MainWindow* w = main();
    const StyleSettings& st = recipe.settings;
    // The values go into the model under the recipe's style before applyRow runs, so that applying
    // the row finds them already stored.
    for (int k = 0; k < kSlotCount; ++k)
        model_.storeValue(st.style, k, st.slot(k));
    model_.setChosenRow(RowOfStyle(st.style));
    edit1_->setText(rowTexts_.at(model_.chosenRow()));
    applyRow();
    const int maxSlot = StyleInfoOf(st.style).maxSlot;
    // Each maximum counts only if the style has its button on that slot: maxSlot 2 with strokesMax
    // set calls maxClicked(2), while maxSlot 2 with only iterationsMax set calls nothing.
    if ((maxSlot == 2 && st.strokesMax) || (maxSlot == 1 && st.iterationsMax))
        maxClicked(maxSlot);

    if (!st.customBrush)
        checkBox5_->setChecked(false); // a loaded brush stays loaded, unused
    checkBox2_->setChecked(st.soften);
    // The texture choice is the one kept by the settings file, shown again at every activation.
    textureIndex_ = st.textureIndex;
    textureStrength_ = st.textureStrength;
    upDown1_->setValue(st.textureIndex);
    textureChosen(st.textureIndex);
    comboBox2_->setCurrentIndex(st.textureStrength);
    checkBox3_->setChecked(st.texture);
    // QCheckBox emits toggled only when its state changes, so the strength box is set here
    // explicitly for the case where the tick was already right.
    comboBox2_->setEnabled(st.texture);

    checkBox1_->setChecked(st.addFrame);
    checkBox4_->setChecked(st.addText);
    w->state().frame = st.frame;
    w->state().frameStyleIndex = st.frame.style;
    w->state().text = st.text;
    // The next "Draw!" starts the generator where the recipe's render started it.
    w->setNextRenderSeed(recipe.seed);
    // Armed last, once the sliders, finishing controls and main window state all hold the recipe's
    // values.
    timer1_->setInterval(500);
}

void DrawingParametersDialog::dragEnterEvent(QDragEnterEvent* event) {
    MainWindow* w = main();
    if (w && !w->renderState().busy && !DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DrawingParametersDialog::dropEvent(QDropEvent* event) {
    // The path is copied out now because the mime data belongs to the event, which is gone when
    // the delayed call runs. Passing this as context drops the call if the dialog is destroyed
    // first, and loadRecipeFrom checks again for a busy render.
    const QString path = DraggedFile(event->mimeData());
    event->acceptProposedAction();
    // After the drag has finished with the window system: the message box may need the mouse.
    QTimer::singleShot(0, this, [this, path] { loadRecipeFrom(path); });
}

void DrawingParametersDialog::saveParameters() {
    MainWindow* w = main();
    if (!w)
        return;
    const auto choice = w->dialogs().savePicture(this, QString(), QStringLiteral("Params.lhp"),
                                                 {parameterFilter_}, QString());
    if (!choice || choice->path.isEmpty())
        return;
    try {
        // Only model_ is handed over, so the finishing check boxes, the texture choice and the
        // custom brush are not part of what is saved.
        SaveParameterFile(ParameterFileName(choice->path.toStdString()), model_);
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
}

} // namespace limner::app
