#pragma once
// The diamond prize: a twentieth of the price of one part, in diamonds.
#include "game/economy/VipItemBase.h"

class DiamondVipItem : public VipItemBase {
public:
    int diamondAmount = 0;
    float _rocketPosY = 0;

    /// The amount is add-part cost / 20, halves to even; shows "+" and its short text.
    void Initialize() override;
    void OnEstimatedRangeHandler(float posY) override { _rocketPosY = posY; }
    /// Credits the diamonds and flies them from the box.
    void ClaimItem(bool isRewarded) override;
};
