// Temporary: replaced by the library-backed codecs in the next commits.
#include "imaging/Codecs.h"
#include "imaging/CodecSupport.h"
#include "imaging/Error.h"
namespace limner {
// The decoders have no return statement and rely on codec::FailRead never returning; flowing off
// the end would be undefined behaviour.
Bitmap DecodeJpeg(std::span<const std::uint8_t>, const std::string& name) { codec::FailRead(name, "JPEG not available yet"); }
Bitmap DecodePng(std::span<const std::uint8_t>, const std::string& name) { codec::FailRead(name, "PNG not available yet"); }
Bitmap DecodeGif(std::span<const std::uint8_t>, const std::string& name) { codec::FailRead(name, "GIF not available yet"); }
// The encoders receive no name to report, so they throw Error directly, whatever the picture or
// settings.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap&, int) { throw Error("JPEG not available yet"); }
std::vector<std::uint8_t> EncodePng(const Bitmap&, PngAlpha, int) { throw Error("PNG not available yet"); }
}
