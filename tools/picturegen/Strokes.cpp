/*
 * Turns centre lines into marks on a raster. A line is first resampled to closely spaced points,
 * then a disc is laid at each point, and where discs overlap a pixel keeps just one winner: the
 * strongest coverage or the nearest sample. Only after the whole line is laid does the result
 * reach the picture or the callback, so a stroke does not darken itself where its discs overlap.
 * The scratch buffers outlive a call, and the code relies on them being back at their resting
 * value before the next line starts.
 */
#include "Strokes.h"

#include <numeric>

namespace picturegen {

// The tooth is read with the same flat index as the sheet, so it must be w by h pixels.
Sheet::Sheet(int w, int h, bool wrap, const Gray& tooth)
    : w_(w), h_(h), wrap_(wrap), value_(w, h, 1.0), tooth_(tooth), buf_(w, h, 0), lat_(w, h, 0) {}

// A tooth of 1.0 everywhere lies above the 0.45 at which dry ink starts to break up, so dryness
// has no effect on such a sheet.
Sheet::Sheet(int w, int h, bool wrap) : Sheet(w, h, wrap, Gray(w, h, 1.0)) {}

namespace {

// Weight at position t: a rise over attack, a fade over release, and a boost that is gone by t =
// 0.3. With startWeight 2, t = 0.15 is multiplied by 1.5, so the result can exceed 1 and callers
// cap it. The 1e-3 and 1.0001 keep the Smoothstep divisors above zero when attack or release is 0.
double Envelope(const StrokeStyle& s, double t) {
    double e = Smoothstep(0, std::max(s.attack, 1e-3), t) * (1 - Smoothstep(1 - s.release, 1.0001, t));
    e *= 1 + (s.startWeight - 1) * (1 - Smoothstep(0, 0.3, t));
    return e;
}

// Spaces points evenly by arc length, both ends included, at most step apart: length 10 with step
// 0.35 gives 30 points about 0.345 apart. tOut receives the matching positions in 0..1.
std::vector<Pt> Resample(const std::vector<Pt>& line, double step, std::vector<double>& tOut) {
    std::vector<double> acc(line.size(), 0);
    for (std::size_t i = 1; i < line.size(); ++i)
        acc[i] = acc[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    const double total = acc.empty() ? 0 : acc.back();
    std::vector<Pt> out;
    tOut.clear();
    // A line without length becomes a single dot at t = 0.5, away from the faded ends of the
    // envelope; an empty line stays empty.
    if (line.size() < 2 || total <= 0) {
        if (!line.empty()) {
            out.push_back(line[0]);
            tOut.push_back(0.5);
        }
        return out;
    }
    const int n = std::max(2, int(std::ceil(total / step)) + 1);
    std::size_t seg = 1;
    for (int i = 0; i < n; ++i) {
        // d only grows, so seg never has to move back.
        const double d = total * i / (n - 1);
        while (seg + 1 < line.size() && acc[seg] < d) ++seg;
        const double segLen = acc[seg] - acc[seg - 1];
        // Repeated input points make a segment of zero length; f = 0 avoids dividing by it.
        const double f = segLen > 0 ? (d - acc[seg - 1]) / segLen : 0;
        out.push_back({Lerp(line[seg - 1].x, line[seg].x, f), Lerp(line[seg - 1].y, line[seg].y, f)});
        tOut.push_back(d / total);
    }
    return out;
}

} // namespace

// Collects the strongest deposit per pixel in buf_ and its sideways offset in lat_, then calls
// combine once for each touched pixel.
template <class Combine>
void Sheet::stamp(const std::vector<Pt>& line, const StrokeStyle& s, Combine combine) {
    std::vector<double> ts;
    const std::vector<Pt> pts = Resample(line, 0.35, ts);
    for (std::size_t k = 0; k < pts.size(); ++k) {
        const double env = Envelope(s, ts[k]);
        if (env <= 0.002) continue;
        const double p = std::min(1.0, s.pressure * env);
        // With widthFollowsPressure 0.45, an envelope of 0.5 leaves 0.775 of the full half width.
        const double w = s.width * (1 - s.widthFollowsPressure + s.widthFollowsPressure * std::min(1.0, env));
        // The direction comes from the neighbours on both sides, or from one side at the ends. A
        // lone dot has none and falls back to the x axis.
        const std::size_t kp = k > 0 ? k - 1 : k, kn = k + 1 < pts.size() ? k + 1 : k;
        double tx = pts[kn].x - pts[kp].x, ty = pts[kn].y - pts[kp].y;
        const double tl = std::hypot(tx, ty);
        if (tl > 0) {
            tx /= tl;
            ty /= tl;
        } else {
            tx = 1;
            ty = 0;
        }
        const double nx = -ty, ny = tx;
        const double R = w + 0.6;
        const int x0 = int(std::floor(pts[k].x - R)), x1 = int(std::ceil(pts[k].x + R));
        const int y0 = int(std::floor(pts[k].y - R)), y1 = int(std::ceil(pts[k].y + R));
        for (int py = y0; py <= y1; ++py) {
            if (!wrap_ && (py < 0 || py >= h_)) continue;
            const int wy = wrap_ ? WrapIndex(py, h_) : py;
            for (int px = x0; px <= x1; ++px) {
                if (!wrap_ && (px < 0 || px >= w_)) continue;
                const int wx = wrap_ ? WrapIndex(px, w_) : px;
                // Uses the unwrapped px and py, so distances stay right when a stroke crosses the
                // seam.
                const double dx = px - pts[k].x, dy = py - pts[k].y;
                const double d = std::sqrt(dx * dx + dy * dy);
                // A one-pixel soft rim: full at d = w - 0.5, half at w, nothing from w + 0.5 on.
                const double cov = Clamp01(w + 0.5 - d);
                if (cov <= 0) continue;
                const double rr = d / (w + 0.5);
                const double q = p * cov * (1 - 0.55 * rr * rr);
                const std::size_t i = std::size_t(wy) * w_ + wx;
                if (q > buf_.v[i]) {
                    // Zero marks an untouched pixel, so an index enters touched_ only once.
                    if (buf_.v[i] == 0) touched_.push_back(i);
                    buf_.v[i] = q;
                    lat_.v[i] = dx * nx + dy * ny;
                }
            }
        }
    }
    for (std::size_t i : touched_) {
        combine(i, buf_.v[i], lat_.v[i]);
        // Clearing just the touched pixels readies buf_ for the next stroke without sweeping the
        // sheet.
        buf_.v[i] = 0;
    }
    touched_.clear();
}

// Multiplies the sheet by what each stroke lets through, so layers deepen gradually: two full
// deposits at opacity 0.5 leave 0.25 of the white.
void Sheet::graphite(const std::vector<Pt>& line, const StrokeStyle& s, double opacity, std::uint32_t seed) {
    const double off = (seed % 1000) * 3.7;
    stamp(line, s, [&](std::size_t i, double q, double lat) {
        const double g = tooth_.v[i];
        // Pressure lowers the height the tooth needs for contact. At q = 0.5 the threshold is
        // 0.35, so contact grows from tooth 0.05 to 0.65; at q = 1 the whole paper is in contact.
        const double th = 1 - 1.3 * q;
        const double contact = Smoothstep(th - 0.3, th + 0.3, g);
        // The noise varies only with the sideways offset, which makes the streaks run along the
        // stroke.
        const double streak = 1 - s.streaks * 0.5 * (1 + GradientNoise(lat * 1.6 + off, off * 0.37, seed));
        const double d = Clamp01(q * 1.1) * (0.4 + 0.6 * contact) * streak;
        value_.v[i] *= 1 - opacity * d;
    });
}

void Sheet::ink(const std::vector<Pt>& line, const StrokeStyle& s, double opacity, std::uint32_t seed,
                double dryness) {
    const double off = (seed % 1000) * 2.3;
    stamp(line, s, [&](std::size_t i, double q, double lat) {
        // Saturates at q = 0.625, giving a solid core with a soft rim.
        double d = Clamp01(q * 1.6);
        if (dryness > 0) {
            const double g = tooth_.v[i];
            // Break-up starts below tooth 0.45 and is strongest from 0.15 down; the noise varies
            // it across the stroke.
            d *= 1 - dryness * Clamp01((0.45 - g) / 0.3) * (0.6 + 0.4 * GradientNoise(lat + off, off, seed));
        }
        value_.v[i] *= 1 - opacity * d;
    });
}

// Takes two values from dice per call, so adding or dropping a call shifts every later choice made
// from it.
std::vector<Pt> HandLine(Pt a, double angle, double length, double bow, double wobble, Dice& dice) {
    const double ca = std::cos(angle), sa = std::sin(angle);
    const int n = std::max(2, int(length / 0.5));
    const std::uint32_t seed = std::uint32_t(dice.next());
    const double phase = dice.unit() * 50;
    std::vector<Pt> out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        // The parabola is 0 at both ends and 1 at the middle, so bow is the largest sideways shift
        // in pixels. The wobble is not pinned at the ends and can move them slightly.
        const double off = bow * 4 * t * (1 - t) + wobble * GradientNoise(phase + t * length / 22.0, 0.5, seed);
        out.push_back({a.x + ca * length * t - sa * off, a.y + sa * length * t + ca * off});
    }
    return out;
}

std::vector<Pt> SmoothCurve(const std::vector<Pt>& c, double step) {
    std::vector<Pt> out;
    if (c.size() < 2) return c;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        // The end spans lack an outer neighbour, so the end point itself is used twice.
        const Pt p0 = c[i > 0 ? i - 1 : i], p1 = c[i], p2 = c[i + 1], p3 = c[i + 2 < c.size() ? i + 2 : i + 1];
        const double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
        const int n = std::max(1, int(len / step));
        // Stops short of t = 1, since the next span begins at that point; the last control point
        // is appended after the loop.
        for (int k = 0; k < n; ++k) {
            const double t = double(k) / n, t2 = t * t, t3 = t2 * t;
            auto cr = [&](double a, double b, double cc, double d) {
                return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(c.back());
    return out;
}

void PaintLine(Gray& g, const std::vector<Pt>& line, double halfWidth, double amount, bool wrap, double softness) {
    std::vector<double> ts;
    const std::vector<Pt> pts = Resample(line, 0.4, ts);
    std::vector<std::pair<std::size_t, double>> cov;
    std::vector<std::size_t> index;
    // Shared by all calls on a thread and only ever enlarged. It must be all zero between calls,
    // which the final loop restores.
    static thread_local std::vector<double> buf;
    if (buf.size() < g.v.size()) buf.assign(g.v.size(), 0);
    const double R = halfWidth + softness + 0.5;
    for (const Pt& p : pts) {
        const int x0 = int(std::floor(p.x - R)), x1 = int(std::ceil(p.x + R));
        const int y0 = int(std::floor(p.y - R)), y1 = int(std::ceil(p.y + R));
        for (int py = y0; py <= y1; ++py) {
            if (!wrap && (py < 0 || py >= g.h)) continue;
            const int wy = wrap ? WrapIndex(py, g.h) : py;
            for (int px = x0; px <= x1; ++px) {
                if (!wrap && (px < 0 || px >= g.w)) continue;
                const int wx = wrap ? WrapIndex(px, g.w) : px;
                const double d = std::hypot(px - p.x, py - p.y);
                // With halfWidth 2 and softness 0.5, coverage is 1 at distance 1.5, 0.5 at 2 and 0
                // at 2.5. softness is a divisor and must be above zero.
                const double c = Clamp01((halfWidth + softness - d) / (2 * softness));
                if (c <= 0) continue;
                const std::size_t i = std::size_t(wy) * g.w + wx;
                if (c > buf[i]) {
                    if (buf[i] == 0) index.push_back(i);
                    buf[i] = c;
                }
            }
        }
    }
    for (std::size_t i : index) {
        g.v[i] += amount * buf[i];
        buf[i] = 0;
    }
}

// Finds the nearest sample for each pixel first and calls visit afterwards. visit must not call
// this function on the same thread, because the static arrays are still in use at that point.
void ForEachStrokePixel(int w, int h, bool wrap, const std::vector<Pt>& line, double halfWidth,
                        const std::function<void(std::size_t, double, double)>& visit, bool caps) {
    std::vector<double> ts;
    const std::vector<Pt> pts = Resample(line, 0.7, ts);
    static thread_local std::vector<double> dist, uu, tt;
    static thread_local std::vector<char> capped;
    const std::size_t n = std::size_t(w) * h;
    // The four arrays grow together; 1e30 in dist means not reached yet.
    if (dist.size() < n) {
        capped.assign(n, 0);
        dist.assign(n, 1e30);
        uu.assign(n, 0);
        tt.assign(n, 0);
    }
    std::vector<std::size_t> index;
    const double R = halfWidth + 0.5;
    double total = 0;
    for (std::size_t k = 1; k < pts.size(); ++k) total += std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
    total = std::max(total, 1e-9);
    for (std::size_t k = 0; k < pts.size(); ++k) {
        const std::size_t kp = k > 0 ? k - 1 : k, kn = k + 1 < pts.size() ? k + 1 : k;
        double tx = pts[kn].x - pts[kp].x, ty = pts[kn].y - pts[kp].y;
        const double tl = std::hypot(tx, ty);
        if (tl > 0) {
            tx /= tl;
            ty /= tl;
        } else {
            tx = 1;
            ty = 0;
        }
        const int x0 = int(std::floor(pts[k].x - R)), x1 = int(std::ceil(pts[k].x + R));
        const int y0 = int(std::floor(pts[k].y - R)), y1 = int(std::ceil(pts[k].y + R));
        for (int py = y0; py <= y1; ++py) {
            if (!wrap && (py < 0 || py >= h)) continue;
            const int wy = wrap ? WrapIndex(py, h) : py;
            for (int px = x0; px <= x1; ++px) {
                if (!wrap && (px < 0 || px >= w)) continue;
                const int wx = wrap ? WrapIndex(px, w) : px;
                const double dx = px - pts[k].x, dy = py - pts[k].y;
                // Squared distance, compared with the squared half width to save the root.
                const double d = dx * dx + dy * dy;
                if (d > halfWidth * halfWidth) continue;
                // 0.35 is half the 0.7 sample step, so pixels level with an end sample still count
                // as part of the line.
                const bool beyond =
                    (k == 0 && dx * tx + dy * ty < -0.35) || (k + 1 == pts.size() && dx * tx + dy * ty > 0.35);
                const std::size_t i = std::size_t(wy) * w + wx;
                if (d < dist[i]) {
                    if (dist[i] > 1e29) index.push_back(i);
                    dist[i] = d;
                    capped[i] = beyond;
                    uu[i] = (-dx * ty + dy * tx) / halfWidth;
                    tt[i] = beyond ? ts[k] + (dx * tx + dy * ty) / total : ts[k];
                }
            }
        }
    }
    for (std::size_t i : index) {
        if (caps || !capped[i]) visit(i, uu[i], tt[i]);
        // Reset even for pixels left out as caps, or the next line would see stale distances.
        dist[i] = 1e30;
    }
}

// Mixes fine grain, coarser grain and directional streaks from separately seeded noise, then
// replaces heights by their ranks.
Gray PaperTooth(int w, int h, std::uint32_t seed, bool wrap, double scale) {
    Gray fine = GaussianBlur(WhiteNoise(w, h, seed), 0.8 * scale, wrap);
    Gray mid = GaussianBlur(WhiteNoise(w, h, seed + 11), 2.0 * scale, wrap);
    Gray streak = DirectionalBlur(WhiteNoise(w, h, seed + 23), 0.3, 3 * scale, wrap);
    mid.normalise(0, 1);
    fine.normalise(0, 1);
    streak.normalise(0, 1);
    Gray t(w, h);
    for (std::size_t i = 0; i < t.v.size(); ++i) t.v[i] = 0.5 * fine.v[i] + 0.35 * mid.v[i] + 0.15 * streak.v[i];
    // Rank-normalise so that a pressure q touches a predictable share of the paper.
    std::vector<std::size_t> order(t.v.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal heights in index order, so ties resolve the same way everywhere.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return t.v[a] < t.v[b]; });
    Gray out(w, h);
    // Four pixels would get 0.125, 0.375, 0.625 and 0.875: evenly spread and never exactly 0 or 1.
    for (std::size_t r = 0; r < order.size(); ++r) out.v[order[r]] = (r + 0.5) / double(order.size());
    return out;
}

} // namespace picturegen
