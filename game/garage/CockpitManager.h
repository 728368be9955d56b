#pragma once
// The garage's control panel. For now it holds the price of a bought part (read by the sell
// slot) and the affordability re-check; the buttons join it with the cockpit panel.
#include "engine/Component.h"

class CockpitManager : public engine::Component {
public:
    /// The running cockpit, published when it is created.
    static CockpitManager* Instance;

    /// Price of the next bought part: the saved "add_part_cost" (default 18).
    int AddPartCost() const;
    /// Stores the price of the next bought part.
    void SetAddPartCost(int value);
    /// Asks the money-priced controls to re-check what the balance covers.
    void CheckUpgradeAvailable();

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
