#pragma once
// Signed distance fields from a glyph's coverage bitmap, drawn a few times finer than the field:
// two passes of an exact Euclidean distance transform (column sweeps, then the lower envelope of
// parabolas along each row), evaluated only at the field's texel centres. Linear in the size of
// the fine bitmap, so a glyph's field costs a few hundredths of a millisecond instead of the
// outline-distance search texel by texel.
#include <cstdint>
#include <vector>

namespace render {

class DistanceField {
public:
    /// Fills `out` (w x h, rows top to bottom) with the signed distance field of `coverage`, a
    /// bitmap of (w * factor) x (h * factor) 8-bit coverage (rows top to bottom; 128 and more is
    /// ink). `factor` is odd so every texel centre falls on the centre of a fine pixel. A texel
    /// reads `onEdge` on the outline, plus `perTexel` steps per texel of distance inside the ink
    /// and minus as many outside, clamped to 0..255 and truncated as stb_truetype does.
    static void FromCoverage(const uint8_t* coverage, int factor, int w, int h, uint8_t onEdge,
                             float perTexel, std::vector<uint8_t>& out);
};

}  // namespace render
