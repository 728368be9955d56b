#pragma once
// The heat shield part: the heat it can take follows its level.
#include "game/garage/ModuleDataSO.h"
#include "game/garage/RocketPart.h"

class HeatShieldController : public RocketPart {
public:
    HeatShieldController() { rocketPartType = RocketPartType::HeatShield; }

    ModuleDataSO* moduleDataSo = nullptr;  // null: the process's part data
    float maxHeat = 0;

    void Initialize(int level) override;
    void InitOnRocket();
    void InitOnDesk();
    void UpdateVisual();
    void InitFromInspector() { Initialize(level); }

private:
    const HeatShieldSO& Data() const;
};
