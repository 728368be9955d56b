/*
 * Plays the game's AudioSource objects through OpenAL and makes the cues they need. Samples from
 * CueSynth become 16-bit PCM in Make, wait in _made, and move into OpenAL buffers in Upload;
 * _pending lists the cues not made yet. Sync, called each frame, compares each active source with
 * the state kept for it, starts, pauses or stops its voice, and reports position and ending back
 * to the source. One-shots run on a separate pool of voices. Without an open device, Sync returns
 * at once.
 */
#include "render/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "render/audio/CueSynth.h"

namespace render {

using engine::AudioSource;

namespace {

// The limit is shared by the one-shots of all sources; the voice each source has for its own clip
// is not counted.
constexpr size_t kMaxOneShotVoices = 24;

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

// A volume that is not finite counts as silence, and the product is clamped after scaling: volume
// 0.8 with scale 0.5 gives 0.4, with scale 2 it gives 1.
float Gain(const AudioSource& s, float scale = 1.f) {
    if (s.mute) return 0.f;
    float v = std::isfinite(s.volume) ? s.volume : 0.f;
    return std::clamp(v * scale, 0.f, 1.f);
}

// OpenAL needs a pitch above zero; the game's range is well inside this.
float Pitch(const AudioSource& s) {
    // The sign is dropped, so -1.5 plays forwards at 1.5; 0 becomes 0.01, and a value that is not
    // finite plays at normal pitch.
    float p = std::isfinite(s.pitch) ? std::fabs(s.pitch) : 1.f;
    return std::clamp(p, 0.01f, 8.f);
}

ALint State(ALuint source) {
    // Starts as stopped so that a failed query reads as a voice that is not sounding.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

ALuint NewSource() {
    ALuint s = 0;
    alGenSources(1, &s);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // the game's sounds are not placed in space
    alSource3f(s, AL_POSITION, 0, 0, 0);
    return s;
}

}  // namespace

// A pooled one-shot voice. The owner pointer is only compared, never dereferenced, because the
// source may be destroyed while the voice still exists.
struct AudioBackend::Voice {
    ALuint source = 0;
    const AudioSource* owner = nullptr;
    float volumeScale = 1;
};

// What Sync last handled for one source. The map is keyed by raw address, so ref tells whether the
// same object still lives there. A serial that differs from the source's own means a play or stop
// not yet carried out.
struct AudioBackend::SourceState {
    ALuint source = 0;
    engine::Ref<AudioSource> ref;
    unsigned playSerial = 0;
    unsigned stopSerial = 0;
};

AudioBackend::AudioBackend(bool openDevice) {
    _pending = CueSynth::CueNames();
    if (!openDevice) {
        // Counts as an attempt, so a later OpenDevice() returns false instead of opening the
        // device after all.
        _deviceTried = true;
        engine::Log::Info("audio: switched off; the game plays silently");
        return;
    }
    OpenDevice();
}

AudioBackend::AudioBackend(DeviceStart start) {
    _pending = CueSynth::CueNames();
    if (start == DeviceStart::Now) {
        OpenDevice();
        return;
    }
    // Opened after the first frame: its first Sync plays what the sources already play.
    _firstSync = false;
}

// Makes one attempt only: after a failure or a switch-off, later calls return false without asking
// the system again. An ORBIT_NO_AUDIO that is unset, empty or "0" leaves sound on.
bool AudioBackend::OpenDevice() {
    if (_device) return true;
    if (_deviceTried) return false;
    _deviceTried = true;
    const char* env = std::getenv("ORBIT_NO_AUDIO");
    if (env && *env && std::strcmp(env, "0") != 0) {
        engine::Log::Info("audio: switched off; the game plays silently");
        return false;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!device || !context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        engine::Log::Info("audio: no sound device could be opened; the game plays silently");
        return false;
    }
    _device = device;
    _context = context;
    // Applies a mute that was set before there was a context to receive it.
    alListenerf(AL_GAIN, _masterMute ? 0.f : 1.f);
    AudioSource::SetBackendDriven(true);
    return true;
}

AudioBackend::~AudioBackend() {
    Shutdown();
}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to a source,
// and the context is released before it is destroyed. A second call finds _device null and does
// nothing, so the destructor may follow an explicit call.
void AudioBackend::Shutdown() {
    if (!_device) return;
    for (auto& [ptr, st] : _sources) {
        alSourceStop(st->source);
        alDeleteSources(1, &st->source);
    }
    _sources.clear();
    for (auto& v : _oneShots) {
        alSourceStop(v->source);
        alDeleteSources(1, &v->source);
    }
    _oneShots.clear();
    for (auto& [name, buffer] : _buffers) alDeleteBuffers(1, &buffer);
    _buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(_context));
    alcCloseDevice(Dev(_device));
    _context = _device = nullptr;
    AudioSource::SetBackendDriven(false);
}

bool AudioBackend::Make(std::string name, Made& out) {
    // Erased before synthesis, so a cue that yields no samples is not tried again and cannot hold
    // up the queue.
    std::erase(_pending, name);  // `name` is a copy: it may have been an element of _pending
    const CueClip clip = CueSynth::Synthesize(name);
    if (clip.samples.empty()) return false;
    out.pcm.resize(clip.samples.size());
    // Clamping first keeps the result inside int16_t: 0.5 becomes 16384, and 1.7 becomes 32767
    // instead of overflowing.
    for (size_t i = 0; i < out.pcm.size(); ++i)
        out.pcm[i] =
            static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.f, 1.f) * 32767.f));
    out.sampleRate = clip.sampleRate;
    AudioSource::RegisterClip(clip.name, clip.length());
    return true;
}

// The name is taken by value because Sync passes the key of a _made entry, which the erase below
// destroys.
bool AudioBackend::Upload(std::string name) {
    Made made;
    if (auto it = _made.find(name); it != _made.end()) {
        made = std::move(it->second);
        _made.erase(it);
    } else if (!Make(name, made)) {
        return false;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, made.pcm.data(),
                 static_cast<ALsizei>(made.pcm.size() * sizeof(int16_t)), made.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        engine::Log::Warn(engine::Format("audio: cue \"%s\" could not be uploaded; it stays silent",
                                         name.c_str()));
        alDeleteBuffers(1, &buffer);
        return false;
    }
    _buffers[name] = buffer;
    return true;
}

// Makes one cue per call without touching OpenAL, so it can run before the device is open. A
// pending cue that an active source is already playing goes ahead of the queue. False means
// nothing was pending; true does not promise that the cue had samples.
bool AudioBackend::PrepareNext(engine::Engine& engine) {
    if (_pending.empty()) return false;
    std::string next = _pending.front();
    for (AudioSource* src : engine.FindObjectsOfType<AudioSource>())
        if (src->isActiveAndEnabled() && src->isPlaying() &&
            std::find(_pending.begin(), _pending.end(), src->playingClip()) != _pending.end()) {
            next = src->playingClip();
            break;
        }
    Made made;
    if (Make(next, made)) _made[next] = std::move(made);
    return true;
}

// Returns 0, which is no buffer in OpenAL, when the clip cannot be played; callers must check for
// it.
unsigned AudioBackend::Buffer(const std::string& clip) {
    auto it = _buffers.find(clip);
    if (it != _buffers.end()) return it->second;
    // First use of a cue not uploaded yet: make it now, or upload the one made earlier.
    if ((_made.count(clip) ||
         std::find(_pending.begin(), _pending.end(), clip) != _pending.end()) &&
        Upload(clip))
        return _buffers[clip];
    AudioSource::ClipLength(clip);  // logs an unknown clip once
    return 0;
}

// Returns an index into _oneShots that holds only until the next call, since the rotation moves
// voices. The voice is never playing or paused, so its buffer can be replaced.
unsigned AudioBackend::FreeOneShotVoice() {
    for (auto& v : _oneShots) {
        ALint st = State(v->source);
        if (st == AL_STOPPED || st == AL_INITIAL)
            return static_cast<unsigned>(&v - _oneShots.data());
    }
    if (_oneShots.size() < kMaxOneShotVoices) {
        auto v = std::make_unique<Voice>();
        v->source = NewSource();
        _oneShots.push_back(std::move(v));
        return static_cast<unsigned>(_oneShots.size() - 1);
    }
    // All busy: the oldest voice gives way (it sits first; move it to the back).
    std::rotate(_oneShots.begin(), _oneShots.begin() + 1, _oneShots.end());
    alSourceStop(_oneShots.back()->source);
    return static_cast<unsigned>(_oneShots.size() - 1);
}

void AudioBackend::Sync(engine::Engine& engine) {
    if (!_device) return;
    // The first frame shows without waiting for any sound; the sources catch up next frame.
    if (_firstSync) {
        _firstSync = false;
        return;
    }
    std::set<const AudioSource*> seen;
    for (AudioSource* src : engine.FindObjectsOfType<AudioSource>()) {
        if (!src->isActiveAndEnabled()) continue;
        seen.insert(src);
        auto& slot = _sources[src];
        if (slot && slot->ref.get() != src) {  // a new source at a freed address
            alSourceStop(slot->source);
            alDeleteSources(1, &slot->source);
            slot.reset();
        }
        if (!slot) {
            slot = std::make_unique<SourceState>();
            slot->source = NewSource();
            slot->ref = src;
            // Earlier stops are taken as handled, but playSerial stays 0, so a source that was
            // already playing when first seen is started below.
            slot->stopSerial = src->stopSerial();
        }
        SourceState& st = *slot;
        const ALuint al = st.source;
        alSourcef(al, AL_GAIN, Gain(*src));
        alSourcef(al, AL_PITCH, Pitch(*src));
        alSourcei(al, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);

        // Stops are handled before plays, so a stop and a play in the same frame end with the clip
        // sounding.
        if (st.stopSerial != src->stopSerial()) {
            st.stopSerial = src->stopSerial();
            alSourceStop(al);
            for (auto& v : _oneShots)
                if (v->owner == src) alSourceStop(v->source);
        }
        if (st.playSerial != src->playSerial()) {
            st.playSerial = src->playSerial();
            if (src->isPlaying()) {
                ALuint buffer = Buffer(src->playingClip());
                // OpenAL rejects a new buffer on a source that is playing or paused.
                alSourceStop(al);
                alSourcei(al, AL_BUFFER, static_cast<ALint>(buffer));
                if (buffer) {
                    // Starts where the source says it is, so a clip picked up late or after being
                    // switched off does not restart from zero.
                    alSourcef(al, AL_SEC_OFFSET, src->time());
                    alSourcePlay(al);
                } else {
                    src->ReportFinished();
                }
            }
        }
        ALint state = State(al);
        if (src->isPaused() && state == AL_PLAYING) alSourcePause(al);
        if (src->isPlaying() && state == AL_PAUSED) alSourcePlay(al);
        if (!src->isPlaying() && !src->isPaused() && state == AL_PLAYING) alSourceStop(al);
        // Read again because the lines above may have changed it.
        state = State(al);
        if (src->isPlaying()) {
            if (state == AL_STOPPED) {
                src->ReportFinished();  // a clip that is not looping has ended
            } else {
                ALfloat offset = 0;
                alGetSourcef(al, AL_SEC_OFFSET, &offset);
                src->ReportPosition(offset);
            }
        }

        for (const auto& shot : src->TakeOneShots()) {
            ALuint buffer = Buffer(shot.clip);
            if (!buffer) continue;
            Voice& v = *_oneShots[FreeOneShotVoice()];
            v.owner = src;
            v.volumeScale = shot.volumeScale;
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(v.source, AL_LOOPING, AL_FALSE);
            alSourcef(v.source, AL_PITCH, Pitch(*src));
            alSourcef(v.source, AL_GAIN, Gain(*src, shot.volumeScale));
            alSourcePlay(v.source);
        }
        // One-shots already sounding follow the source's volume and mute.
        for (auto& v : _oneShots)
            if (v->owner == src) alSourcef(v->source, AL_GAIN, Gain(*src, v->volumeScale));
    }
    // Sources gone or switched off fall silent.
    for (auto it = _sources.begin(); it != _sources.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        // The saved state goes too, so a source switched on again gets a fresh voice and, if still
        // playing, resumes from its own time.
        alSourceStop(it->second->source);
        alDeleteSources(1, &it->second->source);
        it = _sources.erase(it);
    }
    for (auto& v : _oneShots)
        if (v->owner && !seen.count(v->owner)) {
            alSourceStop(v->source);
            // Cleared so that a new source at the same address does not take over this voice.
            v->owner = nullptr;
        }
    // One of the cues nobody has played yet, so later first uses find it ready.
    if (!_pending.empty())
        Upload(_pending.front());
    else if (!_made.empty())
        Upload(_made.begin()->first);
}

// Mutes at the listener, so voices keep running and positions advance; without a device the flag
// waits for OpenDevice.
void AudioBackend::SetMasterMute(bool muted) {
    _masterMute = muted;
    if (_device) alListenerf(AL_GAIN, muted ? 0.f : 1.f);
}

// Counts voices actually sounding; paused ones are left out.
int AudioBackend::activeVoices() const {
    if (!_device) return 0;
    int n = 0;
    for (const auto& [ptr, st] : _sources) n += State(st->source) == AL_PLAYING;
    for (const auto& v : _oneShots) n += State(v->source) == AL_PLAYING;
    return n;
}

}  // namespace render
