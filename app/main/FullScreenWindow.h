#pragma once

#include <QImage>
#include <QWidget>

namespace limner::app {

// Form7: the full-screen preview. Any click or key closes it.
class FullScreenWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenWindow(QWidget* parent = nullptr);

    void setPicture(const QImage& picture, const QRect& placement);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    QImage picture_;
    QRect placement_;
};

} // namespace limner::app
