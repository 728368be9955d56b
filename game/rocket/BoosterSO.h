#pragma once
// One level of booster: its visuals and the names of its flame effects.
#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Mesh.h"

class BoosterSO {
public:
    int level = 1;  // informational; lookups go by list position
    std::string icon;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::string preFire;   // effect id of the idle flame on the pad
    std::string postFire;  // effect id of the flame in flight
};
