#pragma once

#include <QObject>

#include <functional>

namespace limner::app {

// Calls a handler whenever the event loop runs out of work and is about to wait, except while
// a render is processing events at one of its check points (the handler must not clear the
// flags of a render that is still on the stack).
class IdleWatcher : public QObject {
    Q_OBJECT
public:
    explicit IdleWatcher(std::function<void()> handler, QObject* parent = nullptr);

    // Marks a stretch of work (a render and the events it processes) during which idle work waits.
    class RenderScope {
    public:
        explicit RenderScope(IdleWatcher& w) : w_(w) { ++w_.renderDepth_; }
        ~RenderScope() { --w_.renderDepth_; }
        RenderScope(const RenderScope&) = delete;
        RenderScope& operator=(const RenderScope&) = delete;

    private:
        IdleWatcher& w_;
    };

    int renderDepth() const { return renderDepth_; }

    // Runs the handler now unless a render is on the stack or the handler is already running.
    void runIdle();

private:
    std::function<void()> handler_;
    int renderDepth_ = 0;
    bool running_ = false;
};

} // namespace limner::app
