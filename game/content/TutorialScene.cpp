#include "game/content/TutorialScene.h"

void BuildTutorial(InstanceManager::Managers&, engine::Transform*) {}
