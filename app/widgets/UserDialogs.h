#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAbstractFileIconProvider;
class QFileDialog;
class QPrinter;
class QWidget;

namespace limner::app {

// The modal dialogs the main window's commands ask through. The window owns one; tests put in
// their own to answer them.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The open-picture dialog: the chosen file, or an empty string when it was cancelled.
    virtual QString openPicture(QWidget* parent, const QString& folder, const QString& filter) = 0;

    // The save dialog with these filters (the first preselected): the chosen file and the
    // filter's number from 1, or nothing when it was cancelled.
    struct SaveChoice {
        QString path;
        int filterIndex = 1;
    };
    virtual std::optional<SaveChoice> savePicture(QWidget* parent, const QString& folder, const QString& fileName,
                                                  const QStringList& filters, const QString& defaultSuffix) = 0;

    // A question with OK and Cancel, on top of everything; true for OK.
    virtual bool askOkCancel(QWidget* parent, const QString& caption, const QString& text,
                             QMessageBox::Icon icon) = 0;

    // An error a command ended with, or a plain message.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    virtual void showMessage(QWidget* parent, const QString& text) = 0;

    // The platform's colour and font dialogs, above `parent`: the choice, or nothing when they
    // were cancelled.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial);
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial);

    // The printer set-up: printer, paper and orientation chosen on `printer`; true when confirmed.
    // Dialogs that never ask it answer as if cancelled.
    virtual bool printerSetup(QWidget*, QPrinter&) { return false; }

    // Dialogs of the script and batch windows. The defaults answer "cancelled".
    // An existing file with this filter ("Name (*.ext)"): its path, or empty.
    virtual QString openFile(QWidget*, const QString& /*folder*/, const QString& /*filter*/) { return {}; }
    // Several existing files: their paths, or none.
    virtual QStringList openFiles(QWidget*, const QString& /*folder*/, const QString& /*filter*/) { return {}; }
    // A file to write (no overwrite question; `defaultSuffix` added to a name without one).
    virtual QString saveFile(QWidget*, const QString& /*folder*/, const QString& /*filter*/,
                             const QString& /*defaultSuffix*/) {
        return {};
    }
    // An existing folder, or empty.
    virtual QString chooseFolder(QWidget*, const QString& /*title*/, const QString& /*folder*/) { return {}; }
    // One line of text in an input box titled `title` with a prompt; nothing on Cancel.
    virtual std::optional<QString> askText(QWidget*, const QString& /*title*/, const QString& /*prompt*/,
                                           const QString& /*text*/) {
        return std::nullopt;
    }
};

// The file dialogs of the program: widget-based, in the detail view at a size that shows sizes,
// types and dates, and with icons and types told from the names alone, so that no file is
// opened while the user types or browses (a FIFO, /proc or a hung mount must not freeze the
// program). Opened at `folder` when it exists.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& folder);
// Runs it modally above every other window, and remembers its size and columns for the next.
int ExecFileDialog(QFileDialog& dialog);
// The icon provider those dialogs use.
QAbstractFileIconProvider* NameOnlyFileIcons();

// The Qt dialogs. Each is modal, shown above every other window of the program, and takes the focus.
class QtUserDialogs : public UserDialogs {
public:
    QString openPicture(QWidget* parent, const QString& folder, const QString& filter) override;
    std::optional<SaveChoice> savePicture(QWidget* parent, const QString& folder, const QString& fileName,
                                          const QStringList& filters, const QString& defaultSuffix) override;
    bool askOkCancel(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) override;
    void showError(QWidget* parent, const QString& text) override;
    void showMessage(QWidget* parent, const QString& text) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;

    QString openFile(QWidget* parent, const QString& folder, const QString& filter) override;
    QStringList openFiles(QWidget* parent, const QString& folder, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& folder, const QString& filter,
                     const QString& defaultSuffix) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& text) override;
};

} // namespace limner::app
