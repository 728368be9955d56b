#pragma once
// One player action, saved as one commit. While a SaveTransaction lives, SaveManager::Save()
// only notes that a save is wanted; when the outermost one ends, everything the action wrote is
// committed together, so a killed game keeps either all of the action's values or none of them
// (the coins and the part they bought, the sold part and its price). Nested scopes join the
// outer one. Open one at the entry point of every action that writes several saved values.
class SaveTransaction {
public:
    /// Opens (or joins) the action's scope.
    SaveTransaction();
    /// Ends the scope; the outermost one commits what the action wrote.
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    /// Whether a scope is open now (saves are held back until it ends).
    static bool Active();
};
