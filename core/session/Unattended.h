#pragma once

namespace limner {

// The "-silent" conversion: argv[1] is "-silent", the rest as on the command line. Runs without
// any window and returns the process exit code.
int RunUnattended(int argc, char** argv);

} // namespace limner
