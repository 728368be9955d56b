/*
 * Builds the game's props from simple solids. Each public method makes its own MeshBuilder, sets a
 * colour and sometimes a transform, adds shapes, and returns the finished mesh. Colour and
 * transform are state of the builder that applies to the shapes added next, so the order of these
 * calls matters. Rod, StarOutline, Crate and Gem hold the shapes that several props share. Methods
 * that pick a shape by name return null for a name they don't know.
 */
#include "render/mesh/PropMeshes.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "render/mesh/MeshBuilder.h"
#include "render/mesh/MeshMath.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

using meshmath::kPi;
// Shared palette: kGold, for one, colours the box bands, the star and the coin, so a change here
// shows in several props.
const Color kSteel{0.55f, 0.58f, 0.63f, 1};
const Color kDark{0.18f, 0.19f, 0.22f, 1};
const Color kYellow{0.98f, 0.8f, 0.15f, 1};
const Color kGold{1.f, 0.78f, 0.2f, 1};
const Color kDeepGold{0.82f, 0.55f, 0.1f, 1};
const Color kConcrete{0.62f, 0.64f, 0.68f, 1};
const Color kWood{0.72f, 0.45f, 0.22f, 1};
const Color kPurple{0.5f, 0.22f, 0.78f, 1};
const Color kGem{0.35f, 0.9f, 1.f, 1};

using meshmath::Translate;
Mat4 Rotate(float degrees, const Vec3& axis) {
    return glm::rotate(Mat4(1.f), degrees * engine::kDeg2Rad, axis);
}

// A thin rod from a to b (lathed, so it reads round from every side).
void Rod(MeshBuilder& b, const Vec3& a, const Vec3& c, float radius, int segments = 6) {
    Vec3 d = c - a;
    float len = glm::length(d);
    // A rod without length has no direction; dividing by len would give NaN vertices.
    if (len < 1e-5f) return;
    engine::Quat q = glm::rotation(Vec3(0, 1, 0), d / len);
    b.SetTransform(Translate(a) * glm::mat4_cast(q));
    b.Lathe({{radius, 0}, {radius, len}}, segments, false, false);
    b.ResetTransform();
}

// Ten points 36 degrees apart, starting at the top and going counter-clockwise, with tips at even
// places and notches at odd ones: 90 degrees outer, 126 inner, 162 outer.
std::vector<Vec2> StarOutline(float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.f;
        float r = i % 2 == 0 ? outer : inner;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// A box with a band round it and a lock on the front face (-Z).
void Crate(MeshBuilder& b, const Color& body, const Color& band, float s) {
    b.SetColor(body);
    b.Box(Vec3(0, s * 0.4f, 0), Vec3(s, s * 0.8f, s));
    b.SetColor(Shade(body, 1.25f));
    b.Box(Vec3(0, s * 0.9f, 0), Vec3(s * 1.06f, s * 0.2f, s * 1.06f));
    b.SetColor(band);
    // Two crossed slabs, 2% larger than the body, form the straps. They stand 0.01s proud of the
    // body and of the lid's top, which keeps the faces from flickering in one plane; at the sides
    // the wider lid hides them.
    b.Box(Vec3(0, s * 0.5f, 0), Vec3(s * 1.02f, s * 1.02f, s * 0.14f));
    b.Box(Vec3(0, s * 0.5f, 0), Vec3(s * 0.14f, s * 1.02f, s * 1.02f));
    // Reaches from 0.66s to 0.9s, across the seam between body and lid at 0.8s, and stands 0.04s
    // out from the lid's front.
    b.Box(Vec3(0, s * 0.78f, -s * 0.53f), Vec3(s * 0.2f, s * 0.24f, s * 0.08f));
}

// A cut stone round c: a flat eight-sided table 0.45r above the girdle, and a point 1.1r below it.
// Takes the builder's current colour as its base, so set that first.
void Gem(MeshBuilder& b, const Vec3& c, float r) {
    const int n = 8;
    const Color base = b.color();
    Vec3 top = c + Vec3(0, r * 0.45f, 0), bottom = c - Vec3(0, r * 1.1f, 0);
    for (int i = 0; i < n; ++i) {
        float a0 = 2.f * kPi * static_cast<float>(i) / n,
              a1 = 2.f * kPi * static_cast<float>(i + 1) / n;
        Vec3 g0 = c + Vec3(std::cos(a0) * r, 0, std::sin(a0) * r);
        Vec3 g1 = c + Vec3(std::cos(a1) * r, 0, std::sin(a1) * r);
        Vec3 t0 = c + Vec3(std::cos(a0) * r * 0.55f, r * 0.45f, std::sin(a0) * r * 0.55f);
        Vec3 t1 = c + Vec3(std::cos(a1) * r * 0.55f, r * 0.45f, std::sin(a1) * r * 0.55f);
        // Neighbouring facets alternate in brightness, and the lower ones are a step darker, so
        // the cut shows even in flat light.
        b.SetColor(i % 2 == 0 ? base : Shade(base, 1.25f));
        // The centre c lies inside the stone and serves as the point the facets face away from.
        b.FlatQuad(g0, g1, t1, t0, &c);
        b.FlatTriangle(t0, t1, top, &c);
        b.SetColor(i % 2 == 0 ? Shade(base, 0.8f) : base);
        b.FlatTriangle(g1, g0, bottom, &c);
    }
    // The facets changed the colour, so the caller's is put back.
    b.SetColor(base);
}

}  // namespace

std::shared_ptr<engine::Mesh> PropMeshes::Mount() {
    MeshBuilder b("mount");
    b.SetColor(kSteel);
    b.Lathe({{0.35f, 0}, {0.35f, 0.06f}, {0.3f, 0.1f}}, 20, true, true);
    b.SetColor(kYellow);
    // The stripe's radius is 0.01 more than the base's, so it lies over the steel instead of in
    // the same surface.
    b.Lathe({{0.36f, 0.02f}, {0.36f, 0.05f}}, 20, false, false);
    b.SetColor(kDark);
    for (int i = 0; i < 4; ++i) {
        // Turns a block that sits at x = 0.24 to 45, 135, 225 and 315 degrees.
        b.SetTransform(Rotate(45.f + 90.f * static_cast<float>(i), Vec3(0, 1, 0)));
        b.Box(Vec3(0.24f, 0.14f, 0), Vec3(0.08f, 0.1f, 0.06f));
    }
    b.ResetTransform();
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::LaunchPad() {
    MeshBuilder b("launchpad");
    b.SetColor(kConcrete);
    // The top is left open at radius 2.3; the discs that follow carry on inwards from there at the
    // same height, each starting at the radius where the last one ended.
    b.LatheBands({{3.2f, 0}, {3.2f, 0.35f}, {3.0f, 0.5f}, {2.3f, 0.5f}},
                 {kConcrete, kYellow, kConcrete}, 8, true, false);
    b.SetColor(kDark);
    b.Lathe({{2.3f, 0.5f}, {1.2f, 0.5f}}, 8, false, false);
    b.SetColor(kYellow);
    b.Lathe({{1.2f, 0.5f}, {1.0f, 0.5f}}, 32, false, false);
    b.SetColor(kSteel);
    b.Lathe({{1.0f, 0.5f}, {0.95f, 0.52f}, {0, 0.52f}}, 32, false, false);
    // Four lamp posts round the rim.
    for (int i = 0; i < 4; ++i) {
        float a = (45.f + 90.f * static_cast<float>(i)) * engine::kDeg2Rad;
        // Radius 2.7 stands the posts on the flat concrete between 2.3 and 3.0, at its height of
        // 0.5.
        Vec3 p(std::cos(a) * 2.7f, 0.5f, std::sin(a) * 2.7f);
        b.SetColor(kDark);
        b.Cylinder(p, 0.06f, 0.9f, 8);
        b.SetColor(kYellow);
        // The lamp's centre is 0.05 above the post's end and its radius 0.11, so it swallows the
        // end.
        b.Sphere(p + Vec3(0, 0.95f, 0), 0.11f, 6, 10);
    }
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::Elevator() {
    MeshBuilder b("elevator");
    b.SetColor(kConcrete);
    b.Box(Vec3(0, 0.1f, 0), Vec3(2.2f, 0.2f, 2.2f));
    b.SetColor(kYellow);
    for (int i = 0; i < 4; ++i) {
        // The bits of i choose the corner: bit 0 the side in x, bit 1 the side in z, so 0 to 3
        // visit each corner once.
        float x = i & 1 ? 1.02f : -1.02f, z = i & 2 ? 1.02f : -1.02f;
        b.Box(Vec3(x, 1.8f, z), Vec3(0.14f, 3.2f, 0.14f));
    }
    // Rails on the back and both sides at two heights. The front (-Z) gets just the upper one,
    // added after the loop, which leaves the way in open.
    for (float y : {3.35f, 1.1f}) {
        b.Box(Vec3(0, y, 1.02f), Vec3(2.18f, 0.1f, 0.1f));
        b.Box(Vec3(-1.02f, y, 0), Vec3(0.1f, 0.1f, 2.18f));
        b.Box(Vec3(1.02f, y, 0), Vec3(0.1f, 0.1f, 2.18f));
    }
    b.Box(Vec3(0, 3.35f, -1.02f), Vec3(2.18f, 0.1f, 0.1f));
    b.SetColor(kDark);
    b.Box(Vec3(0, 0.21f, -0.95f), Vec3(2.0f, 0.03f, 0.12f));
    return b.Build();
}

// Stands with its feet at y = 0 and looks towards -Z; the helmet tops out at 1.73.
std::shared_ptr<engine::Mesh> PropMeshes::Character() {
    MeshBuilder b("character");
    const Color suit{0.97f, 0.55f, 0.18f, 1}, white{0.95f, 0.95f, 0.97f, 1};
    b.SetColor(kDark);
    b.Box(Vec3(-0.12f, 0.05f, -0.03f), Vec3(0.16f, 0.1f, 0.28f));
    b.Box(Vec3(0.12f, 0.05f, -0.03f), Vec3(0.16f, 0.1f, 0.28f));
    b.SetColor(suit);
    b.Cylinder(Vec3(-0.12f, 0.1f, 0), 0.08f, 0.7f, 10);
    b.Cylinder(Vec3(0.12f, 0.1f, 0), 0.08f, 0.7f, 10);
    b.Lathe({{0.2f, 0.78f}, {0.23f, 0.95f}, {0.24f, 1.25f}, {0.2f, 1.38f}, {0.08f, 1.42f}}, 16,
            true, true);
    b.SetColor(white);
    b.Lathe({{0.245f, 1.0f}, {0.245f, 1.06f}}, 16, false, false);
    // Arms hang a little out from the shoulders.
    b.SetColor(suit);
    // The hands added below are centred near the lower ends of these rods and wider than them, so
    // they cover those ends.
    Rod(b, Vec3(-0.27f, 1.32f, 0), Vec3(-0.33f, 0.86f, 0), 0.06f, 8);
    Rod(b, Vec3(0.27f, 1.32f, 0), Vec3(0.33f, 0.86f, 0), 0.06f, 8);
    b.SetColor(white);
    b.Sphere(Vec3(-0.33f, 0.84f, 0), 0.07f, 6, 8);
    b.Sphere(Vec3(0.33f, 0.84f, 0), 0.07f, 6, 8);
    // Helmet with a dark visor facing -Z, and a small backpack.
    b.Sphere(Vec3(0, 1.56f, 0), 0.17f, 10, 14);
    b.SetColor({0.1f, 0.18f, 0.35f, 1});
    b.SetTransform(Translate(Vec3(0, 1.57f, -0.07f)) *
                   glm::scale(Mat4(1.f), Vec3(1.f, 0.7f, 0.7f)));
    b.Sphere(Vec3(0), 0.14f, 8, 12);
    b.ResetTransform();
    b.SetColor(white);
    b.Box(Vec3(0, 1.12f, 0.25f), Vec3(0.34f, 0.4f, 0.14f));
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::Desk() {
    MeshBuilder b("desk");
    const Color top{0.36f, 0.42f, 0.52f, 1};
    b.SetColor(top);
    // The working surface is at y = 0, so things set on the desk need no height offset; the legs
    // reach down to -1.1.
    b.Box(Vec3(0, -0.1f, 0), Vec3(5.2f, 0.2f, 3.6f));
    b.SetColor(kYellow);
    b.Box(Vec3(0, -0.1f, -1.82f), Vec3(5.24f, 0.22f, 0.06f));
    b.SetColor(kDark);
    b.Box(Vec3(0, -0.1f, 1.82f), Vec3(5.24f, 0.22f, 0.06f));
    b.Box(Vec3(-2.62f, -0.1f, 0), Vec3(0.06f, 0.22f, 3.6f));
    b.Box(Vec3(2.62f, -0.1f, 0), Vec3(0.06f, 0.22f, 3.6f));
    for (int i = 0; i < 4; ++i) {
        float x = i & 1 ? 2.35f : -2.35f, z = i & 2 ? 1.55f : -1.55f;
        // Spans -1.1 to -0.2, meeting the underside of the top.
        b.Box(Vec3(x, -0.65f, z), Vec3(0.2f, 0.9f, 0.2f));
    }
    b.SetColor(kSteel);
    b.Box(Vec3(0, -0.8f, 0), Vec3(4.6f, 0.06f, 3.0f));
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::DeskSlot() {
    MeshBuilder b("deskslot");
    b.SetColor({0.78f, 0.84f, 0.9f, 1});
    // The plate's top is at 0.06, and the border rises to 0.12 around it.
    b.Box(Vec3(0, 0.03f, 0), Vec3(0.9f, 0.06f, 0.9f));
    b.SetColor({0.48f, 0.56f, 0.68f, 1});
    b.Box(Vec3(0, 0.06f, -0.47f), Vec3(1.0f, 0.12f, 0.06f));
    b.Box(Vec3(0, 0.06f, 0.47f), Vec3(1.0f, 0.12f, 0.06f));
    // The side strips are 0.88 long to fit between the front and back ones, whose inner faces are
    // at -0.44 and 0.44, so the corners don't overlap.
    b.Box(Vec3(-0.47f, 0.06f, 0), Vec3(0.06f, 0.12f, 0.88f));
    b.Box(Vec3(0.47f, 0.06f, 0), Vec3(0.06f, 0.12f, 0.88f));
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::SellSlot() {
    MeshBuilder b("sellslot");
    b.SetColor({0.35f, 0.78f, 0.42f, 1});
    // Plate and border have the same measurements as in DeskSlot; change both together to keep the
    // two slots matching.
    b.Box(Vec3(0, 0.03f, 0), Vec3(0.9f, 0.06f, 0.9f));
    b.SetColor({0.18f, 0.5f, 0.26f, 1});
    b.Box(Vec3(0, 0.06f, -0.47f), Vec3(1.0f, 0.12f, 0.06f));
    b.Box(Vec3(0, 0.06f, 0.47f), Vec3(1.0f, 0.12f, 0.06f));
    b.Box(Vec3(-0.47f, 0.06f, 0), Vec3(0.06f, 0.12f, 0.88f));
    b.Box(Vec3(0.47f, 0.06f, 0), Vec3(0.06f, 0.12f, 0.88f));
    b.SetColor(kGold);
    // The coin starts at the plate's top, 0.06, and ends at 0.12, level with the border.
    b.Lathe({{0.28f, 0.06f}, {0.28f, 0.1f}, {0.24f, 0.11f}}, 24, false, false);
    b.SetColor(kDeepGold);
    b.Lathe({{0.24f, 0.11f}, {0.2f, 0.11f}, {0.2f, 0.12f}, {0, 0.12f}}, 24, false, false);
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::LootBox() {
    MeshBuilder b("lootbox");
    Crate(b, kWood, kGold, 0.8f);
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::VipBox() {
    MeshBuilder b("vipbox");
    Crate(b, kPurple, kGold, 0.8f);
    b.SetColor(kGem);
    // The stone's lower tip is at 1.12 - 1.1 * 0.16 = 0.944, so it floats about 0.14 above the lid
    // at 0.8.
    Gem(b, Vec3(0, 1.12f, 0), 0.16f);
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::Star() {
    MeshBuilder b("star");
    b.SetColor(kGold);
    b.ExtrudeXY(StarOutline(0.5f, 0.21f), 0.16f, Vec2(0));
    b.SetColor(Mix(kGold, Color::White(), 0.5f));
    // Shifts the thin pale star towards -Z, so that it stands out from the gold one's front.
    b.SetTransform(Translate(Vec3(0, 0, -0.085f)));
    b.ExtrudeXY(StarOutline(0.3f, 0.13f), 0.02f, Vec2(0));
    b.ResetTransform();
    return b.Build();
}

// The items are built round the origin, where the halo has its centre, unlike LootBox and VipBox,
// which stand on it. A caller must be ready for null when the kind is not one of the three.
std::shared_ptr<engine::Mesh> PropMeshes::Collectable(const std::string& kind) {
    Color halo;
    MeshBuilder b("collectable/" + kind);
    if (kind == "lootbox") {
        // Half the crate's height of 0.8, which centres it in the halo.
        b.SetTransform(Translate(Vec3(0, -0.4f, 0)));
        Crate(b, kWood, kGold, 0.8f);
        halo = {1.f, 0.85f, 0.4f, 1};
    } else if (kind == "vipbox") {
        // Slightly lower than the plain box, to make room for the gem: its top ends at 1.192 -
        // 0.45 = 0.742, still inside the halo's inner radius of 0.78.
        b.SetTransform(Translate(Vec3(0, -0.45f, 0)));
        Crate(b, kPurple, kGold, 0.8f);
        b.SetColor(kGem);
        Gem(b, Vec3(0, 1.12f, 0), 0.16f);
        halo = {0.85f, 0.55f, 1.f, 1};
    } else if (kind == "star") {
        b.SetColor(kGold);
        b.ExtrudeXY(StarOutline(0.6f, 0.25f), 0.18f, Vec2(0));
        halo = {1.f, 0.95f, 0.55f, 1};
    } else {
        return nullptr;
    }
    // Halo ring in the XY plane, so it frames the item as seen from the camera.
    b.SetColor(halo);
    b.SetTransform(Rotate(90.f, Vec3(1, 0, 0)));
    // A closed outline, its first point repeated, gives a solid ring 0.12 wide and 0.06 thick. It
    // is lathed about Y, and the quarter turn lays that axis along Z.
    b.Lathe({{0.78f, -0.03f}, {0.9f, -0.03f}, {0.9f, 0.03f}, {0.78f, 0.03f}, {0.78f, -0.03f}}, 40,
            false, false);
    b.ResetTransform();
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::Arrow() {
    MeshBuilder b("arrow");
    b.SetColor({0.35f, 1.f, 0.55f, 1});
    // The tail's middle is at the origin and the tip at y = 1, so turning or stretching the arrow
    // leaves its tail in place.
    b.ExtrudeXY({{-0.08f, 0},
                 {0.08f, 0},
                 {0.08f, 0.62f},
                 {0.2f, 0.62f},
                 {0, 1.f},
                 {-0.2f, 0.62f},
                 {-0.08f, 0.62f}},
                0.04f, Vec2(0, 0.6f));
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::Coin() {
    MeshBuilder b("coin");
    // Lathed lying flat, then stood up so that its top, with the raised centre, faces -Z.
    b.SetTransform(Rotate(-90.f, Vec3(1, 0, 0)));
    b.SetColor(kGold);
    b.Lathe({{0.25f, -0.025f}, {0.25f, 0.025f}, {0.2f, 0.025f}}, 28, true, false);
    b.SetColor(kDeepGold);
    b.Lathe({{0.2f, 0.025f}, {0.18f, 0.035f}, {0, 0.035f}}, 28, false, false);
    b.ResetTransform();
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::Diamond() {
    MeshBuilder b("diamond");
    b.SetColor(kGem);
    // At this height the stone spans about -0.195 to 0.193, nearly centred on the origin, although
    // its lower part is much the longer.
    Gem(b, Vec3(0, 0.08f, 0), 0.25f);
    return b.Build();
}

// The origin is where the lines meet. The rim is at y = 2 and the canopy, flattened to 0.75 of its
// radius, peaks at 2 + 1.05 = 3.05.
std::shared_ptr<engine::Mesh> PropMeshes::Parachute() {
    MeshBuilder b("parachute");
    const Color red{0.95f, 0.25f, 0.22f, 1}, white{0.97f, 0.97f, 0.97f, 1};
    const float R = 1.4f, base = 2.0f;
    const int gores = 10, rings = 5;
    // Outer shell and a slightly smaller inner shell, so the canopy shows from below too.
    for (int shell = 0; shell < 2; ++shell) {
        float rr = shell == 0 ? R : R * 0.97f;
        float sign = shell == 0 ? 1.f : -1.f;
        for (int g = 0; g < gores; ++g) {
            b.SetColor(g % 2 == 0 ? red : white);
            // Each gore gets twelve vertices of its own, so red and white don't blend along the
            // seams.
            uint32_t first = b.vertexCount();
            for (int r = 0; r <= rings; ++r) {
                float phi = 0.5f * kPi * static_cast<float>(r) / rings;  // 0 top .. pi/2 rim
                for (int k = 0; k <= 1; ++k) {
                    float t = 2.f * kPi * static_cast<float>(g + k) / gores;
                    Vec3 n(std::sin(phi) * std::cos(t), std::cos(phi) * 0.75f,
                           std::sin(phi) * std::sin(t));
                    Vec3 p = Vec3(0, base, 0) + Vec3(n.x * rr, n.y * rr, n.z * rr);
                    // The inner shell's normals are flipped, so it is lit as a surface facing
                    // down.
                    b.AddVertex(p, glm::normalize(n) * sign);
                }
            }
            for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
                // Vertices lie in pairs, left and right edge, one pair per ring. At the top both
                // of a pair fall on the same point, so the first triangle there has no area.
                uint32_t a = first + 2 * r;
                b.AddTriangle(a, a + 1, a + 3);
                b.AddTriangle(a, a + 3, a + 2);
            }
        }
    }
    // The rim between the two shells, facing down: no gap to see through from below.
    for (int g = 0; g < gores; ++g) {
        b.SetColor(g % 2 == 0 ? red : white);
        const float t0 = 2.f * kPi * static_cast<float>(g) / gores,
                    t1 = 2.f * kPi * static_cast<float>(g + 1) / gores;
        // A point above the rim for the quads to face away from, which turns them downwards.
        const Vec3 above(0, base + 1.f, 0);
        auto at = [&](float t, float r) { return Vec3(std::cos(t) * r, base, std::sin(t) * r); };
        b.FlatQuad(at(t0, R), at(t1, R), at(t1, R * 0.97f), at(t0, R * 0.97f), &above);
    }
    b.SetColor({0.85f, 0.85f, 0.8f, 1});
    // Steps by two, so five lines run from the origin to the rim, each at the starting edge of a
    // red gore.
    for (int g = 0; g < gores; g += 2) {
        float t = 2.f * kPi * static_cast<float>(g) / gores;
        Rod(b, Vec3(0), Vec3(std::cos(t) * R, base, std::sin(t) * R), 0.012f, 4);
    }
    return b.Build();
}

// White shapes one unit across, centred on the origin, so a scale is directly the size. The kind
// is also the mesh's name, and an unknown kind gives null.
std::shared_ptr<engine::Mesh> PropMeshes::Primitive(const std::string& kind) {
    MeshBuilder b(kind);
    b.SetColor(Color::White());
    if (kind == "cube") {
        b.Box(Vec3(0), Vec3(1));
    } else if (kind == "sphere") {
        b.Sphere(Vec3(0), 0.5f, 16, 24);
    } else if (kind == "cylinder") {
        b.Cylinder(Vec3(0, -0.5f, 0), 0.5f, 1.f, 24);
    } else if (kind == "cone") {
        b.Lathe({{0.5f, -0.5f}, {0, 0.5f}}, 24, true, false);
    } else if (kind == "quad") {
        // No reference point is passed here, so the order of the corners counts: it runs
        // counter-clockwise as seen from -Z.
        b.FlatQuad(Vec3(-0.5f, -0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(0.5f, 0.5f, 0),
                   Vec3(0.5f, -0.5f, 0));
    } else {
        return nullptr;
    }
    return b.Build();
}

std::shared_ptr<engine::Mesh> PropMeshes::MissingCube() {
    MeshBuilder b("missing");
    // Magenta, which no other prop here uses, so it stands out at once.
    b.SetColor({1.f, 0.f, 1.f, 1.f});
    b.Box(Vec3(0), Vec3(0.25f));
    return b.Build();
}

}  // namespace render
