// The script window: the step table, its menus, editing by clicks and input boxes, .lhc files,
// the look in both window styles and the placement beside the drawing-parameters dialog. The
// run itself is in ScriptRun.cpp.
#include "automation/ScriptWindow.h"

#include "automation/ScriptCover.h"
#include "main/MainWindow.h"
#include "parameters/DrawingParametersDialog.h"
#include "session/PictureNames.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/Theme.h"
#include "widgets/UserDialogs.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace limner::app {

namespace {

const char* const kScriptFilter = "Limnerhaven script file (*.lhc)";

// Cells are kept as UTF-8; a file written elsewhere in a single-byte code page still shows.
QString CellText(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    QString text = QString::fromUtf8(raw);
    // Qt puts the replacement character where bytes are not valid UTF-8. A lone byte E9 is such a
    // case, and the whole cell is then read again as Latin-1, which gives "é". Latin-1 has a
    // character for each byte, so this second reading cannot fail.
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(raw);
    return text;
}

// Menu captions mark their access key with "&"; a caption stored as a step name drops it, so
// "&Swap" is kept as "Swap".
QString WithoutAccelerator(QString caption) { return caption.remove(QLatin1Char('&')); }

// The selectors use object names, so StringGrid1 and SpeedButton1 must keep the names set in
// buildControls(). A skin other than Charcoal gets the light sheet.
QString SkinSheet(Skin skin) {
    if (skin == Skin::Charcoal)
        return QStringLiteral(R"(
QTableView#StringGrid1 { background: #2C2C2C; alternate-background-color: #333333; color: #E8E8E8;
    gridline-color: #3F3F3F; selection-background-color: #3A78C2; selection-color: #FFFFFF; border: 1px solid #1A1A1A; }
QHeaderView::section { background: #3A3A3A; color: #D8D8D8; border: none; border-right: 1px solid #2A2A2A;
    border-bottom: 1px solid #2A2A2A; padding: 2px 4px; font-weight: bold; }
QPushButton#SpeedButton1 { color: #FFFFFF; font-weight: bold; font-size: 14px; border: 1px solid #2A67A6;
    border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #63AEF2, stop:1 #3A83CF); }
QPushButton#SpeedButton1:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #78BBF5, stop:1 #4A91DA); }
QPushButton#SpeedButton1:pressed { background: #3476BC; }
)");
    return QStringLiteral(R"(
QTableView#StringGrid1 { background: #FFFFFF; alternate-background-color: #F1F3F6; color: #1E2228;
    gridline-color: #D5DAE0; selection-background-color: #3B73B9; selection-color: #FFFFFF; border: 1px solid #AEB5BE; }
QHeaderView::section { background: #E4E7EB; color: #1E2228; border: none; border-right: 1px solid #C4CAD2;
    border-bottom: 1px solid #C4CAD2; padding: 2px 4px; font-weight: bold; }
QPushButton#SpeedButton1 { color: #FFFFFF; font-weight: bold; font-size: 14px; border: 1px solid #2C5C98;
    border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5B93D6, stop:1 #3467AA); }
QPushButton#SpeedButton1:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6FA3E0, stop:1 #3F74B8); }
QPushButton#SpeedButton1:pressed { background: #2F5E9C; }
)");
}

} // namespace

// The table as the grid shows it: row 0 as the column headers, the steps below.
class ScriptTableModel : public QAbstractTableModel {
public:
    // Keeps a reference to the window's table and copies nothing, so the table has to outlive the
    // model.
    ScriptTableModel(const ScriptTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

    // One less than the table, whose row 0 is the header: a table of 4 rows shows 3 steps. A valid
    // parent gives 0, as Qt asks of a flat table.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : table_.rows() - 1; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kScriptColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Model row 0 is table row 1. The rest of the window counts in table rows, so the shift by
        // one is made wherever a model index is built or read.
        return CellText(table_.cell(index.column(), index.row() + 1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return CellText(table_.cell(section, 0));
    }
    // A full reset also covers a changed number of rows. The view loses its current cell by it,
    // while the window's currentRow_ stays, so setCurrentRow() can select the row again.
    void reload() {
        beginResetModel();
        endResetModel();
    }

private:
    const ScriptTable& table_;
};

ScriptWindow::ScriptWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Script"));
    // Comes before the language, since applyLanguage() looks up the actions by name and writes to
    // the table, the button and the model made here.
    buildControls();
    applySkin();
    // The callback does nothing but stop the timer. What matters is whether it is running: until
    // then tableClicked() ignores clicks.
    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { timer1_->stop(); }, this);
    // Drives the start of a run: runScript() sets its interval, and Timer2Timer() tries again at
    // each tick until no render or preview is in progress.
    timer2_ = new IntervalTimer(QStringLiteral("Timer2"), [this] { Timer2Timer(); }, this);
    timer1_->setInterval(1000);
    applyLanguage(EnglishLanguageList());
}

ScriptWindow::~ScriptWindow() {
    // The grid and its model read table_, which goes before the children do.
    delete stringGrid1_;
    delete model_;
    // The cover is a window without a parent, made at the first run, so no other object deletes
    // it.
    delete cover_;
}

void ScriptWindow::buildControls() {
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside this window on platforms that would otherwise move it to the top
    // of the screen.
    menu_->setNativeMenuBar(false);
    // Makes an action without a caption; applyLanguage() finds it by its object name and gives it
    // the text.
    auto command = [this](QWidget* menu, const char* name, void (ScriptWindow::*run)()) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        menu->addAction(a);
        // running_ is read when the action is triggered, not when it is built, so one test here
        // covers all the commands made by this helper.
        connect(a, &QAction::triggered, this, [this, run] {
            if (running_)
                return;
            (this->*run)();
        });
        return a;
    };
    command(menu_, "Newscript1", &ScriptWindow::newScript);
    command(menu_, "Loadscript1", &ScriptWindow::loadScript);
    command(menu_, "Savescript1", &ScriptWindow::saveScript);

    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    command(popupMenu1_, "Addcurrenteffect1", &ScriptWindow::addCurrentEffect);
    popupMenu1_->addSeparator();
    struct Operation {
        const char* name;
        int code;
        bool resize;
    };
    // The name ties each row to its caption in applyLanguage(), and the code is what ends up in
    // the hidden column of the step. resize marks the two operations that ask for a width and a
    // height first.
    for (const Operation& op : {Operation{"Storeleftpanelimage1", kStoreSourceCode, false},
                                Operation{"Storerightpanelimage1", kStoreDrawingCode, false},
                                Operation{"Retrievestoredimagetoleftpanel1", kRetrieveToSourceCode, false},
                                Operation{"Retrievestoredimagetorightpanel1", kRetrieveToDrawingCode, false},
                                Operation{"Swapleftandrightimages1", kSwapCode, false},
                                Operation{"Restoresourceimage1", kRestoreSourceCode, false},
                                Operation{"Resizesourceimage1", kResizeSourceCode, true},
                                Operation{"Resizerightpanelimage1", kResizeDrawingCode, true},
                                Operation{"Rotateright1", kRotateRightCode, false},
                                Operation{"Rotateleft1", kRotateLeftCode, false},
                                Operation{"Automaticcontrast1", kAutomaticContrastCode, false}}) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(op.name));
        popupMenu1_->addAction(a);
        // The rotations run when a file holds them, but are not offered.
        a->setVisible(op.code != kRotateLeftCode && op.code != kRotateRightCode);
        // op is captured by value, as the list it comes from is gone after the loop. The caption
        // is read from the action at the click, so the step is named in the language then in use.
        connect(a, &QAction::triggered, this, [this, a, op] {
            if (running_)
                return;
            if (op.resize)
                chooseResize(op.code, a->text());
            else
                chooseOperation(op.code, a->text());
        });
    }
    popupMenu1_->addSeparator();
    command(popupMenu1_, "Deleteline1", &ScriptWindow::deleteLine);
    command(popupMenu1_, "Insertline1", &ScriptWindow::insertLine);

    model_ = new ScriptTableModel(table_, this);
    stringGrid1_ = new QTableView(this);
    stringGrid1_->setObjectName(QStringLiteral("StringGrid1"));
    // The model is set before the widths and the hidden column, because the header has no columns
    // to size until then.
    stringGrid1_->setModel(model_);
    stringGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stringGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    stringGrid1_->setSelectionBehavior(QAbstractItemView::SelectItems);
    stringGrid1_->setAlternatingRowColors(true);
    stringGrid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stringGrid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stringGrid1_->verticalHeader()->hide();
    stringGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stringGrid1_->verticalHeader()->setDefaultSectionSize(19);
    stringGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stringGrid1_->horizontalHeader()->setHighlightSections(false);
    stringGrid1_->horizontalHeader()->setSectionsClickable(false);
    stringGrid1_->setWordWrap(false);
    const int a = stringGrid1_->fontMetrics().horizontalAdvance(QLatin1Char('A'));
    // Wide enough for a five-digit value (picture sizes), which the letter width alone is not
    // in every font.
    const int valueWidth = std::max(4 * a, stringGrid1_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 10);
    stringGrid1_->setColumnWidth(0, 40 * a);
    for (int c = 1; c <= 5; ++c)
        stringGrid1_->setColumnWidth(c, valueWidth);
    // The code that tells which action a row holds stays in the table and is read from there; it
    // is just not shown.
    stringGrid1_->setColumnHidden(kScriptCodeColumn, true);
    // Qt delivers mouse events to the viewport and key presses to the view itself, so
    // eventFilter() has to watch both.
    stringGrid1_->viewport()->installEventFilter(this);
    stringGrid1_->installEventFilter(this);
    // Adds up the visible columns, the scroll bar and the frame. It becomes the minimum width
    // below, because there is no horizontal scroll bar to reach a column that is cut off.
    const int gridWidth = 40 * a + 5 * valueWidth + stringGrid1_->verticalScrollBar()->sizeHint().width() + 2 * stringGrid1_->frameWidth();

    speedButton1_ = new QPushButton(this);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setFixedHeight(34);
    speedButton1_->setCursor(Qt::PointingHandCursor);
    // The button never takes the focus, so Enter still reaches the grid after a click on it.
    speedButton1_->setFocusPolicy(Qt::NoFocus);
    connect(speedButton1_, &QPushButton::clicked, this, &ScriptWindow::runScript);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu_);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(stringGrid1_);
    layout->addWidget(speedButton1_);
    stringGrid1_->setMinimumWidth(gridWidth);
    // The extra 12 are the left and right layout margins of 6 each.
    resize(gridWidth + 12, DrawingParametersDialog::kClientHeight + menu_->sizeHint().height());
    // Last, since it needs both the model and the grid.
    setCurrentRow(1);
}

void ScriptWindow::applySkin() {
    // Setting a sheet is itself a style change: only when the window style really changed.
    const QString sheet = SkinSheet(CurrentSkin());
    // setStyleSheet() sends a StyleChange that leads back here through event(); finding the same
    // text the second time ends the round.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void ScriptWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    if (MainWindow* w = main())
        w->wireCommand("Script1", [this] { showBesideParameters(); });
    // Lets eventFilter() see the dialog's moves. The dialog must already exist when attach() is
    // called, or this window will not follow it.
    if (DrawingParametersDialog* d = dialog())
        d->installEventFilter(this);
}

void ScriptWindow::applyLanguage(const LanguageList& texts) {
    auto text = [&](int n) { return QString::fromStdString(texts[n]); };
    setWindowTitle(text(208));
    struct Caption {
        const char* name;
        int line;
    };
    // Each caption pairs an action's object name with its entry in the language list. A name that
    // matches no action is passed over without a message.
    for (const Caption& c : {Caption{"Addcurrenteffect1", 212}, Caption{"Storeleftpanelimage1", 213},
                             Caption{"Storerightpanelimage1", 214}, Caption{"Retrievestoredimagetoleftpanel1", 215},
                             Caption{"Retrievestoredimagetorightpanel1", 216}, Caption{"Swapleftandrightimages1", 217},
                             Caption{"Restoresourceimage1", 218}, Caption{"Resizesourceimage1", 219},
                             Caption{"Resizerightpanelimage1", 220}, Caption{"Rotateright1", 221},
                             Caption{"Rotateleft1", 222}, Caption{"Automaticcontrast1", 17}, Caption{"Deleteline1", 223},
                             Caption{"Insertline1", 224}, Caption{"Newscript1", 209}, Caption{"Loadscript1", 210},
                             Caption{"Savescript1", 211}})
        if (auto* a = findChild<QAction*>(QString::fromLatin1(c.name)))
            a->setText(text(c.line));
    // The heading is a cell of the table itself, so it is written there and the model is told to
    // redraw it below. Steps already in the table keep the names they were stored with.
    table_.setCell(0, 0, texts[226]);
    speedButton1_->setText(text(227));
    newScriptQuestion_ = text(225);
    model_->headerDataChanged(Qt::Horizontal, 0, 0);
}

MainWindow* ScriptWindow::main() const { return windows_ ? windows_->main.get() : nullptr; }

DrawingParametersDialog* ScriptWindow::dialog() const {
    return windows_ ? windows_->drawingParameters.get() : nullptr;
}

// ---- the table ----------------------------------------------------------------------------

void ScriptWindow::setTable(const ScriptTable& table) {
    // Assigns into the same object, so the model's reference to table_ stays good; the reset that
    // follows makes the view read the new contents.
    table_ = table;
    tableChanged();
    setCurrentRow(1);
}

void ScriptWindow::tableChanged() { model_->reload(); }

void ScriptWindow::setCurrentRow(int row) {
    // Row 0 is the header and cannot be current. In a table of 4 rows, 9 becomes 3 and 0 becomes
    // 1. With the header alone the result is still 1, and the model index built from it is
    // invalid, so nothing is selected.
    currentRow_ = std::clamp(row, 1, std::max(1, table_.rows() - 1));
    const QModelIndex index = model_->index(currentRow_ - 1, 0);
    stringGrid1_->setCurrentIndex(index);
    stringGrid1_->scrollTo(index);
}

// Overwrites the whole row. A slot without a value is written as an empty cell, so nothing of the
// previous step remains: {640, 480} fills columns 1 and 2 and empties the other value columns.
void ScriptWindow::setStepRow(int row, const QString& caption, int code, const StepValues& values) {
    table_.setCell(kScriptNameColumn, row, caption.toStdString());
    for (int k = 0; k < kSlotCount; ++k)
        table_.setCell(k + 1, row, values[std::size_t(k)] ? std::to_string(*values[std::size_t(k)]) : std::string());
    table_.setCell(kScriptCodeColumn, row, std::to_string(code));
    tableChanged();
}

// Takes the style and slider positions from the dialog as they stand and puts them into the
// current row. Slots the style does not show stay empty, so no leftover slider value gets into the
// script.
void ScriptWindow::addCurrentEffect() {
    const DrawingParametersDialog* d = dialog();
    if (!d)
        return;
    const int style = d->currentStyle();
    StepValues values;
    for (int k = 0; k < kSlotCount; ++k)
        if (StyleInfoOf(style).slots[std::size_t(k)].visible)
            values[std::size_t(k)] = d->slider(k)->value();
    setStepRow(currentRow_, d->styleName(), style, values);
    // Moves on so that repeated calls fill row after row. With 4 table rows, row 2 leads to row 3,
    // but row 3 is the last and stays current, so the next effect replaces it.
    if (currentRow_ <= table_.rows() - 2)
        setCurrentRow(currentRow_ + 1);
}

void ScriptWindow::chooseOperation(int code, const QString& caption) {
    setStepRow(currentRow_, WithoutAccelerator(caption), code);
}

void ScriptWindow::chooseResize(int code, const QString& caption) {
    MainWindow* w = main();
    if (!w)
        return;
    const QString title = QStringLiteral("Resize image");
    const Bitmap& source = w->state().source;
    // The source's size is only the text offered at first. An empty optional means the box was
    // left without an answer, and then no step is written.
    const std::optional<QString> x =
        w->dialogs().askText(this, title, QStringLiteral("x = "), QString::number(source.width()));
    if (!x)
        return;
    const std::optional<QString> y =
        w->dialogs().askText(this, title, QStringLiteral("y = "), QString::number(source.height()));
    if (!y)
        return;
    const std::optional<int> width = ParseWholeNumber(x->toStdString());
    const std::optional<int> height = ParseWholeNumber(y->toStdString());
    // Both numbers must parse and be above zero, otherwise the row stays as it was: 640 and 0
    // change nothing.
    if (!width || !height || *width <= 0 || *height <= 0)
        return;
    setStepRow(currentRow_, WithoutAccelerator(caption), code, {*width, *height});
}

void ScriptWindow::deleteLine() {
    table_.deleteLine(currentRow_);
    tableChanged();
    // Looks redundant but does two things: it brings the row back into range if the table has
    // become shorter, and it selects the row again after the model reset.
    setCurrentRow(currentRow_);
}

void ScriptWindow::insertLine() {
    table_.insertLine(currentRow_);
    tableChanged();
    setCurrentRow(currentRow_);
}

// row is a table row, so the first step is 1. The name column opens the step menu with the left
// button only; the value columns answer to any button.
void ScriptWindow::tableClicked(int column, int row, Qt::MouseButton button, QPoint globalPos) {
    if (timer1_->running() || running_ || row < 1 || row >= table_.rows())
        return;
    if (column == kScriptNameColumn) {
        if (button != Qt::LeftButton)
            return;
        // Set before the menu opens: popup() returns at once, and the action chosen later writes
        // to currentRow_.
        setCurrentRow(row);
        popupMenu1_->popup(globalPos);
    } else if (column >= 1 && column <= kSlotCount) {
        const QModelIndex index = model_->index(row - 1, column);
        stringGrid1_->setCurrentIndex(index);
        // After the click has finished with the table.
        QTimer::singleShot(0, this, [this, column, row] { editCell(column, row); });
    }
}

void ScriptWindow::editCell(int column, int row) {
    MainWindow* w = main();
    // Tested again because this runs from a queued call, and the table may have changed since the
    // click.
    if (!w || row < 1 || row >= table_.rows())
        return;
    const std::optional<QString> answer =
        w->dialogs().askText(this, windowTitle(), QStringLiteral("# = "), CellText(table_.cell(column, row)));
    // A cancelled box and a text that is no whole number both end up as an empty optional, and the
    // cell keeps its old text.
    const std::optional<int> value = answer ? ParseWholeNumber(answer->toStdString()) : std::nullopt;
    if (value) {
        // Stores the parsed number written out again, not the text as typed.
        table_.setCell(column, row, std::to_string(*value));
        const std::optional<int> code = ParseWholeNumber(table_.cell(kScriptCodeColumn, row));
        if (!code)
            table_.setCell(column, row, {}); // a row without an action holds no values
        else if (*code >= 0 && *code < kStyleCount && dialog()) {
            // The dialog shows the style with the row's values.
            DrawingParametersDialog* d = dialog();
            // The style is chosen before its sliders are set, in the same order as renderStyle()
            // uses in a run. Codes outside the style range are operations; their cells keep the
            // value, but the dialog is left alone.
            d->clickRow(RowOfStyle(*code));
            for (int k = 0; k < kSlotCount; ++k)
                if (const std::optional<int> v = ParseWholeNumber(table_.cell(k + 1, row)))
                    d->slider(k)->setValue(*v);
        }
        tableChanged();
    }
    // Runs after a cancel too, so the row that was clicked becomes the current one either way.
    setCurrentRow(row);
}

// ---- the window's menu ----------------------------------------------------------------------

void ScriptWindow::newScript() {
    MainWindow* w = main();
    if (!w || !w->dialogs().askOkCancel(this, QString(), newScriptQuestion_, QMessageBox::Question))
        return;
    table_.clearSteps();
    tableChanged();
    setCurrentRow(1);
}

void ScriptWindow::loadScript() {
    MainWindow* w = main();
    if (!w)
        return;
    const QString path = w->dialogs().openFile(this, folder_, tr(kScriptFilter));
    if (!path.isEmpty()) {
        // Remembered before the file is read, so the next dialog opens in this folder even if
        // loading fails. saveScript() shares the same folder.
        folder_ = QString::fromStdString(FolderOf(path.toStdString()));
        try {
            // The file is read completely before setTable() is called, so an exception cannot
            // leave a half-filled table.
            setTable(LoadScriptFile(path.toStdString()));
        } catch (const std::exception& e) {
            w->dialogs().showError(this, QString::fromUtf8(e.what())); // the table stays as it was
        }
    }
    // Also reached when the dialog was cancelled, since that click can fall through just as well.
    // tableClicked() ignores the table for this half second.
    timer1_->setInterval(500); // the click that closed the dialog must not reach the table
}

void ScriptWindow::saveScript() {
    MainWindow* w = main();
    if (!w)
        return;
    const QString path = w->dialogs().saveFile(this, folder_, tr(kScriptFilter), QStringLiteral("lhc"));
    if (path.isEmpty())
        return;
    folder_ = QString::fromStdString(FolderOf(path.toStdString()));
    try {
        SaveScriptFile(path.toStdString(), table_);
    } catch (const std::exception& e) {
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
    }
}

// ---- placement and events -------------------------------------------------------------------

void ScriptWindow::showBesideParameters() {
    MainWindow* w = main();
    DrawingParametersDialog* d = dialog();
    if (!w || !d)
        return;
    // The dialog has to be on screen first, because the script window takes its place and height
    // from it.
    if (!d->isVisible())
        w->showParameters();
    placeBesideDialog();
    show();
    raise();
    activateWindow();
}

void ScriptWindow::placeBesideDialog() {
    DrawingParametersDialog* d = dialog();
    if (!d)
        return;
    resize(width(), d->height()); // side by side, the same height
    const int frameWidth = frameGeometry().width();
    // With the dialog at x = 300 and a frame 420 wide, left is -120: the dialog moves to 420 and
    // this window goes to 0. With the dialog at 500, left is 80 and the dialog stays.
    int left = d->x() - frameWidth;
    if (left < 0) {
        // No room at the left: the dialog moves right to make some.
        d->move(d->x() - left, d->y());
        left = 0;
    }
    move(left, d->y());
}

// The reverse of placeBesideDialog(): here the dialog goes to this window's right edge. At x = 100
// with a frame 420 wide, it moves to 520.
void ScriptWindow::followDialog() {
    if (DrawingParametersDialog* d = dialog(); d && d->isVisible())
        d->move(x() + frameGeometry().width(), y());
}

void ScriptWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the window manager has framed the window, line up again.
    for (int ms : {0, 150})
        QTimer::singleShot(ms, this, [this] {
            // The later call comes 150 ms after the show; by then the window may be hidden again
            // or a run may have begun, and neither should move anything.
            if (!running_ && isVisible())
                placeBesideDialog();
        });
}

void ScriptWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only the active window pulls the other along; eventFilter() asks the same of the dialog.
    // Without these tests each move would set off an answering move by the other window.
    if (isActiveWindow())
        followDialog();
}

void ScriptWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runScript();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScriptWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore(); // the run puts the window back when it ends
        return;
    }
    popupMenu1_->hide();
    QWidget::closeEvent(event);
}

bool ScriptWindow::event(QEvent* event) {
    // Style events can come before the grid is built, so a null stringGrid1_ means there is
    // nothing to style yet.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) && stringGrid1_)
        applySkin();
    return QWidget::event(event);
}

bool ScriptWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stringGrid1_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex index = stringGrid1_->indexAt(me->position().toPoint());
            // indexAt() gives an invalid index below the last row, and such a click does nothing.
            // The 1 added turns the model row into a table row.
            if (index.isValid())
                tableClicked(index.column(), index.row() + 1, me->button(), me->globalPosition().toPoint());
            return true; // the table changes only through the step menu and the input boxes
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        // Moves are swallowed as well, or dragging with the button down could change the selection
        // without currentRow_ following. Wheel events are not caught, so scrolling works as usual.
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    } else if (watched == stringGrid1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Caught here because the grid has the focus and sees the key first; keyPressEvent()
        // covers the case where the window itself gets it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runScript();
            return true;
        }
    } else if (DrawingParametersDialog* d = dialog(); d && watched == d && event->type() == QEvent::Move) {
        // Follows the dialog while the user drags it, but not during a run, when the windows are
        // faded and the dialog is hidden and shown by the steps.
        if (d->isActiveWindow() && isVisible() && !running_)
            move(d->x() - frameGeometry().width(), d->y());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace limner::app
