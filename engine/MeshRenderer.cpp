/*
 * Manages the renderer's material slots and caches its world box. _materials and _instanced run in
 * parallel, so code that resizes one must resize the other; the flag marks a slot that already
 * holds a private copy. material() makes that copy on demand, while the shared setters clear the
 * flag so the next access copies again.
 */
#include "engine/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _instanced.push_back(false);
        return;
    }
    _materials[0] = std::move(material);
    _instanced[0] = false;
}

std::shared_ptr<Material> MeshRenderer::material(int index) {
    if (_materials.empty() && index == 0) {
        _materials.push_back(std::make_shared<Material>("Default", "Default (Instance)"));
        _instanced.push_back(true);
    }
    if (index < 0 || index >= materialCount()) {
        Log::Warn(Format("renderer \"%s\": no material %d (it has %d); a spare material is used",
                         name().c_str(), index, materialCount()));
        // One spare serves all bad indices of this renderer and stays outside _materials, so
        // writes to it alter no slot.
        if (!_spare) _spare = std::make_shared<Material>("Default", "Spare");
        return _spare;
    }
    auto i = static_cast<size_t>(index);
    if (!_instanced[i]) {
        _materials[i] =
            _materials[i] ? _materials[i]->Clone() : std::make_shared<Material>("Default");
        _instanced[i] = true;
    }
    return _materials[i];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    // A renderer without materials stays that way here: the loop never asks for slot 0, so no
    // default is added.
    for (int i = 0; i < materialCount(); ++i) material(i);
    return _materials;
}

bool MeshRenderer::isInstance(int index) const {
    return index >= 0 && index < static_cast<int>(_instanced.size()) &&
           _instanced[static_cast<size_t>(index)];
}

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!mesh) return {t->position(), Vec3(0)};
    const Bounds& local = mesh->bounds();
    const uint64_t world = t->worldVersion();
    BoundsCache& c = _boundsCache;
    // The mesh pointer alone is not enough, since RecalculateBounds can change the box of the same
    // mesh.
    if (c.mesh == mesh.get() && c.world == world && c.local.center == local.center &&
        c.local.extents == local.extents)
        return c.bounds;
    c = {mesh.get(), local, world, local.Transformed(t->localToWorldMatrix())};
    return c.bounds;
}

}  // namespace engine
