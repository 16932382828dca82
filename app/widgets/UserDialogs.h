#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>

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
};

// The Qt dialogs.
class QtUserDialogs : public UserDialogs {
public:
    QString openPicture(QWidget* parent, const QString& folder, const QString& filter) override;
    std::optional<SaveChoice> savePicture(QWidget* parent, const QString& folder, const QString& fileName,
                                          const QStringList& filters, const QString& defaultSuffix) override;
    bool askOkCancel(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) override;
    void showError(QWidget* parent, const QString& text) override;
    void showMessage(QWidget* parent, const QString& text) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
};

} // namespace limner::app
