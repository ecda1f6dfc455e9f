#include "graph/PlotPath.h"

#include "format/MissingValue.h"
#include "graph/AxisSteps.h"
#include "graph/PixelMapping.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Joins the points of a plot, cutting each stretch of points in one pixel column to its first,
// lowest, highest and last point, and each stretch left or right of the plot area to its first and
// last point. The segments within a column are vertical and cover the column from its lowest to its
// highest point whichever way they run, and segments that stay outside the plot area are clipped
// away, so the cut path lights the same pixels as the whole one.
class LineReducer {
public:
    LineReducer(std::vector<PixelPoint>& out, std::int32_t left, std::int32_t right, bool reduce)
        : m_out(out), m_left(left), m_right(right), m_reduce(reduce) {}
    ~LineReducer() { Flush(); }
    LineReducer(const LineReducer&) = delete;
    LineReducer& operator=(const LineReducer&) = delete;

    void Add(PixelPoint p) {
        if (!m_reduce) {
            m_out.push_back(p);
            return;
        }
        const std::int32_t key = Key(p.x);
        if (m_count > 0 && key != m_key)
            Flush();
        if (m_count == 0) {
            m_key = key;
            m_first = m_low = m_high = p;
            m_lowAt = m_highAt = 0;
        } else {
            if (p.y < m_low.y) {
                m_low = p;
                m_lowAt = m_count;
            }
            if (p.y > m_high.y) {
                m_high = p;
                m_highAt = m_count;
            }
        }
        m_last = p;
        ++m_count;
    }

    void Flush() {
        if (m_count == 0)
            return;
        Emit(m_first);
        if (m_key >= m_left && m_key < m_right) {
            // Inside the plot area the extremes stay, in the order they came.
            if (m_lowAt <= m_highAt) {
                Emit(m_low);
                Emit(m_high);
            } else {
                Emit(m_high);
                Emit(m_low);
            }
        }
        Emit(m_last);
        m_count = 0;
    }

private:
    // Pixel columns of the clipped plot area, and one key for everything left and right of it.
    [[nodiscard]] std::int32_t Key(std::int32_t x) const { return std::clamp(x, m_left - 1, m_right); }

    void Emit(PixelPoint p) {
        if (m_out.empty() || !(m_out.back() == p))
            m_out.push_back(p);
    }

    std::vector<PixelPoint>& m_out;
    std::int32_t m_left;
    std::int32_t m_right;
    bool m_reduce;
    std::int32_t m_key = 0;
    std::int32_t m_count = 0;
    PixelPoint m_first, m_low, m_high, m_last;
    std::int32_t m_lowAt = 0, m_highAt = 0;
};

// The distinct marker centres of each pixel column near the plot area: drawing a dot twice lights
// no other pixel, so each is kept once, and dots wholly outside the area are dropped.
class MarkerSet {
public:
    MarkerSet(std::vector<PixelPoint>& out, const PlotRect& rect, bool reduce)
        : m_out(out), m_rect(rect), m_reduce(reduce),
          m_seen(reduce ? static_cast<std::size_t>(std::max(rect.bottom - rect.top + 8, 0)) : 0) {}

    void Add(PixelPoint p) {
        if (!m_reduce) {
            m_out.push_back(p);
            return;
        }
        if (p.x < m_rect.left - 3 || p.x > m_rect.right + 2 || p.y < m_rect.top - 3 ||
            p.y > m_rect.bottom + 3)
            return;
        if (p.x != m_column) {
            for (const std::size_t row : m_touched)
                m_seen[row] = false;
            m_touched.clear();
            m_column = p.x;
        }
        const auto row = static_cast<std::size_t>(p.y - (m_rect.top - 3));
        if (row < m_seen.size()) {
            if (m_seen[row])
                return;
            m_seen[row] = true;
            m_touched.push_back(row);
        }
        m_out.push_back(p);
    }

private:
    std::vector<PixelPoint>& m_out;
    PlotRect m_rect;
    bool m_reduce;
    std::int32_t m_column = std::numeric_limits<std::int32_t>::min();
    std::vector<bool> m_seen;
    std::vector<std::size_t> m_touched;
};

bool FiniteX(float x) {
    return x != MissingValue && std::isfinite(x);
}

class PathPlanner {
public:
    PathPlanner(const PlotGeometry& g, const PlotValues& v, const PlotStyle& s, bool reduce, PlotPath& path)
        : m_g(g), m_v(v), m_s(s), m_path(path), m_half(s.lineWidth / 2),
          m_line(path.line, g.rect.left, g.rect.right, reduce), m_markers(path.markers, g.rect, reduce) {}

    // The pixel of sample k, or none when it is skipped.
    [[nodiscard]] std::optional<PixelPoint> PointAt(std::int32_t k) const {
        const std::optional<float> y = ShownY(k);
        if (!y)
            return std::nullopt;
        const std::optional<float> x = XValue(k);
        if (!x)
            return std::nullopt;
        return PixelPoint{XPixel(*x), YPixel(*y)};
    }

    // One sample, drawn as the style says.
    void AddSample(std::int32_t k) {
        if (m_s.mode == XAxisMode::Timing) {
            AddBar(k);
            return;
        }
        const std::optional<PixelPoint> p = PointAt(k);
        if (!p)
            return;
        FirstPoint();
        if (m_s.line)
            m_line.Add({p->x - m_half, p->y - m_half});
        if (m_s.markers)
            m_markers.Add(*p);
        if (m_s.live) {
            CheckY(p->y, p->y);
            CheckX(p->x, p->x);
        }
    }

    // Samples from .. to - 1, one by one.
    void AddSamples(std::int32_t from, std::int32_t to) {
        for (std::int32_t k = from; k < to; ++k)
            AddSample(k);
    }

    // Time-axis samples from .. to - 1 in pixel columns: a stretch of samples whose X values fall in
    // one column (found by binary search, then proved by the stretch's smallest and largest X) is
    // scanned for its extremes; anything else goes sample by sample.
    void AddColumns(std::int32_t from, std::int32_t to) {
        const std::span<const float> xs = m_v.x;
        const std::span<const float> ys = m_v.y;
        const auto key = [this](float x) {
            return std::clamp(XPixel(x) - m_half, m_g.rect.left - 1, m_g.rect.right);
        };
        std::int32_t i = from;
        while (i < to) {
            const float xi = xs[static_cast<std::size_t>(i)];
            if (!FiniteX(xi)) {
                AddSample(i++);
                continue;
            }
            const std::int32_t column = key(xi);
            const auto begin = xs.begin() + i + 1;
            const auto stop = xs.begin() + to;
            const auto j = static_cast<std::int32_t>(
                std::partition_point(begin, stop, [&](float x) { return FiniteX(x) && key(x) <= column; }) -
                xs.begin());
            if (!AddColumn(xs.subspan(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i)),
                           ys.subspan(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i)), column,
                           key))
                AddSamples(i, j);
            i = j;
        }
    }

    void Finish() { m_line.Flush(); }

private:
    // A stretch of samples in one column; false when a value in it needs the sample-by-sample path.
    template <class Key>
    bool AddColumn(std::span<const float> xs, std::span<const float> ys, std::int32_t column,
                   const Key& key) {
        const ValueScan sx = ScanValues(xs);
        if (!sx.clean || key(sx.min) != column || key(sx.max) != column)
            return false;
        const ValueScan sy = ScanValues(ys);
        if (!sy.clean)
            return false;
        float low = sy.min * m_v.yFactor;
        float high = sy.max * m_v.yFactor;
        if (!(m_v.yFactor > 0.0f) || !std::isfinite(low) || !std::isfinite(high))
            return false;
        if (m_g.logY) {
            if (!(low > 0.0f))
                return false;
            low = Log10f(low);
            high = Log10f(high);
        }
        FirstPoint();
        const float y0 = ys.front() * m_v.yFactor;
        const float y1 = ys.back() * m_v.yFactor;
        const PixelPoint first{XPixel(xs.front()), YPixel(m_g.logY ? Log10f(y0) : y0)};
        const PixelPoint last{XPixel(xs.back()), YPixel(m_g.logY ? Log10f(y1) : y1)};
        const std::int32_t pyLow = YPixel(low);
        const std::int32_t pyHigh = YPixel(high);
        if (m_s.line) {
            m_line.Add({first.x - m_half, first.y - m_half});
            m_line.Add({column, pyLow - m_half});
            m_line.Add({column, pyHigh - m_half});
            m_line.Add({last.x - m_half, last.y - m_half});
        }
        if (m_s.live) {
            CheckY(std::min(pyLow, pyHigh), std::max(pyLow, pyHigh));
            CheckX(XPixel(sx.min), XPixel(sx.max));
        }
        return true;
    }

    void AddBar(std::int32_t k) {
        const std::optional<float> y = ShownY(k);
        if (!y)
            return;
        FirstPoint();
        const PlotRect& r = m_g.rect;
        const std::int32_t x = XPixel(static_cast<float>(k));
        const std::int32_t x2 = XPixel(static_cast<float>(k) + 1.0f);
        const std::int32_t py = YPixel(*y);
        if (py < r.top || py > r.bottom)
            m_path.yAutoScaleDue = true;
        if (m_s.live && (x < r.left || x2 > Threshold(0.9)))
            m_path.xAutoScaleDue = true;
        if (x2 + 1 > r.left && x < r.right)
            m_path.bars.push_back({x, py, x2 + 1, r.bottom + 1});
    }

    void FirstPoint() {
        if (m_firstDrawn)
            return;
        m_firstDrawn = true;
        if (m_v.sampleCount < 4)
            m_path.yAutoScaleDue = true;
    }

    void CheckY(std::int32_t low, std::int32_t high) {
        if (low < m_g.rect.top || high > m_g.rect.bottom)
            m_path.yAutoScaleDue = true;
    }

    void CheckX(std::int32_t low, std::int32_t high) {
        if (low < m_g.rect.left || high > Threshold(m_s.xPendingFraction))
            m_path.xAutoScaleDue = true;
    }

    [[nodiscard]] double Threshold(double fraction) const {
        return m_g.rect.left + fraction * (static_cast<double>(m_g.rect.right) - m_g.rect.left);
    }

    [[nodiscard]] std::optional<float> ShownY(std::int32_t k) const {
        if (k < 0 || static_cast<std::size_t>(k) >= m_v.y.size())
            return std::nullopt;
        const float stored = m_v.y[static_cast<std::size_t>(k)];
        if (stored == MissingValue)
            return std::nullopt;
        const float y = stored * m_v.yFactor;
        if (!std::isfinite(y))
            return std::nullopt;
        if (!m_g.logY)
            return y;
        if (!(y > 0.0f))
            return std::nullopt;
        return Log10f(y);
    }

    [[nodiscard]] std::optional<float> XValue(std::int32_t k) const {
        float x = 0.0f;
        if (m_s.mode == XAxisMode::DataSeries) {
            const auto axisCount = static_cast<std::int64_t>(m_v.xAxis.size());
            const float x0 = m_v.x.empty() ? MissingValue : m_v.x.front();
            const std::int64_t j =
                k < axisCount ? static_cast<std::int64_t>(k) + TruncateToInt32(x0) : axisCount - 1;
            if (j < 0 || j >= axisCount)
                return std::nullopt;
            const float stored = m_v.xAxis[static_cast<std::size_t>(j)];
            if (stored == MissingValue)
                return std::nullopt;
            x = stored * m_v.xAxisFactor;
        } else {
            if (static_cast<std::size_t>(k) >= m_v.x.size())
                return std::nullopt;
            x = m_v.x[static_cast<std::size_t>(k)];
            if (x == MissingValue)
                return std::nullopt;
        }
        if (!std::isfinite(x))
            return std::nullopt;
        return x;
    }

    [[nodiscard]] std::int32_t XPixel(float x) const {
        return ValueToPixelX(m_g.rect, x, m_g.xMin, m_g.xMax);
    }
    [[nodiscard]] std::int32_t YPixel(float y) const {
        return ValueToPixelY(m_g.rect, y, m_g.yMin, m_g.yMax);
    }

    const PlotGeometry& m_g;
    const PlotValues& m_v;
    const PlotStyle& m_s;
    PlotPath& m_path;
    std::int32_t m_half;
    LineReducer m_line;
    MarkerSet m_markers;
    bool m_firstDrawn = false;
};

} // namespace

namespace {

// Floats ordered as integers: the bits of a negative float with its magnitude bits flipped. Integer
// minima and maxima vectorize where float ones (with their NaN rules) do not; the key is its own
// inverse.
std::int32_t OrderKey(std::int32_t bits) {
    return bits ^ ((bits >> 31) & 0x7FFFFFFF);
}

} // namespace

// The scan runs over every value of a redraw; where the processor has AVX2 a copy built for it
// takes eight values a step instead of four.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define QUARLINT_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef QUARLINT_WIDE_VECTORS
#define QUARLINT_WIDE_VECTORS
#endif

QUARLINT_WIDE_VECTORS ValueScan ScanValues(std::span<const float> values) {
    constexpr std::int32_t kExponentBits = 0x7F800000;
    std::int32_t lo = std::numeric_limits<std::int32_t>::max();
    std::int32_t hi = std::numeric_limits<std::int32_t>::min();
    std::int32_t notFinite = 0; // an exponent of all ones: an infinity or NaN
    for (const float v : values) {
        const auto bits = std::bit_cast<std::int32_t>(v);
        const std::int32_t key = OrderKey(bits);
        notFinite |= static_cast<std::int32_t>((bits & kExponentBits) == kExponentBits);
        lo = key < lo ? key : lo;
        hi = key > hi ? key : hi;
    }
    if (values.empty())
        return {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), true};
    const ValueScan scan{std::bit_cast<float>(OrderKey(lo)), std::bit_cast<float>(OrderKey(hi)),
                         notFinite == 0};
    return {scan.min, scan.max, scan.clean && scan.min > MissingValue};
}

PlotPath PlanPlotPath(const PlotGeometry& geometry, const PlotValues& values, const PlotStyle& style,
                      std::int32_t first, std::int32_t last, bool reduce) {
    PlotPath path;
    if (last < 0 || last > values.sampleCount)
        last = values.sampleCount;
    if (first < 0)
        first = 0;
    path.lastDrawn = last - 1;

    PathPlanner planner(geometry, values, style, reduce, path);
    const bool columns = reduce && style.mode == XAxisMode::Time && !style.markers &&
                         geometry.xMax > geometry.xMin && geometry.rect.right > geometry.rect.left;
    if (columns) {
        // Samples past the Y array are missing; past the X array there is no sample.
        const std::int32_t end = std::min<std::int64_t>({static_cast<std::int64_t>(last),
                                                         static_cast<std::int64_t>(values.x.size()),
                                                         static_cast<std::int64_t>(values.y.size())});
        if (first < end)
            planner.AddColumns(first, end);
    } else {
        planner.AddSamples(first, last);
    }
    planner.Finish();
    return path;
}
