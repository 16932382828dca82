// The settings file: any text, on any desktop, reads without harm, and what is written after
// reading it reads back to the same file.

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

    Settings first;
    SetUnsavedDefaults(first);
    ReadSettings(text, first, desktop);
    const std::string written = FormatSettings(first);

    Settings second;
    SetUnsavedDefaults(second);
    ReadSettings(written, second, desktop);
    const std::string again = FormatSettings(second);
    if (again != written) {
        std::fprintf(stderr, "written:\n%s\nread back and written again:\n%s\n", written.c_str(), again.c_str());
        fuzz::Fail("a written settings file reads back to the same file");
    }
    return 0;
}
