#pragma once

#include "session/LanguageList.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace limner::app {

struct AppWindows;
class DonationPicture;

// Form8, the donation window: a short text in the interface's language (Memo2), the prompt
// (Label1), seven amounts (ListBox2, the second chosen at first) and the picture that opens the
// donation page for the chosen amount: in dollars (Image1), or in euros for French (Image2).
// Shown modally by "How about a coffee?" and tool-bar icon 14.
class DonationWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAmountCount = 7;

    explicit DonationWindow(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);

    // Caption [135], Label1 [136], Button1 [137], the amounts [183] ... [189].
    void applyLanguage(const LanguageList& texts);

    // Unpetitcaf1Click and PayPal: shown modally and in front, unless a render runs.
    void showModally();
    // A click on the dollar (false) or euro (true) picture: the donation page for the chosen amount.
    void donate(bool euros);

    // "1.50", "2.00", ... for the list's rows.
    static QString Amount(int row, bool euros);

    QListWidget* amounts() const { return listBox2_; }
    QLabel* text() const { return memo2_; }
    DonationPicture* dollarPicture() const { return image1_; }
    DonationPicture* euroPicture() const { return image2_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool french() const;
    void followLanguage();
    void fitContents();

    AppWindows* windows_ = nullptr;
    QLabel* memo2_;
    QLabel* label1_;
    QListWidget* listBox2_;
    DonationPicture* image1_;
    DonationPicture* image2_;
    QPushButton* button1_;
};

// A clickable picture: a golden button with a coin showing the currency and the word that invites
// to donate.
class DonationPicture : public QWidget {
    Q_OBJECT
public:
    DonationPicture(const QString& name, const QString& symbol, const QString& caption, QWidget* parent);
    QSize sizeHint() const override { return {196, 62}; }
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString symbol_, caption_;
    bool hovered_ = false, pressed_ = false;
};

} // namespace limner::app
