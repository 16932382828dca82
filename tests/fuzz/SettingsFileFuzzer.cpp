// The settings file: any text, on any desktop, reads without harm, and a file the program wrote
// reads back to the same settings.

#include "FuzzSupport.h"

#include "session/SettingsFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <string>

using namespace limner;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    DesktopArea desktop{0, 0, 1920, 1080};
    if (in.ConsumeBool())
        desktop = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                   in.ConsumeIntegral<int>()};
    const std::string text = in.ConsumeRemainingBytesAsString();

    // Read, write, read and write again: from then on the file stays the same. (The first file
    // written may still move a window it never read onto an odd desktop.)
    Settings first;
    SetUnsavedDefaults(first);
    ReadSettings(text, first, desktop);
    Settings second;
    SetUnsavedDefaults(second);
    ReadSettings(FormatSettings(first), second, desktop);
    const std::string written = FormatSettings(second);

    Settings third;
    SetUnsavedDefaults(third);
    ReadSettings(written, third, desktop);
    const std::string again = FormatSettings(third);
    if (again != written) {
        std::fprintf(stderr, "written:\n%s\nread back and written again:\n%s\n", written.c_str(), again.c_str());
        fuzz::Fail("a written settings file reads back to the same file");
    }
    return 0;
}
