#pragma once
// The garage's experience bar: progress of the stored experience towards the threshold of the
// current level, never drawn emptier than a fifth, with the level label beside it.
#include <cstdint>

#include "engine/Component.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class ExperienceSlider : public engine::Component {
public:
    engine::Slider* slider = nullptr;
    int64_t requireExp = 0;
    int64_t exp = 0;
    engine::Text* requireExpTxt = nullptr;
    engine::Text* expTxt = nullptr;
    engine::Text* level = nullptr;

    /// Redraws the bar and the texts from the stored level and experience.
    void OnUserExperienceChangedHandler(int64_t experience);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
