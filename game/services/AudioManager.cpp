/*
 * Turns game events and cue names into playback on three audio sources. Awake claims the single
 * instance, installs the hooks other code calls through and starts the music; OnEnable then
 * subscribes the handlers, and Update moves on when a track ends. The volumes computed here are
 * scaled by adsVideoVolMultiplier, which is 0 between the start and stop events of an
 * advertisement, so a sound begun meanwhile is silent too.
 */
#include "game/services/AudioManager.h"

#include <algorithm>
#include <set>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/EventManager.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/SettingsBoolElement.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

AudioManager* AudioManager::Instance = nullptr;

namespace {

// Every cue the game plays by name, with the field that holds its clip: one row per cue.
struct CueRow {
    const char* name;
    // A pointer to member rather than a clip: the value is read from the AudioManager being asked,
    // so a clip reassigned on the object is picked up without touching the table.
    std::string AudioManager::*clip;
};
// A new cue needs both a field and a row here. The match is exact, so "liftOff" is found and
// "liftoff" is not.
const CueRow kCueRows[] = {
    {"lose", &AudioManager::lose},
    {"win", &AudioManager::win},
    {"merge", &AudioManager::merge},
    {"addpart", &AudioManager::addpart},
    {"swap", &AudioManager::swap},
    {"liftOff", &AudioManager::liftOff},
    {"explode", &AudioManager::explode},
    {"heatShield", &AudioManager::heatShield},
    {"fly", &AudioManager::fly},
    {"sell", &AudioManager::sell},
    {"parachute", &AudioManager::parachute},
    {"fillBar", &AudioManager::fillBar},
    {"highlight", &AudioManager::highlight},
    {"levelUp", &AudioManager::levelUp},
    {"clickStar", &AudioManager::clickStar},
    {"fuelDepleted", &AudioManager::fuelDepleted},
    {"choice_buttons", &AudioManager::choice_buttons},
    {"close_buttons_2", &AudioManager::close_buttons_2},
    {"rockets_and_upgrade_buttons", &AudioManager::rockets_and_upgrade_buttons},
    {"settings_button", &AudioManager::settings_button},
    {"claim", &AudioManager::claim},
};

}  // namespace

const std::vector<std::string>& AudioManager::CueFields() {
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const CueRow& row : kCueRows) out.emplace_back(row.name);
        return out;
    }();
    return names;
}

// The pointer leads into this object's own field, so it must not be kept beyond the manager's
// life. A known cue with an empty clip still gives a non-null result.
const std::string* AudioManager::CueClip(const std::string& cue) const {
    for (const CueRow& row : kCueRows)
        if (cue == row.name) return &(this->*row.clip);
    return nullptr;
}

void AudioManager::Awake() {
    // A second manager removes itself before touching the slot or the hooks. OnEnable, Update and
    // OnDestroy repeat the Instance test so that the duplicate stays passive.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // The hooks look Instance up at each call instead of capturing this, so a call without a live
    // manager does nothing.
    GarageLinks::playSound = [](const std::string& cue, float volume, float pitch, bool loop) {
        if (Instance) Instance->PlayCue(cue, volume, pitch, loop);
    };
    // The event handlers of this class only switch the mute on; this hook is its one way to switch
    // it off again.
    BoosterController::setBoosterSoundMuted = [](bool muted) {
        if (Instance && Instance->boosterSource) Instance->boosterSource->mute = muted;
    };
    // Comes before PutTrack so that the first track already starts at the volume the setting asks
    // for.
    ApplySoundSetting();
    if (music.empty()) {
        engine::Log::Warn(gameObject()->Path() + ": no music tracks; the game plays without music");
        return;
    }
    randomIndex = engine::Random::Range(0, static_cast<int>(music.size()));
    PutTrack();
}

void AudioManager::OnEnable() {
    // Relies on Awake having set Instance. OnDisable releases the whole set, so enabling again
    // does not leave a handler subscribed twice.
    if (Instance != this) return;
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&AudioManager::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&AudioManager::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHitGround.Subscribe(Bind<&AudioManager::OnHitGroundHandler>(this));
    _subscriptions += EventManager::OnSettingsToggled.Subscribe(
        Bind<&AudioManager::OnSettingsToggledHandler>(this));
    _subscriptions += EventManager::OnBoost.Subscribe(Bind<&AudioManager::OnBoostHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&AudioManager::OnRocketLandedPlanetHandler>(this));
    _subscriptions += AdsManager::OnAnyAdVideoStarted.Subscribe(
        Bind<&AudioManager::OnAnyAdVideoStartedHandler>(this));
    _subscriptions += AdsManager::OnAnyAdVideoStopped.Subscribe(
        Bind<&AudioManager::OnAnyAdVideoStoppedHandler>(this));
}

void AudioManager::OnDisable() {
    _subscriptions.Release();
}

void AudioManager::OnDestroy() {
    // Only the owner clears the slot and the hooks; a destroyed duplicate must leave those of the
    // live manager in place.
    if (Instance != this) return;
    Instance = nullptr;
    GarageLinks::playSound = {};
    BoosterController::setBoosterSoundMuted = {};
}

void AudioManager::Update() {
    if (Instance != this || !musicSource || music.empty()) return;
    // A track that has ended has stopped by itself (and its position went back to 0).
    const bool ended =
        musicSource->time() >= duration || (!musicSource->isPlaying() && !musicSource->isPaused());
    if (ended) NextPlay();
}

void AudioManager::NextPlay() {
    if (music.empty()) return;
    // Wraps around: with 3 tracks, index 2 is followed by 0, and a single track repeats itself.
    randomIndex = (randomIndex + 1) % static_cast<int>(music.size());
    PutTrack();
}

void AudioManager::PutTrack() {
    // Repairs an index outside the list, such as 5 with 3 tracks, to 0. An empty list is not
    // handled here, so callers must rule it out first.
    if (randomIndex < 0 || randomIndex >= static_cast<int>(music.size())) randomIndex = 0;
    const std::string& track = music[static_cast<size_t>(randomIndex)];
    duration = engine::AudioSource::ClipLength(track);
    if (!musicSource) return;
    musicSource->clip = track;
    musicSource->Play();
}

bool AudioManager::SoundOn() const {
    // Without a setting assigned, sound counts as on.
    return !sound || sound->currentValue;
}

void AudioManager::ApplySoundSetting() {
    // Sound off sets the volume to 0 but lets the track run on, so the music needs no restart
    // later. With sound on the result is 1 * 0.15 = 0.15, or 0 during an advertisement.
    if (musicSource) musicSource->volume = SoundOn() ? adsVideoVolMultiplier * kMusicVolume : 0.f;
}

void AudioManager::PlaySound(const std::string& clip, float volume, float pitch, bool isLoop) {
    if (!SoundOn() || !effectSource) return;
    // Volume, pitch and loop belong to the shared source, so each call sets them all anew and
    // nothing carries over from the previous cue.
    effectSource->volume = adsVideoVolMultiplier * volume;
    effectSource->pitch = pitch;
    effectSource->loop = isLoop;
    effectSource->clip = clip;
    if (isLoop)
        effectSource->Play();
    else
        effectSource->PlayOneShot(clip);
}

void AudioManager::PlayCue(const std::string& cue, float volume, float pitch, bool isLoop) {
    if (const std::string* clip = CueClip(cue)) {
        PlaySound(*clip, volume, pitch, isLoop);
        return;
    }
    static std::set<std::string> reported;
    // insert reports true only for a name not yet in the set, so a cue requested every frame does
    // not flood the log.
    if (reported.insert(cue).second)
        engine::Log::Warn("no sound cue is named \"" + cue + "\"; it stays silent");
}

// Leaves the mute flag alone: a loop started on a muted source stays silent until the booster hook
// unmutes it.
void AudioManager::FlySound() {
    if (!SoundOn() || !boosterSource) return;
    boosterSource->clip = fly;
    boosterSource->loop = true;
    boosterSource->volume = adsVideoVolMultiplier * kEngineVolume;
    boosterSource->pitch = 1;
    boosterSource->Play();
}

void AudioManager::OnLiftOffHandler() {
    PlaySound(liftOff, 1, 1, false);
    FlySound();
}

void AudioManager::OnBoostHandler(bool isBoost) {
    // Repeated events with the same state are dropped, so the volume is written only when boosting
    // begins or ends.
    if (isBoost == _isBoost) return;
    _isBoost = isBoost;
    if (boosterSource)
        boosterSource->volume = isBoost ? adsVideoVolMultiplier : adsVideoVolMultiplier * 0.5f;
}

void AudioManager::OnFuelEmptyHandler() {
    // Muting leaves the loop running and its volume unchanged.
    if (boosterSource) boosterSource->mute = true;
}

void AudioManager::OnRocketLandedPlanetHandler(RocketController*, int) {
    if (boosterSource) boosterSource->mute = true;
}

void AudioManager::OnHitGroundHandler() {
    if (boosterSource) boosterSource->mute = true;
    PlaySound(explode, kExplodeVolume, 1, false);
}

void AudioManager::OnSettingsToggledHandler() {
    ApplySoundSetting();
}

void AudioManager::OnAnyAdVideoStartedHandler() {
    // Zeroed first for sounds begun during the video; the current volumes must be stored before
    // the loop below overwrites them. Start and stop have to alternate, since a second start would
    // store zeros.
    adsVideoVolMultiplier = 0;
    if (musicSource) _lastMusicVol = musicSource->volume;
    if (effectSource) _lastEffectVol = effectSource->volume;
    if (boosterSource) _lastBoosterVol = boosterSource->volume;
    for (engine::AudioSource* s : {musicSource, effectSource, boosterSource})
        if (s) s->volume = 0;
}

void AudioManager::OnAnyAdVideoStoppedHandler() {
    adsVideoVolMultiplier = 1;
    if (musicSource) musicSource->volume = _lastMusicVol;
    if (effectSource) effectSource->volume = _lastEffectVol;
    if (boosterSource) boosterSource->volume = _lastBoosterVol;
}
