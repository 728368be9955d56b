#pragma once
// The 3-vector read that the content loaders share.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Math.h"

namespace ContentJson {

/// `e[key]` as a 3-vector, `def` when the key is missing; throws when it is no 3-vector (and
/// json errors on a wrong element type), which the loaders turn into a log line.
inline engine::Vec3 Vec(const nlohmann::json& e, const char* key, engine::Vec3 def) {
    if (!e.contains(key)) return def;
    const nlohmann::json& v = e.at(key);
    if (!v.is_array() || v.size() != 3)
        throw std::runtime_error(std::string(key) + " is no 3-vector");
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

}  // namespace ContentJson
