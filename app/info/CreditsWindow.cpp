/*
 * Shows the credits dialog and keeps its wording in step with the interface language. The
 * constructor builds the labels and fills them in English; attach() then ties the window to the
 * main one, whose command opens it through showModally(). The list of texts is kept in texts_, but
 * the language name is read from the main window's state, so showEvent() runs applyLanguage()
 * again to read that name afresh.
 */
#include "info/CreditsWindow.h"

#include "session/InfoTexts.h"
#include "startup/AppWindows.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace limner::app {
namespace {

// The language lines of Label1 ... Label18, in this order.
constexpr int kCreditLines[CreditsWindow::kLineCount] = {172, 178, 179, 170, 171, 173, 174, 191, 196,
                                                         192, 198, 193, 202, 201, 204, 205, 175, 229};

} // namespace

CreditsWindow::CreditsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form12"));
    setWindowModality(Qt::ApplicationModal);
    // Modal: above the tool windows that stay on top of the main window, or it could open behind them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setPixmap(QPixmap::fromImage(SplashBanner()));
    banner->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(3);
    layout->addWidget(banner);
    layout->addSpacing(10);
    // Object names count from 1 and the array from 0: Label1 is labels_[0] and Label18 is
    // labels_[17], the same shift that line() makes.
    for (int n = 1; n <= kLineCount; ++n) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        labels_[std::size_t(n - 1)] = label;
        layout->addWidget(label);
    }
    layout->addSpacing(10);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    ok->setMinimumWidth(80);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The layout sets the window's size, so the window follows the credit lines when another
    // language makes them longer or shorter.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    applyLanguage(EnglishLanguageList());
}

void CreditsWindow::attach(AppWindows& windows) {
    windows_ = &windows;
    if (windows.main)
        windows.main->wireCommand("Remerciements1", [this] { showModally(); });
}

void CreditsWindow::applyLanguage(const LanguageList& texts) {
    // Kept for showEvent(), which passes texts_ itself back in; the assignment is then to itself.
    texts_ = texts;
    setWindowTitle(QString::fromStdString(texts[169]));
    const std::string language = windows_ && windows_->main ? windows_->main->state().languageName : "English";
    const QString translators = QString::fromStdString(ContributorsPhrase(language));
    for (int n = 0; n < kLineCount; ++n)
        labels_[std::size_t(n)]->setText(QString::fromStdString(texts[kCreditLines[n]]) + QLatin1Char(' ') +
                                         translators);
}

// show() returns at once; it is the modality set in the constructor that blocks the other windows.
void CreditsWindow::showModally() {
    if (windows_ && windows_->main && windows_->main->renderState().busy)
        return;
    show();
    raise();
    activateWindow();
}

void CreditsWindow::showEvent(QShowEvent* event) {
    applyLanguage(texts_); // the language may have changed since
    QDialog::showEvent(event);
}

} // namespace limner::app
