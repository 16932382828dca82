#pragma once

#include "imaging/Bitmap.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace limner::app {

class MainWindow;

// Every way of putting a new source picture into the left pane: the Open command, a file
// dropped on the source pane, a path or web address on the command line, the clipboard; and
// the two commands that change the source in place, automatic contrast and resizing.
//
// Files are decoded by their content before anything changes: a damaged file shows its error
// and leaves the window as it was.
class PictureLoader : public QObject {
    Q_OBJECT
public:
    explicit PictureLoader(MainWindow& window);

    // Openpicture1Click.
    void open();
    // LoadImageFile: a picture file without a dialog. Files whose extension is not that of a
    // picture are ignored. False when nothing was loaded.
    bool loadImageFile(const QString& path);
    // Files dropped on the source pane: the first one is loaded.
    void dropFiles(const QStringList& paths);
    // Colleruneimagedepuislepressepapier1Click.
    void paste();
    // A picture fetched from the web becomes the source (command line).
    void openWebAddress(const QString& url);
    // The command line's picture path, web address or parameter file.
    void commandLine(const QStringList& arguments);
    // Automaticcontrast1Click.
    void automaticContrast();
    // resizesource: source and drawing resampled to width x height (both above 1).
    void resizeSource(int width, int height);

    // The open dialog's file name (the last file opened or loaded).
    const QString& openDialogFileName() const { return openDialogFileName_; }
    void setOpenDialogFileName(const QString& path) { openDialogFileName_ = path; }

    static QString OpenFilter();

private:
    // Steps of LoadImageFile after the picture was decoded: the picture takes the file's name and
    // resolution.
    void applyLoadedFile(const QString& path, Bitmap picture, int dpi);

    MainWindow& w_;
    QString openDialogFileName_;
};

} // namespace limner::app
