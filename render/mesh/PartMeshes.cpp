/*
 * Builds the rocket parts and rocket bodies out of lathed profiles, boxes, spheres and fins. For a
 * part, the level is clamped and turned into a fraction from 0 to 1 that stretches its sizes
 * smoothly, while fixed level thresholds switch extra details on. Profiles and their band colours
 * grow side by side, one colour fewer than points, and go to LatheBands together. The helpers draw
 * through the same MeshBuilder: Fins and Ring use its current colour, and Fins and Porthole leave
 * it with no placement. The base of each part stands at y = 0.
 */
#include "render/mesh/PartMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "render/mesh/LevelColor.h"
#include "render/mesh/MeshBuilder.h"
#include "render/mesh/MeshMath.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

using meshmath::kPi;
// Fixed tones that do not follow the level or the body's accent.
const Color kMetal{0.34f, 0.36f, 0.41f, 1.f};
const Color kDarkMetal{0.16f, 0.17f, 0.2f, 1.f};
const Color kSoot{0.06f, 0.06f, 0.07f, 1.f};
const Color kGlass{0.08f, 0.11f, 0.16f, 1.f};
const Color kWindow{0.35f, 0.7f, 0.95f, 1.f};

// Level 1 gives 0 and the top drawn level gives 1, with even steps between. Formulas such as 1.5 +
// 1.0 * t therefore state the smallest size and the growth up to the largest.
float LevelT(int level) {
    return static_cast<float>(std::clamp(level, 1, PartMeshes::kDrawnLevels) - 1) /
           static_cast<float>(PartMeshes::kDrawnLevels - 1);
}

using meshmath::Translate;
// A positive angle carries +X towards -Z, so 90 degrees turns a fin that points along +X to face
// the front.
Mat4 RotateY(float degrees) {
    return glm::rotate(Mat4(1.f), degrees * engine::kDeg2Rad, Vec3(0, 1, 0));
}
// -90 degrees carries +Y to -Z, which lays a lathed piece on its back with its axis pointing to
// the front.
Mat4 RotateX(float degrees) {
    return glm::rotate(Mat4(1.f), degrees * engine::kDeg2Rad, Vec3(1, 0, 0));
}

// A fin in the plane through the axis, its root on the surface at `radius`, `count` of them
// spread evenly round the axis.
void Fins(MeshBuilder& b, int count, float radius, float bottom, float height, float span,
          float thickness, float sweep, float startAngle = 45.f) {
    // x runs outwards from the root and y upwards. The tip edge is 0.45 of the root's height and
    // is lowered by sweep. The points go round so that the tip edge runs upwards, as ExtrudeXY
    // needs for walls that face out.
    std::vector<Vec2> outline = {
        {0, 0}, {span, -sweep}, {span, height * 0.45f - sweep}, {0, height}};
    // The fan centre has to lie inside the outline. At 0.35 of the span the upper edge is at about
    // 0.81 * height - 0.35 * sweep, so this holds while sweep stays below about 1.3 times the
    // height.
    Vec2 c(span * 0.35f, height * 0.35f);
    for (int i = 0; i < count; ++i) {
        float angle = startAngle + 360.f * static_cast<float>(i) / static_cast<float>(count);
        // Read from the right: move the fin out to the surface, then swing it round the axis. The
        // factor 0.97 sinks the flat root slightly into the curved wall so that no gap shows.
        b.SetTransform(RotateY(angle) * Translate(Vec3(radius * 0.97f, bottom, 0)));
        b.ExtrudeXY(outline, thickness, c);
    }
    // Goes back to no placement, not to the caller's, so a placement set before Fins is lost.
    b.ResetTransform();
}

// A rounded ring (torus-like) round the axis at height y.
void Ring(MeshBuilder& b, float radius, float y, float width, float height, int segments) {
    // The inner edge lies under the surface and the outer one stands proud by width: radius 0.6
    // and width 0.03 give 0.591 to 0.63.
    float r0 = radius - width * 0.3f, r1 = radius + width;
    float h = height * 0.5f;
    // The profile goes out along the bottom, up, back along the top and down to its first point.
    // That closes the ring without caps and turns its outer faces outwards.
    b.Lathe({{r0, y - h},
             {r1 - width * 0.25f, y - h},
             {r1, y - h * 0.3f},
             {r1, y + h * 0.3f},
             {r1 - width * 0.25f, y + h},
             {r0, y + h},
             {r0, y - h}},
            segments, false, false);
}

// A round window on the surface facing -Z (and, mirrored, +Z) at height y.
void Porthole(MeshBuilder& b, float surfaceRadius, float y, float size, bool both) {
    for (int side = 0; side < (both ? 2 : 1); ++side) {
        // From the right: lay the lathe axis along -Z, move it out to the surface, then turn it by
        // 180 degrees for the back. In the profiles below, height thus means distance out from the
        // surface.
        Mat4 face = RotateY(side == 0 ? 0.f : 180.f) * Translate(Vec3(0, y, -surfaceRadius)) *
                    RotateX(-90.f);
        b.SetTransform(face);
        b.SetColor(kDarkMetal);
        // The frame starts 0.03 below the surface, so its rim stays joined to a curved wall.
        b.Lathe({{size, -0.03f}, {size, 0.03f}, {size * 0.78f, 0.045f}}, 16, false, false);
        b.SetColor(kWindow);
        b.Lathe({{0, 0.05f}, {size * 0.78f, 0.045f}}, 16, false, false);
    }
    // Only the placement is reset. The current colour is still the window's, so callers set their
    // own again before drawing anything else.
    b.ResetTransform();
}

}  // namespace

std::shared_ptr<engine::Mesh> PartMeshes::Booster(int level) {
    level = std::clamp(level, 1, kDrawnLevels);
    const float t = LevelT(level);
    const float H = 1.5f + 1.0f * t;
    const float R = 0.26f + 0.04f * t;
    // The division steps every four levels: levels 1 to 3 get 14 segments, level 4 gets 16 and
    // level 20 gets 24.
    const int seg = 14 + (level / 4) * 2;
    const Color c = LevelColor(level);
    const Color trim = Mix(c, Color::White(), 0.6f);
    const Color deep = Shade(c, 0.62f);
    MeshBuilder b("booster/" + std::to_string(level));

    // Nozzle: a simple cone at first, a flared bell from level 6.
    const float hn = 0.18f * H;
    const float rb = R * (level >= 6 ? 0.9f : 0.72f);
    const float rt = R * 0.48f;
    b.SetColor(kMetal);
    if (level >= 6)
        b.Lathe({{rb, 0}, {rb * 0.82f, hn * 0.35f}, {rt * 1.1f, hn * 0.75f}, {rt, hn}}, seg, false,
                false);
    else
        b.Lathe({{rb, 0}, {rt, hn}}, seg, false, false);
    b.SetColor(kSoot);
    // A disc just inside the mouth that closes the open nozzle. Its profile runs outwards from the
    // axis, which makes it face down.
    b.Lathe({{0, 0.004f}, {rb * 0.96f, 0.004f}}, seg, false, false);
    if (level >= 12) {
        b.SetColor(trim);
        Ring(b, rb * 0.92f, hn * 0.2f, 0.03f, 0.035f, seg);
    }

    // Body: a shoulder from the nozzle, then a straight tube with stripes.
    const float bodyBottom = hn;
    const float noseH = (level < 8 ? 0.16f : 0.24f) * H;
    // The nose is taken out of the total height, so a longer nose shortens the tube and leaves the
    // top at H.
    const float bodyTop = H - noseH;
    const int stripes = 1 + level / 5;
    std::vector<Vec2> profile = {
        {rt, bodyBottom}, {R * 0.92f, bodyBottom + 0.05f * H}, {R, bodyBottom + 0.08f * H}};
    // Three points make two steps, hence two colours. From here each added point brings one
    // colour, which belongs to the step ending at that point.
    std::vector<Color> colors = {kDarkMetal, deep};
    const float tubeBottom = bodyBottom + 0.08f * H;
    const float span = bodyTop - tubeBottom;
    for (int s = 0; s < stripes; ++s) {
        // Stripes divide the tube evenly: a single one sits at 1/2, three sit at 1/4, 1/2 and 3/4.
        float centre =
            tubeBottom + span * (static_cast<float>(s) + 1.f) / (static_cast<float>(stripes) + 1.f);
        float w = 0.035f * H * (level >= 18 ? 1.4f : 1.f);
        profile.push_back({R, centre - w * 0.5f});
        colors.push_back(c);
        profile.push_back({R, centre + w * 0.5f});
        colors.push_back(s % 2 == 0 ? trim : deep);
    }
    profile.push_back({R, bodyTop});
    colors.push_back(c);
    b.LatheBands(profile, colors, seg, false, false);

    // Nose: a dome, a cone from level 8, an ogive with a tip from level 16.
    b.SetColor(level < 8 ? trim : c);
    std::vector<Vec2> nose;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        // u goes from 0 at the shoulder to 1 at the tip. All three shapes start at radius R, so
        // the nose meets the tube without a step.
        float u = static_cast<float>(i) / steps;
        float r = level < 8    ? R * std::cos(u * kPi * 0.5f)
                  : level < 16 ? R * (1.f - u)
                               : R * std::sqrt(std::max(0.f, 1.f - u * u)) * (1.f - 0.35f * u);
        float y = level < 8 ? bodyTop + noseH * std::sin(u * kPi * 0.5f) : bodyTop + noseH * u;
        nose.push_back({std::max(r, 0.f), y});
    }
    // The cosine of a rounded pi / 2 is not exactly zero; setting the last radius to 0 makes the
    // tip a true point, which needs no cap.
    nose.back().x = 0;
    b.Lathe(nose, seg, false, false);
    if (level >= 16) {
        b.SetColor(trim);
        // The spike starts 0.02 below the tip so that the two join. With the ball on top the mesh
        // reaches H + 0.16, above the nominal height.
        b.Lathe({{0.02f, H - 0.02f}, {0.012f, H + 0.12f}}, 8, false, true);
        b.Sphere(Vec3(0, H + 0.13f, 0), 0.03f, 6, 8);
    }

    // Fins from level 3, four from level 9, growing with level; canards from level 16.
    if (level >= 3) {
        b.SetColor(level >= 9 ? trim : deep);
        int count = level >= 9 ? 4 : 3;
        // The fins start at 0.2 * H and their tips hang lower by the sweep. At t = 1 that is 0.5 -
        // 0.14 = 0.36, so they stay clear of the ground plane.
        float finH = (0.25f + 0.1f * t) * H;
        float finSpan = 0.12f + 0.16f * t;
        // Three fins leave the sides clear for x; four sit square on the axes.
        Fins(b, count, R, bodyBottom + 0.02f * H, finH, finSpan, 0.035f, 0.04f + 0.1f * t,
             count == 3 ? 90.f : 0.f);
    }
    if (level >= 16) {
        b.SetColor(deep);
        // They cover 0.22 * H to 0.1 * H below the top of the tube, so their roots lie on its
        // straight part.
        Fins(b, 4, R, bodyTop - 0.22f * H, 0.12f * H, 0.07f + 0.05f * t, 0.025f, 0.02f, 0.f);
    }
    if (level >= 20) {
        b.SetColor(Mix(c, Color::White(), 0.85f));
        // Levels 20 to 24 have five stripes, and the third is centred at 3/6 of the tube, so this
        // ring lies on the middle stripe.
        Ring(b, R, tubeBottom + span * 0.5f, 0.035f, 0.05f, seg);
    }
    return b.Build();
}

std::shared_ptr<engine::Mesh> PartMeshes::FuelTank(int level) {
    level = std::clamp(level, 1, kDrawnLevels);
    const float t = LevelT(level);
    const float H = 1.2f + 0.8f * t;
    const float R = 0.48f + 0.08f * t;
    const int seg = 16 + (level / 4) * 2;
    const Color c = LevelColor(level);
    const Color trim = Mix(c, Color::White(), 0.55f);
    const Color deep = Shade(c, 0.6f);
    MeshBuilder b("fueltank/" + std::to_string(level));

    // Shell: rounded ends, level-coloured middle, metal bands that multiply with level.
    const float dome = 0.12f * H;
    std::vector<Vec2> profile;
    std::vector<Color> colors;
    for (int i = 0; i <= 3; ++i) {
        float a = kPi * 0.5f * static_cast<float>(i) / 3.f;
        // A quarter turn from radius 0.55 * R at y = 0 to the full R at y = dome. The flat end
        // that remains is closed by the cap.
        profile.push_back({R * (0.55f + 0.45f * std::sin(a)), dome * (1.f - std::cos(a))});
        if (i > 0) colors.push_back(kMetal);
    }
    const int bands = 1 + level / 4;
    const float bodyBottom = dome, bodyTop = H - dome;
    for (int s = 0; s < bands; ++s) {
        float centre = bodyBottom + (bodyTop - bodyBottom) * (static_cast<float>(s) + 1.f) /
                                        (static_cast<float>(bands) + 1.f);
        // Half the width here, so a band is 0.06 * H tall. With six bands the centres are 0.76 * H
        // / 7, about 0.109 * H, apart, so the bands do not overlap and the profile keeps rising.
        float w = 0.03f * H;
        profile.push_back({R, centre - w});
        colors.push_back(c);
        profile.push_back({R, centre + w});
        colors.push_back(level >= 21 ? Mix(c, Color::White(), 0.85f) : deep);
    }
    profile.push_back({R, bodyTop});
    colors.push_back(c);
    // Starts at 1 because the point for 0, radius R at bodyTop, has just been added.
    for (int i = 1; i <= 3; ++i) {
        float a = kPi * 0.5f * static_cast<float>(i) / 3.f;
        profile.push_back({R * (0.55f + 0.45f * std::cos(a)), bodyTop + dome * std::sin(a)});
        colors.push_back(kMetal);
    }
    b.LatheBands(profile, colors, seg, true, true);

    if (level >= 6) {
        b.SetColor(trim);
        Ring(b, R, bodyBottom + 0.02f, 0.03f, 0.05f, seg);
        Ring(b, R, bodyTop - 0.02f, 0.03f, 0.05f, seg);
    }
    if (level >= 12) {
        b.SetColor(deep);
        for (int i = 0; i < 4; ++i) {
            float a = (45.f + 90.f * static_cast<float>(i)) * engine::kDeg2Rad;
            // Four rails on the diagonals leave the front and back free for the gauges. The turn
            // by the negative angle points each box's X side straight out from the axis.
            b.SetTransform(Translate(Vec3(std::cos(a) * R, 0, std::sin(a) * R)) *
                           RotateY(-(45.f + 90.f * static_cast<float>(i))));
            b.Box(Vec3(0, H * 0.5f, 0), Vec3(0.06f, bodyTop - bodyBottom, 0.06f));
        }
        b.ResetTransform();
    }
    if (level >= 18) {
        b.SetColor(kMetal);
        // The neck starts 0.01 inside the top and ends at H + 0.07, exactly where the wider lid
        // begins.
        b.Cylinder(Vec3(0, H - 0.01f, 0), 0.09f, 0.08f, 10);
        b.SetColor(trim);
        b.Cylinder(Vec3(0, H + 0.07f, 0), 0.12f, 0.04f, 10);
    }

    // Gauge windows front (-Z) and back (+Z): a dark frame and the fuel column inside it.
    const float gy0 = 0.18f * H, gy1 = 0.82f * H;
    const float colBottom = gy0 + 0.03f, colTop = gy1 - 0.03f;
    const float rest = 0.01f;  // column height when empty
    std::vector<std::pair<uint32_t, uint32_t>> columns;
    for (int side = -1; side <= 1; side += 2) {
        // The glass box reaches from R - 0.01 to R + 0.04, so its back is sunk into the shell. The
        // column below reaches R + 0.055 and stands 0.015 in front of the glass.
        float z = static_cast<float>(side) * (R + 0.015f);
        b.SetColor(kGlass);
        b.Box(Vec3(0, (gy0 + gy1) * 0.5f, z), Vec3(0.2f, gy1 - gy0, 0.05f));
        b.SetColor(kFuelColumnColor);
        // The vertex range of each column is noted so that the fill shape can find it again.
        uint32_t first = b.vertexCount();
        float zc = static_cast<float>(side) * (R + 0.045f);
        b.Box(Vec3(0, colBottom + rest * 0.5f, zc), Vec3(0.12f, rest, 0.02f));
        columns.push_back({first, b.vertexCount()});
    }
    engine::BlendShape fill;
    fill.name = kFillShape;
    // One delta per vertex, so this must come after the last piece; vertices added later would
    // have no entry.
    fill.deltaVertices.assign(b.vertexCount(), Vec3(0));
    auto& verts = b.mesh().vertices;
    for (auto [first, end] : columns)
        for (uint32_t i = first; i < end; ++i)
            if (verts[i].y > colBottom + rest * 0.5f)
                fill.deltaVertices[i] = Vec3(0, colTop - colBottom - rest, 0);
    b.mesh().blendShapes.push_back(std::move(fill));
    return b.Build();
}

std::shared_ptr<engine::Mesh> PartMeshes::HeatShield(int level) {
    level = std::clamp(level, 1, kDrawnLevels);
    const float t = LevelT(level);
    const float H = 0.9f + 0.9f * t;
    // Constant for all levels and equal to the radius at which each body in Rocket ends, so any
    // shield fits any body.
    const float R = 0.6f;
    const int seg = 18 + (level / 4) * 2;
    const Color c = LevelColor(level);
    const Color trim = Mix(c, Color::White(), 0.6f);
    const Color tiles = Mix(kSoot, c, 0.18f);
    MeshBuilder b("heatshield/" + std::to_string(level));

    // Profile: blunt at low levels, a sharper ogive as the level rises.
    const float sharp = 0.6f + 1.6f * t;
    std::vector<Vec2> profile;
    std::vector<Color> colors;
    const int steps = 8;
    const int tileSteps = 1 + level / 6;
    for (int i = 0; i <= steps; ++i) {
        float u = static_cast<float>(i) / steps;
        // The radius is R at u = 0 and 0 at u = 1. At level 1, halfway up, it is 0.6 * sqrt(1 -
        // 0.5^1.6), about 0.49. The fins and the upper ring below repeat this formula with a fixed
        // u and must change with it.
        float r = R * std::pow(std::max(0.f, 1.f - std::pow(u, 1.f + sharp)), 0.5f + 0.2f * t);
        profile.push_back({i == steps ? 0.f : r, H * u});
        // Tiles cover the lowest steps, and above them every third step is trim. Level 1 has tiles
        // on step 1 and trim on 3 and 6; level 18 has tiles on 1 to 4 and trim on 6 only.
        if (i > 0) colors.push_back(i <= tileSteps ? tiles : (i % 3 == 0 ? trim : c));
    }
    b.LatheBands(profile, colors, seg, true, false);

    if (level >= 4) {
        b.SetColor(trim);
        Ring(b, R, 0.04f, 0.03f, 0.07f, seg);
    }
    if (level >= 8) {
        b.SetColor(Shade(c, 0.6f));
        b.Lathe({{0.03f, H - 0.03f}, {0.012f, H + 0.18f * H}}, 8, false, true);
        b.SetColor(trim);
        b.Sphere(Vec3(0, H + 0.19f * H, 0), 0.035f, 6, 8);
    }
    if (level >= 12) {
        b.SetColor(Shade(c, 0.6f));
        // The shell's radius at 0.2 * H, a little above the fins' foot at 0.12 * H.
        float r = R * std::pow(1.f - std::pow(0.2f, 1.f + sharp), 0.5f + 0.2f * t);
        Fins(b, 4, r, 0.12f * H, 0.3f * H, 0.06f + 0.06f * t, 0.03f, 0.05f * H, 0.f);
    }
    if (level >= 17) {
        Porthole(b, R * 0.86f, 0.3f * H, 0.08f, false);
    }
    if (level >= 20) {
        b.SetColor(Mix(c, Color::White(), 0.85f));
        // Halfway up is also the profile's fifth point, so the ring covers the edge between two
        // colour bands.
        float r = R * std::pow(1.f - std::pow(0.5f, 1.f + sharp), 0.5f + 0.2f * t);
        Ring(b, r, 0.5f * H, 0.025f, 0.04f, seg);
    }
    return b.Build();
}

std::shared_ptr<engine::Mesh> PartMeshes::Rocket(int index) {
    index = std::clamp(index, 0, 7);
    static const Color kAccents[8] = {{0.9f, 0.22f, 0.2f, 1},   {0.2f, 0.45f, 0.9f, 1},
                                      {0.98f, 0.55f, 0.15f, 1}, {0.2f, 0.75f, 0.4f, 1},
                                      {0.55f, 0.3f, 0.85f, 1},  {0.98f, 0.8f, 0.15f, 1},
                                      {0.1f, 0.7f, 0.75f, 1},   {0.85f, 0.65f, 0.2f, 1}};
    const Color accent = kAccents[index];
    const Color hull = index == 7 ? Color{0.16f, 0.17f, 0.2f, 1} : Color{0.93f, 0.94f, 0.96f, 1};
    const Color deep = Shade(accent, 0.6f);
    const int seg = 28;
    MeshBuilder b("rocket/" + std::to_string(index));

    // Engine skirt under every body, then the body's own silhouette.
    b.SetColor(kDarkMetal);
    b.Lathe({{0.5f, 0}, {0.62f, 0.12f}, {0.6f, 0.3f}}, seg, true, false);
    std::vector<Vec2> p;
    std::vector<Color> col;
    // The colour paints the step that ends at this point; the first point ends no step, so its
    // colour is ignored. In the classic body the stripe runs from 1.4 to 1.7 because the point at
    // 1.7 carries the accent.
    auto add = [&](float r, float y, const Color& cc) {
        p.push_back({r, y});
        if (p.size() > 1) col.push_back(cc);
    };
    // Each silhouette starts at y = 0.3, where the skirt ends, and finishes with radius 0.6 at y =
    // 6. A new body has to keep that upper end so that the parts above still fit.
    switch (index) {
        case 0:  // classic: a straight tube with two stripes
            add(0.6f, 0.3f, hull);
            add(0.6f, 1.4f, hull);
            add(0.6f, 1.7f, accent);
            add(0.6f, 4.6f, hull);
            add(0.6f, 4.8f, accent);
            add(0.6f, 6.f, hull);
            break;
        case 1:  // barrel: swelling in the middle
            add(0.6f, 0.3f, hull);
            add(0.66f, 1.2f, hull);
            add(0.69f, 2.4f, accent);
            add(0.69f, 3.6f, hull);
            add(0.66f, 4.8f, accent);
            add(0.6f, 6.f, hull);
            break;
        case 2:  // two stages: a wide lower stage under a slimmer upper one
            add(0.68f, 0.3f, hull);
            add(0.68f, 2.6f, hull);
            add(0.68f, 2.8f, accent);
            add(0.6f, 3.2f, deep);
            add(0.6f, 5.4f, hull);
            add(0.6f, 6.f, accent);
            break;
        case 3:  // waist: narrowing towards the middle
            add(0.64f, 0.3f, hull);
            add(0.52f, 2.2f, accent);
            add(0.48f, 3.f, hull);
            add(0.52f, 3.8f, accent);
            add(0.6f, 5.5f, hull);
            add(0.6f, 6.f, hull);
            break;
        case 4:  // spire: a broad base tapering up
            add(0.72f, 0.3f, accent);
            add(0.7f, 1.f, hull);
            add(0.66f, 3.f, hull);
            add(0.62f, 4.5f, accent);
            add(0.6f, 5.f, hull);
            add(0.6f, 6.f, hull);
            break;
        case 5:  // ringed: straight with raised bands
            add(0.6f, 0.3f, hull);
            for (int i = 0; i < 4; ++i) {
                // The raised bands begin at 1, 2.2, 3.4 and 4.6, each 0.3 tall with sloping edges,
                // and the last ends at 4.9, below the window at 5.4.
                float y = 1.f + 1.2f * static_cast<float>(i);
                add(0.6f, y, hull);
                add(0.66f, y + 0.06f, accent);
                add(0.66f, y + 0.24f, accent);
                add(0.6f, y + 0.3f, accent);
            }
            add(0.6f, 6.f, hull);
            break;
        case 6:  // capsule: a rounded shoulder under a crew section
            add(0.62f, 0.3f, hull);
            add(0.62f, 3.4f, hull);
            add(0.66f, 3.7f, accent);
            add(0.66f, 4.f, accent);
            add(0.6f, 4.3f, hull);
            add(0.6f, 6.f, hull);
            break;
        default:  // twin pods: a slim core with side pods
            add(0.56f, 0.3f, hull);
            add(0.56f, 2.f, accent);
            add(0.56f, 2.2f, hull);
            add(0.58f, 5.4f, hull);
            add(0.6f, 5.6f, accent);
            add(0.6f, 6.f, accent);
            break;
    }
    b.LatheBands(p, col, seg, false, true);

    // Details come after the hull. Where a body has both fins and windows, the accent or deep
    // colour is set right before the fins, because Porthole changes the current colour.
    switch (index) {
        case 0:
            b.SetColor(accent);
            Fins(b, 3, 0.6f, 0.2f, 1.4f, 0.45f, 0.07f, 0.2f, 90.f);
            Porthole(b, 0.6f, 4.2f, 0.16f, true);
            break;
        case 1:
            b.SetColor(deep);
            Fins(b, 4, 0.62f, 0.25f, 1.1f, 0.35f, 0.06f, 0.25f);
            // 0.69 is the barrel's radius between 2.4 and 3.6, so the window sits on the widest
            // part.
            Porthole(b, 0.69f, 3.f, 0.18f, true);
            break;
        case 2:
            b.SetColor(accent);
            Fins(b, 4, 0.68f, 0.2f, 1.2f, 0.3f, 0.06f, 0.12f, 0.f);
            Porthole(b, 0.6f, 4.6f, 0.15f, true);
            break;
        case 3:
            b.SetColor(deep);
            Fins(b, 3, 0.6f, 0.3f, 1.8f, 0.55f, 0.06f, 0.3f, 90.f);
            Porthole(b, 0.6f, 4.8f, 0.15f, true);
            break;
        case 4:
            b.SetColor(accent);
            Fins(b, 4, 0.7f, 0.45f, 2.2f, 0.5f, 0.07f, 0.45f);
            Porthole(b, 0.66f, 3.6f, 0.14f, true);
            break;
        case 5:
            b.SetColor(deep);
            Fins(b, 3, 0.6f, 0.25f, 0.8f, 0.3f, 0.06f, 0.1f, 90.f);
            Porthole(b, 0.6f, 5.4f, 0.14f, true);
            break;
        case 6:
            for (int i = 0; i < 3; ++i)
                Porthole(b, 0.6f, 4.6f + 0.45f * static_cast<float>(i), 0.12f, true);
            b.SetColor(accent);
            Fins(b, 4, 0.62f, 0.2f, 1.f, 0.28f, 0.06f, 0.15f, 0.f);
            break;
        default:
            for (int side = -1; side <= 1; side += 2) {
                b.SetColor(hull == accent ? deep : Color{0.3f, 0.32f, 0.36f, 1});
                // The pods are centred 0.66 from the axis with radius 0.2, so they reach in to
                // 0.46 and overlap the 0.56 core instead of floating beside it.
                b.SetTransform(Translate(Vec3(0.66f * static_cast<float>(side), 0.4f, 0)));
                // The last point lies on the axis, so only the bottom needs a cap.
                b.Lathe({{0.16f, 0}, {0.2f, 0.3f}, {0.2f, 2.8f}, {0.12f, 3.3f}, {0, 3.45f}}, 14,
                        true, false);
                b.ResetTransform();
            }
            b.SetColor(accent);
            Porthole(b, 0.58f, 4.6f, 0.16f, true);
            break;
    }
    return b.Build();
}

}  // namespace render
