#pragma once

#include "session/LanguageList.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace limner::app {

struct AppWindows;
class LicenceWindow;
class RotatingCylinder;

// Form3, "About Limnerhaven": the turning cylinder, the version, the link to the web site (Label1)
// and the licence notice, in English (Label2) or, for French, in French (Label3), whose link
// opens the licence window. Shown modally by "About Limnerhaven" and tool-bar icon 12.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    ~AboutBox() override;

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);

    // Caption [23]; Label1 the site [40] with hint [41]; Label2 or Label3 by the language.
    void applyLanguage(const LanguageList& texts);

    // About2Click: shown modally, unless a render runs.
    void showModally();
    // The link of Label1, and those of Label2 and Label3.
    void openSite();
    void showLicence(bool french);

    RotatingCylinder* cylinder() const { return cylinder_; }
    LicenceWindow* licenceWindow() const { return licence_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool french() const;

    AppWindows* windows_ = nullptr;
    LanguageList texts_;
    RotatingCylinder* cylinder_;
    QLabel* title_;
    QLabel* version_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QLabel* copyright_;
    QPushButton* button1_;
    LicenceWindow* licence_;
};

} // namespace limner::app
