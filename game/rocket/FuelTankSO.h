#pragma once
// One level of fuel tank: its capacity, how full its fuel column looks, and its visuals.
#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

class FuelTankSO {
public:
    int level = 1;  // informational; lookups go by list position
    int FuelCapacity = 100;
    float MaxFuelBlendShape = 100.f;
    engine::Vec3 fuelLocalPosition{0, 0, 0};
    engine::Vec3 fuelLocalScale{1, 1, 1};
    std::string icon;  // sprite id of the generated icon
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> deskMaterials;
    std::vector<std::shared_ptr<engine::Material>> rocketMaterials;
    std::vector<std::shared_ptr<engine::Material>> fuelMaterials;
};
