/*
 * Shows one of two faces in a thin bar: idle texts at the left and right, or a progress bar with
 * its percentage. showProgress and hideProgress swap the faces by hiding and showing child widgets
 * that exist from the start. The information text is kept in info_ as well as in its label, so a
 * temporary notice can cover it and the timer can put it back.
 */
#include "widgets/StatusPanel.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace limner::app {

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel2"));
    setAttribute(Qt::WA_StyledBackground);
    resize(width(), kHeight);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setRange(0, 100);
    progressBar1_->setTextVisible(false);
    progressBar1_->hide();

    label3_ = new QLabel(QStringLiteral("100%"), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label3_->hide();

    label4_ = new QLabel(QStringLiteral(" "), this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, this, [this] { label1_->setText(info_); });
}

void StatusPanel::setInfo(const QString& text) {
    info_ = text;
    // Newer information ends a running notice at once, which leaves the timer nothing to restore.
    noticeTimer_->stop();
    label1_->setText(text);
}

void StatusPanel::showNotice(const QString& text, int ms) {
    // info_ stays untouched, as the timer needs it afterwards. Starting a running timer restarts
    // it, so a second notice gets its full time.
    label1_->setText(text);
    noticeTimer_->start(ms);
}

void StatusPanel::setStyleName(const QString& name) {
    label4_->setText(name.isEmpty() ? QStringLiteral(" ") : name + QStringLiteral("   "));
}

void StatusPanel::showProgress() {
    label1_->hide();
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->show();
    label4_->hide();
    label3_->show();
}

void StatusPanel::setProgress(int percent) {
    // The bar repaints at once on each new value, a hundred times in a short render; painted
    // with the next events instead, which a render processes every few milliseconds.
    progressBar1_->setUpdatesEnabled(false);
    progressBar1_->setValue(std::clamp(percent, 0, 100));
    progressBar1_->setUpdatesEnabled(true); // schedules the paint
    // Reads the value back from the bar, so the text shows the clamped number: 130 gives "100%".
    label3_->setText(QString::number(progressBar1_->value()) + QLatin1Char('%'));
}

void StatusPanel::hideProgress() {
    progressBar1_->hide();
    label1_->show();
    label3_->hide();
    label4_->show();
}

void StatusPanel::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    // The idle labels may overlap, being aligned to opposite sides: at width 600 label1_ spans 8
    // to 408 and label4_ 200 to 594. The bar ends at 540, 8 pixels before label3_.
    label1_->setGeometry(8, 0, w * 2 / 3, h);
    label4_->setGeometry(w / 3, 0, w - w / 3 - 6, h);
    label3_->setGeometry(w - 52, 0, 46, h);
    progressBar1_->setGeometry(4, 4, w - 64, h - 8);
}

} // namespace limner::app
