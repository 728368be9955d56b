#pragma once
// The game's analytics catalogue: custom event names and the parameter bags that tag every
// advertisement request with the button that made it. The scene's component supplies the level
// number attached to every event and survives scene loads.
#include <string>

#include "engine/Component.h"
#include "game/core/LiveValue.h"
#include "game/services/ParameterBag.h"

class OrrinthAnalytics : public engine::Component {
public:
    /// The published component (null until the boot scene creates it).
    static inline OrrinthAnalytics* _instance = nullptr;
    /// The level number attached to every event (set in the scene).
    IntValue* levelIndex = nullptr;

    /// Becomes the published instance and survives scene loads.
    void Awake() override;
    /// Stops being the published instance.
    void OnDestroy() override;

    /// The level number events carry now: `levelIndex` of the published instance, else 0.
    static int CurrentLevel();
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
        static const ParameterBag FreeModule, FreeDiamonds, FailNoThanks, SucceedClaim,
            SucceedNoThanks, PlanetClaim, OfflineEarnNoThanks, OfflineEarnClaim, ExtraFuel, VipBox,
            VipBoxModule, VipBoxMoney, VipBoxDiamond, ExtraStar;
    };
};
