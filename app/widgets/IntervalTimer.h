#pragma once

#include "session/DeferredTimer.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;

namespace limner::app {

// A window's one-shot timer: the rules of DeferredTimer on a Qt timer. Interval 0 is stopped;
// the handler runs every interval until something stops the timer (handlers usually stop it
// first).
class IntervalTimer : public QObject {
    Q_OBJECT
public:
    IntervalTimer(const QString& name, std::function<void()> handler, QObject* parent);

    int interval() const { return model_.interval(); }
    bool running() const { return model_.running(); }

    // Restarts the countdown only when the value differs.
    void setInterval(int ms);
    // Current + step, capped (always restarts).
    void increase(int step, int cap);
    void limit(int cap);
    void stop() { setInterval(0); }

private:
    void sync(int before, std::int64_t deadlineBefore);
    std::int64_t now() const { return clock_.elapsed(); }

    DeferredTimer model_;
    QTimer* timer_;
    QElapsedTimer clock_;
    std::function<void()> handler_;
};

} // namespace limner::app
