#pragma once
// Plays the scene's audio sources through OpenAL. The cues (CueSynth) are made off the start-up
// path: nothing in the first frame, then each cue the moment it is first played and one more
// of the rest each frame, each registered with engine::AudioSource and uploaded; each frame
// Sync() mirrors every audio source (play, stop, pause, volume, pitch, loop, mute, one-shots)
// onto OpenAL voices. With no audio device (or ORBIT_NO_AUDIO=1 in the environment) it logs one
// line and the game plays silently: sources then keep time by themselves, as in headless runs.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class AudioSource;
}  // namespace engine

namespace render {

class AudioBackend {
public:
    /// Opens the default device unless `openDevice` is false or ORBIT_NO_AUDIO is set.
    explicit AudioBackend(bool openDevice = true);
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    /// Whether sound reaches a device.
    bool hasDevice() const { return _device != nullptr; }
    /// Mirrors every audio source of the engine onto the device; call once per frame.
    void Sync(engine::Engine& engine);
    /// Silences (or restores) all output without touching the sources.
    void SetMasterMute(bool muted);
    bool masterMute() const { return _masterMute; }
    /// Voices sounding now (a source's clip or a one-shot).
    int activeVoices() const;
    /// Cues not synthesised yet (they are made on first use or one per frame).
    size_t pendingCues() const { return _pending.size(); }

private:
    struct Voice;
    struct SourceState;
    bool Upload(std::string name);
    unsigned Buffer(const std::string& clip);
    unsigned FreeOneShotVoice();
    void Shutdown();

    void* _device = nullptr;
    void* _context = nullptr;
    bool _masterMute = false;
    bool _firstSync = true;
    std::vector<std::string> _pending;  // cue names still to synthesise, in CueNames() order
    std::map<std::string, unsigned> _buffers;
    std::map<const engine::AudioSource*, std::unique_ptr<SourceState>> _sources;
    std::vector<std::unique_ptr<Voice>> _oneShots;
};

}  // namespace render
