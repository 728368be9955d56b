#pragma once
// Replays a touch-and-event script (Script.h) into a running engine: before each frame the
// commands due by then raise their events or queue touches, and the touches due are fed to
// the engine's input. The headless runner and the desktop window share it, so a recorded run
// plays the same way on screen.
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/runner/Script.h"
#include "engine/Engine.h"

class ScriptPlayer {
public:
    /// Where a failed command's message line goes (it ends with a newline).
    using ErrorSink = std::function<void(const std::string& line)>;
    /// Plays `script` (read from `scriptPath`, named in messages) into `engine`; failures go to
    /// `err` prefixed with `program` ("orbit-sim").
    ScriptPlayer(engine::Engine& engine, std::vector<ScriptCommand> script, std::string scriptPath,
                 std::string program, ErrorSink err);
    /// The same, with the failures written to a stream.
    ScriptPlayer(engine::Engine& engine, std::vector<ScriptCommand> script, std::string scriptPath,
                 std::string program, std::ostream& err);

    /// Runs the commands due at `now` seconds and feeds the touches due; `dt` spaces the
    /// steps of a drag. Call once before each frame.
    void BeforeFrame(double now, double dt);
    /// 0 while every command succeeded, 1 after a failed one.
    int status() const { return _status; }
    /// Commands not yet run.
    size_t remaining() const { return _script.size() - _next; }
    /// Source line of the first command not yet run (0 when none is left).
    int nextLine() const { return remaining() ? _script[_next].line : 0; }

private:
    struct TouchEvent {
        double time;
        bool pressed;
        engine::Vec2 pixels;
    };
    engine::Engine& _engine;
    std::vector<ScriptCommand> _script;
    std::string _path, _program;
    ErrorSink _err;
    size_t _next = 0;
    std::deque<TouchEvent> _touches;
    int _status = 0;
};
