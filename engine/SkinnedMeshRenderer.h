#pragma once
// A mesh renderer that mixes its mesh's blend shapes by weight (0 = none, 100 = the full
// offsets; other values scale linearly, beyond 100 included).
#include <vector>

#include "engine/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// Sets the weight of blend shape `index`. A negative index or one past 255 is logged and
    /// ignored; an index the mesh does not have yet is kept (logged once) for a later mesh.
    void SetBlendShapeWeight(int index, float weight);
    /// The weight of blend shape `index` (0 when never set).
    float GetBlendShapeWeight(int index) const;
    /// All weights set so far, by index.
    const std::vector<float>& blendShapeWeights() const { return _weights; }
    /// The mesh's vertices with the weighted blend shapes added (empty without a mesh).
    std::vector<Vec3> BlendedVertices() const;

private:
    std::vector<float> _weights;
    bool _warnedMissing = false;
};

}  // namespace engine
