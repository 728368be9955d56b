#pragma once
// The collectables in the sky and their pointer template.
struct CollectableTuning;
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene from `tuning` and sets their locator references.
void BuildCollectables(InstanceManager::Managers& managers, engine::Transform* indicatorCanvas,
                       const CollectableTuning& tuning);
