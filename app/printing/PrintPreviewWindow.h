#pragma once

#include "imaging/Bitmap.h"
#include "printing/PrintLayout.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace limner {
struct LanguageList;
}

namespace limner::app {

struct AppWindows;
class ArrowStepper;
class IntervalTimer;
class MainWindow;
class PagePicture;
class ShadowBox;

// Form6, "Print preview": the printer, the orientation, the picture's scale and place on the
// page, a small page preview that follows every choice, and "OK" to print the drawing on one
// page. Besides the system's printers a PDF printer is always offered: "OK" then asks for a
// file and writes a one-page PDF.
class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 470;
    static constexpr int kClientHeight = 360;
    static constexpr int kPdfDpi = 600;

    explicit PrintPreviewWindow(QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    // Plugs the window into the main window's "Print…" command; start-up calls it once every
    // window exists.
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // "Print…": centred on the main window and shown, modeless (nothing while a render runs).
    void showPreview();

    // The chosen printer. The PDF printer writes to a file chosen when printing; the name
    // proposed is the last one used, at first Limnerhaven.pdf in the documents folder.
    QPrinter& printer() { return *printer_; }
    bool noPrinter() const { return noPrinter_; }
    bool pdfPrinter() const;
    void selectPdfPrinter();
    QString pdfPath() const { return pdfPath_; }
    void setPdfPath(const QString& path) { pdfPath_ = path; }

    // The handlers, as the controls run them.
    void refreshPreview();            // FormActivate
    void timerTick();                 // Timer1Timer
    void printerSetup();              // Memo1Click, Memo1KeyDown, BitBtn1Click
    void setPortrait();               // RadioButton4Click
    void setLandscape();              // RadioButton5Click
    void fullPage();                  // RadioButton1Click
    void centreImage();               // RadioButton2Click
    void scaleClicked(int position);  // UpDown1Click
    void offsetXClicked(int position);  // UpDown2Click
    void offsetYClicked(int position);  // UpDown3Click
    void scaleTyped(const QString& text);  // Edit1Change
    void print();                     // Button2Click

    // What the preview and the printed page are made from.
    PrinterPage page() const;
    PrintPlacement placement() const;
    PreviewSize previewSize() const { return previewSize_; }
    Rect previewPictureRect() const { return previewRect_; }
    const Bitmap& previewPicture() const { return previewPicture_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Places the controls around their texts (a translation may need more room than English).
    void placeControls();
    // The page preview centred right of the controls.
    void placePreview();
    void selectDefaultPrinter();
    void showPrinterName();
    void checkOrientationOfPrinter();
    void setOrientation(bool landscape);
    void zeroOffsets();
    MainWindow* main() const;
    // The PDF file to write, asked in a save dialog; empty when the user cancelled.
    QString choosePdfFile();

    AppWindows* windows_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool noPrinter_ = false;
    QString pdfPath_;

    QLabel* label6_ = nullptr;
    QLineEdit* memo1_ = nullptr;
    QPushButton* bitBtn1_ = nullptr;
    QGroupBox* radioGroup1_ = nullptr;
    QRadioButton* radioButton4_ = nullptr;  // "Vertical "
    QRadioButton* radioButton5_ = nullptr;  // "Horizontal "
    QGroupBox* groupBox1_ = nullptr;
    QRadioButton* radioButton1_ = nullptr;  // "Full page "
    QRadioButton* radioButton2_ = nullptr;  // "Center image "
    QRadioButton* radioButton3_ = nullptr;  // "User-defined position "
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;              // the horizontal offset
    QLabel* label5_ = nullptr;
    QLabel* label4_ = nullptr;              // the vertical offset
    ArrowStepper* upDown2_ = nullptr;
    ArrowStepper* upDown3_ = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    ArrowStepper* upDown1_ = nullptr;
    ShadowBox* shape1_ = nullptr;
    PagePicture* image1_ = nullptr;
    QPushButton* button2_ = nullptr;        // "OK"
    QPushButton* button3_ = nullptr;        // "Cancel"
    IntervalTimer* timer1_ = nullptr;

    PreviewSize previewSize_;
    int columnExtra_ = 0; // what longer captions add to the column of controls
    Rect previewRect_;
    Bitmap previewPicture_;
};

} // namespace limner::app
