#pragma once
// The game's analytics catalogue: custom event names and the parameter bags that tag every
// advertisement request with the button that made it.
#include <string>

#include "game/services/ParameterBag.h"

class OrrinthAnalytics {
public:
    /// Sends the game-analytics client's custom event `eventName` (with the level number and,
    /// when given, the parameter bag).
    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const ParameterBag& param);

    /// The catalogue of custom event names.
    struct Events {
        static inline const std::string RewardedTapped = "rw_tapped";
        static inline const std::string VipBoxClaim = "vip_box_claim";
        static inline const std::string RewardedStarted = "rw_impression";
        static inline const std::string RewardedSuccessful = "rw_successful";
        static inline const std::string RewardedSkipped = "rw_skipped";
        static inline const std::string RewardedFailed = "rw_failed";
        static inline const std::string InterTapped = "int_tapped";
        static inline const std::string InterStarted = "int_impression";
        static inline const std::string InterSuccessful = "int_successful";
        static inline const std::string PlanetUnlocked = "area_unlocked";
        static inline const std::string PlanetChanged = "area_changed";
        static inline const std::string RocketEquipped = "rocket_equipped_";
    };
    struct ButtonsParams {
        static inline const std::string strSource = "source";
        static const ParameterBag FreeModule, FreeDiamonds, FailNoThanks, SucceedClaim, SucceedNoThanks,
            PlanetClaim, OfflineEarnNoThanks, OfflineEarnClaim, ExtraFuel, VipBox, VipBoxModule, VipBoxMoney,
            VipBoxDiamond, ExtraStar;
    };
};
