#pragma once
// The game's top-level state, held in the shared GameStateVariable.
#include <cstdint>
#include <string>
#include <string_view>

namespace Orrinth::Scripts::Managers {

enum class GameState : int32_t {
    Pregame = 0,
    Ingame = 1,
    Success = 2,
    Fail = 3,
};

/// The enumerator's name ("Pregame"), or the number for a value outside the enumeration.
inline std::string ToString(GameState v) {
    switch (v) {
        case GameState::Pregame:
            return "Pregame";
        case GameState::Ingame:
            return "Ingame";
        case GameState::Success:
            return "Success";
        case GameState::Fail:
            return "Fail";
    }
    return std::to_string(static_cast<int32_t>(v));
}

/// The enumeration's own name.
inline const char* EnumName(GameState) {
    return "GameState";
}

/// Reads an enumerator's name or its number; false when the text names none.
inline bool TryParse(std::string_view text, GameState& out) {
    if (text == "Pregame" || text == "0") return out = GameState::Pregame, true;
    if (text == "Ingame" || text == "1") return out = GameState::Ingame, true;
    if (text == "Success" || text == "2") return out = GameState::Success, true;
    if (text == "Fail" || text == "3") return out = GameState::Fail, true;
    return false;
}

}  // namespace Orrinth::Scripts::Managers
