/*
 * Keeps a QTimer in step with a model that holds the interval and deadline. Each change is made in
 * the model first, and sync() then passes it on.
 */
#include "widgets/IntervalTimer.h"

#include <QTimer>

namespace limner::app {

IntervalTimer::IntervalTimer(const QString& name, std::function<void()> handler, QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), handler_(std::move(handler)) {
    setObjectName(name);
    timer_->setTimerType(Qt::PreciseTimer);
    clock_.start();
    // The model records the firing before the handler runs, so a handler that stops or changes the
    // timer works on current state.
    connect(timer_, &QTimer::timeout, this, [this] {
        model_.fired(now());
        if (handler_)
            handler_();
    });
}

// Comparing the deadline as well catches a restart that leaves the interval unchanged, as when
// increase() is already at its cap. If neither moved, the running countdown is left alone.
void IntervalTimer::sync(int before, std::int64_t deadlineBefore) {
    if (model_.interval() == before && model_.deadline() == deadlineBefore)
        return;
    if (model_.running())
        timer_->start(model_.interval());
    else
        timer_->stop();
}

void IntervalTimer::setInterval(int ms) {
    const int before = model_.interval();
    const std::int64_t deadline = model_.deadline();
    model_.setInterval(ms, now());
    sync(before, deadline);
}

void IntervalTimer::increase(int step, int cap) {
    const int before = model_.interval();
    const std::int64_t deadline = model_.deadline();
    model_.increase(step, cap, now());
    sync(before, deadline);
}

void IntervalTimer::limit(int cap) {
    const int before = model_.interval();
    const std::int64_t deadline = model_.deadline();
    model_.limit(cap, now());
    sync(before, deadline);
}

} // namespace limner::app
