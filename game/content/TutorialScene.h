#pragma once
// The tutorial: its manager, the pointing hand, prompts and blockers.
struct TutorialSettings;
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene from `settings` and sets their locator references.
void BuildTutorial(InstanceManager::Managers& managers, engine::Transform* uiRoot,
                   const TutorialSettings& settings);
