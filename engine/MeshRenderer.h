#pragma once
// Draws a mesh with one material per sub-mesh. Materials are shared by default (changing a
// shared material changes every renderer that uses it); material(i) swaps slot i for a
// private copy the first time it is asked for and returns that copy from then on.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    /// The material slots as assigned (private copies included once made).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    /// Replaces every slot with shared materials (private copies are dropped).
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// Slot 0, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces slot 0 (adding it when there is none) with a shared material.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Slot `index` as this renderer's own copy, made on first access. A renderer without
    /// materials gets a default one for slot 0; any other missing slot is logged and gives a
    /// spare material that is not drawn.
    std::shared_ptr<Material> material(int index = 0);
    /// Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// Whether slot `index` is this renderer's own copy.
    bool isInstance(int index) const;
    int materialCount() const { return static_cast<int>(_materials.size()); }

    /// World box of the mesh under the object's transform (a point at its position without one).
    Bounds bounds() const;

private:
    // bounds() for mesh `mesh` with local box `local` under the world values of recomputation
    // `world`: the pointers and the culling ask for the same box several times a frame.
    struct BoundsCache {
        const Mesh* mesh = nullptr;
        Bounds local{};
        uint64_t world = 0;
        Bounds bounds{};
    };
    mutable BoundsCache _boundsCache;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _instanced;
    std::shared_ptr<Material> _spare;
};

}  // namespace engine
