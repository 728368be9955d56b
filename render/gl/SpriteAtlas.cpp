#include "render/gl/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Log.h"

namespace render {

namespace {

using engine::Color;
using engine::Vec2;

float Box(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

// Inside of a convex or star polygon by winding, with the distance to its edges.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

constexpr float kMid = SpriteAtlas::kCell * 0.5f;

// Fills one cell from a shade function, called once per texel with the texel's centre in
// sprite space (y up from the cell's bottom, like the UI) and a coverage to set.
template <class Shade>
void PaintCell(uint8_t* pixels, const Shade& shade) {
    constexpr int n = SpriteAtlas::kCell;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(n - y) - 0.5f);
            float cover = 0;
            Color col = shade(p, cover);
            cover = std::clamp(cover, 0.f, 1.f);
            uint8_t* px = &pixels[(static_cast<size_t>(y) * n + x) * 4];
            px[0] = static_cast<uint8_t>(std::clamp(col.r, 0.f, 1.f) * 255 + 0.5f);
            px[1] = static_cast<uint8_t>(std::clamp(col.g, 0.f, 1.f) * 255 + 0.5f);
            px[2] = static_cast<uint8_t>(std::clamp(col.b, 0.f, 1.f) * 255 + 0.5f);
            px[3] = static_cast<uint8_t>(cover * std::clamp(col.a, 0.f, 1.f) * 255 + 0.5f);
        }
}

// A white shape from its signed distance, which changes by at most one per texel moved (true
// distances, and their min and max, do). A tile of texels whose middle lies farther than its
// reach from the edge is wholly clear or wholly covered: it is filled without asking each texel.
template <class Sdf>
void PaintSolid(uint8_t* pixels, const Sdf& sdf) {
    constexpr int n = SpriteAtlas::kCell, tile = 8;
    // From a tile's middle to its farthest texel centre, one texel to spare, and the half
    // texel over which coverage goes from 0 to 1.
    const float reach = 3.5f * std::sqrt(2.f) + 1.f + 0.5f;
    for (int ty = 0; ty < n; ty += tile)
        for (int tx = 0; tx < n; tx += tile) {
            const Vec2 mid(static_cast<float>(tx) + tile * 0.5f,
                           static_cast<float>(n - ty) - tile * 0.5f);
            const float d = sdf(mid);
            const bool clear = d > reach, covered = d < -reach;
            for (int y = ty; y < ty + tile; ++y)
                for (int x = tx; x < tx + tile; ++x) {
                    uint8_t* px = &pixels[(static_cast<size_t>(y) * n + x) * 4];
                    px[0] = px[1] = px[2] = 255;
                    if (clear || covered) {
                        px[3] = covered ? 255 : 0;
                        continue;
                    }
                    const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(n - y) - 0.5f);
                    const float cover = std::clamp(0.5f - sdf(p), 0.f, 1.f);
                    px[3] = static_cast<uint8_t>(cover * 255 + 0.5f);
                }
        }
}

void PaintWhite(uint8_t* px) {
    PaintCell(px, [](Vec2, float& cover) {
        cover = 1;
        return Color::White();
    });
}

void PaintRounded(uint8_t* px) {
    PaintSolid(px, [](Vec2 p) { return Box(p, {kMid, kMid}, {kMid - 1, kMid - 1}, 46); });
}

void PaintCircle(uint8_t* px) {
    PaintSolid(px, [](Vec2 p) { return glm::length(p - Vec2(kMid)) - (kMid - 2); });
}

void PaintRing(uint8_t* px) {
    PaintSolid(px, [](Vec2 p) { return std::abs(glm::length(p - Vec2(kMid)) - (kMid - 12)) - 10; });
}

void PaintGlow(uint8_t* px) {
    PaintCell(px, [](Vec2 p, float& cover) {
        float t = std::clamp(1 - glm::length(p - Vec2(kMid)) / kMid, 0.f, 1.f);
        cover = t * t * (3 - 2 * t);
        return Color::White();
    });
}

void PaintArrow(uint8_t* px) {
    const std::vector<Vec2> outline{{kMid, 122}, {118, 64}, {84, 64}, {84, 6},
                                    {44, 6},     {44, 64},  {10, 64}};
    PaintSolid(px, [&](Vec2 p) { return Polygon(p, outline); });
}

void PaintHand(uint8_t* px) {
    PaintCell(px, [](Vec2 p, float& cover) {
        // A pointing hand: palm, raised index finger, folded fingers, thumb; dark outline.
        float finger = Segment(p, {54, 62}, {54, 116}, 11);
        float palm = Box(p, {66, 40}, {30, 28}, 14);
        float thumb = Segment(p, {34, 54}, {24, 72}, 9);
        float d = std::min({finger, palm, thumb});
        cover = 0.5f - (d - 4);
        float inner = 0.5f - d;
        Color skin{1.0f, 0.86f, 0.72f, 1}, line{0.25f, 0.16f, 0.12f, 1};
        return engine::Lerp(line, skin, std::clamp(inner, 0.f, 1.f));
    });
}

void PaintCoin(uint8_t* px) {
    const float c = kMid;
    PaintCell(px, [c](Vec2 p, float& cover) {
        float r = glm::length(p - Vec2(c));
        cover = 0.5f - (r - (c - 2));
        Color rim{0.85f, 0.55f, 0.05f, 1}, face{1.0f, 0.82f, 0.15f, 1},
            mark{0.95f, 0.65f, 0.05f, 1};
        if (r > c - 12) return rim;
        float m = Box(p, {c, c}, {8, 30}, 4);
        if (m < 0 || (r > c - 30 && r < c - 24)) return mark;
        // Top-left light on the face.
        float shine = std::clamp(1 - glm::length(p - Vec2(c - 20, c + 24)) / 50, 0.f, 1.f);
        return Color{face.r, std::min(1.f, face.g + 0.12f * shine), face.b + 0.5f * shine, 1};
    });
}

void PaintDiamond(uint8_t* px) {
    const float c = kMid;
    const std::vector<Vec2> gem{{c, 8}, {122, 80}, {98, 110}, {30, 110}, {6, 80}};
    PaintCell(px, [&](Vec2 p, float& cover) {
        cover = 0.5f - Polygon(p, gem);
        Color top{0.65f, 0.95f, 1, 1}, low{0.15f, 0.6f, 0.95f, 1}, facet{0.35f, 0.8f, 1, 1};
        if (p.y > 80) return top;
        return p.x < c ? low : facet;
    });
}

// The settings cog: eight square teeth round a wheel with a hole in its middle.
void PaintGear(uint8_t* px) {
    Vec2 axes[8];
    for (int i = 0; i < 8; ++i) {
        const float a = engine::kDeg2Rad * (22.5f + 45.f * static_cast<float>(i));
        axes[i] = Vec2(std::cos(a), std::sin(a));
    }
    PaintSolid(px, [&](Vec2 p) {
        const Vec2 q = p - Vec2(kMid);
        float d = glm::length(q) - 42;
        for (const Vec2& axis : axes) {
            // The point in the tooth's own frame: along its axis and across it.
            const Vec2 local(glm::dot(q, axis), axis.x * q.y - axis.y * q.x);
            d = std::min(d, Box(local, {46, 0}, {16, 12}, 4));
        }
        return std::max(d, 18 - glm::length(q));
    });
}

// The settings switch, a pill with its knob: right on a green track when on, left on a grey
// one when off. Drawn in colour (show it with a white tint), in the middle band of the cell,
// so a square widget keeps it round.
void PaintToggle(uint8_t* px, bool on) {
    const float c = kMid;
    const Color white = Color::White();
    PaintCell(px, [&](Vec2 p, float& cover) {
        const Vec2 mid(c, c);
        const float track = Box(p, mid, {60, 30}, 30);
        const Vec2 knob(on ? c + 30 : c - 30, c);
        const float k = glm::length(p - knob) - 24;
        cover = 0.5f - track;
        const Color green{0.2f, 0.72f, 0.32f, 1}, grey{0.6f, 0.63f, 0.7f, 1};
        const Color edge{0.35f, 0.38f, 0.45f, 1};
        const Color base = on ? green : grey;
        // A soft rim round the knob so it stands off the track in both states.
        if (k < 0) return engine::Lerp(edge, white, std::clamp(-k - 1.5f, 0.f, 1.f));
        return engine::Lerp(base, edge, std::clamp(1.5f - k, 0.f, 1.f) * 0.6f);
    });
}

void PaintSwitchOn(uint8_t* px) {
    PaintToggle(px, true);
}

void PaintSwitchOff(uint8_t* px) {
    PaintToggle(px, false);
}

void PaintStar(uint8_t* px) {
    const float c = kMid;
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        float a = engine::kDeg2Rad * static_cast<float>(90 + 36 * i);
        float r = (i % 2 == 0) ? c - 4 : (c - 4) * 0.45f;
        v.push_back(Vec2(c) + r * Vec2(std::cos(a), std::sin(a)));
    }
    PaintCell(px, [&](Vec2 p, float& cover) {
        cover = 0.5f - Polygon(p, v);
        return Color{1, 0.85f, 0.2f, 1};
    });
}

// The built-in sprites: each is painted into its cell the first time it is asked for, so a
// screen pays only for the sprites it shows.
struct BuiltIn {
    const char* id;
    float border;
    void (*paint)(uint8_t* pixels);
};
constexpr BuiltIn kBuiltIns[] = {
    {"white", 0, PaintWhite}, {"rounded", 48, PaintRounded},   {"circle", 0, PaintCircle},
    {"ring", 0, PaintRing},   {"glow", 0, PaintGlow},          {"arrow", 0, PaintArrow},
    {"hand", 0, PaintHand},   {"coin", 0, PaintCoin},          {"diamond", 0, PaintDiamond},
    {"gear", 0, PaintGear},   {"switch_on", 0, PaintSwitchOn}, {"switch_off", 0, PaintSwitchOff},
    {"star", 0, PaintStar},
};

const BuiltIn* FindBuiltIn(const std::string& id) {
    for (const BuiltIn& b : kBuiltIns)
        if (id == b.id) return &b;
    return nullptr;
}

}  // namespace

SpriteAtlas::SpriteAtlas() = default;

const SpriteCell* SpriteAtlas::PaintBuiltIn(const std::string& id) {
    const BuiltIn* b = FindBuiltIn(id);
    if (!b) return nullptr;
    const SpriteCell& cell = Allocate(id, b->border);
    b->paint(Touch(cell));
    return &cell;
}

bool SpriteAtlas::Knows(const std::string& id) const {
    return id.empty() || _cells.count(id) || FindBuiltIn(id) || id.rfind("icon/", 0) == 0;
}

SpriteCell& SpriteAtlas::Allocate(const std::string& id, float border) {
    if (_next >= kCellsPerRow * (_height / kCell) && _height < kMaxHeight) _height *= 2;
    const int cells = kCellsPerRow * (_height / kCell);
    const int index = std::min(_next, cells - 1);  // past the last cell icons share it
    if (_next < cells)
        ++_next;
    else
        engine::Log::Warn("sprite atlas is full; '" + id + "' shares the last cell");
    if (index >= cellCount()) {
        _cellPixels.resize(static_cast<size_t>(index) + 1);
        _cellPixels.back().assign(static_cast<size_t>(kCell) * kCell * 4, 0);
        _isDirty.resize(_cellPixels.size(), false);
    }
    SpriteCell cell{CellX(index), CellY(index), kCell, border};
    ++_version;
    return _cells[id] = cell;
}

uint8_t* SpriteAtlas::Touch(const SpriteCell& c) {
    const int index = (c.y / kCell) * kCellsPerRow + c.x / kCell;
    if (!_isDirty[static_cast<size_t>(index)]) {
        _isDirty[static_cast<size_t>(index)] = true;
        _dirty.push_back(index);
    }
    ++_version;
    return _cellPixels[static_cast<size_t>(index)].data();
}

std::vector<int> SpriteAtlas::takeDirtyCells() {
    std::vector<int> out;
    out.swap(_dirty);
    for (int index : out) _isDirty[static_cast<size_t>(index)] = false;
    return out;
}

uint8_t SpriteAtlas::At(int x, int y, int channel) const {
    if (x < 0 || y < 0 || x >= kWidth || channel < 0 || channel > 3) return 0;
    const int index = (y / kCell) * kCellsPerRow + x / kCell;
    if (index >= cellCount()) return 0;
    return _cellPixels[static_cast<size_t>(index)]
                      [(static_cast<size_t>(y % kCell) * kCell + x % kCell) * 4 +
                       static_cast<size_t>(channel)];
}

const SpriteCell& SpriteAtlas::Find(const std::string& id) {
    if (id.empty()) return Find("rounded");
    auto it = _cells.find(id);
    if (it != _cells.end()) return it->second;
    if (const SpriteCell* builtIn = PaintBuiltIn(id)) return *builtIn;
    if (id.rfind("icon/", 0) == 0) {
        const SpriteCell& c = Allocate(id, 0);
        DrawPlaceholderIcon(id, c);
        _pending.push_back(id);
        return c;
    }
    if (_warned.insert(id).second)
        engine::Log::Warn("sprite '" + id +
                          "' is not one the renderer draws; shown as a rounded rectangle");
    return Find("rounded");
}

void SpriteAtlas::DrawPlaceholderIcon(const std::string& id, const SpriteCell& cell) {
    // A colour from the id, so different parts and levels differ at a glance.
    const size_t h = std::hash<std::string>{}(id);
    const float hue = static_cast<float>(h % 360) / 360.f;
    auto channel = [&](float off) {
        float t = std::fmod(hue + off, 1.f);
        return 0.55f + 0.4f * std::cos(6.2831853f * t);
    };
    const float r = channel(0), g = channel(0.33f), b = channel(0.67f);
    const float c = kCell * 0.5f;
    uint8_t* pixels = Touch(cell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float d = Box(p, {c, c}, {c - 10, c - 10}, 18);
            float cover = std::clamp(0.5f - d, 0.f, 1.f);
            float edge = d > -8 ? 0.7f : 1.f;
            uint8_t* px = &pixels[(static_cast<size_t>(y) * kCell + x) * 4];
            px[0] = static_cast<uint8_t>(r * edge * 255);
            px[1] = static_cast<uint8_t>(g * edge * 255);
            px[2] = static_cast<uint8_t>(b * edge * 255);
            px[3] = static_cast<uint8_t>(cover * 255);
        }
}

void SpriteAtlas::SetIcon(const std::string& id, const std::vector<uint8_t>& rgba) {
    if (rgba.size() != static_cast<size_t>(kCell) * kCell * 4) {
        engine::Log::Warn("icon '" + id + "' has the wrong pixel count; kept as a placeholder");
        return;
    }
    const SpriteCell& cell = Find(id.rfind("icon/", 0) == 0 ? id : "icon/" + id);
    std::copy(rgba.begin(), rgba.end(), Touch(cell));
}

}  // namespace render
