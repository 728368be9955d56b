// The synthesised sounds: every cue the game plays exists, is audible, stays within full scale,
// has its table length, and the loops join without a click; the backend without a device logs
// once and leaves the sources to keep time themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/audio/AudioBackend.h"
#include "render/audio/CueSynth.h"

using render::CueClip;
using render::CueSynth;

namespace {

// OpenAL reads its output list once per process: its null output (a real device that plays into
// nothing) is chosen before anything opens one. Tests that want no device say so themselves.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Synthesises the whole table on the first call and keeps it for the rest of the process, so the
// tests share one set of clips instead of each rendering the music again.
const std::map<std::string, CueClip>& Clips() {
    static const std::map<std::string, CueClip> clips = [] {
        std::map<std::string, CueClip> out;
        for (auto& c : CueSynth::SynthesizeAll()) out[c.name] = c;
        return out;
    }();
    return clips;
}

// Average jump between neighbouring samples, used below as the measure of a normal step within a
// clip. {0, 0.5, 0} gives (0.5 + 0.5) / 2 = 0.5. It needs at least two samples: the divisor is
// size() - 1, which is 0 for a single one.
float MeanStep(const std::vector<float>& s) {
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += static_cast<double>(std::fabs(s[i] - s[i - 1]));
    return static_cast<float>(sum / static_cast<double>(s.size() - 1));
}

// Takes over the log sink while it lives and hands the previous one back at the end. The sink
// captures this object's address, so the object must stay where it was built: a copy would not
// receive lines, and its destructor would put the old sink back early or twice.
struct LogLines {
    std::vector<std::string> lines;
    engine::Log::Sink previous;
    LogLines() {
        previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~LogLines() { engine::Log::SetSink(previous); }
};

}  // namespace

// The list is kept by hand: a new cue has to be added here too, or the count at the end fails.
TEST(CueSynth, EveryCueOfTheGameIsAudibleAndWithinFullScale) {
    // The cue fields of the audio manager, the engine loop and the music tracks.
    const char* names[] = {"lose",
                           "win",
                           "claim",
                           "merge",
                           "addpart",
                           "swap",
                           "liftOff",
                           "explode",
                           "heatShield",
                           "fly",
                           "sell",
                           "parachute",
                           "fillBar",
                           "highlight",
                           "levelUp",
                           "clickStar",
                           "fuelDepleted",
                           "choice_buttons",
                           "close_buttons_2",
                           "rockets_and_upgrade_buttons",
                           "settings_button",
                           "music/0",
                           "music/1"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto it = Clips().find(name);
        ASSERT_NE(it, Clips().end());
        const CueClip& c = it->second;
        ASSERT_GT(c.sampleRate, 0);
        const float expected = engine::AudioSource::DefaultClipLength(name);
        EXPECT_GT(expected, 0.f);
        // One and a half samples of slack leaves room for a length rounded to whole samples; at
        // 48000 Hz, say, that is about 31 microseconds.
        EXPECT_NEAR(c.length(), expected, 1.5f / static_cast<float>(c.sampleRate))
            << "the clip ends when the headless source says it does";
        double energy = 0;
        float peak = 0;
        bool finite = true;
        for (float v : c.samples) {
            // Gathered into one flag so a bad clip fails once and not once per sample. The peak
            // cannot stand in for it: std::max(peak, NaN) returns peak, so a NaN would go unseen
            // there.
            finite = finite && std::isfinite(v);
            energy += static_cast<double>(v) * static_cast<double>(v);
            peak = std::max(peak, std::fabs(v));
        }
        ASSERT_TRUE(finite);
        EXPECT_LE(peak, 1.f);
        // Root mean square, not peak, so one loud sample in a long silent clip does not pass. A
        // steady sine of amplitude 0.03 has about 0.021 and just gets through.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(c.samples.size())), 0.02) << "audible";
        if (!c.loop) {
            EXPECT_LT(std::fabs(c.samples.front()), 0.01f) << "starts without a click";
            EXPECT_LT(std::fabs(c.samples.back()), 0.01f) << "ends without a click";
        }
    }
    // Every listed name was found above and the list has no repeats, so equal counts mean the two
    // sets are the same.
    EXPECT_EQ(Clips().size(), sizeof(names) / sizeof(names[0])) << "no stray cues";
}

TEST(CueSynth, LoopsJoinTheirEndToTheirStart) {
    for (const char* name : {"fly", "music/0", "music/1"}) {
        SCOPED_TRACE(name);
        const CueClip& c = Clips().at(name);
        EXPECT_TRUE(c.loop);
        float seam = std::fabs(c.samples.front() - c.samples.back());
        // The limit follows the clip's own movement: with a mean step of 0.02 the seam may be up
        // to 0.09. The constant 0.01 keeps a very smooth or quiet clip from being held to almost
        // nothing.
        EXPECT_LE(seam, 4.f * MeanStep(c.samples) + 0.01f) << "a click where the loop repeats";
    }
    EXPECT_GE(Clips().at("music/0").length(), 20.f);
    EXPECT_LE(Clips().at("music/0").length(), 30.f);
}

TEST(CueSynth, CuesSoundDifferentAndUnknownNamesAreSilent) {
    std::vector<const CueClip*> all;
    for (const auto& [n, c] : Clips()) all.push_back(&c);
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) {
            const auto& x = all[a]->samples;
            const auto& y = all[b]->samples;
            size_t n = std::min(x.size(), y.size());
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < n; ++i) {
                xy += static_cast<double>(x[i] * y[i]);
                xx += static_cast<double>(x[i] * x[i]);
                yy += static_cast<double>(y[i] * y[i]);
            }
            // Normalised correlation over the shorter clip's length: 1 for the same wave at any
            // volume, near 0 for unrelated ones. x = {1, 0} and y = {1, 1} give 1 / sqrt(1 * 2),
            // about 0.71, which passes. The absolute value also catches a flipped copy, and 1e-12
            // keeps silent stretches from dividing 0 by 0.
            EXPECT_LT(std::fabs(xy) / std::sqrt(xx * yy + 1e-12), 0.9)
                << all[a]->name << " sounds like " << all[b]->name;
        }
    // Started only now, after Clips() has done its work, so that the one line counted comes from
    // the unknown name.
    LogLines log;
    EXPECT_TRUE(CueSynth::Synthesize("kazoo").samples.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AudioBackend, WithoutADeviceItLogsOnceAndSourcesKeepTime) {
    struct Case {
        const char* name;
        // Also handed to the constructor as its flag, so in the second case the flag asks for a
        // device and only the variable can refuse it.
        bool byEnvironment;  // ORBIT_NO_AUDIO=1, else the constructor's flag
        bool later;          // DeviceStart::Later, then asked to open (twice)
    };
    for (const Case& c :
         {Case{"constructor flag", false, false}, Case{"ORBIT_NO_AUDIO", true, false},
          Case{"ORBIT_NO_AUDIO, opened later", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.byEnvironment) setenv("ORBIT_NO_AUDIO", "1", 1);
        LogLines log;
        {
            // Off by the flag, or asked for a device and switched off by the environment.
            auto backend = c.later ? std::make_unique<render::AudioBackend>(
                                         render::AudioBackend::DeviceStart::Later)
                                   : std::make_unique<render::AudioBackend>(c.byEnvironment);
            if (c.later) {
                EXPECT_TRUE(log.lines.empty()) << "nothing is asked before the device opens";
                EXPECT_FALSE(backend->OpenDevice());
                EXPECT_FALSE(backend->OpenDevice()) << "a refused device is not asked again";
            }
            EXPECT_FALSE(backend->hasDevice());
            EXPECT_EQ(log.lines.size(), 1u) << "exactly one line about the missing device";
            EXPECT_FALSE(engine::AudioSource::backendDriven());

            engine::Engine engine;
            auto* src = engine::NewObject("Effects")->AddComponent<engine::AudioSource>();
            src->clip = "swap";
            src->Play();
            src->PlayOneShot("merge");
            backend->SetMasterMute(true);
            // 30 frames of 0.02 s make 0.6 s, twice the length of the clip, while Sync runs each
            // frame with no device to play on.
            for (int i = 0; i < 30; ++i) {
                engine.Frame(0.02f);
                backend->Sync(engine);
            }
            EXPECT_FALSE(src->isPlaying()) << "the 0.3 s clip ended by itself";
            EXPECT_EQ(backend->activeVoices(), 0);
            EXPECT_EQ(log.lines.size(), 1u) << "silent play logs nothing more";
        }
        // Reached in every pass because the block uses EXPECT and no ASSERT; an early return would
        // leave the variable set and the tests below without a device.
        if (c.byEnvironment) unsetenv("ORBIT_NO_AUDIO");
    }
}

TEST(AudioBackend, ADeviceOpenedByTheFirstTouchPlaysWhatRunsAndTheCuesMadeBeforeIt) {
    // setenv was told not to overwrite, so an ALSOFT_DRIVERS already set in the environment stays
    // and this still holds.
    ASSERT_TRUE(kNullOutput);
    render::AudioBackend backend(render::AudioBackend::DeviceStart::Later);
    EXPECT_FALSE(backend.hasDevice());
    EXPECT_FALSE(engine::AudioSource::backendDriven()) << "sources keep time until it opens";

    engine::Engine engine;
    auto* music = engine::NewObject("Music")->AddComponent<engine::AudioSource>();
    auto* effects = engine::NewObject("Effects")->AddComponent<engine::AudioSource>();
    music->clip = "music/1";
    music->loop = true;
    music->Play();
    const size_t all = CueSynth::CueNames().size();
    for (int i = 0; i < 12; ++i) {
        engine.Frame(0.05f);
        backend.Sync(engine);
    }
    EXPECT_EQ(backend.pendingCues(), all) << "no device, no cue made by Sync";
    EXPECT_GT(music->time(), 0.5f) << "the music keeps its own time";

    // Quiet frames make cues: the one playing first, then the table's order.
    ASSERT_TRUE(backend.PrepareNext(engine));
    EXPECT_TRUE(backend.cueMade("music/1"));
    // Each call makes one cue. The count falls by exactly 2 because the first cue of the table is
    // not the music made just before.
    ASSERT_TRUE(backend.PrepareNext(engine));
    EXPECT_TRUE(backend.cueMade(CueSynth::CueNames().front()));
    EXPECT_EQ(backend.pendingCues(), all - 2);

    // The first touch opens the device: the music sounds on where it was, and the touch's
    // own sound (a cue made before, and one not made yet) plays the next frame.
    backend.SetMasterMute(false);
    if (!backend.OpenDevice()) GTEST_SKIP() << "OpenAL has no null output here";
    EXPECT_TRUE(backend.OpenDevice()) << "opening again keeps the device";
    EXPECT_TRUE(engine::AudioSource::backendDriven());
    // Read once the device is open and before the next frame. A restart would put the time near 0,
    // far below the 0.5 s already passed, so the 0.05 s of slack cannot hide one.
    const float where = music->time();
    effects->PlayOneShot(CueSynth::CueNames().front());
    // Not prepared above, so Sync has to make it in the same call that starts it.
    effects->PlayOneShot("claim");
    engine.Frame(0.02f);
    backend.Sync(engine);
    EXPECT_EQ(backend.activeVoices(), 3) << "the music and both sounds of the touch";
    EXPECT_GE(music->time(), where - 0.05f) << "the music did not start over";
    EXPECT_TRUE(backend.cueMade("claim"));

    // The rest is made one a frame, as with a device from the start.
    for (size_t i = 0; i < all && backend.pendingCues() > 0; ++i) {
        // The loop allows at most one frame per cue: if Sync made fewer, it would still end, and
        // the count below would show what is left.
        engine.Frame(1.f / 60);
        backend.Sync(engine);
    }
    EXPECT_EQ(backend.pendingCues(), 0u);
    EXPECT_FALSE(backend.PrepareNext(engine)) << "nothing left to make";
}

TEST(AudioBackend, CuesAreMadeAfterTheFirstFrameOnFirstUseAndOnePerFrame) {
    ASSERT_TRUE(kNullOutput);
    {
        render::AudioBackend backend;
        if (!backend.hasDevice()) GTEST_SKIP() << "OpenAL has no null output here";
        const size_t all = CueSynth::CueNames().size();
        EXPECT_EQ(backend.pendingCues(), all) << "nothing is synthesised before the first frame";

        engine::Engine engine;
        auto* src = engine::NewObject("Effects")->AddComponent<engine::AudioSource>();
        src->clip = "swap";
        src->Play();
        engine.Frame(1.f / 60);
        backend.Sync(engine);
        EXPECT_EQ(backend.pendingCues(), all) << "the first frame waits for no sound";
        EXPECT_EQ(backend.activeVoices(), 0);

        engine.Frame(1.f / 60);
        backend.Sync(engine);
        EXPECT_EQ(backend.activeVoices(), 1)
            << "the clip played in the first frame sounds from the next";
        EXPECT_EQ(backend.pendingCues(), all - 2) << "the played cue, and one more of the rest";

        for (size_t i = 0; i < all && backend.pendingCues() > 0; ++i) {
            engine.Frame(1.f / 60);
            backend.Sync(engine);
        }
        EXPECT_EQ(backend.pendingCues(), 0u);
        EXPECT_NEAR(engine::AudioSource::ClipLength("merge"), Clips().at("merge").length(), 1e-4f);
    }
}
