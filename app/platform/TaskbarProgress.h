#pragma once

#include <QString>

namespace limner::app {

// Progress on the application's launcher entry, for desktops that listen to the launcher-entry
// D-Bus signal. Without a session bus it is not available and does nothing.
class TaskbarProgress {
public:
    TaskbarProgress();

    bool available() const { return available_; }
    void setPercent(int percent);
    void clear();

private:
    void send(bool visible, double progress);
    bool available_ = false;
    QString appUri_;
};

} // namespace limner::app
