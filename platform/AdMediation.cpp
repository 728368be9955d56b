/*
 * Simulates an ad client as a state machine that moves when Step is called. Init and the load
 * timers just record what is due; Step finishes the initialisation, counts the loads down and runs
 * the countdown of the advertisement on screen. A show spends its ready slot, reports the
 * impression through Begin, and ends in End, which starts the next load and then calls back. A
 * refused show is parked and answered by a later Step. Settings come from JSON, with the
 * command-line options applied again on top.
 */
#include "platform/AdMediation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace platform {

namespace {

// Skip and fail of a headless run wait this long, so the placeholder is seen for a moment.
constexpr double kAutoActDelay = 1.0;
// What the placeholder "earns" per impression, in USD.
constexpr double kRewardedRevenue = 0.012;
constexpr double kInterstitialRevenue = 0.006;
constexpr double kBannerRevenue = 0.001;

// Accepts the text if strtod consumes it to the last character, so "0.5" passes and "5s" does not.
// NaN and infinity are refused as well as values outside min..max, and `out` is left untouched on
// failure.
bool ParseNumber(const std::string& text, double min, double max, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseAuto(const std::string& text, AdAutoAction& out) {
    if (text == "finish")
        out = AdAutoAction::Finish;
    else if (text == "skip")
        out = AdAutoAction::Skip;
    else if (text == "fail")
        out = AdAutoAction::Fail;
    else if (text == "off" || text == "none")
        out = AdAutoAction::None;
    else
        return false;
    return true;
}

}  // namespace

AdMediation& AdMediation::Instance() {
    static AdMediation client;
    return client;
}

bool AdMediation::IsOption(const std::string& arg) {
    return arg == "--ads-key" || arg == "--ads-fill" || arg == "--ads-load-delay" ||
           arg == "--ads-duration" || arg == "--ads-auto";
}

// Checks the value before anything is stored, so a refused option changes neither the settings nor
// the recorded overrides. The error returns use the comma operator: the message is assigned first,
// then false is returned.
bool AdMediation::ApplyOption(const std::string& option, const std::string& value,
                              std::string& error) {
    double v = 0;
    if (option == "--ads-key") {
        _settings.appKey = value;
    } else if (option == "--ads-fill") {
        if (!ParseNumber(value, 0, 1, v))
            return error = "--ads-fill wants a share from 0 to 1, got '" + value + "'", false;
        _settings.fillRate = v;
    } else if (option == "--ads-load-delay") {
        if (!ParseNumber(value, 0, 3600, v))
            return error = "--ads-load-delay wants seconds from 0 to 3600, got '" + value + "'",
                   false;
        _settings.loadDelay = v;
    } else if (option == "--ads-duration") {
        if (!ParseNumber(value, 0, 3600, v))
            return error = "--ads-duration wants seconds from 0 to 3600, got '" + value + "'",
                   false;
        _settings.duration = v;
    } else if (option == "--ads-auto") {
        AdAutoAction a{};
        if (!ParseAuto(value, a))
            return error = "--ads-auto wants finish, skip, fail or off, got '" + value + "'", false;
        _settings.autoAction = a;
    } else {
        return error = "unknown ads option '" + option + "'", false;
    }
    // Recorded after the value has passed, so ApplyOverrides replays options already known to
    // parse and can ignore the error text.
    _overrides[option] = value;
    return true;
}

void AdMediation::ApplyOverrides() {
    std::string ignored;
    // Works on a copy because ApplyOption writes to _overrides while the loop runs.
    const auto overrides = _overrides;
    for (const auto& [option, value] : overrides) ApplyOption(option, value, ignored);
}

void AdMediation::LoadSettings(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / "settings.json";
    const std::optional<std::string> text = engine::FileBytes::Read(path);
    if (!text) {
        engine::Log::Info("ad mediation: no " + path.string() +
                          "; ads settings from the command line or defaults");
        // The options are applied on this path too, so they hold with or without a settings file.
        ApplyOverrides();
        return;
    }
    LoadSettingsJson(*text, path.string());
}

void AdMediation::LoadSettingsJson(const std::string& text, const std::string& source) {
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw, and
    // the check below catches it together with valid JSON that is not an object.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warn("ad mediation: " + source +
                          " is not a JSON object; ads settings use their defaults");
    } else if (doc.contains("ads")) {
        const nlohmann::json& ads = doc["ads"];
        if (!ads.is_object()) {
            engine::Log::Warn("ad mediation: \"ads\" in " + source + " is not an object; ignored");
        } else {
            // Each key is optional and judged by itself: a missing one is passed over silently, a
            // wrong type or range is logged, and in both cases the setting keeps the value it had.
            // One bad key does not stop the others from being read.
            auto number = [&](const char* key, double min, double max, double& out) {
                if (!ads.contains(key)) return;
                const auto& v = ads[key];
                if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
                    v.get<double>() <= max)
                    out = v.get<double>();
                else
                    engine::Log::Warn(std::string("ad mediation: ads.") + key + " in " + source +
                                      " must be a number from " + std::to_string(min) + " to " +
                                      std::to_string(max) + "; keeps " + std::to_string(out));
            };
            if (ads.contains("appKey")) {
                if (ads["appKey"].is_string())
                    _settings.appKey = ads["appKey"].get<std::string>();
                else
                    engine::Log::Warn("ad mediation: ads.appKey in " + source +
                                      " must be a string; ignored");
            }
            number("fillRate", 0, 1, _settings.fillRate);
            number("loadDelay", 0, 3600, _settings.loadDelay);
            number("duration", 0, 3600, _settings.duration);
            if (ads.contains("auto")) {
                AdAutoAction a{};
                if (ads["auto"].is_string() && ParseAuto(ads["auto"].get<std::string>(), a))
                    _settings.autoAction = a;
                else
                    engine::Log::Warn("ad mediation: ads.auto in " + source +
                                      " must be finish, skip, fail or off");
            }
        }
    }
    // Comes last and runs even after a rejected document, so a command-line value replaces
    // whatever the file has just set.
    ApplyOverrides();
}

// Also starts the tokens at 1 again. A token handed out before the reset must not be used
// afterwards, since it may now belong to another listener.
void AdMediation::Reset() {
    *this = AdMediation();
}

// Marks the work as pending; the next Step sets _initialized and tells the listeners. This leaves
// the caller time to add a listener after Init, as long as no Step comes between.
void AdMediation::Init(const std::string& appKey) {
    if (_initialized || _initPending) return;
    if (appKey.empty()) {
        engine::Log::Error("ad mediation: initialisation without an application key refused");
        return;
    }
    _initPending = true;
}

// Both kinds of listener draw from one counter, so a token is unique across the two maps. A
// listener added after the initialising Step has missed the notification and should look at
// IsInitialized() instead.
int AdMediation::AddInitializedListener(CloseCallback fn) {
    _initListeners[_nextToken] = std::move(fn);
    return _nextToken++;
}

void AdMediation::RemoveInitializedListener(int token) {
    _initListeners.erase(token);
}

int AdMediation::AddImpressionListener(ImpressionCallback fn) {
    _impressionListeners[_nextToken] = std::move(fn);
    return _nextToken++;
}

void AdMediation::RemoveImpressionListener(int token) {
    _impressionListeners.erase(token);
}

void AdMediation::LoadBanner() {
    if (!_initialized) {
        engine::Log::Warn("ad mediation: banner load before initialisation ignored");
        return;
    }
    _bannerLoaded = true;
    // Honours a ShowBanner that came before the load: it left _bannerWanted set and is completed
    // here.
    if (_bannerWanted) ShowBanner();
}

void AdMediation::ShowBanner() {
    _bannerWanted = true;
    // The wish is already recorded above, so a show before the load is not lost. A banner already
    // visible returns here and does not report a second impression.
    if (!_bannerLoaded || _bannerVisible) return;
    _bannerVisible = true;
    SendImpression("banner", kBannerRevenue);
}

// Clears the wish too, or a later LoadBanner would bring the banner back. The banner stays loaded,
// so the next ShowBanner displays it at once and reports a new impression.
void AdMediation::HideBanner() {
    _bannerWanted = false;
    _bannerVisible = false;
}

void AdMediation::ShowInterstitial(CloseCallback onClosed) {
    if (!IsInterstitialReady()) {
        engine::Log::Warn("ad mediation: interstitial shown while none is ready; closed at once");
        // Parked for Step, so the callback does not run inside the caller's own show call.
        _refusedClose = std::move(onClosed);
        if (!_refusedClose) _refusedClose = [] {};
        return;
    }
    // Stored before Begin, which runs the impression listeners synchronously; from then on the
    // advertisement can be ended and its callback must be in place.
    _onClosed = std::move(onClosed);
    _interstitial.ready = false;
    Begin(AdKind::Interstitial);
}

void AdMediation::ShowRewardedVideo(ResultCallback onResult) {
    if (!IsRewardedVideoAvailable()) {
        engine::Log::Warn("ad mediation: rewarded video shown while none is available; failed");
        _refusedResult = std::move(onResult);
        if (!_refusedResult) _refusedResult = [](AdResult) {};
        return;
    }
    _onResult = std::move(onResult);
    _rewarded.ready = false;
    Begin(AdKind::Rewarded);
}

void AdMediation::Begin(AdKind kind) {
    // Set before the impression goes out, so listeners already see the advertisement in showing().
    // The impression counts at the start, whether the advertisement is later finished, skipped or
    // failed.
    _showing = kind;
    _elapsed = 0;
    if (kind == AdKind::Rewarded)
        SendImpression("rewarded_video", kRewardedRevenue);
    else
        SendImpression("interstitial", kInterstitialRevenue);
}

// Clears the state before calling back, so the callback may show an advertisement of the other
// kind if that one is ready. The same kind has just begun loading and needs at least one more
// Step, even with a loadDelay of 0. An interstitial's callback takes no result, so how it ended is
// not passed on.
void AdMediation::End(AdResult result) {
    const AdKind kind = _showing;
    if (kind == AdKind::None) return;
    _showing = AdKind::None;
    _elapsed = 0;
    // The next advertisement of the same kind loads at once; the callback may show it later.
    if (kind == AdKind::Rewarded) {
        StartLoad(_rewarded);
        // Moved to a local first, so that a new callback stored during the call is not
        // overwritten.
        ResultCallback cb = std::move(_onResult);
        _onResult = nullptr;
        if (cb) cb(result);
    } else {
        StartLoad(_interstitial);
        CloseCallback cb = std::move(_onClosed);
        _onClosed = nullptr;
        if (cb) cb();
    }
}

double AdMediation::remaining() const {
    if (_showing == AdKind::None) return 0;
    // Reads the duration live, so changing the setting moves the countdown already running. With a
    // duration of 5 and 3.2 seconds elapsed, 1.8 remain.
    return std::max(0.0, _settings.duration - _elapsed);
}

void AdMediation::Close() {
    if (!canClose()) return;
    End(AdResult::Finished);
}

void AdMediation::Skip() {
    if (_showing == AdKind::None) return;
    End(AdResult::Skipped);
}

void AdMediation::StartLoad(Slot& slot) {
    slot.ready = false;
    slot.loadLeft = std::max(0.0, _settings.loadDelay);
}

void AdMediation::StepSlot(Slot& slot, double dt) {
    // Negative means idle: either an advertisement is ready or no load was started. A loadLeft of
    // 0 is still a load, due at this step.
    if (slot.loadLeft < 0) return;
    slot.loadLeft -= dt;
    if (slot.loadLeft > 0) return;
    // A share of fillRate loads gets an advertisement, spread evenly (no dice: repeatable runs).
    slot.fillCredit += std::clamp(_settings.fillRate, 0.0, 1.0);
    // With a fillRate of 0.5 the first load leaves a credit of 0.5 and fails, the second reaches 1
    // and succeeds. The tolerance absorbs rounding: ten additions of 0.1 give slightly less than
    // 1.
    if (slot.fillCredit >= 1 - 1e-9) {
        slot.fillCredit -= 1;
        slot.ready = true;
        slot.loadLeft = -1;
    } else {
        slot.loadLeft = std::max(0.0, _settings.loadDelay);  // no fill: try again after a load
    }
}

void AdMediation::Step(double realSeconds) {
    // A negative, NaN or infinite time counts as 0, so timers cannot run backwards. Such a step
    // still completes a pending initialisation and answers refused shows.
    const double dt = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0;
    if (_initPending) {
        _initPending = false;
        _initialized = true;
        StartLoad(_interstitial);
        StartLoad(_rewarded);
        // Copied so that a listener may add or remove listeners while being told.
        std::vector<CloseCallback> listeners;
        for (const auto& [token, fn] : _initListeners) listeners.push_back(fn);
        for (auto& fn : listeners)
            if (fn) fn();
        return;  // loads count from the next step
    }
    // Answered before the _initialized check below, so a show refused for want of initialisation
    // still gets its callback. The member is emptied before the call, so another refused
    // interstitial from inside it waits for the next step.
    if (_refusedClose) {
        CloseCallback cb = std::move(_refusedClose);
        _refusedClose = nullptr;
        cb();
    }
    if (_refusedResult) {
        ResultCallback cb = std::move(_refusedResult);
        _refusedResult = nullptr;
        cb(AdResult::Failed);
    }
    if (!_initialized) return;
    StepSlot(_interstitial, dt);
    StepSlot(_rewarded, dt);
    if (_showing == AdKind::None) return;
    _elapsed += dt;
    switch (_settings.autoAction) {
        case AdAutoAction::Finish:
            if (canClose()) Close();
            break;
        case AdAutoAction::Skip:
            // The smaller of the two times counts: a duration of 5 skips after 1 second, a
            // duration of 0.4 after 0.4.
            if (_elapsed >= std::min(kAutoActDelay, _settings.duration)) Skip();
            break;
        case AdAutoAction::Fail:
            if (_elapsed >= std::min(kAutoActDelay, _settings.duration)) End(AdResult::Failed);
            break;
        case AdAutoAction::None:
            break;
    }
}

void AdMediation::SendImpression(const std::string& adUnit, double revenue) {
    AdImpression impression;
    impression.adNetwork = "placeholder";
    impression.instanceName = "placeholder_" + adUnit;
    impression.adUnit = adUnit;
    impression.revenue = revenue;
    // Listeners run inside this call, from a copy, so they may remove themselves. One removed by
    // an earlier listener is still told about this impression.
    std::vector<ImpressionCallback> listeners;
    for (const auto& [token, fn] : _impressionListeners) listeners.push_back(fn);
    for (auto& fn : listeners)
        if (fn) fn(impression);
}

}  // namespace platform
