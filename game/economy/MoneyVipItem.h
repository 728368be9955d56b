#pragma once
// The money prize: the price of one part, credited with a coin flight from the box.
#include <cstdint>

#include "game/economy/VipItemBase.h"

class MoneyVipItem : public VipItemBase {
public:
    int moneyAmount = 0;
    float _rocketPosY = 0;

    /// The amount is the current add-part cost; shows "+" and its short text.
    void Initialize() override;
    void OnEstimatedRangeHandler(float posY) override { _rocketPosY = posY; }
    /// Credits the money and flies coins from the box.
    void ClaimItem(bool isRewarded) override;
};
