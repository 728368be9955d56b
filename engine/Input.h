#pragma once
// The one touch (mouse button 0 on the desktop). The front-end feeds raw pointer changes; the
// runtime samples them once per frame, so "down" and "up" each last exactly one frame, and a
// press and release between two frames still show as a down frame followed by an up frame.
// Positions are screen pixels with the origin at the bottom left.
#include <deque>

#include "engine/Math.h"

namespace engine {

class Input {
public:
    // ---- front-end side --------------------------------------------------------------
    /// Reports the pointer: pressed or not, at a screen position.
    void Feed(bool pressed, Vec2 screenPosition);
    /// Sets the screen size in pixels.
    void SetScreenSize(int width, int height);
    /// Takes one frame's worth of the fed changes (the runtime calls it).
    void Sample();

    // ---- game side -------------------------------------------------------------------
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();

    bool down = false, held = false, up = false;
    Vec2 position{0, 0};
    int screenWidth = 1080, screenHeight = 1920;

private:
    struct RawEvent {
        bool pressed;
        Vec2 position;
    };
    std::deque<RawEvent> _queue;
    bool _rawPressed = false;
};

/// Screen size of the running engine.
struct Screen {
    static int width();
    static int height();
};

}  // namespace engine
