/*
 * Connects the numeric live values to the save store. ReadValue goes through SetValue, so loading
 * a persisted value also broadcasts it and writes it back; PersistValue must not call SetValue, or
 * the two would recurse.
 */
#include "game/core/LiveValue.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

void IntValue::ReadValue() {
    SetValue(SaveManager::GetInt(SaveKey::Parse(name), defaultValue));
}
void IntValue::PersistValue() {
    SaveManager::SetInt(SaveKey::Parse(name), _value);
    SaveManager::Save();
}

void LongValue::ReadValue() {
    SetValue(SaveManager::GetLong(SaveKey::Parse(name), defaultValue));
}
void LongValue::PersistValue() {
    SaveManager::SetLong(SaveKey::Parse(name), _value);
    SaveManager::Save();
}

void FloatValue::ReadValue() {
    SetValue(SaveManager::GetFloat(SaveKey::Parse(name), defaultValue));
}
void FloatValue::PersistValue() {
    SaveManager::SetFloat(SaveKey::Parse(name), _value);
    SaveManager::Save();
}
