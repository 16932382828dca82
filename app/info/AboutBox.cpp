/*
 * Builds and shows the modal about box with the version, a link to the site and the licence notice
 * in English or French. applyLanguage() keeps the texts it is given and fills the labels; it runs
 * first in the constructor with no window connected, again from attach(), and at each showing, so
 * the site and the notice's language follow the main window. The links carry no real address:
 * their handlers open the home page through the main window, or the licence window owned by the
 * box.
 */
#include "info/AboutBox.h"

#include "info/LicenceWindow.h"
#include "info/RotatingCylinder.h"
#include "main/WebLinks.h"
#include "startup/AppWindows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace limner::app {
namespace {

const char* const kLicenceNoticeEnglish =
    "Limnerhaven is free software, released under the MIT licence: <a href=\"licence\">read the licence</a>.";
const char* const kLicenceNoticeFrench =
    "Limnerhaven est un logiciel libre, publié sous licence MIT : <a href=\"licence\">lire la licence</a>.";

QLabel* NamedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowModality(Qt::ApplicationModal);
    // Modal: above the tool windows that stay on top of the main window, or it could open behind them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    cylinder_ = new RotatingCylinder(this);
    title_ = NamedLabel("Title", this);
    title_->setText(QStringLiteral("Limnerhaven"));
    version_ = NamedLabel("Version", this);
    // Stands until showModally() reads the version from the main window's caption.
    version_->setText(QStringLiteral("Version 2.50"));
    label1_ = NamedLabel("Label1", this);
    label1_->setCursor(Qt::PointingHandCursor);
    connect(label1_, &QLabel::linkActivated, this, [this] { openSite(); });
    label2_ = NamedLabel("Label2", this);
    label2_->setText(QString::fromUtf8(kLicenceNoticeEnglish));
    label3_ = NamedLabel("Label3", this);
    label3_->setText(QString::fromUtf8(kLicenceNoticeFrench));
    for (QLabel* l : {label2_, label3_}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::RichText);
    }
    connect(label2_, &QLabel::linkActivated, this, [this] { showLicence(false); });
    connect(label3_, &QLabel::linkActivated, this, [this] { showLicence(true); });
    copyright_ = NamedLabel("Copyright", this);
    copyright_->setText(QStringLiteral("Copyright \u00A9 2026 the Limnerhaven contributors"));
    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setDefault(true);
    button1_->setMinimumWidth(80);
    connect(button1_, &QPushButton::clicked, this, &QDialog::accept);
    // The licence window is made a child of this box, because an application-modal window blocks
    // input to windows that are not its children.
    licence_ = new LicenceWindow(this);

    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    text->addSpacing(18);
    text->addWidget(title_);
    text->addWidget(version_);
    text->addSpacing(10);
    text->addWidget(label1_);
    text->addSpacing(10);
    text->addWidget(label2_);
    text->addWidget(label3_);
    text->addStretch();
    text->addWidget(copyright_);
    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->addWidget(cylinder_, 0, Qt::AlignTop);
    body->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button1_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->addLayout(body);
    layout->addLayout(buttons);
    setFixedSize(540, 330);
    applyLanguage(EnglishLanguageList());
}

AboutBox::~AboutBox() = default;

void AboutBox::attach(AppWindows& windows) {
    windows_ = &windows;
    if (!windows.main)
        return;
    windows.main->wireCommand("About2", [this] { showModally(); });
    applyLanguage(texts_);
}

// False until attach() has run, so the constructor's call to applyLanguage() shows the English
// notice.
bool AboutBox::french() const {
    return windows_ && windows_->main && windows_->main->state().languageName == "French";
}

void AboutBox::applyLanguage(const LanguageList& texts) {
    // Kept because attach() and showEvent() apply the texts again; they pass texts_ itself.
    texts_ = texts;
    setWindowTitle(QString::fromStdString(texts[23]));
    const QString site = windows_ && windows_->main ? windows_->main->web().withSite(texts[40])
                                                    : QString::fromStdString(texts[40]);
    // The site is put into rich text, so characters such as & are escaped and shown as they are
    // instead of being read as HTML.
    label1_->setText(QStringLiteral("<a href=\"site\">%1</a>").arg(site.toHtmlEscaped()));
    label1_->setToolTip(QString::fromStdString(texts[41]));
    label2_->setVisible(!french());
    label3_->setVisible(french());
}

void AboutBox::showModally() {
    if (windows_ && windows_->main) {
        if (windows_->main->renderState().busy)
            return;
        // "Limnerhaven - Version 2.50": the version as the caption states it.
        const QString caption = windows_->main->windowTitle();
        // In "Limnerhaven - Version 2.50" the separator is at index 11, and mid(14) gives "Version
        // 2.50". A caption without it leaves the label unchanged.
        const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
        if (dash >= 0)
            version_->setText(caption.mid(dash + 3));
    }
    // show() returns at once, unlike exec(); the other windows are blocked by the modality set in
    // the constructor.
    show();
    raise();
    activateWindow();
}

void AboutBox::openSite() {
    if (windows_ && windows_->main)
        windows_->main->web().openHomePage();
}

void AboutBox::showLicence(bool french) {
    licence_->showText(french ? LicenceWindow::Language::French : LicenceWindow::Language::English);
    licence_->show();
    licence_->raise();
    licence_->activateWindow();
}

void AboutBox::showEvent(QShowEvent* event) {
    applyLanguage(texts_); // the site and the language may have changed since
    QDialog::showEvent(event);
}

void AboutBox::closeEvent(QCloseEvent* event) {
    // An open licence window goes with the box instead of staying behind alone.
    licence_->close();
    QDialog::closeEvent(event);
}

} // namespace limner::app
