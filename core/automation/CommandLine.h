#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace limner {

// The command-line modes that need no window: "-silent" (unattended conversion), "--render"
// (scriptable render) and "--help". Returns the process exit status, or -1 when the arguments
// are for the window (a picture, a web address, a parameter file, or nothing).
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True when the arguments ask for a mode that must not open any window.
bool IsWindowlessMode(const std::vector<std::string>& args);

std::string CommandLineUsage();

} // namespace limner
