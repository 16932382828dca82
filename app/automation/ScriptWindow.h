#pragma once

#include "automation/ScriptSteps.h"
#include "automation/ScriptTable.h"

#include <QString>
#include <QWidget>

class QAbstractItemModel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace limner {
struct LanguageList;
}

namespace limner::app {

struct AppWindows;
class DrawingParametersDialog;
class IntervalTimer;
class MainWindow;
class ScriptCover;
class ScriptTableModel;

// Form14, "Script": a table of steps (styles with their slider values, picture operations) that
// "Run script" replays on the main window's pictures. The table, its .lhc file and what each
// step does live in the core (ScriptTable, ScriptRunner); this window edits the table and lends
// the runner the main window's commands and the full-size render of "Draw!".
//
// The window sits left of the drawing-parameters dialog; moving either moves the other along.
// Written in two files: ScriptWindow.cpp (the table and its editing) and ScriptRun.cpp (the run).
class ScriptWindow : public QWidget, private ScriptHost {
    Q_OBJECT
public:
    explicit ScriptWindow(QWidget* parent = nullptr);
    ~ScriptWindow() override;

    // Plugs the window into the others (the "Script" command, the dialog it sits beside).
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    const ScriptTable& table() const { return table_; }
    void setTable(const ScriptTable& table);
    // The table's current row (1 .. rows - 1; row 0 is the header).
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);

    // Script1Click: the drawing-parameters dialog if hidden, then this window at its left.
    void showBesideParameters();

    // The step menu (PopupMenu1) over the current row, and its items.
    QMenu* stepMenu() const { return popupMenu1_; }
    void addCurrentEffect();
    void chooseOperation(int code, const QString& caption);
    void chooseResize(int code, const QString& caption);
    void deleteLine();
    void insertLine();
    // A click on a parameter cell: its value asked in an input box.
    void editCell(int column, int row);
    // A click on the table at a row and column, as the mouse gives it.
    void tableClicked(int column, int row, Qt::MouseButton button, QPoint globalPos);

    // The window's menu.
    void newScript();
    void loadScript();
    void saveScript();

    // "Run script": the cover goes up and the run starts a second later; Esc stops it.
    void runScript();
    bool running() const { return running_; }
    IntervalTimer& guardTimer() { return *timer1_; }
    const ScriptRunner& runner() const { return runner_; }

Q_SIGNALS:
    void runEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow* main() const;
    DrawingParametersDialog* dialog() const;
    void buildControls();
    void applySkin();
    void tableChanged();
    void placeBesideDialog();
    void followDialog();
    void setStepRow(int row, const QString& caption, int code, const StepValues& values = {});

    // The run (ScriptRun.cpp).
    void Timer2Timer();
    void endRun();
    void showRow(int row) override;
    bool stopRequested() override;
    bool renderStyle(int listRow, const StepValues& values) override;
    void automaticContrast() override;
    void rotate(int angle) override;
    void swapPictures() override;
    void pictureChanged(int kind, bool resized, bool restored) override;

    AppWindows* windows_ = nullptr;
    ScriptTable table_;
    int currentRow_ = 1;
    ScriptRunner runner_;
    bool running_ = false;
    QString folder_;
    QString newScriptQuestion_ = QStringLiteral("Are you sure you wish to start a new script?");

    QMenuBar* menu_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    QTableView* stringGrid1_ = nullptr;
    ScriptTableModel* model_ = nullptr;
    QPushButton* speedButton1_ = nullptr;
    ScriptCover* cover_ = nullptr;
    IntervalTimer* timer1_ = nullptr; // guard: clicks on the table wait for it
    IntervalTimer* timer2_ = nullptr; // the run's start
};

} // namespace limner::app
