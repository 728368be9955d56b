#pragma once
// Plays the scene's audio sources through OpenAL. The cues (CueSynth) are made off the start-up
// path: nothing in the first frame, then each cue the moment it is first played and one more
// of the rest each frame, each registered with engine::AudioSource and uploaded. A browser lets
// sound start only inside a touch: there the device opens later (OpenDevice), the cues can be
// made before that in quiet frames (PrepareNext) and are uploaded when first played; each frame
// Sync() mirrors every audio source (play, stop, pause, volume, pitch, loop, mute, one-shots)
// onto OpenAL voices. With no audio device (or ORBIT_NO_AUDIO=1 in the environment) it logs one
// line and the game plays silently: sources then keep time by themselves, as in headless runs.
#include <cstdint>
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
    /// When the device opens.
    enum class DeviceStart { Now, Later };
    /// Opens the default device unless `openDevice` is false or ORBIT_NO_AUDIO is set.
    explicit AudioBackend(bool openDevice = true);
    /// With DeviceStart::Later no device is opened until OpenDevice(); until then the sources
    /// keep time by themselves, as without a device, and nothing is logged.
    explicit AudioBackend(DeviceStart start);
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
    /// Whether a cue is made (uploaded, or kept for the device until it opens).
    bool cueMade(const std::string& clip) const {
        return _buffers.count(clip) || _made.count(clip);
    }
    /// Opens the device of a backend made with DeviceStart::Later (once: a refused device is
    /// not asked again, and logged as with DeviceStart::Now). From the next Sync the sources
    /// sound where they are in their clips. True when sound reaches a device.
    bool OpenDevice();
    /// Makes one cue not made yet and keeps it for the device: first a clip a source of the
    /// engine is playing, else the next in CueNames() order. False when every cue is made.
    bool PrepareNext(engine::Engine& engine);

private:
    struct Voice;
    struct SourceState;
    // One cue made before the device opened: 16-bit samples at its rate.
    struct Made {
        std::vector<int16_t> pcm;
        int sampleRate = 0;
    };
    // Makes a cue (taking it off _pending) and registers its length; false when it is silent.
    bool Make(std::string name, Made& out);
    bool Upload(std::string name);
    unsigned Buffer(const std::string& clip);
    unsigned FreeOneShotVoice();
    void Shutdown();

    void* _device = nullptr;
    void* _context = nullptr;
    bool _masterMute = false;
    bool _firstSync = true;
    bool _deviceTried = false;
    std::map<std::string, Made> _made;  // cues made before the device opened, not uploaded yet
    std::vector<std::string> _pending;  // cue names still to synthesise, in CueNames() order
    std::map<std::string, unsigned> _buffers;
    std::map<const engine::AudioSource*, std::unique_ptr<SourceState>> _sources;
    std::vector<std::unique_ptr<Voice>> _oneShots;
};

}  // namespace render
