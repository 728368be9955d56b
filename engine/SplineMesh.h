#pragma once
// A flat ribbon mesh built along the Spline of the same object and drawn by its MeshRenderer.
// The ribbon is made of channels: each covers a stretch of the spline, has its own width (an
// optional arrow head at its end) and sub-mesh (so its own material slot), and shows only the
// part inside its clip range (0..1 of its stretch; an empty range draws nothing). A channel may
// have a dark rim and a soft edge that fades to nothing, carried in the vertex colours (so the
// material's colour still tints the whole ribbon). The ribbon lies in the object's XY plane, or,
// with faceCamera, turns each cross section toward the main camera so it is never seen edge-on.
// The mesh is rebuilt on the CPU after the spline, a clip range or the camera's place changed,
// as a fresh Mesh so the renderer uploads it anew.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

class MeshRenderer;
class Spline;

class SplineMesh : public Component {
public:
    struct Channel {
        int id = 0;
        /// Sub-mesh (material slot) the channel's triangles go to.
        int subMesh = 0;
        /// The stretch of the spline it covers (0..1 by arc length).
        float from = 0, to = 1;
        float widthStart = 0.5f, widthEnd = 0.5f;
        /// Fraction of the stretch at its end drawn as an arrow head of `headWidth` (0: none).
        float head = 0;
        float headWidth = 1;
        /// Offset along the object's z (toward the camera when facing it: negative is nearer),
        /// so overlapping channels do not fight for depth.
        float depth = 0;
        /// A rim of `rimColor` this wide (world units) on each side of the width, 0: none.
        float rim = 0;
        Color rimColor{0, 0, 0, 0.5f};
        /// A fade to full transparency this wide outside the width and rim, 0: a hard edge.
        float feather = 0;
        /// The visible part of the stretch.
        float clipStart = 0, clipEnd = 1;
    };

    Spline* spline = nullptr;
    MeshRenderer* meshRenderer = nullptr;
    /// Cross sections per world unit of ribbon.
    float samplesPerUnit = 6;
    /// Turn the ribbon toward Camera::main() instead of laying it in the object's XY plane.
    bool faceCamera = false;

    /// Adds a channel (replacing one with the same id).
    void AddChannel(const Channel& channel);
    /// The channel with `id`, or null.
    const Channel* GetChannel(int id) const;
    /// Sets the visible part of channel `id` (clamped to 0..1); an unknown id is logged.
    void SetClipRange(int id, float clipStart, float clipEnd);
    /// Clip start of channel `id` (0 for an unknown id).
    float GetClipStart(int id) const;
    /// Clip end of channel `id` (0 for an unknown id).
    float GetClipEnd(int id) const;
    /// Builds the mesh now if the spline or a channel changed since the last build.
    void Rebuild(bool force = false);
    /// The mesh last built (null before the first build).
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    /// Triangles of channel `id` in the last build.
    int TriangleCount(int id) const;

    void Awake() override;
    void LateUpdate() override;

private:
    Channel* Find(int id);
    void BuildChannel(const Channel& c, Mesh& m, std::vector<std::vector<uint32_t>>& subs,
                      std::vector<int>& tris);
    bool ViewChanged() const;

    std::vector<Channel> _channels;
    std::vector<int> _triangles;
    std::shared_ptr<Mesh> _mesh;
    uint64_t _builtVersion = 0;
    bool _dirty = true;
    bool _hasView = false;
    Vec3 _view{0, 0, 0};  // the camera's place in local space at the last build (faceCamera)
};

}  // namespace engine
