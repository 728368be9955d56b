// Sound, music, the engine loop, the settings toggles and vibration on the real level scene:
// every cue the game plays reaches a made sound, the sound toggle silences at once and is
// stored when the settings popup closes, vibration follows its toggle, and an advertisement
// silences everything until it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/SettingsBoolElement.h"
#include "game/services/SoundAndHapticManager.h"
#include "tests/support/GameRun.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

const char* kSettingsRoot = "UI/Screens/Ingame/Settings/";

// Records the name of each raised event while a test drives the real level scene through taps and
// event calls. Booting, stepping and the stored values come from SavedGame.
struct Audio : SavedGame {
    std::vector<std::string> raised;

    void SetUp() override {
        Orrinth::Core::SetRaiseObserver(
            [this](std::string_view n, const std::string&) { raised.emplace_back(n); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the base class tears the
        // game down. The haptics handler is cleared as well because a test may install one that
        // refers to its own local variables.
        Orrinth::Core::SetRaiseObserver({});
        SavedGame::TearDown();
        engine::Haptics::SetHandler({});
        engine::Haptics::Clear();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), name));
    }
    AudioManager* Manager() const { return AudioManager::Instance; }
    // A tap on a widget of the settings.
    void Tap(const std::string& path) { SavedGame::Tap(kSettingsRoot + path); }
    // The switch's picture and the state word beside its knob: "switch_on 开".
    std::string ToggleSprite(const std::string& row) const {
        const std::string path = std::string(kSettingsRoot) + "Popup/Panel/" + row + "/Toggle";
        engine::GameObject* go = eng->Find(path);
        engine::GameObject* state = eng->Find(path + "/State");
        // A wrong path gives a readable mismatch in the comparison instead of a null dereference.
        if (!go || !state) return "<none>";
        return go->GetComponent<engine::Image>()->sprite + " " +
               state->GetComponent<engine::Text>()->text;
    }
    bool PopupCanvasOn() const {
        // The popup object can be found while closed, so visibility is judged by its canvas being
        // enabled, not by the object existing.
        return eng->Find(std::string(kSettingsRoot) + "Popup")
            ->GetComponent<engine::Canvas>()
            ->enabled();
    }
    void OpenSettings() {
        Tap("OpenButton");
        StepSeconds(0.5f);
    }
    void CloseSettings() {
        Tap("Popup/Panel/CloseButton");
        // The half second lets the popup finish closing; tests read the stored settings only after
        // it.
        StepSeconds(0.5f);
    }
};

// Every cue with the volume at which the game plays it.
struct CueCase {
    const char* cue;
    float volume;
};
// A cue may appear more than once when the game plays it at different volumes, as settings_button
// does at 1 and 0.7.
const CueCase kCues[] = {
    {"merge", 1},
    {"addpart", 1},
    {"swap", 1},
    {"liftOff", 1},
    {"explode", 0.5f},
    {"sell", 1},
    {"parachute", 0.5f},
    {"fillBar", 1},
    {"highlight", 1},
    {"levelUp", 1},
    {"clickStar", 1},
    {"fuelDepleted", 0.3f},
    {"close_buttons_2", 1},
    {"rockets_and_upgrade_buttons", 1},
    {"settings_button", 1},
    {"settings_button", 0.7f},
    {"lose", 1},
    {"win", 1},
    {"claim", 0.8f},
    {"heatShield", 1},
    {"choice_buttons", 1},
};

TEST_F(Audio, EveryCueReachesTheEffectSourceAsAMadeSound) {
    Boot();
    ASSERT_NE(Manager(), nullptr);
    engine::AudioSource* fx = Manager()->effectSource;
    for (const CueCase& c : kCues) {
        SCOPED_TRACE(c.cue);
        ASSERT_TRUE(GarageLinks::playSound);
        // The counter runs on across cues, so each pass compares with its own starting value and
        // expects exactly one more.
        const long long before = fx->oneShotCount();
        GarageLinks::playSound(c.cue, c.volume, 1.f, false);
        ASSERT_EQ(fx->oneShotCount(), before + 1);
        // The newest pending one-shot is the cue just requested. It is read before Step lets
        // another frame run.
        const std::string& clip = fx->pendingOneShots().back().clip;
        EXPECT_EQ(clip, c.cue);
        EXPECT_GT(engine::AudioSource::DefaultClipLength(clip), 0.f) << "no sound is made for it";
        // Volume belongs to the shared source, not to the single shot, so each cue has to set it
        // again: after explode at 0.5, sell must bring it back to 1.
        EXPECT_FLOAT_EQ(fx->volume, c.volume);
        EXPECT_FLOAT_EQ(fx->pitch, 1.f);
        EXPECT_FALSE(fx->loop);
        Step();
    }
    // Every cue the manager names is a made sound (a new cue needs its synth and its length).
    for (const std::string& name : AudioManager::CueFields()) {
        const std::string* clip = Manager()->CueClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(engine::AudioSource::DefaultClipLength(*clip), 0.f) << name;
    }
    // The engine loop and the music are made sounds too.
    EXPECT_GT(engine::AudioSource::DefaultClipLength(Manager()->fly), 0.f);
    for (const std::string& track : Manager()->music)
        EXPECT_GT(engine::AudioSource::DefaultClipLength(track), 0.f) << track;
    // A name that is no cue stays silent.
    const long long before = fx->oneShotCount();
    GarageLinks::playSound("no_such_cue", 1, 1, false);
    EXPECT_EQ(fx->oneShotCount(), before);
}

// Every cue name written in the game's sources is one the audio manager knows.
TEST(AudioCues, EveryCueNamedInTheGameIsACueOfTheAudioManager) {
    // The two iterators come from separate calls, so CueFields must return a reference to one
    // container; iterators into two copies would not form a range.
    const std::set<std::string> fields(AudioManager::CueFields().begin(),
                                       AudioManager::CueFields().end());
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(ORBIT_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // The file is held as one string so that a call spread over several lines is still read as
        // one statement.
        const std::string text = ss.str();
        // Every quoted name in a PlaySound / playSound statement (both arms of a choice too).
        for (const char* callee : {"PlaySound(", "playSound("}) {
            // The search is case-sensitive, so the two spellings never match the same call and no
            // name is counted twice.
            for (size_t at = text.find(callee); at != std::string::npos;
                 at = text.find(callee, at + 1)) {
                // The statement is taken to end at the next semicolon. If there is none, end is
                // npos and the scan runs to the end of the text; a failed quote search also gives
                // npos, which is never less than end, so the loop stops.
                const size_t end = text.find(';', at);
                for (size_t q = text.find('"', at); q < end; q = text.find('"', q + 1)) {
                    // Quotes are taken in pairs. In playSound("sell", 1) the name is the four
                    // characters between them; q then moves to the closing quote, so the next
                    // search starts behind it. A choice such as a ? "win" : "lose" yields both
                    // names.
                    const size_t close = text.find('"', q + 1);
                    if (close == std::string::npos || close > end) break;
                    const std::string name = text.substr(q + 1, close - q - 1);
                    ++found;
                    EXPECT_TRUE(fields.count(name))
                        << entry.path().filename() << " plays unknown cue " << name;
                    q = close;
                }
            }
        }
    }
    // Without this the test would pass without checking anything if the folder or the call names
    // changed.
    EXPECT_GT(found, 0) << "the scan found the game's cue calls";
}

TEST_F(Audio, FreshInstallHasBothSettingsOnAndMusicAtItsVolume) {
    Boot();
    EXPECT_TRUE(SettingsBoolElement::Asset(SettingsElementType::Sound).currentValue);
    EXPECT_TRUE(SettingsBoolElement::Asset(SettingsElementType::Vibration).currentValue);
    EXPECT_FLOAT_EQ(Manager()->musicSource->volume, AudioManager::kMusicVolume);
    EXPECT_TRUE(Manager()->musicSource->isPlaying());
    // The starting track is picked by index, so the test compares with the manager's own choice
    // rather than a fixed name.
    EXPECT_EQ(Manager()->musicSource->playingClip(), Manager()->music[Manager()->randomIndex]);
    EXPECT_EQ(ToggleSprite("Sound"), "switch_on 开");
    EXPECT_FALSE(PopupCanvasOn());
}

TEST_F(Audio, SoundToggleSilencesAtOnceAndIsStoredWhenThePopupCloses) {
    Boot();
    OpenSettings();
    EXPECT_TRUE(PopupCanvasOn());
    // Started while sound is still on, so the test can show that the toggle leaves a running loop
    // alone, in contrast to the start attempted after the restart below.
    Manager()->FlySound();  // an engine loop already sounding
    Tap("Popup/Panel/Sound/Toggle");
    // One tap raises two events, the general one and the one for switching off, each exactly once.
    EXPECT_EQ(Count("OnSettingsToggled"), 1);
    EXPECT_EQ(Count("OnSettingsElementDisabled"), 1);
    EXPECT_EQ(ToggleSprite("Sound"), "switch_off 关");
    EXPECT_FLOAT_EQ(Manager()->musicSource->volume, 0.f) << "music drops at once";
    EXPECT_TRUE(Manager()->musicSource->isPlaying()) << "music keeps playing at 0";
    EXPECT_TRUE(Manager()->boosterSource->isPlaying()) << "the setting does not stop the loop";
    // Counted after the tap, so only the merge cue requested next could change it.
    const long long before = Manager()->effectSource->oneShotCount();
    GarageLinks::PlaySound("merge");
    EXPECT_EQ(Manager()->effectSource->oneShotCount(), before) << "new cues stay silent";
    EXPECT_FALSE(SaveManager::HasKey(SaveKey("Sound"))) << "stored only when the popup closes";

    CloseSettings();
    EXPECT_FALSE(PopupCanvasOn());
    // Closing writes both settings, including the untouched vibration. The default of -1 tells a
    // stored 0 apart from a key that was never written.
    EXPECT_EQ(SaveManager::GetInt(SaveKey("Sound"), -1), 0);
    EXPECT_EQ(SaveManager::GetInt(SaveKey("Vibration"), -1), 1);

    // After a restart the sound stays off.
    Boot();
    EXPECT_FALSE(SettingsBoolElement::Asset(SettingsElementType::Sound).currentValue);
    EXPECT_EQ(ToggleSprite("Sound"), "switch_off 关");
    EXPECT_FLOAT_EQ(Manager()->musicSource->volume, 0.f);
    // The same call that started the loop earlier must now do nothing, because the setting is
    // checked when the loop starts.
    Manager()->FlySound();
    EXPECT_FALSE(Manager()->boosterSource->isPlaying()) << "no engine loop with sound off";

    // And on again.
    OpenSettings();
    Tap("Popup/Panel/Sound/Toggle");
    // Turning sound on restores the music volume at once, before the popup closes; the last
    // restart then shows that this state was stored too.
    EXPECT_FLOAT_EQ(Manager()->musicSource->volume, AudioManager::kMusicVolume);
    CloseSettings();
    Boot();
    EXPECT_TRUE(SettingsBoolElement::Asset(SettingsElementType::Sound).currentValue);
}

TEST_F(Audio, VibrationFollowsItsToggleAcrossARestart) {
    // Declared before the handler that captures it by reference. Each haptic that gets through
    // adds one entry, so an unchanged size means the call was held back.
    std::vector<engine::HapticKind> felt;
    Boot();
    engine::Haptics::SetHandler([&](engine::HapticKind k) { felt.push_back(k); });
    auto* gated = eng->Find("Audio")->GetComponent<SoundAndHapticManager>();
    ASSERT_NE(gated, nullptr);
    gated->PlayHapticIfEnabled(HapticType::Heavy);
    ASSERT_EQ(felt.size(), 1u);
    EXPECT_EQ(felt[0], engine::HapticKind::Heavy);

    OpenSettings();
    Tap("Popup/Panel/Vibration/Toggle");
    EXPECT_EQ(ToggleSprite("Vibration"), "switch_off 关");
    gated->PlayHapticIfEnabled(HapticType::Light);
    EXPECT_EQ(felt.size(), 1u) << "vibration off: nothing reaches the device";
    CloseSettings();

    Boot();
    // The restart built a new scene, so the component has to be looked up again; the old pointer
    // belongs to the previous one.
    gated = eng->Find("Audio")->GetComponent<SoundAndHapticManager>();
    gated->PlayHapticIfEnabled(HapticType::Warning);
    EXPECT_EQ(felt.size(), 1u);
    // The engine's own counter is checked as well as the handler, showing that the request stops
    // at the manager and never reaches the haptics layer.
    EXPECT_EQ(engine::Haptics::CallCount(engine::HapticKind::Warning), 0);
    // The sound setting gates sources the same way.
    auto* source = Manager()->effectSource;
    source->clip = "merge";
    // Vibration is still off and sound is on here, so the two settings are shown to act
    // separately: this call is dropped while the source below plays.
    gated->PlayHapticIfEnabled(HapticType::Single);
    gated->PlaySoundIfEnabled(source);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, ALevelReloadKeepsOneLiveManagerBehindTheCues) {
    Boot();
    // The token can still be read after the manager is gone, so its alive flag gives a sure answer
    // where comparing addresses would not.
    engine::LifeToken first = Manager()->Life();  // the new manager may reuse the old one's memory
    eng->LoadScene(eng->activeScene());
    Step(5);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_FALSE(first->alive);
    EXPECT_TRUE(Manager()->IsAlive()) << "the reloaded scene's manager took over";
    EXPECT_EQ(eng->FindObjectsOfType<AudioManager>().size(), 1u);
    const long long before = Manager()->effectSource->oneShotCount();
    GarageLinks::PlaySound("sell");
    // Exactly one more: the cue reaches the new manager's source and is not played twice by a
    // leftover subscription.
    EXPECT_EQ(Manager()->effectSource->oneShotCount(), before + 1);
}

TEST_F(Audio, AStoredOddValueReadsAsOff) {
    // Reading a stored 7 as off shows that "on" does not simply mean any non-zero number.
    Boot({{"Sound", "int:7"}});
    EXPECT_FALSE(SettingsBoolElement::Asset(SettingsElementType::Sound).currentValue);
    EXPECT_FLOAT_EQ(Manager()->musicSource->volume, 0.f);
}

TEST_F(Audio, AnAdvertisementSilencesEverythingUntilItEnds) {
    Boot();
    AudioManager* m = Manager();
    m->FlySound();
    GarageLinks::PlaySound("sell");
    // Taken after the sell cue has set the source's volume, as the value that should return once
    // the video ends.
    const float effect = m->effectSource->volume;
    AdsManager::OnAnyAdVideoStarted.Invoke();
    EXPECT_FLOAT_EQ(m->adsVideoVolMultiplier, 0.f);
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.f);
    EXPECT_FLOAT_EQ(m->effectSource->volume, 0.f);
    EXPECT_FLOAT_EQ(m->boosterSource->volume, 0.f);
    // The cue's 0.3 is multiplied by the current factor of 0, so it stays inaudible.
    GarageLinks::playSound("fuelDepleted", 0.3f, 1, false);
    EXPECT_FLOAT_EQ(m->effectSource->volume, 0.f) << "a cue during the video plays at 0";
    AdsManager::OnAnyAdVideoStopped.Invoke();
    EXPECT_FLOAT_EQ(m->adsVideoVolMultiplier, 1.f);
    EXPECT_FLOAT_EQ(m->musicSource->volume, AudioManager::kMusicVolume);
    // The volume from before the video comes back, not the 0.3 of the cue requested while it ran.
    EXPECT_FLOAT_EQ(m->effectSource->volume, effect);
    EXPECT_FLOAT_EQ(m->boosterSource->volume, AudioManager::kEngineVolume);
}

TEST_F(Audio, EngineLoopFollowsBoostAndFallsSilentAtTheEnd) {
    Boot();
    AudioManager* m = Manager();
    m->FlySound();
    EXPECT_TRUE(m->boosterSource->isPlaying());
    EXPECT_TRUE(m->boosterSource->loop);
    EXPECT_EQ(m->boosterSource->playingClip(), "fly");
    EXPECT_FLOAT_EQ(m->boosterSource->volume, 0.5f);
    // Boost raises the loop from 0.5 to full volume, and ending it brings the volume back to 0.5.
    EventManager::OnBoost.Raise(true);
    EXPECT_FLOAT_EQ(m->boosterSource->volume, 1.f);
    // 0.7 is a marker that neither boost state would set. If the repeated true were handled again,
    // the volume would jump back to 1.
    m->boosterSource->volume = 0.7f;
    EventManager::OnBoost.Raise(true);
    EXPECT_FLOAT_EQ(m->boosterSource->volume, 0.7f) << "an unchanged boost state changes nothing";
    EventManager::OnBoost.Raise(false);
    EXPECT_FLOAT_EQ(m->boosterSource->volume, 0.5f);
    EventManager::OnFuelEmpty.Raise();
    EXPECT_TRUE(m->boosterSource->mute);
    // Cleared by hand so that the mute seen after the ground hit must come from that event and not
    // from the empty tank.
    m->boosterSource->mute = false;
    const long long before = m->effectSource->oneShotCount();
    // Hitting the ground does two things: it mutes the loop and plays one explode cue at its own
    // volume.
    EventManager::OnHitGround.Raise();
    EXPECT_TRUE(m->boosterSource->mute);
    ASSERT_EQ(m->effectSource->oneShotCount(), before + 1);
    EXPECT_EQ(m->effectSource->pendingOneShots().back().clip, "explode");
    EXPECT_FLOAT_EQ(m->effectSource->volume, AudioManager::kExplodeVolume);
}

TEST_F(Audio, MusicMovesToTheNextTrackAndWrapsAround) {
    Boot();
    AudioManager* m = Manager();
    m->music = {"music/0", "music/1"};
    // Index 1 is the last of two tracks, so the next step has to wrap to 0 instead of running past
    // the end of the list.
    m->randomIndex = 1;
    m->NextPlay();
    EXPECT_EQ(m->randomIndex, 0) << "after the last comes the first";
    EXPECT_EQ(m->musicSource->playingClip(), "music/0");
    // The manager keeps the current track's length, which the second half of this test uses to
    // jump to the end.
    EXPECT_FLOAT_EQ(m->duration, engine::AudioSource::ClipLength("music/0"));

    // With one track, the same track starts again when it ends.
    m->music = {"music/1"};
    m->randomIndex = 0;
    m->NextPlay();
    // The clip name is the same before and after a restart, so the play serial is what proves that
    // a new playback began.
    const unsigned serial = m->musicSource->playSerial();
    // Jumping to the end stands in for waiting out the track; two frames are then enough for the
    // manager to notice and start it again. A time under one second confirms that it is back near
    // the beginning.
    m->musicSource->SetTime(m->duration);
    Step(2);
    EXPECT_GT(m->musicSource->playSerial(), serial);
    EXPECT_EQ(m->musicSource->playingClip(), "music/1");
    EXPECT_TRUE(m->musicSource->isPlaying());
    EXPECT_LT(m->musicSource->time(), 1.f);
}

}  // namespace
