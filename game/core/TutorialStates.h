/*
 * Lists the tutorial's steps and converts them to and from text. ToString writes the name, while
 * TryParse takes either the name or the decimal number, so every listed step survives the round
 * trip. A value outside the list is written as a number that TryParse then refuses.
 */
#pragma once
// The steps of the tutorial, persisted under "TutorialState".
#include <cstdint>
#include <string>
#include <string_view>

// Each number is spelled out again as text in TryParse. A new step needs a value here, a case in
// ToString and a line in TryParse.
enum class TutorialStates : int32_t {
    Buy = 0,
    DragDrop = 1,
    Go = 2,
    HoldForSpeed = 3,
    Release = 4,
    Swerve = 5,
    CollectableClick = 6,
    Merge = 7,
    OpenUpgradePanel = 8,
    IncomeUpgrade = 9,
    Finished = 10,
    // Idle lies above Finished, so a comparison by order would count it as past the end.
    Idle = 11,
};

/// The enumerator's name ("Buy"), or the number for a value outside the enumeration.
inline std::string ToString(TutorialStates v) {
    // There is no default case, which lets a compiler warn when an enumerator is left out.
    switch (v) {
        case TutorialStates::Buy:
            return "Buy";
        case TutorialStates::DragDrop:
            return "DragDrop";
        case TutorialStates::Go:
            return "Go";
        case TutorialStates::HoldForSpeed:
            return "HoldForSpeed";
        case TutorialStates::Release:
            return "Release";
        case TutorialStates::Swerve:
            return "Swerve";
        case TutorialStates::CollectableClick:
            return "CollectableClick";
        case TutorialStates::Merge:
            return "Merge";
        case TutorialStates::OpenUpgradePanel:
            return "OpenUpgradePanel";
        case TutorialStates::IncomeUpgrade:
            return "IncomeUpgrade";
        case TutorialStates::Finished:
            return "Finished";
        case TutorialStates::Idle:
            return "Idle";
    }
    // Reached only by values cast from other numbers: 12 gives "12".
    return std::to_string(static_cast<int32_t>(v));
}

/// The enumeration's own name.
inline const char* EnumName(TutorialStates) {
    // The argument only selects the overload; its value is not looked at.
    return "TutorialStates";
}

/// Reads an enumerator's name or its number; false when the text names none.
inline bool TryParse(std::string_view text, TutorialStates& out) {
    // The comma operator assigns first and then returns true. Matches are exact, so "buy" and "00"
    // are refused.
    if (text == "Buy" || text == "0") return out = TutorialStates::Buy, true;
    if (text == "DragDrop" || text == "1") return out = TutorialStates::DragDrop, true;
    if (text == "Go" || text == "2") return out = TutorialStates::Go, true;
    if (text == "HoldForSpeed" || text == "3") return out = TutorialStates::HoldForSpeed, true;
    if (text == "Release" || text == "4") return out = TutorialStates::Release, true;
    if (text == "Swerve" || text == "5") return out = TutorialStates::Swerve, true;
    if (text == "CollectableClick" || text == "6")
        return out = TutorialStates::CollectableClick, true;
    if (text == "Merge" || text == "7") return out = TutorialStates::Merge, true;
    if (text == "OpenUpgradePanel" || text == "8")
        return out = TutorialStates::OpenUpgradePanel, true;
    if (text == "IncomeUpgrade" || text == "9") return out = TutorialStates::IncomeUpgrade, true;
    // Whole texts are compared, so "10" is not mistaken for "1".
    if (text == "Finished" || text == "10") return out = TutorialStates::Finished, true;
    if (text == "Idle" || text == "11") return out = TutorialStates::Idle, true;
    // The caller's value in out is left untouched here.
    return false;
}
