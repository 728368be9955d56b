#include "game/content/AudioScene.h"

void BuildAudio(InstanceManager::Managers&, engine::Transform*) {}
