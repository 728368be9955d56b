#include "engine/Input.h"

#include "engine/Engine.h"

namespace engine {

void Input::Feed(bool pressed, Vec2 screenPosition) {
    _queue.push_back({pressed, screenPosition});
}

void Input::SetScreenSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

void Input::Sample() {
    down = up = false;
    // Consume queued changes until one changes the pressed state; the rest wait a frame so
    // that every press and every release is seen for a whole frame.
    while (!_queue.empty()) {
        RawEvent e = _queue.front();
        if (e.pressed != _rawPressed) {
            if (e.pressed)
                down = true;
            else
                up = true;
            _rawPressed = e.pressed;
            position = e.position;
            _queue.pop_front();
            break;
        }
        position = e.position;
        _queue.pop_front();
    }
    held = _rawPressed;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Engine::Current().input.down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Engine::Current().input.held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Engine::Current().input.up;
}
Vec2 Input::mousePosition() {
    return Engine::Current().input.position;
}
int Input::touchCount() {
    const Input& in = Engine::Current().input;
    return (in.held || in.up) ? 1 : 0;
}

int Screen::width() {
    return Engine::Current().input.screenWidth;
}
int Screen::height() {
    return Engine::Current().input.screenHeight;
}

}  // namespace engine
