#pragma once

#include "automation/BatchOutput.h"
#include "imaging/Bitmap.h"

#include <QStringList>
#include <QWidget>

#include <future>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace limner {
struct LanguageList;
}

namespace limner::app {

struct AppWindows;
class DrawingParametersDialog;
class IntervalTimer;
class MainWindow;

// Form2, "Batch processing": converts a list of picture files with one drawing style. The user
// collects files, picks an output folder and presses "Process"; the drawing-parameters dialog
// asks for the style once, then every file is opened as the source, rendered with the render
// of "Draw!" (finishing options included) and saved as "Limnerhaven - " + its name in the output
// folder (naming and writing: core/automation/BatchOutput).
class BatchWindow : public QWidget {
    Q_OBJECT
public:
    explicit BatchWindow(QWidget* parent = nullptr);
    ~BatchWindow() override;

    // Plugs the window into the others (the "Batch processing..." command, the main window's
    // stop-after-this-file hook).
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // Batchprocessing1Click: the parameters dialog closes and this window shows.
    void showBatch();

    QListWidget* fileList() const { return listBox1_; }
    QStringList files() const;
    // Appended to the list (duplicates allowed); an empty output folder becomes the first
    // file's folder.
    void addFiles(const QStringList& paths);
    // Files dropped on the list.
    void dropFiles(const QStringList& paths);
    // The Delete key in the list.
    void removeSelected();

    QString outputFolder() const;
    void setOutputFolder(const QString& text);
    // Leaving the output-folder box: a text that is no existing folder is cleared.
    void validateOutputFolder();
    bool overwrite() const;

    // "Add files", "...", "Process", "Cancel".
    void addFilesCommand();
    void chooseFolder();
    void process();
    void cancel();

    bool running() const { return running_; }
    // Results written by the last run.
    int convertedCount() const { return converted_; }
    IntervalTimer& closeTimer() { return *timer1_; }

Q_SIGNALS:
    void runEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow* main() const;
    DrawingParametersDialog* dialog() const;
    void buildControls();
    void applySkin();
    // The parameters dialog shown modally; true when it was left with "Draw!".
    bool chooseStyle();
    // OpenImage and SaveImage; false when the file failed (the message shown, the run ended).
    // Saving, started as soon as the render is done, reads the next file ahead (nextPath; empty
    // after the last), which opening takes.
    bool openImage(const QString& path, int total);
    void startSaving(const QString& path, const QString& nextPath);
    bool saveImage(const QString& path, const QString& nextPath, int total);
    void selectRow(int row);
    // StopBatch: the list cleared and the window closed a second later.
    void stopRun();
    void endRun();
    void Timer1Timer();
    void setRotateShortcuts(bool on);

    AppWindows* windows_ = nullptr;
    bool stopBatch_ = false;
    bool running_ = false;
    bool placed_ = false;
    int converted_ = 0;
    QString lastFolder_;
    std::future<BatchWrite> written_; // the result being encoded and written
    std::future<Bitmap> next_;        // the next file, read and decoded meanwhile

    QLabel* label1_ = nullptr;
    QListWidget* listBox1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button4_ = nullptr;
    QPushButton* button5_ = nullptr;
    IntervalTimer* timer1_ = nullptr; // the close a second after a stop
};

} // namespace limner::app
