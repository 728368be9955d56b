#pragma once
// One level of heat shield: how much heat it takes, and its visuals.
#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Mesh.h"

class HeatShieldSO {
public:
    int level = 1;  // informational; lookups go by list position
    float maxHeat = 100.f;
    std::string icon;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
};
