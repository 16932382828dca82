#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace limner::app {

namespace {

// Icons and type names from the name alone. Qt's own provider reads the first bytes of a file
// whose name does not settle its type, and does so on the user-interface thread when a folder
// changes: a name typed towards /proc/kmsg, a FIFO or a hung mount would freeze the program.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QApplication::translate("QFileDialog", "Folder");
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
            return QStringLiteral("JPEG image");
        if (suffix == QLatin1String("png") || suffix == QLatin1String("bmp") || suffix == QLatin1String("gif"))
            return suffix.toUpper() + QStringLiteral(" image");
        if (suffix == QLatin1String("lhp"))
            return QStringLiteral("Parameter file");
        if (suffix == QLatin1String("lhc"))
            return QStringLiteral("Script");
        if (suffix.isEmpty())
            return QStringLiteral("File");
        return suffix.toUpper() + QStringLiteral(" file");
    }
};

// The size and columns the user last gave a file dialog, for the next one.
struct FileDialogMemory {
    QSize size{900, 560};
    QByteArray state;
};

FileDialogMemory& Memory() {
    static FileDialogMemory memory;
    return memory;
}

// The program's windows in the order the user last worked in them, the latest last. A question
// asked right after another dialog closed comes up before the focus has gone back anywhere.
QList<QPointer<QWindow>>& RecentWindows() {
    static QList<QPointer<QWindow>> windows;
    static const bool tracking = [] {
        if (QWindow* focus = QGuiApplication::focusWindow())
            windows.append(focus);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
            if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
                return;
            windows.removeAll(window);
            windows.removeAll(nullptr);
            windows.append(window);
        });
        return true;
    }();
    (void)tracking;
    return windows;
}

// The window the user is working in: the active one, else the last one still on screen.
QWindow* WorkingWindow(const QDialog& dialog) {
    const QList<QPointer<QWindow>>& recent = RecentWindows();
    for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
        QWindow* window = *it;
        if (window && window->isVisible() && window != dialog.windowHandle())
            return window;
    }
    return nullptr;
}

// A modal dialog shown above every other window of the program (the parameters dialog stays on
// top of the main window) and given the focus.
int ExecOnTop(QDialog& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    // It belongs to the window the user is working in: a window manager that keeps new windows
    // from stealing the focus puts them below the focused window unless they belong to it, so a
    // Save dialog asked for from the parameters dialog would open hidden behind it. The widget
    // parent stays, so the dialog still comes up centred over the window that asked.
    if (QWindow* owner = WorkingWindow(dialog)) {
        dialog.winId();
        if (QWindow* handle = dialog.windowHandle())
            handle->setTransientParent(owner);
    }
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

} // namespace

QAbstractFileIconProvider* NameOnlyFileIcons() {
    static NameOnlyIconProvider* provider = new NameOnlyIconProvider; // used by dialogs until the end
    return provider;
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& folder) {
    // Opened on the home folder: the chosen folder is listed only once the provider above is in.
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), QDir::homePath());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialog->setIconProvider(NameOnlyFileIcons());
    // The detail view shows sizes, types and dates; later dialogs keep what the user made of it.
    dialog->setViewMode(QFileDialog::Detail);
    const FileDialogMemory& memory = Memory();
    if (memory.state.isEmpty() || !dialog->restoreState(memory.state)) {
        if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            view->header()->resizeSection(0, 360); // name
            view->header()->resizeSection(1, 90);  // size
            view->header()->resizeSection(2, 120); // type
            view->header()->resizeSection(3, 170); // date
        }
    }
    dialog->resize(memory.size);
    // A known folder rather than wherever a dialog was last: the one asked for, or the home folder.
    dialog->setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
    return dialog;
}

int ExecFileDialog(QFileDialog& dialog) {
    const int result = ExecOnTop(dialog);
    Memory().size = dialog.size();
    Memory().state = dialog.saveState();
    return result;
}

QString QtUserDialogs::openPicture(QWidget* parent, const QString& folder, const QString& filter) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(filter);
    if (ExecFileDialog(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

std::optional<UserDialogs::SaveChoice> QtUserDialogs::savePicture(QWidget* parent, const QString& folder,
                                                                  const QString& fileName, const QStringList& filters,
                                                                  const QString& defaultSuffix) {
    const std::unique_ptr<QFileDialog> holder = MakeFileDialog(parent, folder);
    QFileDialog& dialog = *holder;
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
    dialog.selectFile(fileName);
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

bool QtUserDialogs::askOkCancel(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    return ExecOnTop(box) == QMessageBox::Ok;
}

void QtUserDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Limnerhaven"), text, QMessageBox::Ok, parent);
    ExecOnTop(box);
}

void QtUserDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Limnerhaven"), text, QMessageBox::Ok, parent);
    ExecOnTop(box);
}

std::optional<QColor> UserDialogs::chooseColour(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    if (ExecOnTop(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> UserDialogs::chooseFont(QWidget* parent, const QFont& initial) {
    QFontDialog dialog(initial, parent);
    dialog.setOption(QFontDialog::ScalableFonts); // the drawing's text is drawn from outlines
    if (ExecOnTop(dialog) != QDialog::Accepted)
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
    // The output file's completer lists folders as a file dialog does: types from names only.
    for (QFileSystemModel* model : dialog.findChildren<QFileSystemModel*>())
        model->setIconProvider(NameOnlyFileIcons());
    return ExecOnTop(dialog) == QDialog::Accepted;
}

namespace {

// Filters separated by ";;".
QStringList OpenDialog(QWidget* parent, const QString& folder, const QString& filter, QFileDialog::FileMode mode) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(mode);
    dialog->setNameFilters(filter.split(QStringLiteral(";;")));
    if (ExecFileDialog(*dialog) != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

} // namespace

QString QtUserDialogs::openFile(QWidget* parent, const QString& folder, const QString& filter) {
    const QStringList files = OpenDialog(parent, folder, filter, QFileDialog::ExistingFile);
    return files.isEmpty() ? QString() : files.constFirst();
}

QStringList QtUserDialogs::openFiles(QWidget* parent, const QString& folder, const QString& filter) {
    return OpenDialog(parent, folder, filter, QFileDialog::ExistingFiles);
}

QString QtUserDialogs::saveFile(QWidget* parent, const QString& folder, const QString& filter,
                                const QString& defaultSuffix) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(defaultSuffix);
    if (ExecFileDialog(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

QString QtUserDialogs::chooseFolder(QWidget* parent, const QString& title, const QString& folder) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, folder);
    dialog->setWindowTitle(title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (ExecFileDialog(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> QtUserDialogs::askText(QWidget* parent, const QString& title, const QString& prompt,
                                              const QString& text) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    if (ExecOnTop(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace limner::app
