// The drawing-parameters dialog's file commands: "Load parameters" and "Save parameters" (.lhp
// files, also one named on the command line), and the custom brush loaded from a picture or
// reset to the built-in one.
#include "parameters/DrawingParametersDialog.h"

#include "imaging/Codecs.h"
#include "main/MainWindow.h"
#include "parameters/ParameterFile.h"
#include "parameters/StyleListBox.h"
#include "parameters/Textures.h"
#include "platform/QtPictures.h"
#include "widgets/IntervalTimer.h"
#include "widgets/UserDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

namespace limner::app {

namespace {

const char* const kBrushFilter = "Image files (*.bmp *.jpg *.jpeg *.png)";

} // namespace

void DrawingParametersDialog::loadCustomBrush() {
    MainWindow* w = main();
    if (!w)
        return;
    w->renderState().cancelRequested = true;
    ProcessPendingEvents();
    MainState& s = w->state();
    const QString path = w->dialogs().openPicture(this, QString::fromStdString(s.brushFolder), tr(kBrushFilter));
    if (path.isEmpty())
        return;
    try {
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
    if (MainWindow* w = main()) {
        w->renderState().cancelRequested = true;
        ProcessPendingEvents();
    }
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
    if (!QFileInfo::exists(path)) {
        w->dialogs().showMessage(this, tr("File not found"));
        return;
    }
    loadParameterFile(path);
}

void DrawingParametersDialog::loadParameterFile(const QString& path) {
    try {
        LoadParameterFile(path.toStdString(), model_);
    } catch (const std::exception& e) {
        if (MainWindow* w = main())
            w->dialogs().showError(this, QString::fromUtf8(e.what()));
        return;
    }
    const int row = model_.chosenRow();
    if (row < 0)
        return;
    edit1_->setText(rowTexts_.at(row));
    applyRow();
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
        SaveParameterFile(ParameterFileName(choice->path.toStdString()), model_);
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
}

} // namespace limner::app
