#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace limner::app {

// Panel2: the status bar. Label1 (picture information) and Label4 (style name) while idle;
// ProgressBar1 and Label3 (percentage) while a render runs.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;

    explicit StatusPanel(QWidget* parent = nullptr);

    QLabel* infoLabel() const { return label1_; }
    QProgressBar* progressBar() const { return progressBar1_; }
    QLabel* percentLabel() const { return label3_; }
    QLabel* styleLabel() const { return label4_; }

    void setInfo(const QString& text);
    // A message in place of the picture information for a few seconds (what a command did).
    void showNotice(const QString& text, int ms = 8000);
    QString info() const { return info_; }
    // The drawing's style name; shown followed by three blanks.
    void setStyleName(const QString& name);

    void showProgress();           // bar at 0 of 100, percentage shown, idle labels hidden
    void setProgress(int percent); // bar position; the percentage shows it followed by "%"
    void hideProgress();           // back to the idle labels

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QLabel* label1_;
    QProgressBar* progressBar1_;
    QLabel* label3_;
    QLabel* label4_;
    QString info_;
    QTimer* noticeTimer_;
};

} // namespace limner::app
