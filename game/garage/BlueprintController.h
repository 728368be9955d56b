#pragma once
// One blueprint of the blueprint screen: its saved record, its texts and the progress bar.
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/core/SaveKey.h"
#include "game/garage/BlueprintData.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine
class BlueprintEconomySO;
class RemoteFloatSO;

class BlueprintController : public engine::Component {
public:
    /// Weight of one percent of power (remote value); unset: 1.
    RemoteFloatSO* remotePowerMultiplier = nullptr;
    BlueprintEconomySO* economyData = nullptr;
    /// Suffix of the save key; distinct per blueprint.
    int upgradeTypeId = 0;
    /// Shown while the blueprint is highlighted.
    engine::GameObject* upgradeInfo = nullptr;
    engine::AnimationCurve progressFillCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Image* progressImage = nullptr;
    float animsDuration = 0.5f;
    engine::Text* textCurrentLevel = nullptr;
    engine::Text* textNextLevel = nullptr;
    engine::Text* textStars = nullptr;
    engine::Text* textCurrentPower = nullptr;
    engine::Text* textNextPower = nullptr;
    engine::Animator* levelUpAnimator = nullptr;
    engine::Animator* progressAnimator = nullptr;

    engine::Vec3 _defaultScale{1}, _highlightScale{1}, _targetScale{1}, _currentScale{1};
    /// A fill or level-up animation is running.
    bool isBusy = false;
    BlueprintData data;
    GameData::Scripts::Managers::SaveKey _saveKey;

    /// Load() on creation (a scene build sets the fields first).
    void Awake() override;
    /// Reads the saved record, sets the live multiplier and shows the record.
    void Load();

    /// Shows the record at once (isLoad) or animates the bar towards it, then the level-up.
    void RefreshInfo(bool isLoad, bool isLevelUp);
    /// Puts one star in: levels up when the bar is full, saves the record, animates.
    void Upgrade();
    /// Grows to the highlight scale and shows the info (on), or back (off).
    void SetHighlight(bool isEnabled);
    /// Shrinks to nothing so the blueprint grows in when the screen opens.
    void ResetScale();
    /// Moves the scale towards its target (each frame of the open screen).
    void CustomUpdate();
    /// remote weight x power / 100 + 1 of the current record.
    float GetCurrentPowerMultiplier() const;

    /// The power of the next level (from the current record).
    int NextPower() const;
    /// The stars of the next level (from the current record).
    int NextMaxStars() const;

private:
    engine::Routine FillRoutine(bool isLevelUp);
    engine::Routine LevelUpEnd();
    engine::RoutineHandle _fill;
};
