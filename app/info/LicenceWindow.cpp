/*
 * Shows the licence from the program's built-in resources, in one of two languages. Both language
 * buttons and the constructor go through showText(), which sets the caption, the checked button
 * and the text together, so these three agree with language_.
 */
#include "info/LicenceWindow.h"

#include "widgets/Theme.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace limner::app {

LicenceWindow::LicenceWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Copyright"));
    setWindowModality(Qt::ApplicationModal);
    // Modal: above the tool windows that stay on top of the main window, or it could open behind them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Memo1"));
    text_->setReadOnly(true);
    english_ = new QPushButton(QStringLiteral("English"), this);
    english_->setObjectName(QStringLiteral("Button1"));
    french_ = new QPushButton(QStringLiteral("Français"), this);
    french_->setObjectName(QStringLiteral("Button2"));
    // Auto-exclusive buttons under one parent release each other, so one language stays checked;
    // OK is not checkable and takes no part. Without auto-default, a focused language button does
    // not take the Enter key from OK.
    for (QPushButton* b : {english_, french_}) {
        b->setMinimumWidth(80);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoDefault(false);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button3"));
    ok->setDefault(true);
    ok->setMinimumWidth(80);
    // Tied to clicked, which setChecked() in showText() does not emit, so showText() cannot set
    // itself off again.
    connect(english_, &QPushButton::clicked, this, [this] { showText(Language::English); });
    connect(french_, &QPushButton::clicked, this, [this] { showText(Language::French); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(english_);
    buttons->addWidget(french_);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(600, 470);
    showText(Language::English);
}

// Returns an empty string when the resource cannot be opened; the window then shows no text.
QString LicenceWindow::LicenceText(Language language) {
    EnsureAppResources();
    QFile file(language == Language::French ? QStringLiteral(":/licence/French.txt")
                                            : QStringLiteral(":/licence/English.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void LicenceWindow::showText(Language language) {
    language_ = language;
    const bool french = language == Language::French;
    setWindowTitle(french ? QStringLiteral("Licence (traduction non officielle)") : QStringLiteral("Licence"));
    (french ? french_ : english_)->setChecked(true);
    // The lines of the English text are wrapped by hand; let the window wrap them instead.
    QString text = LicenceText(language);
    // Only a line break with no other beside it becomes a space, so blank lines still part the
    // paragraphs: "a\nb\n\nc" becomes "a b\n\nc". A single break at the very end turns into a
    // space, which trimmed() removes.
    text.replace(QRegularExpression(QStringLiteral("(?<!\n)\n(?!\n)")), QStringLiteral(" "));
    text_->setPlainText(text.trimmed());
}

// The text as displayed, with its lines joined, unlike the raw file from LicenceText().
QString LicenceWindow::text() const { return text_->toPlainText(); }

} // namespace limner::app
