// .lhp parameter files: any text either loads or raises a limner::Error, and whatever loads is
// written back and read again to the same values.

#include "FuzzSupport.h"

#include "parameters/ParameterFile.h"
#include "parameters/StyleCatalogue.h"

#include <string>

using namespace limner;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParameterModel model;
    try {
        ParseParameterFile(text, model, "fuzz.lhp");
    } catch (const Error&) {
        return 0;
    }
    fuzz::Check(model.chosenRow() >= 0 && model.chosenRow() < kListRowCount, "a loaded file chooses a row");
    const std::string written = FormatParameterFile(model);
    ParameterModel again;
    try {
        ParseParameterFile(written, again, "written.lhp");
    } catch (const Error&) {
        fuzz::Fail("a written file loads");
    }
    fuzz::Check(FormatParameterFile(again) == written, "a written file loads to the same values");
    return 0;
}
