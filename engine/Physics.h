#pragma once
// Physics: placeholder until the physics queries land.
namespace engine {
class Physics {
public:
    /// One fixed step: rigid bodies, then trigger contacts (the runtime calls it).
    void Step(float dt);
};
}  // namespace engine
