#include "render/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();
constexpr int kNone = 1 << 20;  // a row far beyond any bitmap: no pixel of the kind

// Nearest pixel of each kind (ink, background) straight above or below every sample row, column
// by column: its row, or +-kNone when the column has none. Indexed [sample row][fine column].
void SweepColumns(const uint8_t* cov, int n, int m, int factor, int h, std::vector<int>& inkRow,
                  std::vector<int>& bgRow) {
    const size_t cells = static_cast<size_t>(h) * static_cast<size_t>(n);
    inkRow.resize(cells);
    bgRow.resize(cells);
    const int half = factor / 2;
    std::vector<int> lastInk(static_cast<size_t>(n), -kNone),
        lastBg(static_cast<size_t>(n), -kNone);
    int* li = lastInk.data();
    int* lb = lastBg.data();
    // Top to bottom: the last row of each kind seen so far.
    for (int v = 0; v < m; ++v) {
        const uint8_t* line = cov + static_cast<size_t>(v) * static_cast<size_t>(n);
        for (int u = 0; u < n; ++u) {
            const int ink = -(line[u] >> 7);  // all ones on ink (written to vectorise)
            li[u] = (v & ink) | (li[u] & ~ink);
            lb[u] = (lb[u] & ink) | (v & ~ink);
        }
        if (v % factor != half) continue;
        const size_t at = static_cast<size_t>(v / factor) * static_cast<size_t>(n);
        std::copy_n(li, n, &inkRow[at]);
        std::copy_n(lb, n, &bgRow[at]);
    }
    // Bottom to top: keep whichever of the two is nearer.
    std::fill(lastInk.begin(), lastInk.end(), 2 * kNone);
    std::fill(lastBg.begin(), lastBg.end(), 2 * kNone);
    for (int v = m - 1; v >= 0; --v) {
        const uint8_t* line = cov + static_cast<size_t>(v) * static_cast<size_t>(n);
        for (int u = 0; u < n; ++u) {
            const int ink = -(line[u] >> 7);  // all ones on ink (written to vectorise)
            li[u] = (v & ink) | (li[u] & ~ink);
            lb[u] = (lb[u] & ink) | (v & ~ink);
        }
        if (v % factor != half) continue;
        const size_t at = static_cast<size_t>(v / factor) * static_cast<size_t>(n);
        int* ir = &inkRow[at];
        int* br = &bgRow[at];
        for (int u = 0; u < n; ++u) {
            ir[u] = li[u] - v < v - ir[u] ? li[u] : ir[u];
            br[u] = lb[u] - v < v - br[u] ? lb[u] : br[u];
        }
    }
}

// Scratch of the lower envelope of the parabolas (u - site)^2 + g(site) along one row.
struct Envelope {
    std::vector<float> g;
    std::vector<float> lifted;  // g(site) + site^2
    std::vector<int> site;
    std::vector<float> from;  // where each parabola starts being the lowest
    std::vector<float> half;  // 1 / (2 d): the crossing of two parabolas d columns apart
};

// For every sample column of sample row `v`, the nearest pixel of a kind: its squared distance
// (kFar when none is within `reach`) and its fine column. `rows` is the column sweep's nearest
// row of the kind in each fine column.
void NearestAlongRow(const int* rows, int v, int n, int factor, int w, float reach, Envelope& env,
                     float* dist2, int* column) {
    float* g = env.g.data();
    float* lifted = env.lifted.data();
    int* site = env.site.data();
    float* from = env.from.data();
    const float* inv = env.half.data();
    const float reach2 = reach * reach;
    for (int q = 0; q < n; ++q) {
        const float dy = static_cast<float>(v - rows[q]);
        g[q] = dy * dy;
        lifted[q] = g[q] + static_cast<float>(q) * static_cast<float>(q);
    }
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (g[q] > reach2) continue;  // too far to change a texel that is not clamped
        float s = -kFar;
        while (k >= 0) {
            const int p = site[k];
            s = (lifted[q] - lifted[p]) * inv[q - p];
            if (s > from[k]) break;
            --k;
        }
        ++k;
        site[k] = q;
        from[k] = k == 0 ? -kFar : s;
    }
    const int count = k + 1;
    if (count == 0) {
        std::fill_n(dist2, w, kFar);
        std::fill_n(column, w, -1);
        return;
    }
    const int half = factor / 2;
    int at = 0;
    for (int i = 0; i < w; ++i) {
        const float x = static_cast<float>(i * factor + half);
        while (at + 1 < count && from[at + 1] < x) ++at;
        const int p = site[at];
        const float dx = x - static_cast<float>(p);
        dist2[i] = dx * dx + g[p];
        column[i] = p;
    }
}

}  // namespace

void DistanceField::FromCoverage(const uint8_t* coverage, int factor, int w, int h, uint8_t onEdge,
                                 float perTexel, std::vector<uint8_t>& out) {
    out.assign(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)), 0);
    if (w <= 0 || h <= 0 || factor <= 0 || factor % 2 == 0 || perTexel <= 0) return;
    const int n = w * factor, m = h * factor, half = factor / 2;
    std::vector<int> inkRow, bgRow;
    SweepColumns(coverage, n, m, factor, h, inkRow, bgRow);

    // Past this many fine pixels every texel is clamped (one more for the outline's offset).
    const float reach = (128.f / perTexel + 1.f) * static_cast<float>(factor);
    Envelope env;
    env.g.resize(static_cast<size_t>(n));
    env.lifted.resize(static_cast<size_t>(n));
    env.site.resize(static_cast<size_t>(n));
    env.from.resize(static_cast<size_t>(n));
    env.half.resize(static_cast<size_t>(n));
    for (int d = 1; d < n; ++d) env.half[static_cast<size_t>(d)] = 0.5f / static_cast<float>(d);
    std::vector<float> inkD2(static_cast<size_t>(w)), bgD2(static_cast<size_t>(w));
    std::vector<int> inkU(static_cast<size_t>(w)), bgU(static_cast<size_t>(w));
    const float perFine = perTexel / static_cast<float>(factor);
    for (int j = 0; j < h; ++j) {
        const size_t rowAt = static_cast<size_t>(j) * static_cast<size_t>(n);
        const int y = j * factor + half;
        // Ink texels need the nearest background and background texels the nearest ink.
        const uint8_t* centres = coverage + static_cast<size_t>(y) * static_cast<size_t>(n);
        bool anyInk = false, anyBg = false;
        for (int i = 0; i < w; ++i) (centres[i * factor + half] >= 128 ? anyInk : anyBg) = true;
        if (anyBg)
            NearestAlongRow(&inkRow[rowAt], y, n, factor, w, reach, env, inkD2.data(), inkU.data());
        if (anyInk)
            NearestAlongRow(&bgRow[rowAt], y, n, factor, w, reach, env, bgD2.data(), bgU.data());
        for (int i = 0; i < w; ++i) {
            const int x = i * factor + half;
            const bool inside = coverage[static_cast<size_t>(y) * static_cast<size_t>(n) +
                                         static_cast<size_t>(x)] >= 128;
            const size_t ii = static_cast<size_t>(i);
            const float d2 = inside ? bgD2[ii] : inkD2[ii];
            float dist = 1e6f;
            if (d2 != kFar) {
                // The outline crosses the nearest pixel of the other kind: its coverage says how
                // far into it the ink reaches from the side facing this texel.
                const int u = inside ? bgU[ii] : inkU[ii];
                const int v = (inside ? bgRow : inkRow)[rowAt + static_cast<size_t>(u)];
                const float c =
                    static_cast<float>(coverage[static_cast<size_t>(v) * static_cast<size_t>(n) +
                                                static_cast<size_t>(u)]) /
                    255.f;
                dist = std::max(std::sqrt(d2) - (inside ? 0.5f - c : c - 0.5f), 0.f);
            }
            float val = static_cast<float>(onEdge) + (inside ? perFine : -perFine) * dist;
            // Off the ink reads below the outline's value even right beside it.
            if (!inside) val = std::min(val, static_cast<float>(onEdge) - 1e-3f);
            out[static_cast<size_t>(j) * static_cast<size_t>(w) + ii] =
                static_cast<uint8_t>(std::clamp(val, 0.f, 255.f));
        }
    }
}

}  // namespace render
