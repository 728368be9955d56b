/*
 * Builds flat ribbons along a spline, one per channel, into a single mesh. LateUpdate calls
 * Rebuild, which does nothing unless a channel, the spline's version or the camera's position
 * relative to the spline has changed. BuildChannel cuts the visible part into cross sections,
 * places the rails from RibbonRails at each and joins neighbouring sections with triangles. All
 * positions are in the spline's local space.
 */
#include "engine/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Spline.h"

namespace engine {

void SplineMesh::Awake() {
    // References that are already set are kept; only empty ones are looked up on the same object.
    if (!spline) spline = GetComponent<Spline>();
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
}

void SplineMesh::AddChannel(const Channel& channel) {
    if (Channel* c = Find(channel.id)) {
        *c = channel;
    } else {
        _channels.push_back(channel);
        // _triangles runs parallel to _channels, so a new channel needs its own slot; it reads 0
        // until the next rebuild.
        _triangles.push_back(0);
    }
    _dirty = true;
}

SplineMesh::Channel* SplineMesh::Find(int id) {
    for (Channel& c : _channels)
        if (c.id == id) return &c;
    return nullptr;
}

const SplineMesh::Channel* SplineMesh::GetChannel(int id) const {
    for (const Channel& c : _channels)
        if (c.id == id) return &c;
    return nullptr;
}

void SplineMesh::SetClipRange(int id, float clipStart, float clipEnd) {
    Channel* c = Find(id);
    if (!c) {
        Log::Error(Format("spline mesh \"%s\" has no channel %d", name().c_str(), id));
        return;
    }
    // Values that are not finite become 0 before clamping, since a NaN would pass through
    // std::clamp.
    clipStart = std::clamp(std::isfinite(clipStart) ? clipStart : 0.f, 0.f, 1.f);
    clipEnd = std::clamp(std::isfinite(clipEnd) ? clipEnd : 0.f, 0.f, 1.f);
    // Repeating the same range each frame costs no rebuild.
    if (c->clipStart == clipStart && c->clipEnd == clipEnd) return;
    c->clipStart = clipStart;
    c->clipEnd = clipEnd;
    _dirty = true;
}

float SplineMesh::GetClipStart(int id) const {
    const Channel* c = GetChannel(id);
    return c ? c->clipStart : 0.f;
}

float SplineMesh::GetClipEnd(int id) const {
    const Channel* c = GetChannel(id);
    return c ? c->clipEnd : 0.f;
}

int SplineMesh::TriangleCount(int id) const {
    for (size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].id == id) return _triangles[i];
    return 0;
}

void SplineMesh::LateUpdate() {
    Rebuild();
}

namespace {

// One rail of a cross section: an offset from the centre line (in units of the half width plus
// fixed world units) and its colour. A seam rail starts a new colour at the same offset as the
// rail before it, so no strip is drawn between the two.
struct RibbonRail {
    float widthSign;  // -1, 0 or +1 times the half width
    float extra;      // world units beyond it
    Color color;
    bool seam;
};

// Lists the rails from the left edge to the right. With both rim and feather there are eight:
// feather, two rim, two body, two rim, feather. Two of the seven gaps are seams, which leaves five
// strips.
std::vector<RibbonRail> RibbonRails(const SplineMesh::Channel& c) {
    const float rim = std::max(c.rim, 0.f), feather = std::max(c.feather, 0.f);
    const Color body = Color::White();
    const Color edge = rim > 0 ? c.rimColor : body;
    // Keeps the edge colour and drops only the alpha, so the soft edge fades without shifting
    // towards another colour.
    const Color faded{edge.r, edge.g, edge.b, 0};
    std::vector<RibbonRail> rails;
    if (feather > 0) rails.push_back({-1, -(rim + feather), faded, false});
    if (rim > 0) {
        rails.push_back({-1, -rim, c.rimColor, false});
        rails.push_back({-1, 0, c.rimColor, false});
    }
    // The body meets the rim at the same offset. Separate vertices give a hard colour change
    // there, where a shared one would blend.
    rails.push_back({-1, 0, body, rim > 0});
    rails.push_back({1, 0, body, false});
    if (rim > 0) {
        rails.push_back({1, 0, c.rimColor, true});
        rails.push_back({1, rim, c.rimColor, false});
    }
    if (feather > 0) rails.push_back({1, rim + feather, faded, false});
    return rails;
}

}  // namespace

bool SplineMesh::ViewChanged() const {
    if (!faceCamera || !spline) return false;
    const Camera* cam = Camera::main();
    if (!cam) return false;
    // Compared in the spline's space, so moving or turning the spline counts as much as moving the
    // camera.
    const Vec3 local = spline->transform()->InverseTransformPoint(cam->transform()->position());
    return !_hasView || glm::length(local - _view) > 1e-3f;
}

void SplineMesh::BuildChannel(const Channel& c, Mesh& m, std::vector<std::vector<uint32_t>>& subs,
                              std::vector<int>& tris) {
    // Added before the early return so that a channel with nothing to draw still has a count at
    // its own index.
    tris.push_back(0);
    if (c.clipEnd <= c.clipStart || c.to <= c.from) return;
    const float span = c.to - c.from;
    const float a = c.clipStart, b = c.clipEnd;
    const float length = spline->Length() * span * (b - a);
    // A visible length of 3.2 at 4 samples per unit gives 13 steps; the clamp bounds the cost of
    // long ribbons.
    const int steps = std::clamp(static_cast<int>(std::ceil(length * samplesPerUnit)), 2, 256);
    // Arrow head: the width grows to headWidth at its base and narrows to a point.
    auto width = [&c](float u) {
        // With head 0.2 and headWidth 1, the width is 1 at u = 0.8, 0.5 at u = 0.9 and 0 at the
        // tip. Here u runs over the whole channel, so clipping cuts the shape instead of squeezing
        // it.
        if (c.head > 0 && u >= 1 - c.head) return c.headWidth * (1 - u) / c.head;
        return c.widthStart + (c.widthEnd - c.widthStart) * u;
    };
    // The rim and the soft edge narrow with the head, so its point stays sharp.
    auto edgeScale = [&c](float u) {
        return c.head > 0 && u >= 1 - c.head ? (1 - u) / c.head : 1.f;
    };
    std::vector<float> cuts;
    for (int i = 0; i <= steps; ++i)
        cuts.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(steps));
    // The head's base gets a section of its own so the shoulders are sharp.
    if (c.head > 0) {
        const float base = 1 - c.head;
        if (base > a && base < b) {
            // Two sections almost on top of each other: the first still has the body's width, the
            // second the head's. Sorting then puts them in place among the even cuts.
            cuts.push_back(base - 1e-4f);
            cuts.push_back(base);
        }
        std::sort(cuts.begin(), cuts.end());
    }
    const std::vector<RibbonRail> rails = RibbonRails(c);
    const uint32_t across = static_cast<uint32_t>(rails.size());
    // Channels share one vertex list, so this channel's indices start after the vertices already
    // there.
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (float u : cuts) {
        // Maps the channel's fraction to the spline: from 0.2 to 0.8, u = 0.25 gives 0.35.
        const float t = c.from + span * u;
        Vec3 p = spline->Evaluate(t, Space::Local);
        const Vec3 tangent = spline->EvaluateTangent(t, Space::Local);
        // Seen from the camera (faceCamera) or along the object's +z.
        Vec3 forward(0, 0, 1);
        if (_hasView) {
            const Vec3 toPoint = p - _view;
            const float d = glm::length(toPoint);
            if (d > 1e-5f) forward = toPoint / d;
        }
        // A positive depth pushes the ribbon away from the viewer, a negative one pulls it closer.
        p += forward * c.depth;
        Vec3 side = glm::cross(forward, tangent);
        const float len = glm::length(side);
        // Looking straight along the curve leaves no sideways direction, so +x is used instead of
        // dividing by nearly zero.
        side = len > 1e-5f ? side / len : Vec3(1, 0, 0);
        const float w = width(u) * 0.5f, e = edgeScale(u);
        for (const RibbonRail& r : rails) {
            // The half width and the fixed rim and feather offsets scale separately, so a wider
            // ribbon keeps the same rim.
            m.vertices.push_back(p + side * (r.widthSign * w + r.extra * e));
            m.normals.push_back(-forward);
            m.colors.push_back(r.color);
        }
    }
    std::vector<uint32_t>& idx = subs[static_cast<size_t>(std::max(c.subMesh, 0))];
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        // Each section adds the same number of vertices, so section i starts at first + i *
        // across.
        const uint32_t v = first + static_cast<uint32_t>(i) * across;
        for (uint32_t k = 0; k + 1 < across; ++k) {
            if (rails[k + 1].seam) continue;
            // One winding: ribbons are drawn without face culling.
            const uint32_t l0 = v + k, r0 = v + k + 1, l1 = l0 + across, r1 = r0 + across;
            idx.insert(idx.end(), {l0, l1, r0, r0, l1, r1});
            tris.back() += 2;
        }
    }
}

void SplineMesh::Rebuild(bool force) {
    if (!spline) {
        if (_dirty) Log::Error(Format("spline mesh \"%s\" has no spline", name().c_str()));
        // Cleared here too, so the error is logged once per change and not every frame.
        _dirty = false;
        return;
    }
    if (!force && !_dirty && _builtVersion == spline->version() && !ViewChanged()) return;
    _dirty = false;
    _builtVersion = spline->version();
    _hasView = false;
    // The view must be stored before the channels are built, because BuildChannel reads it, and
    // ViewChanged later compares against it.
    if (faceCamera)
        if (const Camera* cam = Camera::main()) {
            _view = spline->transform()->InverseTransformPoint(cam->transform()->position());
            _hasView = true;
        }
    auto m = std::make_shared<Mesh>();
    m->name = name() + " (spline)";
    int subCount = 1;
    // Makes one list for each number up to the highest in use. Channels on 0 and 2 give three
    // submeshes, the middle one empty, so the numbering holds.
    for (const Channel& c : _channels) subCount = std::max(subCount, c.subMesh + 1);
    std::vector<std::vector<uint32_t>> subs(static_cast<size_t>(subCount));
    std::vector<int> tris;
    if (spline->pointCount() >= 2)
        for (const Channel& c : _channels) BuildChannel(c, *m, subs, tris);
    else
        tris.assign(_channels.size(), 0);
    // Indices were gathered per submesh because several channels may share one; joined here, each
    // submesh is a single continuous range.
    for (const auto& s : subs) {
        SubMesh sm;
        sm.indexStart = static_cast<uint32_t>(m->indices.size());
        sm.indexCount = static_cast<uint32_t>(s.size());
        m->indices.insert(m->indices.end(), s.begin(), s.end());
        m->subMeshes.push_back(sm);
    }
    m->RecalculateBounds();
    _triangles = std::move(tris);
    // Every rebuild makes a new mesh and swaps it in once it is complete.
    _mesh = std::move(m);
    if (meshRenderer) meshRenderer->mesh = _mesh;
}

}  // namespace engine
