#pragma once
// The altitude gauge of the flight: the height reached and the best height, the flight's
// target distance, and an altitude ruler that scrolls one full repeat per 1000 m. It shows
// from lift-off until the fuel runs out or the landing starts.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "game/core/Subscriptions.h"

namespace InstanceManager {
class Managers;
}

class Planet;
class RocketController;

class AltitueIndicator : public engine::Component {
public:
    /// The ruler's scrolling texture.
    std::shared_ptr<engine::Material> material;
    engine::Text* scoreTxt = nullptr;
    engine::Text* highScoreTxt = nullptr;
    /// The target distance of the flight; may be absent.
    engine::Text* targetTxt = nullptr;
    /// Tick marks drawn over the ruler; they follow the texture's offset.
    std::vector<engine::RectTransform*> rulerTicks;
    float rulerHeight = 1000;
    int score = 0;
    int _shownMetres = -1;  // the metres the label shows (rewritten only when they change)

    /// The texture offset for a score: one repeat per 1000 m.
    static float OffsetFor(int score) { return static_cast<float>(score) * 0.1f * 0.01f; }

    void OnLiftOffHandler();
    void OnFuelEmptyHandler() { Hide(); }
    void OnHeatMaxHandler() {}
    void OnScoreChangedHandler(int value);
    void OnRocketStartLandingHandler(Planet*, RocketController*) { Hide(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    /// The level scene's managers, found once through the locator and kept while they live.
    InstanceManager::Managers* SceneManagers() const;
    mutable engine::Ref<InstanceManager::Managers> _level;
    void Hide();
    void Subscribe();
    Orrinth::Core::Subscriptions _subscriptions;
};
