#pragma once
// The autoplay bot: plays the real level scene the way a sensible player would, only through
// touches at the screen points of the objects a player sees (taps, drags, holds). It reads the
// scene and the save to decide (desk, rocket mounts, balances, open screens, the heat alert,
// the target planet) and feeds the engine's one touch before each frame, so every rule of the
// game (tutorial blockers, prices, merge caps, ads) applies to it as to a person.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"

class Collectable;

/// One finished flight as the bot saw it when the garage came back.
struct FlightRecord {
    int flight = 0;
    int planet = 0;     // planet the rocket stands on after the flight
    int score = 0;      // the flight's score (metres)
    int64_t money = 0;  // balances back in the garage
    int64_t diamonds = 0;
    int mergeLevel = 0;   // highest level a part may be merged to
    int rocket = 0;       // rocket index
    int bestPart = 0;     // highest part level on the rocket at lift-off
    double seconds = 0;   // game time of this flight, lift-off to the garage
    double gameTime = 0;  // game time since boot
    // What the economy offers at the end of the flight, before any multiplier:
    int64_t earnings = 0;   // the flight's money (its earnings plus bonus)
    int64_t partPrice = 0;  // the price of the next part back in the garage
    int64_t offline4h = 0;  // what four hours away would pay now
    int64_t vipMoney = 0;   // the money prize a VIP box would offer now
};

class Autoplay {
public:
    explicit Autoplay(engine::Engine& engine);

    /// Decides and queues touches for the frame starting at `now` game seconds, then feeds
    /// the touches due. Call once before each frame.
    void BeforeFrame(double now, double dt);
    /// Flights finished so far, in order.
    const std::vector<FlightRecord>& flights() const { return _flights; }
    /// The last planet of the ladder (0 before the first flight ended).
    int topPlanet() const { return _topPlanet; }
    /// Seconds of game time since the last flight ended (or since boot): a stuck bot shows here.
    double SecondsSinceProgress(double now) const { return now - _lastProgress; }
    /// Touches made (taps and drags count one each, a hold one).
    long long actions() const { return _actions; }
    /// A line about what the bot is waiting for, for a stuck report.
    const std::string& lastAction() const { return _lastAction; }

private:
    struct Touch {
        double time;
        bool pressed;
        engine::Vec2 pixels;
    };
    enum class Phase { Boot, Garage, Flight, Result };

    bool Active(const std::string& path) const;
    bool Interactable(const std::string& path) const;
    bool Tap(const std::string& path, double now);
    bool Drag(const std::string& from, const std::string& to, double now, double dt);
    void Think(double now, double dt);
    bool GarageStep(double now, double dt);
    bool TutorialStep(double now, double dt);
    // Taps lift-off when it can be tapped and starts the flight phase; false otherwise.
    bool LiftOff(double now);
    bool PopupStep(double now);
    bool DeskStep(double now, double dt);
    void FlightStep(double now, double dt);
    void ResultStep(double now);
    void EndFlight(double now);
    int BestMountedLevel() const;

    engine::Engine& _engine;
    std::deque<Touch> _touches;
    std::vector<FlightRecord> _flights;
    Phase _phase = Phase::Boot;
    double _busyUntil = 0;  // no new decision before this game time
    double _lastProgress = 0;
    double _liftOffAt = -1;
    double _resultSince = -1;
    double _releasedAt = -1;
    // The collectables in the sky, looked up twice a second rather than every frame.
    std::vector<engine::Ref<Collectable>> _collectables;
    double _collectablesAt = -1;
    bool _holding = false;
    float _pointerX = 0;
    int _claimTries = 0;
    int _flightScore = 0;
    int64_t _flightEarnings = 0;
    int _topPlanet = 0;
    int _bestPart = 0;
    int _upgradeTaps = 0;
    bool _upgradeVisited = false;
    int64_t _diamondsAtUpgrade = -1;
    bool _extraFuelTried = false;
    bool _freePartTried = false;
    bool _buyBlocked = false;
    int _buyTaps = 0;
    int64_t _moneyAtBuy = -1;
    long long _actions = 0;
    std::string _lastAction;
    // The object tapped or dragged last and how many times in a row: a control that does
    // nothing when touched (something covers it) is given up until the next flight.
    std::string _repeatPath;
    int _repeatCount = 0;
    Phase _repeatPhase = Phase::Boot;
    bool GiveUpRepeated(const std::string& path);
    // Where a person would touch the object at `path`: false when nothing of it can be seen.
    bool TouchPoint(const std::string& path, engine::Vec2& pixels) const;
    // A hash of the desk, the mounts and the balances: a desk move that worked changes it.
    uint64_t DeskSignature() const;
    bool MoveFailedBefore(const std::string& key) const;
    void CheckLastMove();
    bool DeskMove(const std::string& key, bool done);
    std::map<std::string, int> _failedMoves;  // desk moves that changed nothing, this visit
    std::string _moveKey;                     // the desk move waiting to be checked
    uint64_t _moveSignature = 0;
    uint64_t _pendingSignature = 0;  // the signature before the touch queued last
    bool _trace = false;             // ORBIT_AUTOPLAY_TRACE set: every touch to stderr
};
