#include "styles/PatchGrowing.h"

#include "imaging/Simd.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace limner {

namespace {

// The mask colour of the patch being filled (bytes blue 0, green 127, red 255).
constexpr Colour kMarker = MakeColour(255, 127, 0);
constexpr int kCell = 32;


bool IsMarker(const std::uint8_t* p) { return p[0] == 0 && p[1] == 127 && p[2] == 255; }

// Set bits of a word (the build targets processors without a counting instruction).
inline int Count(std::uint64_t v) {
#if defined(__POPCNT__)
    return std::popcount(v);
#else
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((v * 0x0101010101010101u) >> 56);
#endif
}

// A seed colour and the tolerance of the current ring: which pixels of a chunk differ from the
// seed by less than the tolerance (the sum of the three channel differences).
class SeedTest {
public:
    explicit SeedTest(const std::uint8_t* seed)
        : b_(simd::Splat(seed[0])), g_(simd::Splat(seed[1])), r_(simd::Splat(seed[2])) {}

    // Differences never exceed 765: every tolerance above admits every pixel. Up to 255 the
    // sums can stop at 255 and stay in bytes.
    void setTolerance(int tol) {
        all_ = tol > 765;
        small_ = tol <= 255;
        none_ = tol <= 0;
        const std::int16_t t = std::int16_t(std::min(tol, 1000));
        tol_ = simd::I16x8{t, t, t, t, t, t, t, t};
        below_ = simd::Splat(std::uint8_t(std::clamp(tol - 1, 0, 255)));
    }

    // Bits 0 .. 63 set for the pixels of the four chunks at `chunks` close enough, among those
    // of `open` (others may be set too).
    std::uint64_t near(const std::uint8_t* chunks, std::uint64_t open) const {
        if (all_)
            return ~std::uint64_t(0);
        if (none_)
            return 0;
        return small_ ? nearIn<true>(chunks, open) : nearIn<false>(chunks, open);
    }

private:
    template <bool Small>
    unsigned nearChunk(const std::uint8_t* chunk) const {
        const simd::U8x16 db = simd::AbsDiff(simd::Load(chunk), b_);
        const simd::U8x16 dg = simd::AbsDiff(simd::Load(chunk + 16), g_);
        const simd::U8x16 dr = simd::AbsDiff(simd::Load(chunk + 32), r_);
        if (Small)
            return simd::MoveMask((simd::U8x16)(simd::AddSaturated(simd::AddSaturated(db, dg), dr) <= below_));
        const simd::I16x8 lo = simd::WidenLow(db) + simd::WidenLow(dg) + simd::WidenLow(dr);
        const simd::I16x8 hi = simd::WidenHigh(db) + simd::WidenHigh(dg) + simd::WidenHigh(dr);
        return simd::MoveMask(simd::Narrow((simd::I16x8)(lo < tol_), (simd::I16x8)(hi < tol_)));
    }
    template <bool Small>
    std::uint64_t nearIn(const std::uint8_t* chunks, std::uint64_t open) const {
        std::uint64_t n = 0;
        if (open & 0xFFFFu)
            n |= nearChunk<Small>(chunks);
        if (open & 0xFFFF0000u)
            n |= std::uint64_t(nearChunk<Small>(chunks + 48)) << 16;
        if (open & 0xFFFF00000000u)
            n |= std::uint64_t(nearChunk<Small>(chunks + 96)) << 32;
        if (open & 0xFFFF000000000000u)
            n |= std::uint64_t(nearChunk<Small>(chunks + 144)) << 48;
        return n;
    }

    simd::U8x16 b_, g_, r_;
    simd::I16x8 tol_{};
    simd::U8x16 below_{};
    bool all_ = false, small_ = false, none_ = false;
};

// Bits lo .. hi of a word (0 <= lo <= hi <= 63).
inline std::uint64_t Bits(int lo, int hi) { return (~std::uint64_t(0) << lo) & (~std::uint64_t(0) >> (63 - hi)); }

// One side of a ring: the unpainted pixels a .. b of a line (a row or a column), in order, whose
// bits `unpainted` holds and whose colours `chunks` holds. Those close to the seed are the side's hits, handed over a word at a
// time as onHits(k, bits of word k); returns the longest run of hits, where painted pixels
// neither lengthen nor break a run.
template <class OnHits>
int VisitSide(const std::uint64_t* unpainted, const std::uint8_t* chunks, int a, int b, const SeedTest seed,
              OnHits onHits) {
    int current = 0, longest = 0;
    if (a > b)
        return 0;
    const int first = a / 64, last = b / 64;
    for (int k = first; k <= last; ++k) {
        const std::uint64_t open =
            unpainted[k] & Bits(k == first ? a % 64 : 0, k == last ? b % 64 : 63);
        if (open == 0)
            continue;
        const std::uint64_t near = seed.near(chunks + 192 * std::size_t(k), open);
        const std::uint64_t hits = open & near, misses = open & ~near;
        if (hits == 0) {
            if (misses != 0)
                current = 0;
            continue;
        }
        onHits(k, hits);
        if (misses == 0) {
            current += Count(hits);
            longest = std::max(longest, current);
            continue;
        }
        // Hits and painted pixels between misses: each such stretch holds one run, which the
        // stretch at bit 0 carries on from the word before.
        for (std::uint64_t rest = ~misses; rest != 0;) {
            const std::uint64_t stretch = rest & ~(rest + (rest & (0 - rest)));
            if ((stretch & 1) == 0)
                current = 0;
            current += Count(hits & stretch);
            longest = std::max(longest, current);
            rest ^= stretch;
        }
        if (misses >> 63)
            current = 0;
    }
    return longest;
}

// Fetches the bits and colours of a side's pixels a .. b into the cache (inlined: the compiler
// drops a call that does nothing but fetch).
[[gnu::always_inline]] inline void FetchSide(const std::uint64_t* bits, const std::uint8_t* chunks, int a, int b) {
    __builtin_prefetch(bits + a / 64);
    const std::uint8_t* c = chunks + 48 * std::size_t(a / 16);
    const std::uint8_t* end = std::min(chunks + 48 * std::size_t(b / 16 + 1), c + 1024);
    for (; c < end; c += 64)
        __builtin_prefetch(c);
}

// The first set bit at or after column a, up to b; -1 when none.
int NextSet(const std::uint64_t* bits, int a, int b) {
    if (a > b)
        return -1;
    int k = a / 64;
    std::uint64_t word = bits[k] & (~std::uint64_t(0) << (a % 64));
    while (word == 0) {
        if (++k > b / 64)
            return -1;
        word = bits[k];
    }
    const int c = 64 * k + std::countr_zero(word);
    return c <= b ? c : -1;
}

// The first column of the run of set bits that holds column x.
int RunStart(const std::uint64_t* bits, int x) {
    int k = x / 64;
    std::uint64_t gaps = ~bits[k] & ((std::uint64_t(1) << (x % 64)) - 1);
    while (gaps == 0) {
        if (k == 0)
            return 0;
        gaps = ~bits[--k];
    }
    return 64 * k + 64 - std::countl_zero(gaps);
}

// The last column of the run of set bits that holds column x, in a line of `words` words.
int RunEnd(const std::uint64_t* bits, int words, int x) {
    int k = x / 64;
    std::uint64_t gaps = ~bits[k] & (~std::uint64_t(0) << (x % 64));
    while (gaps == 0) {
        if (++k == words)
            return 64 * words - 1;
        gaps = ~bits[k];
    }
    return 64 * k + std::countr_zero(gaps) - 1;
}

// Bits x .. x + 63 of a line of `words` words (x >= 0), zero past its end.
std::uint64_t Get64(const std::uint64_t* bits, int words, int x) {
    const int k = x / 64, s = x % 64;
    const std::uint64_t lo = k < words ? bits[k] : 0;
    if (s == 0)
        return lo;
    const std::uint64_t hi = k + 1 < words ? bits[k + 1] : 0;
    return (lo >> s) | (hi << (64 - s));
}

} // namespace

ChunkedLines::ChunkedLines(const Bitmap& src, bool transposed)
    : stride_(48 * ((std::size_t(transposed ? src.height() : src.width()) + 15) / 16)),
      data_(stride_ * std::size_t(transposed ? src.width() : src.height())) {
    const int length = transposed ? src.height() : src.width(), lines = transposed ? src.width() : src.height();
    // The tail of the last chunk lies outside the picture: zero, though never counted.
    if (length % 16 != 0)
        for (int i = 0; i < lines; ++i)
            std::memset(line(i) + stride_ - 48, 0, 48);
    if (!transposed) {
        for (int y = 0; y < src.height(); ++y) {
            const std::uint8_t* s = src.row(y);
            std::uint8_t* d = line(y);
            for (int x = 0; x < src.width(); ++x, s += 3) {
                std::uint8_t* c = d + 48 * std::size_t(x / 16) + x % 16;
                c[0] = s[0];
                c[16] = s[1];
                c[32] = s[2];
            }
        }
        return;
    }
    // Sixteen rows at a time fill one chunk of every column.
    for (int y0 = 0; y0 < src.height(); y0 += 16) {
        const int y1 = std::min(y0 + 16, src.height());
        for (int x = 0; x < src.width(); ++x) {
            std::uint8_t* c = line(x) + 48 * std::size_t(y0 / 16);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* s = src.row(y) + 3 * std::size_t(x);
                c[y - y0] = s[0];
                c[16 + y - y0] = s[1];
                c[32 + y - y0] = s[2];
            }
        }
    }
}


namespace {

// Calls f(c) for the set bits of a line between columns a and b, left to right.
template <class F>
void ForEachBit(const std::uint64_t* bits, int a, int b, F f) {
    if (a > b)
        return;
    for (int k = a / 64; k <= b / 64; ++k)
        for (std::uint64_t word = bits[k] & Bits(k == a / 64 ? a % 64 : 0, k == b / 64 ? b % 64 : 63); word != 0;
             word &= word - 1)
            f(64 * k + std::countr_zero(word));
}

// Set bits of the values 0 .. 31.
constexpr int kCount5[32] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5};

} // namespace

PatchGrowth::PatchGrowth(const Bitmap& src, int simplification)
    : src_(src), w_(src.width()), h_(src.height()), words_((w_ + 63) / 64), simplification_(simplification),
      rows_(src, false), columns_(src, true), unpaintedRows_(w_, h_, true), unpaintedColumns_(h_, w_, true),
      hits_(w_, h_, false), hx0_(w_), hx1_(-1), hy0_(h_), hy1_(-1), fill_(w_, h_, false), green_(w_, h_, false),
      mask_(w_, h_, kWhite), canvas_(mask_), left_(w_, h_, false), top_(std::size_t(w_)), bottom_(std::size_t(w_)),
      count_(std::size_t(w_)) {
    canvas_.setBrush(kMarker);
}

int PatchGrowth::grow(int x, int y, int rmax, std::int64_t bonus) {
    std::copy_n(src_.row(y) + 3 * std::size_t(x), 3, seed_);
    const int p = simplification_;
    SeedTest near(seed_);
    // Hits of a row side set whole words; those of a column side one bit in each row.
    auto rowHits = [this](int row) {
        return [this, row](int k, std::uint64_t bits) {
            hits_.line(row)[k] |= bits;
            hx0_ = std::min(hx0_, 64 * k + std::countr_zero(bits));
            hx1_ = std::max(hx1_, 64 * k + 63 - std::countl_zero(bits));
            hy0_ = std::min(hy0_, row);
            hy1_ = std::max(hy1_, row);
        };
    };
    auto columnHits = [this](int column) {
        return [this, column](int k, std::uint64_t bits) {
            hy0_ = std::min(hy0_, 64 * k + std::countr_zero(bits));
            hy1_ = std::max(hy1_, 64 * k + 63 - std::countl_zero(bits));
            hx0_ = std::min(hx0_, column);
            hx1_ = std::max(hx1_, column);
            for (; bits != 0; bits &= bits - 1)
                hits_.set(64 * k + std::countr_zero(bits), column);
        };
    };
    for (int r = 1; r <= rmax; ++r) {
        near.setTolerance(int(std::min<std::int64_t>(std::max(p / 8, p - r) + 1 + bonus, 1000)));
        const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w_ - 1);
        const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h_ - 1);
        // The next ring's sides are fetched meanwhile: each is a stretch of its own.
        {
            const int n = r + 1, a0 = std::max(x - n, 0), a1 = std::min(x + n, w_ - 1);
            const int b0 = std::max(y - n, 0), b1 = std::min(y + n, h_ - 1);
            const auto fetch = FetchSide;
            if (y - n >= 0)
                fetch(unpaintedRows_.line(y - n), rows_.chunk(y - n, 0), a0, a1);
            if (y + n <= h_ - 1)
                fetch(unpaintedRows_.line(y + n), rows_.chunk(y + n, 0), a0, a1);
            if (x - n >= 0)
                fetch(unpaintedColumns_.line(x - n), columns_.chunk(x - n, 0), b0, b1);
            if (x + n <= w_ - 1)
                fetch(unpaintedColumns_.line(x + n), columns_.chunk(x + n, 0), b0, b1);
        }
        int sum = 0;
        if (y - r >= 0)
            sum += VisitSide(unpaintedRows_.line(y - r), rows_.chunk(y - r, 0), x0, x1, near, rowHits(y - r));
        if (y + r <= h_ - 1)
            sum += VisitSide(unpaintedRows_.line(y + r), rows_.chunk(y + r, 0), x0, x1, near, rowHits(y + r));
        if (x - r >= 0)
            sum += VisitSide(unpaintedColumns_.line(x - r), columns_.chunk(x - r, 0), y0, y1, near, columnHits(x - r));
        if (x + r <= w_ - 1)
            sum += VisitSide(unpaintedColumns_.line(x + r), columns_.chunk(x + r, 0), y0, y1, near, columnHits(x + r));
        if ((r < 20 && sum <= 3) || (r >= 20 && sum <= 10))
            return r;
    }
    return rmax + 1;
}

// The hits into the mask in the seed's colour, where they stay behind; the hit bits are cleared.
void PatchGrowth::materialize() {
    for (int row = hy0_; row <= hy1_; ++row) {
        std::uint64_t* h = hits_.line(row);
        std::uint64_t* l = left_.line(row);
        std::uint8_t* m = mask_.row(row);
        for (int k = hx0_ / 64; k <= hx1_ / 64; ++k) {
            if (h[k] == 0)
                continue;
            leftCount_ += Count(h[k] & ~l[k]);
            l[k] |= h[k];
            for (std::uint64_t bits = h[k]; bits != 0; bits &= bits - 1)
                std::copy_n(seed_, 3, m + 3 * std::size_t(64 * k + std::countr_zero(bits)));
            h[k] = 0;
        }
    }
    hx0_ = w_;
    hx1_ = -1;
    hy0_ = h_;
    hy1_ = -1;
}

void PatchGrowth::keepMarks() { materialize(); }

// Whether marks left behind near the window could join the patch (the seed's colour), count as
// its green (green 127) or already be marker pixels: then the patch is found in the mask.
bool PatchGrowth::needsMask(int x, int y, int r) const {
    if (seed_[1] == 127)
        return true;
    if (leftCount_ == 0)
        return false;
    const int a = std::max(x - r - 2, 0), b = std::min(x + r + 2, w_ - 1);
    for (int row = std::max(y - r - 2, 0); row <= std::min(y + r + 2, h_ - 1); ++row) {
        const std::uint8_t* m = mask_.row(row);
        bool found = false;
        ForEachBit(left_.line(row), a, b, [&](int c) {
            const std::uint8_t* p = m + 3 * std::size_t(c);
            found = found || p[1] == 127 || (p[0] == seed_[0] && p[1] == seed_[1] && p[2] == seed_[2]);
        });
        if (found)
            return true;
    }
    return false;
}

const GrownPatch& PatchGrowth::patch(int x, int y, int r) {
    patch_.sumR = patch_.sumG = patch_.sumB = 0;
    patch_.count = 1;
    patch_.interior.clear();
    patch_.bleed.clear();
    // The seed pixel joins its hits.
    hits_.set(y, x);
    hx0_ = std::min(hx0_, x);
    hx1_ = std::max(hx1_, x);
    hy0_ = std::min(hy0_, y);
    hy1_ = std::max(hy1_, y);
    if (needsMask(x, y, r)) {
        slowFill(x, y, r);
        finish(x, y, r, green_);
    } else {
        fastFill(x, y);
        finish(x, y, r, fill_);
    }
    return patch_;
}

// The fill on bits: the hits joined to the seed side by side or one above the other, moved into
// the fill bits run by run.
void PatchGrowth::fastFill(int x, int y) {
    spans_.clear();
    stack_.clear();
    auto take = [&](int row, int c) {
        std::uint64_t* h = hits_.line(row);
        std::uint64_t* f = fill_.line(row);
        const int a = RunStart(h, c), b = RunEnd(h, words_, c);
        for (int k = a / 64; k <= b / 64; ++k) {
            const std::uint64_t run = Bits(k == a / 64 ? a % 64 : 0, k == b / 64 ? b % 64 : 63);
            h[k] &= ~run;
            f[k] |= run;
        }
        spans_.push_back({row, a, b});
        stack_.push_back({row, a, b});
        return b;
    };
    take(y, x);
    while (!stack_.empty()) {
        const RowSpan s = stack_.back();
        stack_.pop_back();
        for (const int row : {s.row - 1, s.row + 1}) {
            if (row < 0 || row >= h_)
                continue;
            for (int c = NextSet(hits_.line(row), s.a, s.b); c >= 0; c = NextSet(hits_.line(row), c, s.b))
                c = take(row, c) + 2; // the column after a run is no hit
        }
    }
}

// The fill in the mask, with the marks left behind: the marker pixels of the window become the
// fill bits, its pixels of green 127 the green bits.
void PatchGrowth::slowFill(int x, int y, int r) {
    materialize();
    canvas_.FloodFill(x, y, MakeColour(seed_[2], seed_[1], seed_[0]));
    spans_.clear();
    const int bx0 = std::max(x - r, 0), bx1 = std::min(w_ - 1, x + r);
    for (int row = std::max(y - r, 0); row <= std::min(h_ - 1, y + r); ++row) {
        const std::uint8_t* m = mask_.row(row);
        ForEachBit(left_.line(row), bx0, bx1, [&](int c) {
            const std::uint8_t* p = m + 3 * std::size_t(c);
            if (p[1] != 127)
                return;
            green_.set(row, c);
            if (!IsMarker(p))
                return;
            fill_.set(row, c);
            if (!spans_.empty() && spans_.back().row == row && spans_.back().b == c - 1)
                spans_.back().b = c;
            else
                spans_.push_back({row, c, c});
            hx0_ = std::min(hx0_, c);
            hx1_ = std::max(hx1_, c);
            hy0_ = std::min(hy0_, row);
            hy1_ = std::max(hy1_, row);
        });
    }
}

// The bounding box as a column-by-column walk finds it: a column (row) below the minimum
// replaces the minimum, otherwise one above the maximum replaces the maximum, the maxima
// starting at 1. A single patch pixel therefore leaves the maxima at 1.
void PatchGrowth::boundingBox(int bx0, int bx1, int& minX, int& maxX, int& minY, int& maxY) const {
    minX = w_;
    maxX = 1;
    minY = h_;
    maxY = 1;
    auto take = [](int v, int& lo, int& hi) {
        if (v < lo)
            lo = v;
        else if (v > hi)
            hi = v;
    };
    for (int c = bx0; c <= bx1; ++c) {
        const int k = count_[std::size_t(c)];
        if (k == 0)
            continue;
        take(c, minX, maxX);
        take(top_[std::size_t(c)], minY, maxY);
        if (k > 1) {
            take(c, minX, maxX);
            take(bottom_[std::size_t(c)], minY, maxY);
        }
    }
}

void PatchGrowth::addInterior(int row, int a, int b) {
    patch_.interior.push_back({row, a, b});
    std::uint64_t* u = unpaintedRows_.line(row);
    for (int k = a / 64; k <= b / 64; ++k)
        u[k] &= ~Bits(k == a / 64 ? a % 64 : 0, k == b / 64 ? b % 64 : 63);
    for (int c = a; c <= b; ++c)
        unpaintedColumns_.clear(c, row);
    painted_ += b - a + 1;
}

void PatchGrowth::addBleed(int row, int c) {
    std::vector<RowSpan>& spans = patch_.bleed;
    if (!spans.empty() && spans.back().row == row && spans.back().b == c - 1)
        spans.back().b = c;
    else
        spans.push_back({row, c, c});
    unpaintedRows_.clear(row, c);
    unpaintedColumns_.clear(c, row);
}

// Whitens the marks left behind in columns a .. b of a mask row.
void PatchGrowth::whitenLeft(int row, int a, int b) {
    a = std::max(a, 0);
    b = std::min(b, w_ - 1);
    if (a > b)
        return;
    std::uint64_t* l = left_.line(row);
    std::uint8_t* m = mask_.row(row);
    for (int k = a / 64; k <= b / 64; ++k) {
        const std::uint64_t bits = l[k] & Bits(k == a / 64 ? a % 64 : 0, k == b / 64 ? b % 64 : 63);
        if (bits == 0)
            continue;
        leftCount_ -= Count(bits);
        l[k] &= ~bits;
        for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1)
            std::memset(m + 3 * std::size_t(64 * k + std::countr_zero(rest)), 255, 3);
    }
}

// Colour sums, box, interior and bleed of the fill, then the window whitened. `green` holds
// the pixels of green 127 the bleed counts.
void PatchGrowth::finish(int x, int y, int r, const BitLines& green) {
    // Colour sums and, per column, the first and last patch rows.
    const int bx0 = std::max(x - r, 0), bx1 = std::min(w_ - 1, x + r);
    std::fill(count_.begin() + bx0, count_.begin() + bx1 + 1, 0);
    for (const RowSpan& s : spans_) {
        const std::uint8_t* p = src_.row(s.row);
        for (int c = s.a; c <= s.b; ++c) {
            patch_.sumB += p[3 * c];
            patch_.sumG += p[3 * c + 1];
            patch_.sumR += p[3 * c + 2];
            int& k = count_[std::size_t(c)];
            if (k++ == 0) {
                top_[std::size_t(c)] = bottom_[std::size_t(c)] = s.row;
            } else {
                top_[std::size_t(c)] = std::min(top_[std::size_t(c)], s.row);
                bottom_[std::size_t(c)] = std::max(bottom_[std::size_t(c)], s.row);
            }
        }
        patch_.count += s.b - s.a + 1;
    }
    int minX, maxX, minY, maxY;
    boundingBox(bx0, bx1, minX, maxX, minY, maxY);

    // Interior: the patch pixels inside the box (which the maxima of 1 can leave beyond a
    // one-pixel-wide picture).
    const int px1 = std::min(maxX, w_ - 1), py1 = std::min(maxY, h_ - 1);
    for (const RowSpan& s : spans_)
        if (s.row >= minY && s.row <= py1 && std::max(s.a, minX) <= std::min(s.b, px1))
            addInterior(s.row, std::max(s.a, minX), std::min(s.b, px1));

    // Bleed: white pixels with at least 8 green pixels around them in a 5 x 5 window. Only
    // pixels within two of a green one can have any.
    const int cx0 = minX + 2, cx1 = maxX - 2, cy0 = minY + 2, cy1 = maxY - 2;
    for (int row = cy0; row <= cy1 && cx0 <= cx1; ++row) {
        const std::uint64_t* g[5];
        for (int dy = 0; dy < 5; ++dy)
            g[dy] = green.line(row + dy - 2);
        auto around = [&](int k) {
            return k < 0 || k >= words_ ? std::uint64_t(0) : g[0][k] | g[1][k] | g[2][k] | g[3][k] | g[4][k];
        };
        const std::uint64_t* h = hits_.line(row);
        const std::uint64_t* f = fill_.line(row);
        const std::uint64_t* l = left_.line(row);
        std::uint64_t before = around(cx0 / 64 - 1), here = around(cx0 / 64);
        for (int k = cx0 / 64; k <= cx1 / 64; ++k) {
            const std::uint64_t after = around(k + 1);
            const std::uint64_t near = here | here << 1 | before >> 63 | here << 2 | before >> 62 | here >> 1 |
                                       after << 63 | here >> 2 | after << 62;
            std::uint64_t white = near & ~(h[k] | f[k] | l[k]) &
                                  Bits(k == cx0 / 64 ? cx0 % 64 : 0, k == cx1 / 64 ? cx1 % 64 : 63);
            for (; white != 0; white &= white - 1) {
                const int c = 64 * k + std::countr_zero(white);
                int n = 0;
                for (int dy = 0; dy < 5; ++dy)
                    n += kCount5[Get64(g[dy], words_, c - 2) & 31];
                if (n >= 8)
                    addBleed(row, c);
            }
            before = here;
            here = after;
        }
    }

    // The window whitened: the hits and the fill lie in their box, the green bits read from the
    // mask in the window, and the marks left behind are whitened in the mask.
    for (int row = hy0_; row <= hy1_; ++row) {
        std::uint64_t* hr = hits_.line(row);
        std::uint64_t* fr = fill_.line(row);
        for (int k = hx0_ / 64; k <= hx1_ / 64; ++k)
            hr[k] = fr[k] = 0;
    }
    if (&green == &green_)
        for (int row = std::max(y - r, 0); row <= std::min(h_ - 1, y + r); ++row) {
            std::uint64_t* gr = green_.line(row);
            for (int k = bx0 / 64; k <= bx1 / 64; ++k)
                gr[k] = 0;
        }
    hx0_ = w_;
    hx1_ = -1;
    hy0_ = h_;
    hy1_ = -1;
    if (leftCount_ > 0)
        for (int row = std::max(y - r - 1, 0); row <= std::min(y + r, h_ - 1); ++row)
            whitenLeft(row, x - r - 1, x + r);
}

} // namespace limner
