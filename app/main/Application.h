#pragma once

namespace limner::app {

// Runs the program: the unattended modes without any window, otherwise the desktop application.
int RunApplication(int argc, char** argv);

// The text printed for --help.
const char* UsageText();

} // namespace limner::app
