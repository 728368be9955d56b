#pragma once
// A sound player on a scene object: the game sets its clip (a cue name), volume, pitch, loop
// and mute and calls Play / Stop / PlayOneShot; the audio backend reads it every frame and
// plays it. Playback position and the end of a non-looping clip follow the real clock in the
// same way with or without a backend, so headless runs behave like played ones.
//
// Clip lengths come from a registry that the sound synthesiser fills at start; before that
// (or with no backend) a built-in table of the game's cue lengths is used.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    /// A clip played once over whatever the source is doing.
    struct OneShot {
        std::string clip;
        float volumeScale = 1;
    };

    std::string clip;  // cue name, read at Play()
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed factor
    bool loop = false;
    bool mute = false;  // silences without stopping
    bool playOnAwake = false;

    /// Plays `clip` from the start (restarts it when already playing).
    void Play();
    /// Stops the clip and every one-shot of this source; the position goes back to 0.
    void Stop();
    /// Holds the clip at its position; UnPause or Play continue / restart it.
    void Pause();
    /// Continues a paused clip from where it was held.
    void UnPause();
    /// Plays `oneShotClip` once at volume × `volumeScale`; several may overlap.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);

    /// Whether the clip (not a one-shot) is playing.
    bool isPlaying() const { return _playing; }
    /// Whether the clip is held by Pause.
    bool isPaused() const { return _paused; }
    /// Playback position of the clip in seconds.
    float time() const { return _time; }
    /// Moves the playback position (clamped to the clip).
    void SetTime(float seconds);
    /// The clip that Play started (the clip field may have changed since).
    const std::string& playingClip() const { return _playingClip; }
    /// One-shots waiting for the backend, oldest first.
    const std::vector<OneShot>& pendingOneShots() const { return _pending; }
    /// Number of one-shots still sounding when no backend runs.
    int soundingOneShots() const { return static_cast<int>(_sounding.size()); }
    /// Number of one-shots started since the source was made.
    long long oneShotCount() const { return _oneShotCount; }

    // ---- for the audio backend --------------------------------------------------------
    /// Counts Play() calls, so a backend sees a restart even within one frame.
    unsigned playSerial() const { return _playSerial; }
    /// Counts Stop() calls, so a backend silences the one-shots it is playing.
    unsigned stopSerial() const { return _stopSerial; }
    /// Hands the waiting one-shots over (the queue is empty afterwards).
    std::vector<OneShot> TakeOneShots();
    /// The backend reports the clip's position, or that a non-looping clip has ended.
    void ReportPosition(float seconds);
    void ReportFinished();
    /// While a backend drives playback, Update leaves position and one-shots to it.
    static void SetBackendDriven(bool driven);
    static bool backendDriven();

    // ---- clip lengths -----------------------------------------------------------------
    /// Length in seconds of a clip at pitch 1 (0 for an unknown clip, logged once).
    static float ClipLength(const std::string& name);
    /// Length of a clip in the built-in table of the game's cues (0 when not in it).
    static float DefaultClipLength(const std::string& name);
    /// Records a clip's length (the synthesiser calls this for every cue it makes).
    static void RegisterClip(const std::string& name, float seconds);
    /// Every clip name known, from the registry or the built-in table.
    static std::vector<std::string> ClipNames();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Sounding {
        float remaining;
    };
    bool _playing = false;
    bool _paused = false;
    float _time = 0;
    std::string _playingClip;
    std::vector<OneShot> _pending;
    std::vector<Sounding> _sounding;
    long long _oneShotCount = 0;
    unsigned _playSerial = 0;
    unsigned _stopSerial = 0;
};

}  // namespace engine
