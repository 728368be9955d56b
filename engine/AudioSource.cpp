/*
 * Keeps a source's play state, position and one-shots, and advances them itself when no backend
 * drives playback. Play copies the clip name and Update moves the position until the clip's
 * length, then wraps or ends it. One-shots wait in _pending until either TakeOneShots hands them
 * over or Update turns them into countdowns in _sounding. The backend flag and the clip lengths
 * are shared by all sources.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

bool g_backendDriven = false;

// Lengths of the game's cues as the synthesiser makes them, so clip ends fall at the same time
// in headless runs as in played ones.
const std::map<std::string, float>& DefaultLengths() {
    static const std::map<std::string, float> table = {
        {"merge", 0.6f},
        {"addpart", 0.25f},
        {"swap", 0.3f},
        {"liftOff", 2.5f},
        {"explode", 1.6f},
        {"heatShield", 0.8f},
        {"fly", 2.0f},
        {"sell", 0.7f},
        {"parachute", 0.9f},
        {"fillBar", 0.8f},
        {"highlight", 0.12f},
        {"levelUp", 1.2f},
        {"clickStar", 0.35f},
        {"fuelDepleted", 1.2f},
        {"choice_buttons", 0.15f},
        {"close_buttons_2", 0.15f},
        {"rockets_and_upgrade_buttons", 0.3f},
        {"settings_button", 0.18f},
        {"win", 1.8f},
        {"claim", 0.55f},
        {"lose", 1.6f},
        {"music/0", 24.0f},
        {"music/1", 24.0f},
    };
    return table;
}

// Lengths recorded at run time. ClipLength looks here first, so an entry overrides the built-in
// one of the same name.
std::map<std::string, float>& Registry() {
    static std::map<std::string, float> registry;
    return registry;
}

// Returns 0 without a current engine, so positions and countdowns then stand still.
float DeltaSeconds() {
    // Sound runs on the real clock: a paused or slowed game does not slow its music.
    return Engine::HasCurrent() ? Time::unscaledDeltaTime() : 0.f;
}

}  // namespace

void AudioSource::SetBackendDriven(bool driven) {
    g_backendDriven = driven;
}
bool AudioSource::backendDriven() {
    return g_backendDriven;
}

float AudioSource::ClipLength(const std::string& name) {
    if (auto it = Registry().find(name); it != Registry().end()) return it->second;
    if (auto it = DefaultLengths().find(name); it != DefaultLengths().end()) return it->second;
    // Shared by all sources, so an unknown name is logged once in total even though Update may ask
    // for its length every frame.
    static std::set<std::string> warned;
    if (warned.insert(name).second)
        Log::Warn(
            Format("audio clip \"%s\" is unknown; it plays as silence of length 0", name.c_str()));
    return 0.f;
}

float AudioSource::DefaultClipLength(const std::string& name) {
    auto it = DefaultLengths().find(name);
    return it == DefaultLengths().end() ? 0.f : it->second;
}

void AudioSource::RegisterClip(const std::string& name, float seconds) {
    // The negated comparison also catches NaN, and isfinite catches infinity, with which a clip
    // would never reach its end.
    if (!(seconds >= 0.f) || !std::isfinite(seconds)) {
        Log::Warn(Format("audio clip \"%s\": length %f is not a duration; kept as 0", name.c_str(),
                         static_cast<double>(seconds)));
        seconds = 0.f;
    }
    Registry()[name] = seconds;
}

std::vector<std::string> AudioSource::ClipNames() {
    // The set merges names found in both maps and gives the result in sorted order.
    std::set<std::string> names;
    for (const auto& [n, len] : DefaultLengths()) names.insert(n);
    for (const auto& [n, len] : Registry()) names.insert(n);
    return {names.begin(), names.end()};
}

void AudioSource::Play() {
    // The name is copied so that changing the clip field while this one plays doesn't alter its
    // length or end. One-shots are left alone.
    _playingClip = clip;
    _playing = true;
    _paused = false;
    _time = 0;
    ++_playSerial;
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
    _pending.clear();
    _sounding.clear();
    // Rises even when nothing was playing, since one-shots already handed to a backend are no
    // longer visible here.
    ++_stopSerial;
}

void AudioSource::Pause() {
    // Only a playing clip can be paused, so _playing and _paused are never both true. One-shots
    // keep running down while the clip is held.
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    _playing = true;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) {
        Log::Warn(Format("PlayOneShot on \"%s\" without a clip; nothing played", name().c_str()));
        return;
    }
    _pending.push_back({oneShotClip, volumeScale});
    ++_oneShotCount;
}

void AudioSource::SetTime(float seconds) {
    // Before the first Play there is no playing clip, so the clip field supplies the limit. With a
    // length of 0.3, a request for 5 gives 0.3; NaN or infinity gives 0.
    float len = ClipLength(_playingClip.empty() ? clip : _playingClip);
    _time = std::clamp(std::isfinite(seconds) ? seconds : 0.f, 0.f, len);
}

std::vector<AudioSource::OneShot> AudioSource::TakeOneShots() {
    std::vector<OneShot> out;
    out.swap(_pending);
    return out;
}

void AudioSource::ReportPosition(float seconds) {
    // A negative or non-finite report is ignored and the last good position stays.
    if (std::isfinite(seconds) && seconds >= 0.f) _time = seconds;
}

// Update also ends clips through here. Unlike Stop, it leaves one-shots and the stop serial
// untouched, so overlapping sounds play out.
void AudioSource::ReportFinished() {
    _playing = false;
    _paused = false;
    _time = 0;
}

void AudioSource::OnEnable() {
    // Runs on every enable, not just the first. OnDisable has cleared any pause, so the clip
    // starts from 0 rather than resuming.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as its sound would be cut.
    Stop();
}

void AudioSource::Update() {
    if (g_backendDriven) return;
    // The absolute value makes a negative pitch advance the position forwards too, and pitch 0
    // holds it.
    const float dt = DeltaSeconds() * std::fabs(pitch);
    // One-shots sound for their clip's length.
    for (auto& shot : _pending) _sounding.push_back({ClipLength(shot.clip)});
    _pending.clear();
    // One-shots age before the _playing check below, so they finish even when no clip is playing.
    // Those added this frame lose dt at once.
    for (auto& s : _sounding) s.remaining -= dt;
    std::erase_if(_sounding, [](const Sounding& s) { return s.remaining <= 0.f; });
    if (!_playing) return;
    const float len = ClipLength(_playingClip);
    _time += dt;
    if (_time < len) return;
    // The wrap keeps the overshoot, so a loop stays in time: 24.04 in a 24 second clip becomes
    // 0.04. A looping clip of length 0 ends instead, since fmod by 0 would give NaN.
    if (loop && len > 0.f)
        _time = std::fmod(_time, len);
    else
        ReportFinished();
}

}  // namespace engine
