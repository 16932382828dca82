#include "printing/PrintPreviewWindow.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "main/MainWindow.h"
#include "printing/PrintControls.h"
#include "printing/PrinterOutput.h"
#include "session/LanguageList.h"
#include "startup/AppWindows.h"
#include "widgets/IntervalTimer.h"
#include "widgets/TextFit.h"
#include "widgets/UserDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <algorithm>
#include <initializer_list>

namespace limner::app {

namespace {

// The width of the controls' column; the page preview is centred in the rest.
constexpr int kColumn = 180;
constexpr int kControlsWidth = 196; // the design's column of controls; longer captions widen it
const QColor kShadowColour(0x64, 0x64, 0x64);

QString PdfPrinterName() { return QStringLiteral("Print to PDF file"); }

QString DefaultPdfPath() {
    // writableLocation() returns an empty string when the platform knows no such folder; without
    // the fallback the path would start at the root.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/Limnerhaven.pdf");
}

QString Percent(int position) { return QString::number(position) + QLatin1Char('%'); }

} // namespace

// The order matters: applyLanguage() and showPrinterName() write to widgets that buildControls()
// creates. The last step leaves printer_ set on either of its paths, and pdfPrinter() relies on
// that because it dereferences the pointer unchecked.
PrintPreviewWindow::PrintPreviewWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form6"));
    // The controls are placed by fixed pixel geometry without a layout, so the window must not be
    // resized.
    setFixedSize(kClientWidth, kClientHeight);
    buildControls();
    applyLanguage(EnglishLanguageList());
    pdfPath_ = DefaultPdfPath();
    timer1_ = new IntervalTimer(QStringLiteral("Timer1"), [this] { timerTick(); }, this);
    selectDefaultPrinter();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::buildControls() {
    label6_ = new QLabel(this);
    label6_->setObjectName(QStringLiteral("Label6"));
    label6_->setGeometry(12, 10, 196, 18);

    memo1_ = new QLineEdit(QString::fromUtf8("Imprimante par d\u00e9faut"), this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setReadOnly(true);
    memo1_->setCursor(Qt::PointingHandCursor);
    memo1_->setGeometry(12, 30, 164, 24);
    // A read-only line edit has no clicked signal; eventFilter() turns presses and keys on it into
    // the printer set-up.
    memo1_->installEventFilter(this);
    bitBtn1_ = new QPushButton(QStringLiteral("..."), this);
    bitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    bitBtn1_->setGeometry(180, 30, 28, 24);
    connect(bitBtn1_, &QPushButton::clicked, this, [this] { printerSetup(); });

    // Radio buttons exclude each other among siblings of one parent, so the two group boxes keep
    // the orientation choice apart from the placement choice.
    radioGroup1_ = new QGroupBox(this);
    radioGroup1_->setObjectName(QStringLiteral("RadioGroup1"));
    radioGroup1_->setGeometry(12, 64, 196, 70);
    radioButton4_ = new QRadioButton(radioGroup1_);
    radioButton4_->setObjectName(QStringLiteral("RadioButton4"));
    radioButton4_->setGeometry(12, 22, 178, 20);
    radioButton5_ = new QRadioButton(radioGroup1_);
    radioButton5_->setObjectName(QStringLiteral("RadioButton5"));
    radioButton5_->setGeometry(12, 44, 178, 20);
    // The clicked signal is not emitted by setChecked(), so code can tick a button to show a state
    // without running its handler. Code that wants the effect as well must call the handler
    // itself, as checkOrientationOfPrinter() does.
    connect(radioButton4_, &QRadioButton::clicked, this, [this] { setPortrait(); });
    connect(radioButton5_, &QRadioButton::clicked, this, [this] { setLandscape(); });

    groupBox1_ = new QGroupBox(this);
    groupBox1_->setObjectName(QStringLiteral("GroupBox1"));
    groupBox1_->setGeometry(12, 142, 196, 146);
    radioButton1_ = new QRadioButton(groupBox1_);
    radioButton1_->setObjectName(QStringLiteral("RadioButton1"));
    radioButton1_->setGeometry(12, 22, 178, 20);
    radioButton2_ = new QRadioButton(groupBox1_);
    radioButton2_->setObjectName(QStringLiteral("RadioButton2"));
    radioButton2_->setGeometry(12, 44, 178, 20);
    radioButton2_->setChecked(true);
    // Has no handler of its own: choosing it leaves scale and offsets as they are, and moving an
    // arrow ticks it.
    radioButton3_ = new QRadioButton(groupBox1_);
    radioButton3_->setObjectName(QStringLiteral("RadioButton3"));
    radioButton3_->setGeometry(12, 66, 178, 20);
    connect(radioButton1_, &QRadioButton::clicked, this, [this] { fullPage(); });
    connect(radioButton2_, &QRadioButton::clicked, this, [this] { centreImage(); });

    // Builds one caption, value and arrow row at the given height. The two labels are handed back
    // through the reference parameters, which are the window's own members, and the stepper is the
    // return value.
    auto offsetRow = [this](const char* caption, const char* captionName, const char* valueName,
                            const char* stepperName, int top, QLabel*& captionLabel, QLabel*& valueLabel) {
        captionLabel = new QLabel(QString::fromLatin1(caption), groupBox1_);
        captionLabel->setObjectName(QString::fromLatin1(captionName));
        captionLabel->setGeometry(32, top, 36, 22);
        captionLabel->setStyleSheet(QStringLiteral("font-weight: normal;")); // not the status line's look
        valueLabel = new QLabel(QStringLiteral("0"), groupBox1_);
        valueLabel->setObjectName(QString::fromLatin1(valueName));
        valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valueLabel->setGeometry(68, top, 34, 22);
        auto* stepper =
            new ArrowStepper(QString::fromLatin1(stepperName), -kMaxPrintOffset, kMaxPrintOffset, 0, groupBox1_);
        stepper->setGeometry(112, top, 46, 22);
        return stepper;
    };
    upDown2_ = offsetRow("X :    ", "Label2", "Label3", "UpDown2", 90, label2_, label3_);
    // For Y the caption is Label5 and the value Label4, the reverse of the numbering in the X row;
    // offsetYClicked() and zeroOffsets() depend on this pairing.
    upDown3_ = offsetRow("Y :     ", "Label5", "Label4", "UpDown3", 116, label5_, label4_);
    upDown2_->clicked = [this](int position) { offsetXClicked(position); };
    upDown3_->clicked = [this](int position) { offsetYClicked(position); };

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(12, 300, 90, 24);
    edit1_ = new QLineEdit(Percent(100), this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(104, 300, 54, 24);
    edit1_->setMaxLength(12);
    upDown1_ = new ArrowStepper(QStringLiteral("UpDown1"), kMinPrintScale, kMaxPrintScale, 100, this);
    upDown1_->setGeometry(162, 300, 46, 24);
    upDown1_->clicked = [this](int position) { scaleClicked(position); };
    // textEdited reports only the user's typing, so the setText() calls that rewrite the box do
    // not come back here as a new scale.
    connect(edit1_, &QLineEdit::textEdited, this, [this](const QString& text) { scaleTyped(text); });
    // A text that is no scale gives way to the scale in force once the user leaves it.
    connect(edit1_, &QLineEdit::editingFinished, this, [this] { edit1_->setText(Percent(upDown1_->position())); });

    // Created before the page picture, so that it lies beneath it in the stacking order and only
    // the part sticking out shows as a shadow.
    shape1_ = new ShadowBox(kShadowColour, this);
    image1_ = new PagePicture(this);

    button2_ = new QPushButton(this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(kClientWidth - 196, kClientHeight - 40, 88, 28);
    button3_ = new QPushButton(this);
    button3_->setObjectName(QStringLiteral("Button3"));
    button3_->setGeometry(kClientWidth - 100, kClientHeight - 40, 88, 28);
    // Enter in the scale box must not print.
    for (QPushButton* b : {button2_, button3_, bitBtn1_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(button2_, &QPushButton::clicked, this, [this] { print(); });
    connect(button3_, &QPushButton::clicked, this, [this] { hide(); });
}

void PrintPreviewWindow::applyLanguage(const LanguageList& texts) {
    auto text = [&texts](int n) { return QString::fromStdString(texts[n]); };
    setWindowTitle(text(126));
    label6_->setText(text(127));
    label1_->setText(text(128));
    button2_->setText(QStringLiteral("OK"));
    button3_->setText(text(137));
    radioButton4_->setText(text(129));
    radioButton5_->setText(text(130));
    groupBox1_->setTitle(text(131));
    radioButton1_->setText(text(132));
    radioButton2_->setText(text(133));
    radioButton3_->setText(text(134));
    radioGroup1_->setTitle(text(190));
    placeControls();
}

void PrintPreviewWindow::placeControls() {
    // The column of controls is as wide as its longest caption needs (196 in the design); the page
    // preview and the buttons move right by as much.
    int column = kControlsWidth;
    for (QWidget* c : std::initializer_list<QWidget*>{label6_, radioGroup1_, groupBox1_})
        column = std::max(column, NeededWidth(c));
    for (QRadioButton* r : {radioButton4_, radioButton5_, radioButton1_, radioButton2_, radioButton3_})
        column = std::max(column, NeededWidth(r) + 18);
    column = std::max(column, NeededWidth(label1_) + 106);
    columnExtra_ = column - kControlsWidth;

    label6_->resize(column, 18);
    memo1_->resize(164 + columnExtra_, 24);
    bitBtn1_->move(180 + columnExtra_, 30);
    radioGroup1_->resize(column, 70);
    groupBox1_->resize(column, 146);
    for (QRadioButton* r : {radioButton4_, radioButton5_, radioButton1_, radioButton2_, radioButton3_})
        r->resize(column - 18, 20);
    label1_->resize(column - 106, 24);
    edit1_->move(12 + column - 104, 300);
    upDown1_->move(12 + column - 46, 300);
    setFixedSize(kClientWidth + columnExtra_, kClientHeight);
    const int cancelWidth = FittedWidth(button3_, 88);
    button3_->setGeometry(width() - 12 - cancelWidth, kClientHeight - 40, cancelWidth, 28);
    button2_->move(button3_->x() - 8 - button2_->width(), kClientHeight - 40);
    placePreview();
}

void PrintPreviewWindow::placePreview() {
    const int column = kColumn + columnExtra_;
    const int left = (width() - previewSize_.width - column) / 2 + column;
    const int top = (kClientHeight - previewSize_.height) / 2;
    image1_->move(left, top);
    shape1_->setGeometry(left + 7, top + 7, previewSize_.width, previewSize_.height);
}

void PrintPreviewWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    MainWindow* w = main();
    if (!w)
        return;
    // The main window is looked up again when the command runs instead of being captured, and the
    // command does nothing while a render is busy.
    w->wireCommand("Imprimer1", [this] {
        if (MainWindow* m = main(); m && !m->renderState().busy)
            showPreview();
    });
    refreshPreview(); // without any printer this disables the command at once
}

// Null until windows are attached, and also when they hold no main window, so callers test the
// result before using it.
MainWindow* PrintPreviewWindow::main() const { return windows_ ? windows_->main.get() : nullptr; }

// ---- the printer ---------------------------------------------------------------------------

void PrintPreviewWindow::selectDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // A default printer can be listed and still not be usable; it then falls through to the
        // PDF printer below.
        if (printer->isValid()) {
            printer_ = std::move(printer);
            noPrinter_ = false;
            showPrinterName();
            return;
        }
    }
    // No system printer (or none set as default): the PDF printer is always there.
    selectPdfPrinter();
}

void PrintPreviewWindow::selectPdfPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfDpi);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter); // a file has no unprintable edge
    // Carries the orientation over from the printer being replaced, so it must be read before
    // printer_ is overwritten. On the first call from the constructor there may be none.
    if (printer_)
        printer->setPageOrientation(printer_->pageLayout().orientation());
    printer_ = std::move(printer);
    // The object is kept even when it is not valid; noPrinter_ is what tells the other methods to
    // leave it alone.
    noPrinter_ = !printer_->isValid();
    showPrinterName();
}

bool PrintPreviewWindow::pdfPrinter() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

// Without a usable printer the box keeps the text it had, at first the one given in
// buildControls().
void PrintPreviewWindow::showPrinterName() {
    if (!noPrinter_)
        memo1_->setText(pdfPrinter() ? PdfPrinterName() : printer_->printerName());
}

void PrintPreviewWindow::printerSetup() {
    MainWindow* w = main();
    if (!w)
        return;
    // Gives the printer the file last chosen, so that the set-up starts from it rather than from
    // an empty name.
    if (pdfPrinter())
        printer_->setOutputFileName(pdfPath_);
    // The set-up works on the printer object in place and may have turned it from PDF into a real
    // printer, so the format is asked again before the file name is taken over.
    if (w->dialogs().printerSetup(this, *printer_) && pdfPrinter() && !printer_->outputFileName().isEmpty())
        pdfPath_ = printer_->outputFileName();
    if (!printer_->isValid())
        selectPdfPrinter(); // a printer that went away leaves the PDF printer, never no printer
    showPrinterName();
    // The orientation may have changed in the set-up. Ticking the button only shows it, since no
    // handler runs, and the refresh below draws it.
    if (!noPrinter_)
        (page().landscape ? radioButton5_ : radioButton4_)->setChecked(true);
    refreshPreview();
}

// Without a printer this is a default PrinterPage. Otherwise it is read from the printer on each
// call, so a new paper or orientation needs no cached value updated.
PrinterPage PrintPreviewWindow::page() const {
    if (noPrinter_)
        return {};
    return PageOf(*printer_);
}

// The order is scale, X offset, Y offset. The steppers are read, not the texts, so a half-typed
// scale cannot reach the page.
PrintPlacement PrintPreviewWindow::placement() const {
    return {upDown1_->position(), upDown2_->position(), upDown3_->position()};
}

// ---- showing and the preview ---------------------------------------------------------------

void PrintPreviewWindow::showPreview() {
    placeControls(); // in the window style in use now
    if (MainWindow* w = main())
        move(w->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void PrintPreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    button2_->setFocus(); // a key pressed at once must not open the printer set-up
    // Picks the orientation anew at each showing, so one chosen by hand lasts until the dialog is
    // hidden and shown again. It returns early without a printer or main window, which is why a
    // refresh still follows.
    checkOrientationOfPrinter();
    timer1_->setInterval(500);
    refreshPreview();
}

void PrintPreviewWindow::hideEvent(QHideEvent* event) {
    // The periodic refresh only matters while the preview can be seen.
    timer1_->stop();
    QDialog::hideEvent(event);
}

bool PrintPreviewWindow::event(QEvent* event) {
    // Brings the page up to date at once when the user comes back from another window, instead of
    // at the next timer tick. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate)
        refreshPreview();
    return QDialog::event(event);
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo1_) {
        bool setup = false;
        if (event->type() == QEvent::MouseButtonPress)
            setup = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The keys left out keep their usual work: Tab and Backtab move the focus, Escape
            // closes the dialog, and modifiers alone do nothing. Other keys open the set-up.
            setup = key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Shift &&
                    key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta;
        }
        if (setup) {
            // After the press is over, so that the set-up dialog does not inherit the mouse.
            QMetaObject::invokeMethod(this, [this] { printerSetup(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrintPreviewWindow::checkOrientationOfPrinter() {
    MainWindow* w = main();
    if (noPrinter_ || !w)
        return;
    const Bitmap& drawing = w->state().drawing;
    // Landscape only when the drawing is wider than tall: 800 by 600 gives landscape, while 600 by
    // 600 or an empty drawing gives portrait.
    printer_->setPageOrientation(drawing.height() < drawing.width() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
    // Reads the orientation back from the printer rather than trusting the request, because
    // setPageOrientation() can be refused; the button then shows what is in force.
    if (page().landscape) {
        radioButton5_->setChecked(true);
        setLandscape();
    } else {
        radioButton4_->setChecked(true);
        setPortrait();
    }
}

void PrintPreviewWindow::refreshPreview() {
    MainWindow* w = main();
    if (noPrinter_) {
        if (w)
            w->action(QStringLiteral("Imprimer1"))->setEnabled(false);
        return;
    }
    const PrinterPage pg = page();
    previewSize_ = PreviewPageSize(pg);
    placePreview();
    const Bitmap empty;
    const Bitmap& drawing = w ? w->state().drawing : empty;
    previewRect_ = PreviewPictureRect(pg, previewSize_, drawing.width(), drawing.height(), placement());
    previewPicture_ = RenderPreviewPage(drawing, previewSize_, previewRect_);
    image1_->showPicture(previewPicture_);
}

void PrintPreviewWindow::timerTick() {
    // The fitting scale depends on the drawing and the paper, either of which may have changed
    // since the last tick. The other modes keep their scale and are only redrawn.
    if (radioButton1_->isChecked())
        fullPage();
    refreshPreview();
}

// ---- orientation, placement and scale ------------------------------------------------------

void PrintPreviewWindow::setOrientation(bool landscape) {
    if (!noPrinter_)
        printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    refreshPreview();
}

void PrintPreviewWindow::setPortrait() { setOrientation(false); }
void PrintPreviewWindow::setLandscape() { setOrientation(true); }

// setPosition() reports nothing, so the labels are reset here by hand and the placement choice
// does not jump to RadioButton3.
void PrintPreviewWindow::zeroOffsets() {
    label3_->setText(QStringLiteral("0"));
    upDown2_->setPosition(0);
    label4_->setText(QStringLiteral("0"));
    upDown3_->setPosition(0);
}

void PrintPreviewWindow::fullPage() {
    zeroOffsets();
    if (MainWindow* w = main()) {
        const Bitmap& drawing = w->state().drawing;
        // The stepper clamps the scale to its own range, and without a main window the old scale
        // stays.
        upDown1_->setPosition(FullPageScale(page(), drawing.width(), drawing.height()));
    }
    // Taken from the stepper, not from the computed scale, so the box shows the value after
    // clamping.
    edit1_->setText(Percent(upDown1_->position()));
    refreshPreview();
}

// Centring means both offsets are zero; the scale stays as it is.
void PrintPreviewWindow::centreImage() {
    zeroOffsets();
    refreshPreview();
}

void PrintPreviewWindow::offsetXClicked(int position) {
    // Ticking this unticks the full-page choice. Otherwise the next timer tick would call
    // fullPage() and set the offset back to zero.
    radioButton3_->setChecked(true);
    label3_->setText(QString::number(position));
    refreshPreview();
}

void PrintPreviewWindow::offsetYClicked(int position) {
    radioButton3_->setChecked(true);
    label4_->setText(QString::number(position));
    refreshPreview();
}

void PrintPreviewWindow::scaleClicked(int position) {
    // Leaves full-page mode for the same reason as the offsets: the next tick would replace the
    // scale just chosen.
    radioButton3_->setChecked(true);
    edit1_->setText(Percent(position));
    refreshPreview();
}

void PrintPreviewWindow::scaleTyped(const QString& text) {
    // A text that is not a number leaves the scale as it was.
    if (const std::optional<int> scale = ParseScaleText(text.toStdString())) {
        // The box is not rewritten here, as that would disturb the typing. A number outside the
        // range is clamped by the stepper, and the box shows the clamped value once it is left.
        upDown1_->setPosition(*scale);
        refreshPreview();
    }
}

// ---- printing ------------------------------------------------------------------------------

QString PrintPreviewWindow::choosePdfFile() {
    MainWindow* w = main();
    const QFileInfo proposal(pdfPath_);
    QString folder = proposal.absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const std::optional<UserDialogs::SaveChoice> choice =
        w->dialogs().savePicture(this, folder, proposal.fileName(), {QStringLiteral("PDF files (*.pdf)")},
                                 QStringLiteral("pdf"));
    if (!choice || choice->path.isEmpty())
        return {};
    if (QFileInfo::exists(choice->path) &&
        !w->dialogs().askOkCancel(this, QStringLiteral("Limnerhaven"),
                                  QString::fromStdString(w->texts()[166]),
                                  QMessageBox::Warning))
        return {};
    return choice->path;
}

void PrintPreviewWindow::print() {
    MainWindow* w = main();
    if (noPrinter_ || !w)
        return;
    const Bitmap& picture = w->state().drawing;
    const PrinterPage pg = page();
    // Takes the preview's page size along with the printer's page, together with the same
    // placement, so that the print can follow what the preview shows.
    const Rect rect = PrintedPictureRect(pg, PreviewPageSize(pg), picture.width(), picture.height(), placement());
    const QString title = QString::fromStdString(w->state().pictureName);
    try {
        // At a small scale a side can come out as zero. Throwing inside the try sends this message
        // through the same dialog as a printer or file error.
        if (rect.width() <= 0 || rect.height() <= 0)
            throw Error("The drawing is too small to be printed at this scale.");
        if (pdfPrinter()) {
            const QString path = choosePdfFile();
            // Giving up the file choice is no error: the dialog stays open and nothing is written.
            if (path.isEmpty())
                return;
            // The PDF is built in full before the writing starts, so a failure while building it
            // leaves an existing file as it was. The path is remembered only after the write
            // succeeded.
            WriteFileAtomic(path.toStdString(), PdfPage(*printer_, picture, rect, title));
            pdfPath_ = path;
        } else {
            PrintPage(*printer_, picture, rect, title);
        }
    } catch (const std::exception& e) {
        // The dialog stays open, so the user can choose another printer or file.
        w->dialogs().showError(this, QString::fromUtf8(e.what()));
        // Skips the hide() below, which is reached only after a successful print.
        return;
    }
    // Hiding also stops the refresh timer through hideEvent(); the window object stays, with its
    // printer and placement, for the next showing.
    hide();
}

} // namespace limner::app
