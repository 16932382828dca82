#pragma once

#include "imaging/Bitmap.h"
#include "session/LanguageList.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace limner::app {

struct AppWindows;
class MainWindow;
class StyleTileGrid;

// "Style overview": the source rendered in every style at the style's defaults, on the 200 x 200
// pixels at its centre, as a grid of tiles that fill in as worker threads finish them. Clicking a
// tile chooses that style in the drawing-parameters dialog and shows the dialog; the whole sheet
// can be saved as PNG. Closing the window cancels the tiles still to come.
//
// The renders run on their own thread (which shares the tiles out over the cores) with their own
// copy of the picture; finished tiles come back to the window through queued calls.
class StyleOverviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit StyleOverviewWindow(QWidget* parent = nullptr);
    ~StyleOverviewWindow() override;

    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // The menu command: the overview of the session's source (and drawing, for the merge tile).
    void open();
    // Starts the tiles of this picture with this seed, cancelling a run in progress.
    void start(const Bitmap& picture, const Bitmap* drawing, std::uint32_t seed);
    // Stops the tiles still to come; the window keeps those it has.
    void cancel();

    bool running() const { return running_; }
    int tilesDone() const { return tilesDone_; }
    const Bitmap& tile(int style) const { return tiles_[std::size_t(style)]; }
    // The labelled sheet of the tiles so far, as it is saved.
    Bitmap sheet() const;
    // Asks for a file name and writes the sheet there as PNG.
    void saveSheet();
    // A tile clicked: its style chosen in the parameters dialog, and the dialog shown.
    void chooseStyle(int style);

    StyleTileGrid* grid() const { return grid_; }

Q_SIGNALS:
    void tileArrived(int style);
    void allTilesDone();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Run;
    void tileFinished(unsigned generation, int style, Bitmap tile);
    void runEnded(unsigned generation, const QString& failure);
    void joinWorker();
    void showProgress();
    void showNames();
    QString text(const char* key) const; // a text of the interface language
    MainWindow* main() const;
    std::vector<std::string> styleNames() const;

    AppWindows* windows_ = nullptr;
    LanguageList texts_;
    std::shared_ptr<Run> run_;
    std::thread worker_;
    unsigned generation_ = 0;
    bool running_ = false;
    int tilesDone_ = 0;
    std::vector<Bitmap> tiles_;

    QLabel* caption_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    StyleTileGrid* grid_ = nullptr;
};

} // namespace limner::app
