// SPDX-License-Identifier: GPL-3.0-or-later
// The height map of a knot's relief.
#include "outline/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "outline/crossings.h"
#include "outline/knotoutline.h"

namespace {

// Heights as fractions of the full range. On top at a crossing a ribbon's
// lowest point (its edge) stands above the highest point of the one under
// it (its middle): kBase + kLevel > kBase + kProfile.
constexpr double kBase = 0.3;
// The three fractions add up to 1.0, so the middle of an over strand reaches the full range. Its
// edge stands at 0.7 and the middle of the under strand at 0.6, which leaves a step of 0.1.
constexpr double kLevel = 0.4;
constexpr double kProfile = 0.3;
// Along a band, the level holds for this many ribbon widths either side of a
// crossing, then ramps over one ribbon width to the middle level.
constexpr double kHold = 0.75;
constexpr double kRamp = 1.0;
// The largest relief made, in samples.
constexpr double kMaxSamples = 64.0 * 1024 * 1024;

// The slope is zero at both ends, so a ramp meets the level parts without a crease.
double SmoothStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

struct LevelEvent {
    double at; // distance along the band
    double level;
};

// The level along one band: 1 where it passes over, 0 where it passes
// under, 0.5 between.
class BandLevel {
public:
    // The events may come in any order; At searches them by halving, so they are sorted here.
    BandLevel(std::vector<LevelEvent> events, double length, double ribbon)
        : m_events(std::move(events)), m_dLength(length), m_dHold(kHold * ribbon), m_dRamp(kRamp * ribbon)
    {
        std::sort(m_events.begin(), m_events.end(),
                  [](const LevelEvent& a, const LevelEvent& b) { return a.at < b.at; });
    }

    double At(double t) const
    {
        if (m_events.empty())
            return 0.5;
        const size_t n = m_events.size();
        // The last event at or before t, going round the band.
        const auto next = std::upper_bound(m_events.begin(), m_events.end(), t,
                                           [](double v, const LevelEvent& e) { return v < e.at; });
        // Past the last event the next one is the first again, and before the first event the
        // previous one is the last.
        const size_t after = next == m_events.end() ? 0 : static_cast<size_t>(next - m_events.begin());
        const size_t before = (after + n - 1) % n;
        const LevelEvent& a = m_events[before];
        const LevelEvent& b = m_events[after];
        double span = b.at - a.at;
        // Zero or less means the stretch runs over the band's start, or there is a single event.
        // With one event at 30 on a band of length 100, t = 10 gives a span of 100, 80 since the
        // event and 20 until it.
        if (span <= 0.0)
            span += m_dLength;
        double since = t - a.at;
        if (since < 0.0)
            since += m_dLength;
        const double until = span - since;
        // Neither side reaches past the middle of the stretch, so the two ramps do not overlap.
        // With a ribbon of 10 and crossings 30 apart, the hold is 7.5 and the ramp is cut from 10
        // to 7.5; at 10 apart the hold is 5 and no ramp is left.
        const double hold = std::min(m_dHold, span / 2.0);
        const double ramp = std::min(m_dRamp, std::max(0.0, span / 2.0 - hold));
        return 0.5 + (a.level - 0.5) * Weight(since, hold, ramp) + (b.level - 0.5) * Weight(until, hold, ramp);
    }

private:
    static double Weight(double d, double hold, double ramp)
    {
        // Full influence within the hold, falling to none at hold + ramp. The test for an empty
        // ramp below avoids a division by zero.
        if (d <= hold)
            return 1.0;
        if (ramp <= 0.0)
            return 0.0;
        return 1.0 - SmoothStep((d - hold) / ramp);
    }

    std::vector<LevelEvent> m_events;
    double m_dLength, m_dHold, m_dRamp;
};

} // namespace

bool ComputeRelief(const KnotCentrelines& lines, int widthPx, HeightMap* map, std::string* reason)
{
    OutlineScale scale;
    // Only the ratio of size to mmPerPixel is used below, so the millimetres cancel out and the
    // default width will do.
    if (!ComputeOutlineScale(lines, 0.0, &scale, reason))
        return false;
    const double framePixels = scale.width / scale.mmPerPixel;
    const double perPixel = widthPx / framePixels; // relief samples per frame pixel
    const int width = widthPx;
    const int height = std::max(1, static_cast<int>(std::lround(scale.height / scale.mmPerPixel * perPixel)));
    // The product is taken in double, as two large int sides could overflow.
    if (widthPx < 2 || height < 2 || static_cast<double>(width) * height > kMaxSamples) {
        if (reason)
            *reason = "a relief of " + std::to_string(width) + " x " + std::to_string(height) +
                      " samples cannot be made (at least 2 x 2, at most 64 million samples)";
        return false;
    }

    // Centre lines in relief samples.
    std::vector<std::vector<PointD>> bands;
    for (const auto& line : lines.bands) {
        std::vector<PointD> pts;
        pts.reserve(line.points.size());
        for (const PointD& p : line.points)
            pts.push_back(PointD{(p.x - scale.origin.x) * perPixel, (p.y - scale.origin.y) * perPixel});
        bands.push_back(std::move(pts));
    }
    // Distance along each band at each of its points.
    std::vector<std::vector<double>> along(bands.size());
    // Adds up the segment lengths, so the last entry is the band's whole length in samples. No
    // segment is added from the last point back to the first.
    for (size_t b = 0; b < bands.size(); ++b) {
        along[b].resize(bands[b].size());
        double t = 0.0;
        for (size_t j = 0; j < bands[b].size(); ++j) {
            if (j > 0)
                t += std::hypot(bands[b][j].x - bands[b][j - 1].x, bands[b][j].y - bands[b][j - 1].y);
            along[b][j] = t;
        }
    }
    const double ribbon = lines.ribbonWidth * perPixel;
    std::vector<std::vector<LevelEvent>> events(bands.size());
    for (const KnotCrossing& c : FindCrossings(lines.bands)) {
        // Interpolates along the crossed segment: between distances 40 and 50, a fraction of 0.25
        // gives 42.5. The segment's end point must exist.
        auto at = [&](int band, int segment, double f) {
            const auto& t = along[static_cast<size_t>(band)];
            return t[static_cast<size_t>(segment)] +
                   f * (t[static_cast<size_t>(segment) + 1] - t[static_cast<size_t>(segment)]);
        };
        // Each crossing gives one event to either strand; a band that crosses itself receives
        // both.
        events[static_cast<size_t>(c.overBand)].push_back(LevelEvent{at(c.overBand, c.overSegment, c.overAt), 1.0});
        events[static_cast<size_t>(c.underBand)].push_back(LevelEvent{at(c.underBand, c.underSegment, c.underAt), 0.0});
    }

    // Filled aside and moved to *map only at the end, so a failure above leaves the caller's map
    // as it was.
    HeightMap result;
    result.width = width;
    result.height = height;
    result.samples.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const double r = ribbon / 2.0;
    for (size_t b = 0; b < bands.size(); ++b) {
        // Takes the band's events away, and needs at least one point in the band for back().
        const BandLevel level(std::move(events[b]), along[b].back(), ribbon);
        const auto& pts = bands[b];
        for (size_t j = 0; j + 1 < pts.size(); ++j) {
            const PointD p = pts[j], q = pts[j + 1];
            const double dx = q.x - p.x, dy = q.y - p.y;
            const double len2 = dx * dx + dy * dy;
            const double len = std::sqrt(len2);
            // Only samples within half a ribbon of the segment's box are visited, clipped to the
            // map.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min(p.x, q.x) - r)));
            const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(p.x, q.x) + r)));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min(p.y, q.y) - r)));
            const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(p.y, q.y) + r)));
            for (int y = y0; y <= y1; ++y) {
                uint16_t* row = &result.samples[static_cast<size_t>(y) * static_cast<size_t>(width)];
                const double cy = y + 0.5;
                for (int x = x0; x <= x1; ++x) {
                    const double cx = x + 0.5;
                    // The nearest point on the segment, as a fraction of its length. Clamping
                    // gives each segment round ends, which fill the outside of bends; a segment of
                    // no length becomes a disc.
                    double u = len2 > 0.0 ? ((cx - p.x) * dx + (cy - p.y) * dy) / len2 : 0.0;
                    u = std::clamp(u, 0.0, 1.0);
                    const double ex = cx - (p.x + u * dx), ey = cy - (p.y + u * dy);
                    const double d2 = ex * ex + ey * ey;
                    // Also keeps the square root below from going negative.
                    if (d2 > r * r)
                        continue;
                    const double l = level.At(along[b][j] + u * len);
                    const double h = kBase + kLevel * l + kProfile * std::sqrt(1.0 - d2 / (r * r));
                    const auto v = static_cast<uint16_t>(std::lround(std::clamp(h, 0.0, 1.0) * 65535.0));
                    // The highest value wins, so neither the order of the bands nor the overlap of
                    // neighbouring segments matters.
                    row[x] = std::max(row[x], v);
                }
            }
        }
    }
    *map = std::move(result);
    return true;
}
