/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers and bit masks.
 * The setter and the lookups share that table, so renaming a layer affects later lookups, while
 * masks already built keep their bits.
 */
#include "engine/LayerMask.h"

#include <array>

#include "engine/Log.h"

namespace engine {

namespace {
// Built on first use, so calls made during static initialisation find it ready.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(
            Format("layer %d for \"%s\" is out of range 0..31; name ignored", layer, name.c_str()));
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots such as 3 hold an empty string, so without this test an empty name would match
    // the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warn(Format(
                "layer \"%.*s\" is not named; left out of the mask (name it with SetLayerName)",
                static_cast<int>(n.size()), n.data()));
            continue;
        }
        // Water and UI give 1<<4 | 1<<5 = 48; the unsigned 1 keeps the shift valid for layer 31.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
