#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace limner::app {

class MainWindow;

// Everything that takes the drawing out of the main window: saving it as JPEG, PNG or BMP (also
// while a render runs), copying it to the clipboard, making it the desktop wallpaper, and
// swapping it with the source.
class PictureExporter : public QObject {
    Q_OBJECT
public:
    explicit PictureExporter(MainWindow& window);

    // Savepicture1Click.
    void save();
    // Saveinprogress1Click: the drawing as it is so far, while the render goes on.
    void saveInProgress();
    // Copierledessindanslepressepapier1Click.
    void copy();
    // EnregistrerenfonddcranWindows1Click.
    void setAsWallpaper();
    // Swap1Click.
    void swap();

    // The save dialog's filters, in the order of their numbers (1 JPEG, 2 PNG, 3 BMP).
    static QStringList SaveFilters();

    // Where the wallpaper file goes, and how the desktop is told (true when it took the picture);
    // replaceable for tests.
    std::function<QString()> wallpaperPath;
    std::function<bool(const QString& path)> applyWallpaper;

private:
    void runSaveDialog(bool inProgress);
    // Writes the drawing in the chosen format; false when the user kept an existing file.
    void writeDrawing(QString path, int filterIndex, bool inProgress);
    bool mayOverwrite(const QString& path);

    MainWindow& w_;
    QString saveDialogFileName_;
};

} // namespace limner::app
