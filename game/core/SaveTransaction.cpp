/*
 * Ties SaveManager's action depth to an object's lifetime, so early returns and exception
 * unwinding also close the scope.
 */
#include "game/core/SaveTransaction.h"

#include "game/core/SaveManager.h"

SaveTransaction::SaveTransaction() {
    GameData::Scripts::Managers::SaveManager::BeginAction();
}

SaveTransaction::~SaveTransaction() {
    GameData::Scripts::Managers::SaveManager::EndAction();
}

bool SaveTransaction::Active() {
    return GameData::Scripts::Managers::SaveManager::InAction();
}
