#include "widgets/UserDialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPushButton>

namespace limner::app {

namespace {

// Above every window, also the tool windows that stay on top and ask through these dialogs.
void AboveEverything(QDialog& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowModality(Qt::ApplicationModal);
}

// Icons and type names from the names alone: the dialog never opens the files it lists, which
// in folders such as /proc or beside a FIFO would block the window for good.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return base_.icon(type); }
    QIcon icon(const QFileInfo& info) const override { return base_.icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }

private:
    QFileIconProvider base_;
};

// A file dialog that starts in `folder` (the home folder when it is none) rather than wherever
// any program's dialog was last, and never reads the files it shows.
void SafeStart(QFileDialog& dialog, const QString& folder) {
    static NameOnlyIconProvider provider;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&provider);
    dialog.setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
    AboveEverything(dialog);
}

// Filters separated by ";;".
QStringList OpenDialog(QWidget* parent, const QString& folder, const QString& filter, QFileDialog::FileMode mode) {
    QFileDialog dialog(parent);
    SafeStart(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString QtUserDialogs::openPicture(QWidget* parent, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<UserDialogs::SaveChoice> QtUserDialogs::savePicture(QWidget* parent, const QString& folder,
                                                                  const QString& fileName, const QStringList& filters,
                                                                  const QString& defaultSuffix) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the command asks its own question
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(0));
    dialog.setDefaultSuffix(defaultSuffix);
    // A name typed without extension takes that of the chosen type, not always the first's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, defaultSuffix](const QString& filter) {
        const qsizetype star = filter.indexOf(QLatin1String("*."));
        if (star < 0) {
            dialog.setDefaultSuffix(defaultSuffix);
            return;
        }
        qsizetype end = star + 2;
        while (end < filter.size() && filter.at(end).isLetterOrNumber())
            ++end;
        dialog.setDefaultSuffix(filter.mid(star + 2, end - star - 2));
    });
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

bool QtUserDialogs::askOkCancel(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

void QtUserDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Limnerhaven"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtUserDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Limnerhaven"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<QColor> UserDialogs::chooseColour(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> UserDialogs::chooseFont(QWidget* parent, const QFont& initial) {
    QFontDialog dialog(initial, parent);
    dialog.setOption(QFontDialog::ScalableFonts); // the drawing's text is drawn from outlines
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

bool QtUserDialogs::printerSetup(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Printer set-up"));
    // One page is printed; what is chosen here is the printer, its paper and orientation.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Confirming chooses the printer; printing is the preview's own button.
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

QString QtUserDialogs::openFile(QWidget* parent, const QString& folder, const QString& filter) {
    const QStringList files = OpenDialog(parent, folder, filter, QFileDialog::ExistingFile);
    return files.isEmpty() ? QString() : files.constFirst();
}

QStringList QtUserDialogs::openFiles(QWidget* parent, const QString& folder, const QString& filter) {
    return OpenDialog(parent, folder, filter, QFileDialog::ExistingFiles);
}

QString QtUserDialogs::saveFile(QWidget* parent, const QString& folder, const QString& filter,
                                const QString& defaultSuffix) {
    QFileDialog dialog(parent);
    SafeStart(dialog, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtUserDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& folder) {
    QFileDialog dialog(parent, title);
    SafeStart(dialog, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtUserDialogs::askText(QWidget* parent, const QString& title, const QString& prompt,
                                              const QString& text) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    AboveEverything(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace limner::app
