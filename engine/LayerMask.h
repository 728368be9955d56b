#pragma once
// Layer names and layer masks. A mask has bit (1 << layer) set for every layer it includes;
// ray casts and overlap queries only see objects whose GameObject::layer is in the mask.
// Layer names are a project setting shared by every engine in the process.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    /// Names a layer 0..31 (the built-in ones are Default 0, TransparentFX 1, Ignore Raycast 2,
    /// Water 4, UI 5).
    static void SetLayerName(int layer, std::string name);
    /// The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer ("" when unnamed or out of range).
    static std::string LayerToName(int layer);
    /// A mask with the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Whether `layer` is in `mask` (layers outside 0..31 never are).
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount &&
               ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

}  // namespace engine
