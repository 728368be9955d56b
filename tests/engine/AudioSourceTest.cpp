// Audio sources without a backend: clips end after their length on the real clock, loops wrap,
// one-shots queue for the backend and sound for their length, and vibration calls are recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// Runs one audio source on engine frames and checks when its sounds begin and end. In the usual
// mode the frames move the clip's position and turn queued one-shots into sounding ones; with
// SetBackendDriven(true) the backend reports position and end instead. That switch, the log sink
// and the haptics handler are static, so a test that changes them puts them back.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSource::SetBackendDriven(false);
        source = NewObject("Speaker")->AddComponent<AudioSource>();
    }
    void Run(float seconds, float step = 0.05f) {
        // The small margin keeps rounding in the summed t from adding a frame: 0.2 s in steps of
        // 0.05 is 4 frames.
        for (float t = 0; t < seconds - 1e-4f; t += step) engine.Frame(step);
    }
    Engine engine;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLength) {
    const float len = AudioSource::ClipLength("sell");
    ASSERT_GT(len, 0.f);
    source->clip = "sell";
    source->Play();
    Run(len - 0.1f);
    EXPECT_TRUE(source->isPlaying());
    // The tolerance is a little more than one 0.05 s frame.
    EXPECT_NEAR(source->time(), len - 0.1f, 0.06f);
    source->clip = "music/0";  // a later clip change does not stretch the running one
    // Goes from 0.1 s before the end to 0.1 s past it.
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);

    // At double pitch it ends in half the time; a stopped game clock does not hold it.
    source->clip = "sell";
    source->pitch = 2;
    engine.time.timeScale = 0;
    source->Play();
    Run(len / 2 + 0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndPauseHoldsThePosition) {
    source->clip = "fly";
    source->loop = true;
    const float len = AudioSource::ClipLength("fly");
    source->Play();
    Run(len + 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // Wrapped once: len + 0.5 leaves 0.5 s into the second round.
    EXPECT_NEAR(source->time(), 0.5f, 0.06f);
    source->Pause();
    Run(1.f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.06f);
    source->UnPause();
    Run(0.2f);
    EXPECT_NEAR(source->time(), 0.7f, 0.06f);
    source->Play();
    EXPECT_EQ(source->time(), 0.f) << "Play restarts";
    source->mute = true;
    Run(0.3f);
    EXPECT_TRUE(source->isPlaying()) << "mute silences, it does not stop";
}

TEST_F(AudioSourceTest, OneShotsQueueInOrderAndSoundForTheirLength) {
    source->volume = 0.5f;
    source->PlayOneShot("merge", 1.f);
    source->PlayOneShot("explode", 0.5f);
    source->PlayOneShot("", 1.f);  // ignored with a log line
    ASSERT_EQ(source->pendingOneShots().size(), 2u);
    EXPECT_EQ(source->pendingOneShots()[0].clip, "merge");
    EXPECT_EQ(source->pendingOneShots()[1].volumeScale, 0.5f);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";

    // A backend takes the queue as it is.
    auto taken = source->TakeOneShots();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(source->pendingOneShots().empty());

    // Without one they sound for their clip's length, overlapping.
    source->PlayOneShot("merge");
    source->PlayOneShot("explode");
    // One frame moves the queue over to the sounding one-shots.
    engine.Frame(0.05f);
    EXPECT_TRUE(source->pendingOneShots().empty());
    EXPECT_EQ(source->soundingOneShots(), 2);
    Run(AudioSource::ClipLength("merge"));
    // Merge has run out while explode, the longer clip, goes on.
    EXPECT_EQ(source->soundingOneShots(), 1);
    Run(AudioSource::ClipLength("explode"));
    EXPECT_EQ(source->soundingOneShots(), 0);
    // Two were taken through TakeOneShots() and two sounded here; the empty name isn't counted.
    EXPECT_EQ(source->oneShotCount(), 4);

    source->PlayOneShot("explode");
    engine.Frame(0.05f);
    source->Stop();
    EXPECT_EQ(source->soundingOneShots(), 0) << "Stop cuts one-shots too";
}

TEST_F(AudioSourceTest, RegistryLengthsWinAndUnknownClipsEndAtOnce) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    AudioSource::RegisterClip("test/beep", 0.3f);
    EXPECT_FLOAT_EQ(AudioSource::ClipLength("test/beep"), 0.3f);
    source->clip = "test/nothing";
    source->Play();
    // Two frames, so a message logged on each update would be counted twice below.
    engine.Frame(0.05f);
    engine.Frame(0.05f);
    EXPECT_FALSE(source->isPlaying());
    // The sink refers to the local lines, so it has to go before the test ends.
    Log::SetSink(previous);
    int unknown = 0;
    for (const auto& l : lines) unknown += l.find("test/nothing") != std::string::npos;
    EXPECT_EQ(unknown, 1) << "an unknown clip is logged once";
    // A negative length reads back as 0.
    AudioSource::RegisterClip("test/bad", -1.f);
    EXPECT_EQ(AudioSource::ClipLength("test/bad"), 0.f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto* go = NewObject("Music");
    // The object is inactive while clip and playOnAwake are set, because enabling is the moment
    // when playOnAwake takes effect.
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->clip = "music/0";
    music->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    music->PlayOneShot("merge");
    go->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->pendingOneShots().empty());
}

TEST_F(AudioSourceTest, BackendDrivenSourcesLeaveTimeToTheBackend) {
    AudioSource::SetBackendDriven(true);
    source->clip = "sell";
    source->Play();
    // Taken after the first Play, so the + 1 below comes from the second one; Stop doesn't change
    // the number. A backend that looks once a frame can tell from it that a play has come and
    // gone.
    const unsigned serial = source->playSerial();
    Run(2.f);
    EXPECT_TRUE(source->isPlaying()) << "the backend, not Update, ends the clip";
    source->ReportPosition(0.4f);
    EXPECT_FLOAT_EQ(source->time(), 0.4f);
    source->ReportFinished();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->Stop();
    EXPECT_EQ(source->playSerial(), serial + 1) << "a play within one frame is still seen";
    AudioSource::SetBackendDriven(false);
}

TEST(Haptics, CallsAreRecordedAndPassedToTheHandler) {
    Haptics::Clear();
    std::vector<HapticKind> seen;
    auto previous = Haptics::SetHandler([&](HapticKind k) { seen.push_back(k); });
    Haptics::Vibrate(HapticKind::Light);
    Haptics::Vibrate(HapticKind::Heavy);
    // 42 is no named kind and is turned into Single, for the handler and the count alike.
    Haptics::Vibrate(static_cast<HapticKind>(42));
    EXPECT_EQ(seen,
              (std::vector<HapticKind>{HapticKind::Light, HapticKind::Heavy, HapticKind::Single}));
    EXPECT_EQ(Haptics::CallCount(HapticKind::Light), 1);
    EXPECT_EQ(Haptics::CallCount(HapticKind::Single), 1);
    // The list of recent calls stops at kKeep entries, while the count per kind goes on to 100.
    for (int i = 0; i < 100; ++i) Haptics::Vibrate(HapticKind::ButtonClick);
    EXPECT_EQ(Haptics::RecentCalls().size(), Haptics::kKeep);
    EXPECT_EQ(Haptics::CallCount(HapticKind::ButtonClick), 100);
    Haptics::SetHandler(previous);
    Haptics::Clear();
}
