// Picture decoding by content: the five-byte sniffing picks the decoder (BMP, GIF, PNG, JPEG),
// whatever the bytes are. Every input must give a sane picture or a limner::Error whose message
// names the file; anything else (a crash, another exception, a leak, a hang) is a finding.

#include "FuzzSupport.h"

#include <cstring>
#include <span>
#include <string>

using namespace limner;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDecodePixelLimit(fuzz::kFuzzPixelLimit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const PictureFormat format = SniffPictureFormat(data, size);
    const std::string name = "fuzz.input";
    try {
        const Bitmap picture =
            format == PictureFormat::Unknown ? DecodeDownloadedPicture(bytes, name) : DecodePicture(bytes, name);
        fuzz::Check(picture.width() > 0 && picture.height() > 0, "a decoded picture is never empty");
        fuzz::Check(std::int64_t(picture.width()) * picture.height() <= fuzz::kFuzzPixelLimit,
                    "a decoded picture stays within the limit");
        // Every row is readable (ASan sees an undersized buffer here).
        volatile std::uint8_t sink = 0;
        for (int y = 0; y < picture.height(); y += 1 + picture.height() / 16)
            sink = sink + picture.row(y)[std::size_t(picture.width()) * 3 - 1];
    } catch (const Error& e) {
        const std::string message = e.what();
        const bool named = message.rfind("cannot read '" + name + "': ", 0) == 0;
        fuzz::Check(named || (format == PictureFormat::Unknown && message == "Unrecognized file format!"),
                    "a decoding error names the file");
    }
    return 0;
}
