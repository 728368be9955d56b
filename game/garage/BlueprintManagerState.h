#pragma once
// The states of the blueprint screen.
enum class BlueprintManagerState : int {
    Disabled = 0,
    Preparing = 1,
    Active = 2,
    UpgradeTriggered = 3,
    Upgrading = 4,
    AskingForRW = 5,  // never entered
    ExitTriggered = 6,
    Exiting = 7,
};
