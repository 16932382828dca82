/*
 * Runs the handler when the main thread's event loop is about to wait, unless a render is under
 * way, the handler is already running or none was given.
 */
#include "main/IdleWatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace limner::app {

IdleWatcher::IdleWatcher(std::function<void()> handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleWatcher::runIdle,
                Qt::DirectConnection);
}

void IdleWatcher::runIdle() {
    if (renderDepth_ > 0 || running_ || !handler_)
        return;
    // The handler may turn the event loop itself; the flag stops it from being entered again.
    running_ = true;
    handler_();
    running_ = false;
}

} // namespace limner::app
