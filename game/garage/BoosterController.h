#pragma once
// The booster part: its look follows its level.
#include "game/garage/ModuleDataSO.h"
#include "game/garage/RocketPart.h"

class BoosterController : public RocketPart {
public:
    BoosterController() { rocketPartType = RocketPartType::Booster; }

    ModuleDataSO* moduleDataSo = nullptr;  // null: the process's part data

    void Initialize(int level) override;
    void InitOnRocket();
    void InitOnDesk();
    void UpdateVisual();
    void InitFromInspector() { Initialize(level); }

private:
    const BoosterSO& Data() const;
};
