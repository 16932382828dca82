/*
 * Hooks the event dispatcher of the application's thread so that the handler runs just before the
 * loop would sleep, unless a RenderScope is open.
 */
#include "platform/IdleWatcher.h"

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
    // The destructor clears the flag even when the handler throws; while it is set, an event loop
    // nested in the handler cannot start it again.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    handler_();
}

} // namespace limner::app
