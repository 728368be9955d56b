#include "game/flight/PlanetManager.h"

#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveManager;

int PlanetManager::GetCurrentPlanetIndex() const {
    return SaveManager::GetInt(SaveManager::currentPlanet, 0);
}

int PlanetManager::GetTargetPlanetIndex() const {
    return SaveManager::GetInt(SaveManager::targetPlanet, 1);
}

const PlanetData& PlanetManager::Data(int index) const {
    static const PlanetsData kNone{};
    return (planetsData ? *planetsData : kNone).At(index);
}
