/*
 * Plays parsed script commands into a running engine. Each BeforeFrame call works in two stages:
 * it runs the commands that have come due, which may append touches to a queue, and then feeds the
 * due touches from the front of that queue to the input. The commands must be sorted by time,
 * because the scan ends at the first one that lies ahead. A failed command is reported and fixes
 * the status at 1, but the rest of the script still plays.
 */
#include "app/runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/runner/GameApp.h"
#include "app/runner/ObjectPoint.h"
#include "game/core/EventNames.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"

namespace {
// How far above the finger the garage shows a held part (screen pixels).
engine::Vec2 HeldPartOffset() {
    auto* m = InstanceManager::Managers::instance;
    // Any link of this chain may be absent, and the drag then aims without an offset.
    if (!m || !m->inputManager || !m->inputManager->rocketPartDetector) return {0, 0};
    const engine::Vec3 o = m->inputManager->rocketPartDetector->rayDetectOffset;
    return {o.x, o.y};
}
}  // namespace

ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptCommand> script,
                           std::string scriptPath, std::string program, ErrorSink err)
    : _engine(engine),
      _script(std::move(script)),
      _path(std::move(scriptPath)),
      _program(std::move(program)),
      _err(std::move(err)) {}

// The sink holds a reference to the stream, so the stream must outlive the player.
ScriptPlayer::ScriptPlayer(engine::Engine& engine, std::vector<ScriptCommand> script,
                           std::string scriptPath, std::string program, std::ostream& err)
    : ScriptPlayer(engine, std::move(script), std::move(scriptPath), std::move(program),
                   [&err](const std::string& line) { err << line; }) {}

void ScriptPlayer::BeforeFrame(double now, double dt) {
    std::string error;
    const engine::Vec2 screen(static_cast<float>(_engine.input.screenWidth),
                              static_cast<float>(_engine.input.screenHeight));
    // The tolerance absorbs rounding: a frame time computed as 6 * (1.0 / 60) may differ from 0.1
    // in its last digits, and a command at 0.1 must still run on that frame. _next persists
    // between calls, so no command runs twice.
    for (; _next < _script.size() && _script[_next].time <= now + 1e-9; ++_next) {
        const ScriptCommand& c = _script[_next];
        auto fail = [&](const std::string& why) {
            _err(_program + ": " + _path + ":" + std::to_string(c.line) + ": " + why + "\n");
            _status = 1;
        };
        // Viewport units scale with the current screen size: 0.5 0.5 on a 1920x1080 screen is
        // pixel 960, 540.
        engine::Vec2 p = c.viewport * screen, q;
        switch (c.kind) {
            case ScriptCommand::Kind::Raise: {
                std::string why;
                const auto* event = Orrinth::Manager::FindEvent(c.event);
                if (!event)
                    fail("no event named '" + c.event + "'");
                else if (!event->raise(c.args, why))
                    fail(why);
                break;
            }
            case ScriptCommand::Kind::Down:
                _touches.push_back({now, true, p});
                break;
            case ScriptCommand::Kind::Move:
                _touches.push_back({now, true, p});
                break;
            case ScriptCommand::Kind::Up:
                _touches.push_back({now, false, p});
                break;
            case ScriptCommand::Kind::Tap:
                _touches.push_back({now, true, p});
                _touches.push_back({now, false, p});
                break;
            case ScriptCommand::Kind::TapObject:
                if (!ObjectScreenPoint(_engine, c.path, p, error)) {
                    fail(error);
                    break;
                }
                _touches.push_back({now, true, p});
                _touches.push_back({now, false, p});
                break;
            case ScriptCommand::Kind::DragObject: {
                // Both ends are resolved once, as the drag starts, so a target that moves
                // meanwhile is not followed.
                if (!ObjectScreenPoint(_engine, c.path, p, error) ||
                    !ObjectScreenPoint(_engine, c.path2, q, error)) {
                    fail(error);
                    break;
                }
                // The held part shows a little above the finger: aim the part, not the finger.
                q -= HeldPartOffset();
                // 0.5 s at a dt of 1/60 gives 30 steps: press now, moves on the next 30 frames,
                // release on the 31st. The minimum of 1 keeps the division by steps valid for a
                // drag of 0 seconds.
                const int steps = std::max(
                    1, static_cast<int>(std::lround(static_cast<double>(c.duration) / dt)));
                _touches.push_back({now, true, p});
                for (int k = 1; k <= steps; ++k)
                    _touches.push_back(
                        {now + k * dt, true, p + (q - p) * (float(k) / float(steps))});
                // Released one frame after the last move, at the same point, so the finger rests
                // on the target before letting go.
                _touches.push_back({now + (steps + 1) * dt, false, q});
                break;
            }
            case ScriptCommand::Kind::Pref:
                // Writes into the running game's store, unlike the trial write made while parsing.
                if (!GameApp::WritePref(GameData::Scripts::Managers::SaveManager::Store(), c.path,
                                        c.path2, error))
                    fail(error);
                break;
        }
    }
    // Strictly first in, first out: touches queued while a drag is under way wait behind its
    // remaining steps.
    while (!_touches.empty() && _touches.front().time <= now + 1e-9) {
        _engine.input.Feed(_touches.front().pressed, _touches.front().pixels);
        _touches.pop_front();
    }
}
