/*
 * Gives the codec tests whole-file reading and writing, a scratch folder, two computed pictures
 * and a byte-by-byte picture comparison. Pattern suits lossless round trips, where each byte must
 * come back. Gradient suits lossy ones, whose result goes to Compare and is then held to limits on
 * the mean and largest error. The file helpers report no errors themselves, so a bad path shows up
 * only in the checks that follow.
 */
#pragma once

// Helpers shared by the codec tests.

#include "imaging/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace limner::test {

inline std::string DataPath(const std::string& relative) { return std::string(LIMNER_TEST_DATA) + "/" + relative; }

// A file that cannot be opened yields an empty vector, not an exception.
inline std::vector<std::uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("limner-codecs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left by an earlier run that died may already have
        // this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights go back on first, because a folder that a test made read-only could not be
        // emptied. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

// Every pixel different from its neighbours, every channel value in use somewhere.
inline Bitmap Pattern(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // The cast wraps modulo 256: at x = 7, y = 0 the sum 259 is stored as 3.
            p[0] = std::uint8_t(x * 37 + y * 11);
            p[1] = std::uint8_t(x * 5 + y * 71 + 3);
            p[2] = std::uint8_t(x * 13 + y * 3 + 90);
        }
    }
    return b;
}

// A smooth picture: JPEG should reproduce it closely.
inline Bitmap Gradient(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // No channel wraps, which would put a hard edge into the picture: they stay within 40
            // to 189, 60 to 179 and 101 to 200.
            p[0] = std::uint8_t(40 + 150 * x / width);
            p[1] = std::uint8_t(60 + 120 * y / height);
            p[2] = std::uint8_t(200 - 100 * (x + y) / (width + height));
        }
    }
    return b;
}

struct Difference {
    double mean = 0;
    int max = 0;
};

// Sizes come from a alone, so b must be at least as large. a must not be empty, since the mean
// divides by its byte count.
inline Difference Compare(const Bitmap& a, const Bitmap& b) {
    Difference d;
    std::int64_t sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (std::size_t i = 0; i < a.stride(); ++i) {
            const int diff = std::abs(int(a.row(y)[i]) - int(b.row(y)[i]));
            sum += diff;
            d.max = std::max(d.max, diff);
        }
    d.mean = double(sum) / double(a.stride() * std::size_t(a.height()));
    return d;
}

} // namespace limner::test
