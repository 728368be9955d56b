// The lowest a frame can cost in the game's window: clear the colour and depth, swap.
#include "bench/floors/FloorWindow.h"

int main(int argc, char** argv) {
    return floors::Run(
        argc, argv, "floor-clear", [](int, int) { return true; },
        [](int, int, long long f) {
            const float k = static_cast<float>(f % 60) / 60.f;
            glClearColor(0.3f, 0.55f + 0.1f * k, 0.95f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });
}
