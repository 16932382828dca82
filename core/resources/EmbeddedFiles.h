#pragma once

// Files built into the library (see cmake/EmbedResources.cmake): the built-in pictures and the
// interface language lists.

#include <cstddef>
#include <span>
#include <string_view>

namespace limner {

struct EmbeddedFile {
    const char* name;              // "pencil_texture.png", "languages/French.txt"
    const unsigned char* begin;
    const unsigned char* end;
    std::size_t size() const { return std::size_t(end - begin); }
};

// Every embedded file, sorted by name.
std::span<const EmbeddedFile> EmbeddedFiles();

// The bytes of the embedded file of that name, as text; empty when there is none.
inline std::string_view EmbeddedText(std::string_view name) {
    for (const EmbeddedFile& f : EmbeddedFiles())
        if (name == f.name)
            return {reinterpret_cast<const char*>(f.begin), f.size()};
    return {};
}

} // namespace limner
