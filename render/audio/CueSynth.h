#pragma once
// Makes every sound of the game in code: short cues (merge chime, swap, pop, coins, roar, ...),
// the engine loop and the background music tracks, as mono PCM in -1..1. No audio library is
// involved, so the sounds can be checked without a device.
#include <string>
#include <vector>

namespace render {

/// One synthesised sound.
struct CueClip {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;           // made to repeat seamlessly (engine loop, music)
    /// Length in seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.f;
    }
};

class CueSynth {
public:
    /// Sample rate of the effect cues.
    static constexpr int kSampleRate = 44100;
    /// Sample rate of the soft music tracks (half the work at start, nothing audible lost).
    static constexpr int kMusicSampleRate = 22050;

    /// Every cue name the game plays (the effect cues, "fly", "music/0", "music/1").
    static const std::vector<std::string>& CueNames();
    /// Synthesises one cue at its length in engine::AudioSource's table; an unknown name is
    /// logged and gives an empty clip.
    static CueClip Synthesize(const std::string& name);
    /// Synthesises every cue of CueNames(), in that order.
    static std::vector<CueClip> SynthesizeAll();
};

}  // namespace render
