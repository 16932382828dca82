#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace limner::app {

// The licence window: the program's licence (MIT) in English, or in an unofficial French
// translation, switched with two buttons. The about box owns it and shows it modally.
class LicenceWindow : public QDialog {
    Q_OBJECT
public:
    enum class Language { English, French };

    explicit LicenceWindow(QWidget* parent = nullptr);

    void showText(Language language);
    Language language() const { return language_; }
    QString text() const;

    // The licence text built into the program.
    static QString LicenceText(Language language);

private:
    QPlainTextEdit* text_;
    QPushButton* english_;
    QPushButton* french_;
    Language language_ = Language::English;
};

} // namespace limner::app
