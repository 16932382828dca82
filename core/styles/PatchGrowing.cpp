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

bool IsWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Calls f(x) for the pixels of a mask row between columns x0 and x1, left to right, that hold
// the marker. The mask is mostly white, so the row is searched 16 bytes at a time for the
// marker's green byte.
template <class F>
void ForEachMarker(const std::uint8_t* row, int x0, int x1, F f) {
    if (x0 > x1)
        return;
    const std::uint8_t* p = row + 3 * std::size_t(x0);
    const std::size_t n = 3 * std::size_t(x1 - x0 + 1);
    auto check = [&](std::size_t k) {
        if (k % 3 == 1 && p[k - 1] == 0 && p[k + 1] == 255)
            f(x0 + int(k / 3));
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (unsigned bits = simd::MoveMask(simd::Load(p + i) == simd::Splat(127)); bits != 0; bits &= bits - 1)
            check(i + std::size_t(std::countr_zero(bits)));
    for (; i < n; ++i)
        if (p[i] == 127)
            check(i);
}

// A seed colour and the tolerance of the current ring: which pixels of a chunk differ from the
// seed by less than the tolerance (the sum of the three channel differences).
class SeedTest {
public:
    explicit SeedTest(const std::uint8_t* seed)
        : b_(simd::Splat(seed[0])), g_(simd::Splat(seed[1])), r_(simd::Splat(seed[2])) {}

    // Differences never exceed 765: every tolerance above admits every pixel.
    void setTolerance(int tol) {
        all_ = tol > 765;
        const std::int16_t t = std::int16_t(std::min(tol, 1000));
        tol_ = simd::I16x8{t, t, t, t, t, t, t, t};
    }

    // Bits 0 .. 15 set for the pixels of the chunk close enough.
    unsigned near(const std::uint8_t* chunk) const {
        const simd::U8x16 db = simd::AbsDiff(simd::Load(chunk), b_);
        const simd::U8x16 dg = simd::AbsDiff(simd::Load(chunk + 16), g_);
        const simd::U8x16 dr = simd::AbsDiff(simd::Load(chunk + 32), r_);
        const simd::I16x8 lo = simd::WidenLow(db) + simd::WidenLow(dg) + simd::WidenLow(dr);
        const simd::I16x8 hi = simd::WidenHigh(db) + simd::WidenHigh(dg) + simd::WidenHigh(dr);
        return simd::MoveMask(simd::Narrow((simd::I16x8)(lo < tol_), (simd::I16x8)(hi < tol_)));
    }
    bool admitsAll() const { return all_; }

private:
    simd::U8x16 b_, g_, r_;
    simd::I16x8 tol_{};
    bool all_ = false;
};

// Bits lo .. hi of a word (0 <= lo <= hi <= 63).
inline std::uint64_t Bits(int lo, int hi) { return (~std::uint64_t(0) << lo) & (~std::uint64_t(0) >> (63 - hi)); }

// One side of a ring: the unpainted pixels a .. b of a line (a row or a column), in order, whose
// bits `unpainted` holds. Those close to the seed are the side's hits, handed over a word at a
// time as onHits(k, bits of word k); returns the longest run of hits, where painted pixels
// neither lengthen nor break a run.
template <class OnHits>
int VisitSide(const std::uint64_t* unpainted, const ChunkedLines& lines, int line, int a, int b, const SeedTest& seed,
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
        std::uint64_t near = ~std::uint64_t(0);
        if (!seed.admitsAll()) {
            near = 0;
            for (int j = 0; j < 4; ++j)
                if ((open >> (16 * j)) & 0xFFFF)
                    near |= std::uint64_t(seed.near(lines.chunk(line, 4 * k + j))) << (16 * j);
        }
        const std::uint64_t hits = open & near, misses = open & ~near;
        if (hits == 0) {
            if (misses != 0)
                current = 0;
            continue;
        }
        onHits(k, hits);
        if (misses == 0) {
            current += std::popcount(hits);
            longest = std::max(longest, current);
            continue;
        }
        // The word in stretches ended by misses: the runs are the hits of each stretch.
        int from = 0;
        for (std::uint64_t m = misses; m != 0; m &= m - 1) {
            const int q = std::countr_zero(m);
            if (q > from) {
                current += std::popcount(hits & Bits(from, q - 1));
                longest = std::max(longest, current);
            }
            current = 0;
            from = q + 1;
        }
        if (from < 64) {
            current += std::popcount(hits & Bits(from, 63));
            longest = std::max(longest, current);
        }
    }
    return longest;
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

PatchGrowth::PatchGrowth(const Bitmap& src, int simplification)
    : src_(src), w_(src.width()), h_(src.height()), simplification_(simplification), rows_(src, false),
      columns_(src, true), unpaintedRows_(w_, h_, true), unpaintedColumns_(h_, w_, true), hits_(w_, h_, false),
      fill_(w_, h_, false), hx0_(w_), hx1_(-1), hy0_(h_), hy1_(-1), mask_(w_, h_, kWhite), canvas_(mask_),
      lo_(std::size_t(h_), w_), hi_(std::size_t(h_), -1), cellColumns_((w_ + kCell - 1) / kCell),
      residue_(std::size_t(cellColumns_) * std::size_t((h_ + kCell - 1) / kCell), 0), top_(std::size_t(w_)),
      bottom_(std::size_t(w_)), count_(std::size_t(w_)) {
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
        int sum = 0;
        if (y - r >= 0)
            sum += VisitSide(unpaintedRows_.line(y - r), rows_, y - r, x0, x1, near, rowHits(y - r));
        if (y + r <= h_ - 1)
            sum += VisitSide(unpaintedRows_.line(y + r), rows_, y + r, x0, x1, near, rowHits(y + r));
        if (x - r >= 0)
            sum += VisitSide(unpaintedColumns_.line(x - r), columns_, x - r, y0, y1, near, columnHits(x - r));
        if (x + r <= w_ - 1)
            sum += VisitSide(unpaintedColumns_.line(x + r), columns_, x + r, y0, y1, near, columnHits(x + r));
        if ((r < 20 && sum <= 3) || (r >= 20 && sum <= 10))
            return r;
    }
    return rmax + 1;
}

// The hits into the mask, in the seed's colour; the bits are cleared.
void PatchGrowth::materialize() {
    const int words = (w_ + 63) / 64;
    for (int row = hy0_; row <= hy1_; ++row) {
        std::uint64_t* line = hits_.line(row);
        std::uint8_t* m = mask_.row(row);
        for (int k = hx0_ / 64; k <= hx1_ / 64 && k < words; ++k) {
            for (std::uint64_t bits = line[k]; bits != 0; bits &= bits - 1) {
                const int c = 64 * k + std::countr_zero(bits);
                std::uint8_t* px = m + 3 * std::size_t(c);
                if (IsWhite(px))
                    ++residue_[std::size_t(row / kCell) * std::size_t(cellColumns_) + std::size_t(c / kCell)];
                std::copy_n(seed_, 3, px);
                lo_[std::size_t(row)] = std::min(lo_[std::size_t(row)], c);
                hi_[std::size_t(row)] = std::max(hi_[std::size_t(row)], c);
            }
            line[k] = 0;
        }
    }
    hx0_ = w_;
    hx1_ = -1;
    hy0_ = h_;
    hy1_ = -1;
}

void PatchGrowth::keepMarks() { materialize(); }

bool PatchGrowth::residueNear(int x0, int x1, int y0, int y1) const {
    x0 = std::max(x0, 0) / kCell;
    x1 = std::min(x1, w_ - 1) / kCell;
    y0 = std::max(y0, 0) / kCell;
    y1 = std::min(y1, h_ - 1) / kCell;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx)
            if (residue_[std::size_t(cy) * std::size_t(cellColumns_) + std::size_t(cx)] != 0)
                return true;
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
    // Marks left in the mask nearby, or a seed colour that passes for the marker's green, need
    // the mask itself.
    if (seed_[1] != 127 && !residueNear(x - r - 2, x + r + 2, y - r - 2, y + r + 2))
        fastPatch(x, y, r);
    else
        slowPatch(x, y, r);
    return patch_;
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
    std::vector<RowSpan>& spans = patch_.interior;
    if (!spans.empty() && spans.back().row == row && spans.back().b == a - 1)
        spans.back().b = b;
    else
        spans.push_back({row, a, b});
    for (int c = a; c <= b; ++c) {
        unpaintedRows_.clear(row, c);
        unpaintedColumns_.clear(c, row);
    }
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

// The patch from the bits alone: the mask around holds nothing.
void PatchGrowth::fastPatch(int x, int y, int r) {
    const int words = (w_ + 63) / 64;
    // The fill: the hits joined to the seed side by side or one above the other, moved into the
    // fill bits run by run.
    spans_.clear();
    stack_.clear();
    auto take = [&](int row, int c) {
        std::uint64_t* h = hits_.line(row);
        std::uint64_t* f = fill_.line(row);
        const int a = RunStart(h, c), b = RunEnd(h, words, c);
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
    std::sort(spans_.begin(), spans_.end(), [](const RowSpan& a, const RowSpan& b) {
        return a.row != b.row ? a.row < b.row : a.a < b.a;
    });
    for (const RowSpan& s : spans_)
        if (s.row >= minY && s.row <= py1 && std::max(s.a, minX) <= std::min(s.b, px1))
            addInterior(s.row, std::max(s.a, minX), std::min(s.b, px1));

    // Bleed: pixels of neither the patch nor the hits with at least 8 patch pixels around them
    // in a 5 x 5 window. Only pixels within two of the patch can have any.
    const int cx0 = minX + 2, cx1 = maxX - 2, cy0 = minY + 2, cy1 = maxY - 2;
    if (cx0 <= cx1 && cy0 <= cy1) {
        for (int row = cy0; row <= cy1; ++row) {
            for (int c = cx0; c <= cx1; c += 64) {
                std::uint64_t near = 0;
                for (int dy = -2; dy <= 2; ++dy) {
                    const std::uint64_t* f = fill_.line(row + dy);
                    const std::uint64_t lo = Get64(f, words, c - 2), hi = Get64(f, words, c + 62);
                    near |= lo | (lo >> 1 | hi << 63) | (lo >> 2 | hi << 62) | (lo >> 3 | hi << 61) | (lo >> 4 | hi << 60);
                }
                std::uint64_t candidates =
                    near & ~(Get64(hits_.line(row), words, c) | Get64(fill_.line(row), words, c));
                if (cx1 - c < 63)
                    candidates &= Bits(0, cx1 - c);
                for (; candidates != 0; candidates &= candidates - 1) {
                    const int cc = c + std::countr_zero(candidates);
                    int around = 0;
                    for (int dy = -2; dy <= 2; ++dy)
                        around += std::popcount(Get64(fill_.line(row + dy), words, cc - 2) & 31);
                    if (around >= 8)
                        addBleed(row, cc);
                }
            }
        }
    }

    // The hits and the fill lie in the box of the hits.
    for (int row = hy0_; row <= hy1_; ++row) {
        std::uint64_t* h = hits_.line(row);
        std::uint64_t* f = fill_.line(row);
        for (int k = hx0_ / 64; k <= hx1_ / 64; ++k)
            h[k] = f[k] = 0;
    }
    hx0_ = w_;
    hx1_ = -1;
    hy0_ = h_;
    hy1_ = -1;
}

// Whitens columns a .. b of a mask row (clipped to the picture), keeping the row's stretch and
// the cells' counts.
void PatchGrowth::whitenMask(int row, int a, int b) {
    a = std::max(a, 0);
    b = std::min(b, w_ - 1);
    int& lo = lo_[std::size_t(row)];
    int& hi = hi_[std::size_t(row)];
    const int c0 = std::max(a, lo), c1 = std::min(b, hi);
    if (c0 > c1)
        return;
    std::uint8_t* m = mask_.row(row);
    int* cells = residue_.data() + std::size_t(row / kCell) * std::size_t(cellColumns_);
    for (int c = c0; c <= c1; ++c)
        if (!IsWhite(m + 3 * std::size_t(c)))
            --cells[c / kCell];
    std::memset(m + 3 * std::size_t(c0), 255, 3 * std::size_t(c1 - c0 + 1));
    if (a <= lo && b >= hi) {
        lo = w_;
        hi = -1;
    } else if (a <= lo) {
        lo = b + 1;
    } else if (b >= hi) {
        hi = a - 1;
    }
}

// The patch through the mask, which holds marks of earlier seeds nearby.
void PatchGrowth::slowPatch(int x, int y, int r) {
    materialize();
    canvas_.FloodFill(x, y, MakeColour(seed_[2], seed_[1], seed_[0]));

    // Colour sums of the marker pixels in the window, and per column the first and last marker
    // rows; only the stretch of each row that holds colour is searched.
    const int bx0 = std::max(x - r, 0), bx1 = std::min(w_ - 1, x + r);
    const int by0 = std::max(y - r, 0), by1 = std::min(h_ - 1, y + r);
    std::fill(count_.begin() + bx0, count_.begin() + bx1 + 1, 0);
    for (int row = by0; row <= by1; ++row) {
        const std::uint8_t* s = src_.row(row);
        ForEachMarker(mask_.row(row), std::max(bx0, lo_[std::size_t(row)]), std::min(bx1, hi_[std::size_t(row)]),
                      [&](int c) {
                          patch_.sumB += s[3 * c];
                          patch_.sumG += s[3 * c + 1];
                          patch_.sumR += s[3 * c + 2];
                          ++patch_.count;
                          if (count_[std::size_t(c)]++ == 0)
                              top_[std::size_t(c)] = row;
                          bottom_[std::size_t(c)] = row;
                      });
    }
    int minX, maxX, minY, maxY;
    boundingBox(bx0, bx1, minX, maxX, minY, maxY);

    const int px1 = std::min(maxX, w_ - 1), py1 = std::min(maxY, h_ - 1);
    for (int row = minY; row <= py1; ++row)
        ForEachMarker(mask_.row(row), std::max(minX, lo_[std::size_t(row)]), std::min(px1, hi_[std::size_t(row)]),
                      [&](int c) { addInterior(row, c, c); });

    // Bleed: white mask pixels with at least 8 pixels of green 127 around them in a 5 x 5
    // window, counted with sliding column sums.
    const int cx0 = minX + 2, cx1 = maxX - 2, cy0 = minY + 2, cy1 = maxY - 2;
    if (cx0 <= cx1 && cy0 <= cy1) {
        const int span = cx1 - cx0 + 5; // columns cx0 - 2 .. cx1 + 2
        bleedColumns_.assign(std::size_t(span), 0);
        auto addRow = [&](int row, int sign) {
            const std::uint8_t* m = mask_.row(row) + std::size_t(cx0 - 2) * 3;
            for (int i = 0; i < span; ++i)
                bleedColumns_[std::size_t(i)] += sign * (m[i * 3 + 1] == 127);
        };
        for (int row = cy0 - 2; row <= cy0 + 1; ++row)
            addRow(row, 1);
        for (int row = cy0; row <= cy1; ++row) {
            addRow(row + 2, 1);
            const std::uint8_t* m = mask_.row(row);
            const int* col = bleedColumns_.data();
            int window = col[0] + col[1] + col[2] + col[3];
            for (int c = cx0; c <= cx1; ++c) {
                const int i = c - cx0;
                window += col[i + 4];
                // The centre is white, so it never counts itself.
                if (window >= 8 && IsWhite(m + c * 3))
                    addBleed(row, c);
                window -= col[i];
            }
            addRow(row - 2, -1);
        }
    }

    for (int row = std::max(y - r - 1, 0); row <= std::min(y + r, h_ - 1); ++row)
        whitenMask(row, x - r - 1, x + r);
}

} // namespace limner
