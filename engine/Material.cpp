/*
 * Looks up named properties without adding them, so reading an unset one leaves HasProperty false,
 * and copies materials.
 */
#include "engine/Material.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    return it != _colors.end() ? it->second : Color::Clear();
}

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it != _floats.end() ? it->second : 0.f;
}

bool Material::HasProperty(const std::string& property) const {
    return _colors.count(property) != 0 || _floats.count(property) != 0;
}

std::shared_ptr<Material> Material::Clone() const {
    // The property maps are copied by value, so later changes to either material leave the other
    // alone.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
