#pragma once
// The local ad-mediation client. It plays a full-screen placeholder advertisement that the
// front-ends draw from its state (a countdown, then a close button; a skip button while it
// counts), answers readiness after a short load, reports an impression for every show and
// needs an application key from the settings: without one it never initialises and no
// advertisement is ever ready. No threads: the game's frame loop steps it with real seconds.
//
// Settings: the "ads" object of settings.json in the data directory
//   {"ads": {"appKey": "...", "fillRate": 1, "loadDelay": 2, "duration": 5, "auto": "off"}}
// and the command-line options --ads-key, --ads-fill, --ads-load-delay, --ads-duration,
// --ads-auto (which win over the file).
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/AdImpression.h"

namespace platform {

/// How a rewarded video ended, as the mediation client reports it.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };
/// What the placeholder shows now.
enum class AdKind { None, Interstitial, Rewarded };
/// Headless runs: what happens to a placeholder advertisement without a tap.
enum class AdAutoAction { None, Finish, Skip, Fail };

struct AdMediationSettings {
    /// The application key; empty: the client is never initialised.
    std::string appKey;
    /// Share of loads that get an advertisement (0 never, 1 always).
    double fillRate = 1;
    /// Real seconds from a load request to readiness (again after every show).
    double loadDelay = 2;
    /// Real seconds of the placeholder's countdown before its close button appears.
    double duration = 5;
    /// Headless runs: finish at the end of the countdown, or skip / fail after a second.
    AdAutoAction autoAction = AdAutoAction::None;
};

class AdMediation {
public:
    using CloseCallback = std::function<void()>;
    using ResultCallback = std::function<void(AdResult)>;
    using ImpressionCallback = std::function<void(const AdImpression&)>;

    /// The game's one client.
    static AdMediation& Instance();

    /// The settings in force (the game's settings asset).
    AdMediationSettings& settings() { return _settings; }
    /// Whether `arg` is one of the client's command-line options (all take a value).
    static bool IsOption(const std::string& arg);
    /// Applies one option ("--ads-key", "--ads-fill", ...); false with `error` on a bad value.
    /// The value also wins over a settings file read later.
    bool ApplyOption(const std::string& option, const std::string& value, std::string& error);
    /// Reads the "ads" object of settings.json in `dataDir` (a missing file: defaults, one
    /// Info line; bad values: logged, defaults), then re-applies the command-line options.
    void LoadSettings(const std::filesystem::path& dataDir);
    /// Reads the "ads" object of a JSON text; `source` names it in log lines.
    void LoadSettingsJson(const std::string& text, const std::string& source);
    /// Back to a fresh process: default settings, no options, not initialised, nothing loaded,
    /// no listeners (tests).
    void Reset();

    /// Initialises with the application key; the initialised notification follows at the next
    /// step. An empty key is refused (logged). A second call does nothing.
    void Init(const std::string& appKey);
    bool IsInitialized() const { return _initialized; }
    /// The initialised notification; returns a token for removal.
    int AddInitializedListener(CloseCallback fn);
    void RemoveInitializedListener(int token);
    /// The impression-data notification, raised for every advertisement shown.
    int AddImpressionListener(ImpressionCallback fn);
    void RemoveImpressionListener(int token);

    /// Loads a banner (after initialisation); shows and hides a loaded banner.
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    bool IsBannerLoaded() const { return _bannerLoaded; }
    bool IsBannerVisible() const { return _bannerVisible; }

    bool IsInterstitialReady() const { return _interstitial.ready && _showing == AdKind::None; }
    /// Shows the interstitial; `onClosed` runs when it closes (at once at the next step when
    /// none was ready).
    void ShowInterstitial(CloseCallback onClosed);
    bool IsRewardedVideoAvailable() const { return _rewarded.ready && _showing == AdKind::None; }
    /// Shows the rewarded video; `onResult` gets Finished, Skipped or Failed when it ends
    /// (Failed at the next step when none was available).
    void ShowRewardedVideo(ResultCallback onResult);

    /// Advances loads, the initialisation and the placeholder by `realSeconds`.
    void Step(double realSeconds);

    /// The placeholder advertisement on screen, or None.
    AdKind showing() const { return _showing; }
    /// Seconds left of the countdown (0 once the close button shows).
    double remaining() const;
    /// Whether the close button is there (the countdown is over).
    bool canClose() const { return _showing != AdKind::None && remaining() <= 0; }
    /// The close button: ends the advertisement watched to the end (after the countdown only).
    void Close();
    /// The skip button: ends the advertisement early (a rewarded video as Skipped).
    void Skip();

private:
    struct Slot {
        bool ready = false;
        double loadLeft = -1;  // < 0: not loading
        double fillCredit = 0;
    };
    void StartLoad(Slot& slot);
    void StepSlot(Slot& slot, double dt);
    void Begin(AdKind kind);
    void End(AdResult result);
    void SendImpression(const std::string& adUnit, double revenue);
    void ApplyOverrides();

    AdMediationSettings _settings;
    std::map<std::string, std::string> _overrides;  // command-line options in force
    bool _initialized = false;
    bool _initPending = false;
    bool _bannerLoaded = false;
    bool _bannerVisible = false;
    bool _bannerWanted = false;
    Slot _interstitial, _rewarded;
    AdKind _showing = AdKind::None;
    double _elapsed = 0;
    CloseCallback _onClosed;
    ResultCallback _onResult;
    CloseCallback _refusedClose;  // a show without an advertisement, answered at the next step
    ResultCallback _refusedResult;
    int _nextToken = 1;
    std::map<int, CloseCallback> _initListeners;
    std::map<int, ImpressionCallback> _impressionListeners;
};

}  // namespace platform
