#pragma once

namespace limner::app {

// Runs the program: the unattended modes without any window, otherwise the desktop application.
int RunApplication(int argc, char** argv);

} // namespace limner::app
