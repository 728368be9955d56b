// The procedural mesh library: every id gives a clean, drawable mesh; parts grow with their
// level; the fuel tank's column rises with its Fill blend shape; unknown ids fall back safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "render/mesh/LevelColor.h"
#include "render/mesh/MeshLibrary.h"
#include "render/mesh/PartMeshes.h"
#include "render/mesh/PlanetMeshes.h"

using engine::Color;
using engine::Vec3;
using render::MeshLibrary;

namespace {

// isfinite rejects NaN as well as both infinities, so one bad component fails the whole vector.
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The column is recognised by exact colour equality, so the tests that use this hold only while no
// other part of a tank shares that colour.
bool IsFuelColumn(const Color& c) {
    return c == render::PartMeshes::kFuelColumnColor;
}

// Captures warning lines for the life of the object.
struct LogCapture {
    // Text of each line logged above Info level, copied into owned strings because a string_view
    // may not outlive the sink call.
    std::vector<std::string> lines;
    // The sink that was active before this capture, put back by the destructor.
    engine::Log::Sink previous;
    LogCapture() {
        // The lambda holds this, so the object must stay at the same address while its sink is
        // installed. Use it as a local and don't copy or move it.
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) lines.emplace_back(text);
        });
    }
    // Captures that overlap must end in reverse order of creation, or an older sink would be put
    // back too early. Scoped locals give that order.
    ~LogCapture() { engine::Log::SetSink(previous); }
};

// The distinct vertex colours of a mesh, in first-seen order.
std::vector<Color> colours(const engine::Mesh& m) {
    // Comparing two results checks the order of first appearance as well as the set of colours, so
    // two meshes match only if their bands are built in the same sequence.
    std::vector<Color> distinct;
    for (const Color& c : m.colors)
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    return distinct;
}

}  // namespace

TEST(MeshLibrary, EveryIdIsACleanMeshWithOutwardUnitNormals) {
    // Installed before the first Get here, so that a warning raised while a mesh is fetched or
    // checked fails the test at the end.
    LogCapture log;
    for (const std::string& id : MeshLibrary::Ids()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(MeshLibrary::Has(id));
        auto mesh = MeshLibrary::Get(id);
        // The fatal ASSERT forms guard what follows: a null mesh or a normals or colours array of
        // the wrong length would make the loops below read invalid memory.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, id);
        ASSERT_FALSE(mesh->vertices.empty());
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
        // Get hands out a shared mesh, so Validate runs on a private copy and cannot alter what
        // other callers of the library see.
        engine::Mesh copy = *mesh;
        EXPECT_TRUE(copy.Validate()) << "nothing for Validate to mend";
        // Faults are counted and checked once after the loops, which gives one failure per kind
        // and mesh instead of one for every vertex.
        int badNormals = 0, badColours = 0, inward = 0;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vec3& n = mesh->normals[i];
            // The Finite tests are needed beside the length test: with a NaN normal the comparison
            // with 1e-3 is false, and the vertex would pass.
            if (!Finite(mesh->vertices[i]) || !Finite(n) || std::fabs(glm::length(n) - 1.f) > 1e-3f)
                ++badNormals;
            const Color& c = mesh->colors[i];
            // Written as a negated range check so that NaN, which fails both comparisons, counts
            // as a bad colour.
            for (float ch : {c.r, c.g, c.b, c.a})
                if (!(ch >= 0.f && ch <= 1.f)) ++badColours;
        }
        // Steps through whole triangles; t + 2 keeps the last read inside the index list.
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
            ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
            // The cross product of two edges points to the side from which the winding runs
            // counter-clockwise, and its length is twice the triangle's area.
            Vec3 cr = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                 mesh->vertices[c] - mesh->vertices[a]);
            // The three vertex normals are summed because only the sign matters. A triangle with
            // no area gives 0 and is counted too, because of the <= comparison.
            if (glm::dot(cr, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) <= 0) ++inward;
        }
        EXPECT_EQ(badNormals, 0) << "vertices or normals not finite, or normals not unit";
        EXPECT_EQ(badColours, 0);
        EXPECT_EQ(inward, 0) << "triangles wound against their normals would be culled";
        EXPECT_TRUE(Finite(mesh->bounds().size()));
    }
    // The streamed front() is evaluated only when the expectation fails, and then lines holds at
    // least one entry.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(MeshLibrary, PartsGrowAndGainDetailWithLevel) {
    // Height limits for the two ends of a family: the least height at level 1 and the greatest at
    // level 23.
    struct Family {
        const char* prefix;
        float minHeight1, maxHeight23;
    };
    for (const Family& f : {Family{"booster/", 1.4f, 2.8f}, Family{"fueltank/", 1.1f, 2.3f},
                            Family{"heatshield/", 0.8f, 2.3f}}) {
        SCOPED_TRACE(f.prefix);
        // The running values start at 0, so level 1 must already have a positive height. Each
        // later level is compared with the one just before it.
        float lastHeight = 0, lastWidth = 0;
        size_t lastTriangles = 0;
        for (int level = 1; level <= 23; ++level) {
            auto m = MeshLibrary::Get(f.prefix + std::to_string(level));
            const auto& b = m->bounds();
            EXPECT_NEAR(b.min().y, 0.f, 1e-3f) << "parts stand on their origin, level " << level;
            // Height must strictly increase, while width and index count may stay equal between
            // levels. Width also gets a slack of 1e-4 for rounding.
            EXPECT_GT(b.size().y, lastHeight) << "taller at level " << level;
            EXPECT_GE(b.size().x + 1e-4f, lastWidth) << "no narrower at level " << level;
            EXPECT_GE(m->indices.size(), lastTriangles) << "no less detail at level " << level;
            lastHeight = b.size().y;
            lastWidth = b.size().x;
            lastTriangles = m->indices.size();
        }
        EXPECT_GE(MeshLibrary::Get(std::string(f.prefix) + "1")->bounds().size().y, f.minHeight1);
        EXPECT_LE(lastHeight, f.maxHeight23);
        // Both sides are index counts, three per triangle, so the ratio is that of the triangles.
        // After the loop lastTriangles belongs to level 23: if level 1 had 300 indices, level 23
        // would need more than 600.
        EXPECT_GT(lastTriangles, 2 * MeshLibrary::Get(std::string(f.prefix) + "1")->indices.size());
    }
    const auto& booster1 = MeshLibrary::Get("booster/1")->bounds();
    EXPECT_NEAR(booster1.size().x, 0.55f, 0.1f) << "a low booster is about 0.6 m wide";
    EXPECT_NEAR(booster1.size().y, 1.5f, 0.05f);
    EXPECT_NEAR(MeshLibrary::Get("booster/23")->bounds().size().y, 2.5f, 0.2f);
    EXPECT_NEAR(MeshLibrary::Get("heatshield/1")->bounds().size().x, 1.2f, 0.1f)
        << "the nose cone's base matches the rocket body";
}

TEST(MeshLibrary, RocketBodiesShareFootprintButDifferInSilhouette) {
    // One profile per rocket, each with twelve radii from bottom to top, compared pair by pair
    // once all are gathered.
    std::vector<std::vector<float>> silhouettes;
    for (int i = 0; i <= 7; ++i) {
        SCOPED_TRACE(i);
        auto m = MeshLibrary::Get("rocket/" + std::to_string(i));
        const auto& b = m->bounds();
        EXPECT_NEAR(b.min().y, 0.f, 1e-3f);
        // The slicing below relies on this height: 6 divided into steps of 0.5 gives the twelve
        // slots.
        EXPECT_NEAR(b.size().y, 6.f, 0.05f);
        EXPECT_GT(b.size().x, 1.15f);
        EXPECT_LT(b.size().x, 2.4f);
        // Widest radius in each of twelve height slices.
        std::vector<float> profile(12, 0.f);
        for (const Vec3& v : m->vertices) {
            // A vertex at y = 2.7 gives 5.4 and lands in slot 5. The rim at y = 6 gives 12 and is
            // clamped to 11, and a y slightly below 0 goes to slot 0.
            int slot = std::min(11, std::max(0, static_cast<int>(v.y / 0.5f)));
            // hypot of x and z is the distance from the vertical axis. A slice that holds no
            // vertex keeps its radius of 0.
            profile[static_cast<size_t>(slot)] =
                std::max(profile[static_cast<size_t>(slot)], std::hypot(v.x, v.z));
        }
        silhouettes.push_back(profile);
    }
    // b starts after a, so each of the 28 pairs of the eight rockets is compared once and none
    // with itself.
    for (size_t a = 0; a < silhouettes.size(); ++a)
        for (size_t b = a + 1; b < silhouettes.size(); ++b) {
            // The differences of all slices are added up, so one slice that differs by 0.11 is
            // enough, as are several smaller differences.
            float diff = 0;
            for (size_t k = 0; k < 12; ++k)
                diff += std::fabs(silhouettes[a][k] - silhouettes[b][k]);
            EXPECT_GT(diff, 0.1f) << "rockets " << a << " and " << b << " look alike";
        }
}

TEST(MeshLibrary, FuelTankFillRaisesOnlyTheColumn) {
    for (int level : {1, 9, 23}) {
        SCOPED_TRACE(level);
        auto m = MeshLibrary::Get("fueltank/" + std::to_string(level));
        int fill = m->GetBlendShapeIndex(render::PartMeshes::kFillShape);
        // A negative index must stop the test here, because the cast to size_t below would turn it
        // into a huge subscript.
        ASSERT_GE(fill, 0);
        const auto& delta = m->blendShapes[static_cast<size_t>(fill)].deltaVertices;
        // Deltas run parallel to the vertices, which lets the loop use one index for position,
        // colour and movement.
        ASSERT_EQ(delta.size(), m->vertices.size());
        // Sentinels beyond any part's size, so the first column vertex replaces all three.
        float emptyTop = -1e9f, fullTop = -1e9f, bottom = 1e9f;
        int columnVertices = 0;
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            // Vertices outside the column must have a delta of exactly zero; no tolerance is
            // allowed, since even a tiny drift would mean the shape touches the tank's shell.
            if (!IsFuelColumn(m->colors[i])) {
                EXPECT_EQ(delta[i], Vec3(0)) << "only the fuel column moves, vertex " << i;
                continue;
            }
            ++columnVertices;
            // With x and z at exactly 0 the column moves straight up and keeps its cross-section.
            EXPECT_EQ(delta[i].x, 0.f);
            EXPECT_EQ(delta[i].z, 0.f);
            emptyTop = std::max(emptyTop, m->vertices[i].y);
            // Adding the whole delta gives the position at full weight, so both tops come from the
            // resting mesh and no weight has to be set on the shared object.
            fullTop = std::max(fullTop, m->vertices[i].y + delta[i].y);
            bottom = std::min(bottom, m->vertices[i].y);
        }
        ASSERT_GT(columnVertices, 0) << "the column is marked by its colour";
        const float height = m->bounds().size().y;
        // For a tank 2 units high, the empty column must be less than 0.04 thick and the full one
        // more than 1 high.
        EXPECT_LT(emptyTop - bottom, 0.02f * height) << "weight 0 is an empty column";
        EXPECT_GT(fullTop - bottom, 0.5f * height) << "weight 100 fills most of the tank";
        EXPECT_LT(fullTop, m->bounds().max().y) << "a full column stays inside the tank";
    }
}

TEST(MeshLibrary, UnknownIdsAndAliases) {
    LogCapture log;
    auto a = MeshLibrary::Get("spaceship/9");
    auto b = MeshLibrary::Get("spaceship/9");
    ASSERT_NE(a, nullptr);
    // Compares the pointers: both requests must return the same fallback object, not two equal
    // cubes.
    EXPECT_EQ(a, b);
    // Fatal because the next line reads lines[0]. The exact count also means the second Get must
    // not log again.
    ASSERT_EQ(log.lines.size(), 1u) << "an unknown id is logged once";
    EXPECT_NE(log.lines[0].find("spaceship/9"), std::string::npos);
    EXPECT_EQ(a->colors.front(), (Color{1, 0, 1, 1}));
    EXPECT_LT(a->bounds().size().x, 0.5f) << "a small cube, not a huge one";

    // These cover numbers just outside a range, a sign, trailing characters, a missing number and
    // unknown names. Parsing must be strict: "booster/5x" may not be read as level 5.
    for (const char* bad : {"booster/0", "booster/1000", "booster/-1", "booster/5x", "booster/",
                            "rocket/8", "planet/1000", "collectable/coin", ""}) {
        EXPECT_FALSE(MeshLibrary::Has(bad)) << bad;
        // Has answers false, yet Get still returns the one shared fallback, so a caller can draw
        // the result without checking first.
        EXPECT_EQ(MeshLibrary::Get(bad), a) << bad;
    }
    // An alias must resolve to the same mesh object as the slash form, not to a second build of
    // it.
    EXPECT_EQ(MeshLibrary::Get("booster_5"), MeshLibrary::Get("booster/5"));
    EXPECT_EQ(MeshLibrary::Get("fuel_tank_23"), MeshLibrary::Get("fueltank/23"));
    EXPECT_EQ(MeshLibrary::Get("heat_shield_1"), MeshLibrary::Get("heatshield/1"));
}

TEST(MeshLibrary, PartLevelsAndPlanetsPastTheDrawnLooksBorrowADrawnOne) {
    using render::PartMeshes;
    const std::string top = std::to_string(PartMeshes::kDrawnLevels);
    // The first level past the drawn ones: still a valid id, unlike the ones in the previous test
    // that give the fallback cube.
    const std::string above = std::to_string(PartMeshes::kDrawnLevels + 1);
    LogCapture log;
    // Captures log by reference, so each call searches the lines gathered up to that moment.
    auto logged = [&](const std::string& part) {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    for (const char* family : {"booster/", "fueltank/", "heatshield/"}) {
        const std::string id = family + above;
        EXPECT_TRUE(MeshLibrary::Has(id)) << id;
        EXPECT_EQ(MeshLibrary::Get(id), MeshLibrary::Get(family + top)) << id;
        // The closing quote after the id is part of the search text, so a longer id that starts
        // with the same digits cannot match.
        EXPECT_TRUE(logged(id + "\": no look of its own")) << id;
    }
    EXPECT_EQ(MeshLibrary::Get("fuel_tank_" + above), MeshLibrary::Get("fueltank/" + top));
    // 999 is still accepted and borrows the top look, whereas the previous test has 1000 refused.
    EXPECT_EQ(MeshLibrary::Get("booster/999"), MeshLibrary::Get("booster/" + top));
    EXPECT_EQ(render::LevelColor(PartMeshes::kDrawnLevels + 1),
              render::LevelColor(PartMeshes::kDrawnLevels));

    // Planets past the drawn looks take the looks after home in turn, never home's own.
    using render::PlanetMeshes;
    // Pairs of a planet index and the look it should get. Past the drawn ones the cycle has kCount
    // - 1 steps, since look 0 is left out. If kCount were 16, then 15 would give 15, 16 give 1, 17
    // give 2, 30 give 15 and 31 give 1 again.
    struct Case {
        int index, look;
    } planets[] = {{PlanetMeshes::kCount - 1, PlanetMeshes::kCount - 1},
                   {PlanetMeshes::kCount, 1},
                   {PlanetMeshes::kCount + 1, 2},
                   {2 * PlanetMeshes::kCount - 2, PlanetMeshes::kCount - 1},
                   {2 * PlanetMeshes::kCount - 1, 1}};
    for (const Case& c : planets) {
        EXPECT_EQ(PlanetMeshes::LookFor(c.index), c.look) << c.index;
        const std::string id = "planet/" + std::to_string(c.index);
        EXPECT_TRUE(MeshLibrary::Has(id)) << id;
        // Pointer equality shows that the borrowed look is the drawn planet's own mesh, not a
        // copy.
        EXPECT_EQ(MeshLibrary::Get(id), MeshLibrary::Get("planet/" + std::to_string(c.look)));
    }
    EXPECT_TRUE(logged("planet/" + std::to_string(PlanetMeshes::kCount) + "\": no look"));
}

TEST(MeshLibrary, PlanetsAreBandedAndSomeCarryARing) {
    int ringed = 0;
    for (int i = 0; i < 16; ++i) {
        auto m = MeshLibrary::Get("planet/" + std::to_string(i));
        std::vector<Color> distinct;
        for (const Color& c : m->colors)
            if (std::find(distinct.begin(), distinct.end(), c) == distinct.end())
                distinct.push_back(c);
        EXPECT_GE(distinct.size(), 3u) << "planet " << i << " shows bands";
        // Width tells the two kinds apart: above 2.5 there is a ring, otherwise it must be within
        // 0.01 of the sphere's diameter of 2. A width of 2.2 fits neither and fails.
        if (m->bounds().size().x > 2.5f)
            ++ringed;
        else
            EXPECT_NEAR(m->bounds().size().x, 2.f, 0.01f) << "a bare planet is a unit sphere";
    }
    EXPECT_GT(ringed, 2);
    EXPECT_LT(ringed, 16);
}

TEST(MeshLibrary, LighterPlanetsKeepTheirBandsAndSizeWithFewerTriangles) {
    for (int i = 0; i < render::PlanetMeshes::kCount; ++i) {
        if (render::PlanetMeshes::IsRocky(i)) continue;  // built their own way, always whole
        auto full = render::PlanetMeshes::Planet(i);
        // Holds the index count of the previous detail, so each step is measured against the one
        // before it and not against the full mesh.
        size_t last = full->indices.size();
        for (int d = 1; d < render::PlanetMeshes::kDetails; ++d) {
            auto lod = render::PlanetMeshes::Planet(i, d);
            EXPECT_EQ(lod->name, full->name);
            EXPECT_EQ(colours(*lod), colours(*full))
                << "planet " << i << " detail " << d << ": the same bands";
            EXPECT_NEAR(lod->bounds().size().y, full->bounds().size().y, 0.05f) << "planet " << i;
            EXPECT_NEAR(lod->bounds().size().x, full->bounds().size().x, 0.1f) << "planet " << i;
            EXPECT_EQ(lod->subMeshCount(), full->subMeshCount());
            // Integer arithmetic on index counts: from 3000 the first lighter mesh must have fewer
            // than 1800, and if it has 1700 the next must have fewer than 1020.
            EXPECT_LT(lod->indices.size(), last * 3 / 5) << "planet " << i << " detail " << d;
            last = lod->indices.size();
        }
    }
}

TEST(LevelColor, TwentyThreeDistinctColoursClampedAtTheEnds) {
    for (int a = 1; a <= 23; ++a)
        for (int b = a + 1; b <= 23; ++b) {
            Color x = render::LevelColor(a), y = render::LevelColor(b);
            // Straight-line distance in RGB, alpha left out. A difference of 0.13 in one channel
            // passes; 0.08 in two channels gives about 0.113 and fails.
            float d = std::sqrt((x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) +
                                (x.b - y.b) * (x.b - y.b));
            EXPECT_GT(d, 0.12f) << "levels " << a << " and " << b << " are too alike";
        }
    // Out-of-range levels take the nearest end's colour: 0 gives that of level 1, and 99 that of
    // level 23.
    EXPECT_EQ(render::LevelColor(0), render::LevelColor(1));
    EXPECT_EQ(render::LevelColor(99), render::LevelColor(23));
}

namespace {

// What a camera sees of a mesh along one ray: +1 an outward (front) face first, -1 a face seen
// from behind first (a hole once back faces are culled), 0 nothing. A front face within a hair
// of a back face counts as seen (two surfaces laid on one another).
int FirstFaceAlong(const engine::Mesh& m, const Vec3& from, const Vec3& dir) {
    // Nearest hit on either kind of face; INFINITY means none yet. All triangles are tested, so
    // their order in the mesh doesn't matter.
    float nearFront = INFINITY, nearBack = INFINITY;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                   &c = m.vertices[m.indices[t + 2]];
        // The Möller–Trumbore test: it solves for the hit's position inside the triangle (u, v)
        // and its distance, without building the plane first.
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        // A determinant near 0 means the ray runs parallel to the triangle or the triangle has no
        // area. Skipping it avoids a division by zero.
        if (std::fabs(det) < 1e-12f) continue;
        const Vec3 s = from - a;
        const float u = glm::dot(s, p) / det;
        if (u < 0 || u > 1) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det;
        // Together with the check on u this keeps hits inside the triangle: u = 0.7 with v = 0.4
        // adds up to 1.1, which lies beyond the edge opposite a.
        if (v < 0 || u + v > 1) continue;
        const float dist = glm::dot(e2, q) / det;
        // The distance is in lengths of dir, hence real units when dir is normalised. Zero or less
        // lies at or behind the ray's origin.
        if (dist <= 0) continue;
        // The winding says which side faces out (cross(b - a, c - a), as the renderer culls).
        float& slot = glm::dot(glm::cross(e1, e2), dir) < 0 ? nearFront : nearBack;
        // slot is a reference, so this updates nearFront or nearBack, whichever the winding chose.
        slot = std::min(slot, dist);
    }
    if (nearFront == INFINITY && nearBack == INFINITY) return 0;
    // A front face at 4.0005 behind a back face at 4.0 still counts as seen, but one at 4.002
    // gives -1. If one kind was never hit, its INFINITY lets the other decide.
    return nearFront <= nearBack + 1e-3f ? 1 : -1;
}

}  // namespace

// Opaque meshes are drawn with their back faces culled: from any side, the first face a camera
// meets must be an outward one, at every detail the renderer draws a part with.
TEST(MeshLibrary, EveryVisibleFaceOfASolidMeshFacesOutward) {
    // Pairs a label for failure messages with its mesh. The shared_ptr keeps the meshes built
    // directly by PartMeshes alive until the checks run.
    std::vector<std::pair<std::string, std::shared_ptr<engine::Mesh>>> meshes;
    for (const std::string& id : MeshLibrary::Ids())
        if (id.rfind("booster/", 0) != 0 && id.rfind("fueltank/", 0) != 0 &&
            id.rfind("heatshield/", 0) != 0 && id != "quad")  // a quad is a flat sheet
            meshes.push_back({id, MeshLibrary::Get(id)});
    // The three part families are left out of the loop above because they are built here at each
    // detail, for a sample of levels.
    for (int level : {1, 6, 8, 16, 20, 23})
        for (int d = 0; d < render::PartMeshes::kDetails; ++d) {
            const std::string at = std::to_string(level) + " detail " + std::to_string(d);
            meshes.push_back({"booster/" + at, render::PartMeshes::Booster(level, d)});
            meshes.push_back({"fueltank/" + at, render::PartMeshes::FuelTank(level, d)});
            meshes.push_back({"heatshield/" + at, render::PartMeshes::HeatShield(level, d)});
        }
    for (const auto& [id, mesh] : meshes) {
        SCOPED_TRACE(id);
        const engine::Bounds& b = mesh->bounds();
        // Longer than the box's diagonal, so a ray that starts this far back from a target inside
        // the box begins outside the mesh and meets its outer surface first.
        const float reach = glm::length(b.size()) + 1.f;
        int seen = 0, holes = 0;
        // Rays from all round, level and from above and below, towards points inside the box
        // (odd fractions keep them off the triangles' shared edges).
        for (int i = 0; i < 23; ++i) {
            // 23 directions around the vertical axis, 6.2831853 being a full turn; the 0.37 shifts
            // them off the round angles where vertices tend to lie.
            const float az = 6.2831853f * (static_cast<float>(i) + 0.37f) / 23.f;
            for (int j = 0; j < 13; ++j) {
                // Runs from about 0.03 to 0.95 of the height, so targets stay clear of the very
                // bottom and top.
                const float fy = (static_cast<float>(j) + 0.41f) / 13.f;
                const Vec3 target = b.center + Vec3(0.21f * b.size().x * std::cos(3.f * az),
                                                    (fy - 0.5f) * b.size().y,
                                                    0.19f * b.size().z * std::sin(5.f * az));
                // Level, then looking down and up at a slope of 0.8, about 39 degrees. With 23
                // directions and 13 heights this makes 897 rays per mesh.
                for (float tilt : {0.f, 0.8f, -0.8f}) {
                    const Vec3 dir = glm::normalize(Vec3(-std::cos(az), -tilt, -std::sin(az)));
                    const Vec3 from = target - dir * reach;
                    const int face = FirstFaceAlong(*mesh, from, dir);
                    // The comparison adds 1 for a hit of either kind, so rays that pass the mesh
                    // by are not counted.
                    seen += face != 0;
                    // A ray through the shared edge of two triangles slips between them: a
                    // hole counts when rays a millimetre to each side find it too.
                    const Vec3 side = glm::normalize(glm::cross(dir, Vec3(0.3f, 1, 0.2f)));
                    // side and dir are perpendicular unit vectors, so up has unit length too and
                    // both offsets below measure exactly 1e-3.
                    const Vec3 up = glm::cross(side, dir);
                    // The && chain traces the two neighbouring rays only after the main ray has
                    // met a back face, which keeps the usual case at one trace.
                    holes += face < 0 && FirstFaceAlong(*mesh, from + side * 1e-3f, dir) < 0 &&
                             FirstFaceAlong(*mesh, from + up * 1e-3f, dir) < 0;
                }
            }
        }
        // Guards against an empty success: if no ray hit anything, the hole count would be 0 as
        // well.
        EXPECT_GT(seen, 100) << "the rays hit the mesh";
        EXPECT_EQ(holes, 0) << "rays whose first face is seen from behind, out of " << seen;
    }
}

TEST(MeshLibrary, LighterPartsKeepTheirColoursSizeAndFuelColumnWithFewerTriangles) {
    using render::PartMeshes;
    for (int level : {1, 9, 17, 23}) {
        // The three builders share one signature, so they fit one list of function pointers,
        // called with the level and the detail, 0 being the full mesh.
        for (auto make : {&PartMeshes::Booster, &PartMeshes::FuelTank, &PartMeshes::HeatShield}) {
            auto full = make(level, 0);
            SCOPED_TRACE(full->name);
            size_t last = full->indices.size();
            for (int d = 1; d < PartMeshes::kDetails; ++d) {
                auto lod = make(level, d);
                EXPECT_EQ(lod->name, full->name);
                EXPECT_EQ(colours(*lod), colours(*full)) << "detail " << d << ": the same bands";
                EXPECT_NEAR(lod->bounds().size().y, full->bounds().size().y, 1e-3f);
                EXPECT_NEAR(lod->bounds().min().y, full->bounds().min().y, 1e-3f);
                // The width tolerance is relative, 6 percent of the full mesh, so it scales with
                // the level; height and base must agree within 1e-3.
                EXPECT_NEAR(lod->bounds().size().x, full->bounds().size().x,
                            0.06f * full->bounds().size().x);
                EXPECT_LT(lod->indices.size(), last * 9 / 10) << "detail " << d;
                last = lod->indices.size();
                // A lighter tank still fills its column: the same blend shape over its own
                // vertices, moving only the column.
                ASSERT_EQ(lod->blendShapes.size(), full->blendShapes.size());
                // If the full mesh has no blend shapes, the size check above demands none here
                // either and this loop does nothing.
                for (const engine::BlendShape& shape : lod->blendShapes) {
                    ASSERT_EQ(shape.deltaVertices.size(), lod->vertices.size());
                    float rise = 0;
                    for (size_t i = 0; i < lod->vertices.size(); ++i) {
                        if (!IsFuelColumn(lod->colors[i])) {
                            EXPECT_EQ(shape.deltaVertices[i], Vec3(0));
                        }
                        // Largest upward movement of any vertex. Starting from 0, a shape that
                        // moves nothing leaves rise at 0 and fails the check below.
                        rise = std::max(rise, shape.deltaVertices[i].y);
                    }
                    EXPECT_GT(rise, 0.4f * lod->bounds().size().y);
                }
            }
        }
    }
}
