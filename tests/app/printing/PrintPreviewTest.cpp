#include "app/main/AllWindowsTest.h"
#include "printing/PrintControls.h"
#include "platform/QtPictures.h"
#include "printing/PrintLayout.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished() is also false when the program could not be started, so a missing tool
    // ends up here as well as a crash, a timeout after 60 s or a non-zero exit code. The failure
    // is recorded without stopping the test, and callers carry on with an empty string.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed (poppler-utils is installed by scripts/install-deps.sh): "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Typed into a widget, one key press per character.
void Type(QWidget* target, const QString& text) {
    // The key code is 0, so a widget has only the event's text to go by. Characters go in at the
    // cursor or replace the selection, which is why callers clear the box or select all of it
    // first.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

// One row or column of the PDF's first page rendered in grey at `dpi`, from (x, y), `length`
// pixels long: the page is printed at the printer's resolution, so these are printer pixels.
std::vector<int> RenderLine(const QString& pdf, int dpi, int x, int y, int length, bool horizontal,
                            const QString& folder) {
    // With -singlefile the output name is exactly the prefix plus ".pgm", so each call overwrites
    // the previous strip and must read it before the next one.
    const QString prefix = folder + QStringLiteral("/line");
    RunTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
         QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"), QString::number(y), QStringLiteral("-W"),
         QString::number(horizontal ? length : 1), QStringLiteral("-H"), QString::number(horizontal ? 1 : length),
         pdf, prefix});
    QFile file(prefix + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // "P5 <width> <height> 255" and one byte per pixel.
    int fields = 0, at = 0;
    // Each turn skips white space and then one word, so after four turns `at` stands on the single
    // separator behind "255". For "P5\n5 1\n255\n" that is index 10, and the pixels start at 11.
    // Only one byte is skipped after the loop, because a pixel's value may itself look like white
    // space.
    while (fields < 4 && at < bytes.size()) {
        while (at < bytes.size() && QChar(bytes[at]).isSpace())
            ++at;
        while (at < bytes.size() && !QChar(bytes[at]).isSpace())
            ++at;
        ++fields;
    }
    ++at;
    std::vector<int> grey;
    // Read as unsigned, since a light pixel of 200 would become -56 where char is signed and count
    // as dark.
    for (; at < bytes.size(); ++at)
        grey.push_back(static_cast<unsigned char>(bytes[at]));
    return grey;
}

// First and one past the last dark pixel of a line, in page pixels from `start`.
std::pair<int, int> DarkSpan(const std::vector<int>& line, int start) {
    // Light pixels between the first and last dark ones do not split the span. For {255, 40, 40,
    // 255} and start 100 the result is {101, 103}. A line with no dark pixel, or an empty one,
    // gives {start - 1, start}.
    int first = -1, last = -1;
    for (int i = 0; i < int(line.size()); ++i)
        if (line[std::size_t(i)] < 128) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {start + first, start + last + 1};
}

class PrintPreview : public AllWindowsTest {
public:
    PrintPreviewWindow* preview = nullptr;
    QTemporaryDir dir;

    void SetUp() override {
        AllWindowsTest::SetUp();
        preview = windows.printPreview.get();
        // Never a real printer here, and the same paper whatever the machine's locale.
        preview->selectPdfPrinter();
        preview->printer().setPageSize(QPageSize(QPageSize::A4));
    }

    void useDrawing(const Bitmap& drawing) {
        main->state().drawing = drawing;
        main->recordSizes();
    }

    // Gives null when no child has both this object name and this type; the callers use the result
    // directly, so names must match exactly.
    template <class T = QWidget>
    T* child(const char* name) {
        return preview->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name) { child<QAbstractButton>(name)->click(); }
    // Only the sign of `direction` counts: negative presses the left arrow, anything else the
    // right one, `times` times.
    void clickArrow(const char* stepper, int direction, int times = 1) {
        auto* s = child<ArrowStepper>(stepper);
        for (int n = 0; n < times; ++n)
            (direction < 0 ? s->leftArrow() : s->rightArrow())->click();
    }
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    void openPreview() {
        main->action(QStringLiteral("Imprimer1"))->trigger();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(SpinUntil([&] { return preview->isVisible(); }));
    }
};

TEST_F(PrintPreview, PrintsOnePagePdfWithThePictureWhereTheArithmeticPlacesIt) {
    struct Case {
        const char* what;
        int width, height;
        std::function<void(PrintPreview&)> choose;
        bool landscape;
        PrintPlacement placement;
    };
    const std::vector<Case> cases = {
        {"landscape at 100 %", 300, 200, [](PrintPreview&) {}, true, {100, 0, 0}},
        // 7016 x 100 div (6 x 300) - 5 = 384
        {"portrait, full page", 200, 300, [](PrintPreview& t) { t.click("RadioButton1"); }, false, {384, 0, 0}},
        {"landscape, moved and enlarged", 300, 200,
         [](PrintPreview& t) {
             t.clickArrow("UpDown2", 1, 12);
             t.clickArrow("UpDown3", -1, 7);
             t.clickArrow("UpDown1", 1, 20);
         },
         true, {120, 12, -7}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap drawing(c.width, c.height, MakeColour(40, 30, 120));
        drawing.fillRect({0, 0, c.width, 10}, MakeColour(200, 20, 20));  // not uniform, still dark
        useDrawing(drawing);
        openPreview();
        EXPECT_EQ(child<QRadioButton>(c.landscape ? "RadioButton5" : "RadioButton4")->isChecked(), true);
        c.choose(*this);
        const PrintPlacement placement = preview->placement();
        EXPECT_EQ(placement.scale, c.placement.scale);
        EXPECT_EQ(placement.offsetX, c.placement.offsetX);
        EXPECT_EQ(placement.offsetY, c.placement.offsetY);

        const PrinterPage page = preview->page();
        EXPECT_EQ(page.landscape, c.landscape);
        EXPECT_EQ(page.dpiX, PrintPreviewWindow::kPdfDpi);
        const QString pdf = path(("print" + std::to_string(++n) + ".pdf").c_str());
        dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{pdf, 1});
        click("Button2");
        EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(preview->isVisible());
        ASSERT_TRUE(QFileInfo(pdf).isFile());
        EXPECT_EQ(preview->pdfPath(), pdf); // proposed next time

        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(c.landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")))
            << info.toStdString();

        // The drawing goes into the page pixel for pixel, not re-compressed with losses.
        RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, path("embedded")});
        EXPECT_EQ(FromQImage(QImage(path("embedded-000.png"))), drawing);

        const Rect r = PrintedPictureRect(page, PreviewPageSize(page), c.width, c.height, placement);
        const int margin = 40;
        const int x = std::max(r.left - margin, 0), y = std::max(r.top - margin, 0);
        const std::vector<int> row = RenderLine(pdf, page.dpiX, x, (r.top + r.bottom) / 2,
                                                std::min(r.right + margin, page.width) - x, true, dir.path());
        const std::vector<int> column = RenderLine(pdf, page.dpiY, (r.left + r.right) / 2, y,
                                                   std::min(r.bottom + margin, page.height) - y, false, dir.path());
        const auto [left, right] = DarkSpan(row, x);
        const auto [top, bottom] = DarkSpan(column, y);
        EXPECT_NEAR(left, r.left, 1);
        EXPECT_NEAR(right, r.right, 1);
        EXPECT_NEAR(top, r.top, 1);
        EXPECT_NEAR(bottom, r.bottom, 1);
        click("RadioButton2"); // centred at 100 % again for the next case
        child<QLineEdit>("Edit1")->setText(QString());
        Type(child<QLineEdit>("Edit1"), QStringLiteral("100"));
    }
}

// The steps build on each other: scale, offsets and orientation carry over from one block to the
// next.
TEST_F(PrintPreview, PreviewFollowsOrientationScaleOffsetsAndFullPage) {
    useDrawing(Bitmap(300, 200, kBlack));
    openPreview();
    auto* image1 = child<PagePicture>("Image1");
    auto* edit1 = child<QLineEdit>("Edit1");
    EXPECT_EQ(image1->size(), QSize(185, 130)); // A4 landscape
    EXPECT_EQ(child<QLineEdit>("Memo1")->text(), QStringLiteral("Print to PDF file"));

    click("RadioButton4");
    // Portrait is not landscape turned round, 183 high against 185 wide, so the expected
    // rectangles need this exact size.
    EXPECT_EQ(image1->size(), QSize(130, 183));
    EXPECT_FALSE(preview->page().landscape);
    // The picture drawn on the preview page is where the arithmetic puts it.
    const Rect r = preview->previewPictureRect();
    EXPECT_EQ(r, PreviewPictureRect(preview->page(), {130, 183}, 300, 200, {100, 0, 0}));
    EXPECT_EQ(preview->previewPicture().pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), kBlack);
    EXPECT_EQ(preview->previewPicture().pixel(2, 2), kWhite);
    EXPECT_EQ(image1->picture().size(), QSize(130, 183));

    clickArrow("UpDown1", 1);
    EXPECT_TRUE(child<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_EQ(edit1->text(), QStringLiteral("101%"));
    clickArrow("UpDown2", 1, 3);
    EXPECT_EQ(child<QLabel>("Label3")->text(), QStringLiteral("3"));
    EXPECT_EQ(preview->previewPictureRect().left, PreviewPictureRect(preview->page(), {130, 183}, 300, 200,
                                                                     {101, 3, 0}).left);
    click("RadioButton2");
    EXPECT_EQ(child<QLabel>("Label3")->text(), QStringLiteral("0"));
    EXPECT_EQ(preview->placement().scale, 101); // centring keeps the scale

    // Typed scales: a number with or without "%"; anything else keeps the scale and gives way
    // to it when the box is left.
    edit1->setFocus();
    edit1->selectAll();
    Type(edit1, QStringLiteral("250"));
    // The scale applies while typing, before the box is left.
    EXPECT_EQ(preview->placement().scale, 250);
    edit1->setText(QString());
    Type(edit1, QStringLiteral("abc"));
    EXPECT_EQ(preview->placement().scale, 250);
    Q_EMIT edit1->editingFinished();
    EXPECT_EQ(edit1->text(), QStringLiteral("250%"));

    // "Full page" stays in force: a typed scale is overwritten at the next refresh tick.
    click("RadioButton1");
    const int full = FullPageScale(preview->page(), 300, 200);
    EXPECT_EQ(preview->placement().scale, full);
    edit1->setText(QString());
    Type(edit1, QStringLiteral("50"));
    // Holds because Type() delivers its keys directly and no event loop runs in between; the
    // refresh tick gets its chance only in SpinUntil.
    EXPECT_EQ(preview->placement().scale, 50);
    ASSERT_TRUE(SpinUntil([&] { return preview->placement().scale == full; }, 2000));
    EXPECT_EQ(edit1->text(), QString::number(full) + QLatin1Char('%'));

    // The printer set-up's choices show at once.
    dialogs->printerSetupAnswer = [](QPrinter& p) {
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    click("BitBtn1");
    EXPECT_EQ(dialogs->printerSetups, 1);
    EXPECT_TRUE(child<QRadioButton>("RadioButton5")->isChecked());
    EXPECT_EQ(image1->size(), QSize(185, 130));

    // Shown again, the orientation follows the drawing's shape once more.
    click("Button3");
    EXPECT_FALSE(preview->isVisible());
    // The set-up left the printer in landscape, so a tall drawing shows that opening the preview
    // chooses the orientation anew.
    useDrawing(Bitmap(100, 400, kBlack));
    openPreview();
    EXPECT_TRUE(child<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_EQ(image1->size(), QSize(130, 183));
}

TEST_F(PrintPreview, FailuresAndRefusalsKeepTheDialogOpen) {
    useDrawing(Bitmap(300, 200, kBlack));
    main->renderState().busy = true;
    main->action(QStringLiteral("Imprimer1"))->trigger();
    // Events are processed first, so a window that was merely slow to appear would be caught.
    Spin();
    EXPECT_FALSE(preview->isVisible()); // ignored while a render runs
    main->renderState().busy = false;
    openPreview();
    EXPECT_TRUE(main->action(QStringLiteral("Imprimer1"))->isEnabled()); // the PDF printer is always there

    // The file dialog cancelled: nothing written, nothing said.
    click("Button2");
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_EQ(dialogs->proposedNames.value(0), QStringLiteral("Limnerhaven.pdf"));

    // A folder that does not exist: a clear error, the dialog stays.
    dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{path("missing/page.pdf"), 1});
    click("Button2");
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("page.pdf"))) << dialogs->errors[0].toStdString();
    EXPECT_TRUE(preview->isVisible());

    // An existing file is replaced only when the user agrees.
    const QString existing = path("old.pdf");
    WriteFileAtomic(existing.toStdString(), std::vector<std::uint8_t>{'o', 'l', 'd'});
    dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{existing, 1});
    dialogs->questionAnswers.push_back(false);
    click("Button2");
    // Still the three bytes of "old", so refusing left the file alone.
    EXPECT_EQ(QFileInfo(existing).size(), 3);
    EXPECT_TRUE(preview->isVisible());

    // Too small to print at 5 %: said so instead of a blank page.
    useDrawing(Bitmap(3, 3, kBlack));
    child<QLineEdit>("Edit1")->setText(QString());
    Type(child<QLineEdit>("Edit1"), QStringLiteral("5"));
    click("Button2");
    // One error from the missing folder and one from here; the refusal added none. No file name is
    // queued, and a cancelled file dialog says nothing, so the size is checked before a name is
    // asked for.
    EXPECT_EQ(dialogs->errors.size(), 2);
    EXPECT_TRUE(preview->isVisible());
}

} // namespace
