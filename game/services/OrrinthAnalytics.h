#pragma once
// The game's analytics catalogue. For now the parameter bags that tag every advertisement
// request with the button that made it; the event catalogue joins them with the analytics work.
#include <string>

#include "game/services/ParameterBag.h"

class OrrinthAnalytics {
public:
    /// Sends the game-analytics client's custom event `eventName` (with the level number and,
    /// when given, the parameter bag).
    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const ParameterBag& param);

    struct ButtonsParams {
        static inline const std::string strSource = "source";
        static const ParameterBag FreeModule, FreeDiamonds, FailNoThanks, SucceedClaim, SucceedNoThanks,
            PlanetClaim, OfflineEarnNoThanks, OfflineEarnClaim, ExtraFuel, VipBox, VipBoxModule, VipBoxMoney,
            VipBoxDiamond, ExtraStar;
    };
};
