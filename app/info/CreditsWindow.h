#pragma once

#include "session/LanguageList.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace limner::app {

struct AppWindows;

// Form12, "Credits": the banner and eighteen translation-credit lines (Label1 ... Label18), each
// followed by who translated, said in the interface's language. Shown modally by "Credits".
class CreditsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLineCount = 18;

    explicit CreditsWindow(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);

    // Caption [169] and the credit lines.
    void applyLanguage(const LanguageList& texts);

    // Remerciements1Click: shown modally, unless a render runs.
    void showModally();

    QLabel* line(int n) const { return labels_[std::size_t(n - 1)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppWindows* windows_ = nullptr;
    LanguageList texts_;
    std::array<QLabel*, kLineCount> labels_{};
};

} // namespace limner::app
