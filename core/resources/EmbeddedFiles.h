#pragma once

// Files built into the library (see cmake/EmbedResources.cmake): the built-in pictures and the
// interface language lists.

#include <cstddef>
#include <span>

namespace limner {

struct EmbeddedFile {
    const char* name;              // "pencil_texture.png", "languages/French.txt"
    const unsigned char* begin;
    const unsigned char* end;
    std::size_t size() const { return std::size_t(end - begin); }
};

// Every embedded file, sorted by name.
std::span<const EmbeddedFile> EmbeddedFiles();

} // namespace limner
