#pragma once
// Every sound of the game, through three sources: one for the short cues, one for the
// background music (a shuffled start, then track after track) and one for the rocket's engine
// loop. Cues stay silent while the sound setting is off; everything drops to 0 while an
// advertisement plays and comes back afterwards.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/core/Subscriptions.h"

namespace engine {
class AudioSource;
}
class RocketController;
class SettingsBoolElement;

class AudioManager : public engine::Component {
public:
    /// Music volume with sound on.
    static constexpr float kMusicVolume = 0.15f;
    /// Engine-loop volume when not boosting (boosting doubles it).
    static constexpr float kEngineVolume = 0.5f;
    /// Volume of the crash.
    static constexpr float kExplodeVolume = 0.5f;

    std::string backgroundClip;
    /// The live instance.
    static AudioManager* Instance;
    engine::AudioSource* effectSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* boosterSource = nullptr;
    std::vector<std::string> countDown;
    std::vector<std::string> music;

    // The cue clips, named as the game calls them.
    std::string lose = "lose";
    std::string win = "win";
    std::string merge = "merge";
    std::string addpart = "addpart";
    std::string swap = "swap";
    std::string liftOff = "liftOff";
    std::string explode = "explode";
    std::string heatShield = "heatShield";
    std::string fly = "fly";
    std::string sell = "sell";
    std::string parachute = "parachute";
    std::string fillBar = "fillBar";
    std::string highlight = "highlight";
    std::string levelUp = "levelUp";
    std::string clickStar = "clickStar";
    std::string fuelDepleted = "fuelDepleted";
    std::string choice_buttons = "choice_buttons";
    std::string close_buttons_2 = "close_buttons_2";
    std::string rockets_and_upgrade_buttons = "rockets_and_upgrade_buttons";
    std::string settings_button = "settings_button";
    /// The chime of a claimed reward and of a new best.
    std::string claim = "claim";

    SettingsBoolElement* sound = nullptr;
    bool _isBoost = false;
    float adsVideoVolMultiplier = 1;
    float _lastEffectVol = 0;
    float _lastMusicVol = 0;
    float _lastBoosterVol = 0;
    int randomIndex = 0;
    float duration = 0;

    /// Plays a clip on the effect source: once over what is sounding, or as its loop.
    void PlaySound(const std::string& clip, float volume, float pitch, bool isLoop);
    /// Plays the cue held by the field named `cue` ("merge", "sell", ...); an unknown name is
    /// logged once and stays silent.
    void PlayCue(const std::string& cue, float volume, float pitch, bool isLoop);
    /// The clip of the cue field named `cue`, or null for a name that is no cue field.
    const std::string* CueClip(const std::string& cue) const;
    /// The names of the cue fields, in the order of the cue table (AudioManager.cpp).
    static const std::vector<std::string>& CueFields();
    /// Skips to the next background track.
    void NextPlay();
    /// Starts the engine loop (when sound is on).
    void FlySound();

    /// Lift-off: the lift-off cue, then the engine loop.
    void OnLiftOffHandler();
    /// The tank has run dry: the engine falls silent.
    void OnFuelEmptyHandler();
    /// The rocket crashed: the engine falls silent and the crash sounds.
    void OnHitGroundHandler();
    /// The sound setting changed: the music follows it.
    void OnSettingsToggledHandler();
    /// Boosting plays the engine at full volume, cruising at half.
    void OnBoostHandler(bool isBoost);
    /// A landing silences the engine.
    void OnRocketLandedPlanetHandler(RocketController* rocket, int planetIndex);
    /// An advertisement starts: every source to 0, their volumes kept.
    void OnAnyAdVideoStartedHandler();
    /// The advertisement ended: the kept volumes come back.
    void OnAnyAdVideoStoppedHandler();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Whether the sound setting is on.
    bool SoundOn() const;

private:
    void ApplySoundSetting();
    void PutTrack();
    Orrinth::Core::Subscriptions _subscriptions;
};
