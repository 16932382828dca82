/*
 * Prints a fixed message to stderr and returns 2, ignoring its arguments.
 */
#include "session/Unattended.h"

#include <cstdio>

namespace limner {

int RunUnattended(int /*argc*/, char** /*argv*/) {
    std::fputs("limnerhaven: unattended conversion is not available in this build\n", stderr);
    return 2;
}

} // namespace limner
