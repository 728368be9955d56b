#pragma once
// The data assets that live for the whole process: live values, remote variables and the
// game-state asset, loaded from game/content/data/assets.json. Components refer to them by
// name through here, the way scene components hold references to assets.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/core/GameStateVariable.h"
#include "game/core/LiveValue.h"
#include "game/core/RemoteVariable.h"

class GameAssets {
public:
    /// The process's assets.
    static GameAssets& Instance();

    /// Reads the asset definitions, the texts, the economy's numbers and the parts' data of
    /// `contentDir` (a missing or damaged file: logged, the shipped copy built into the game).
    void Load(const std::filesystem::path& contentDir);
    /// Loads every asset: the state becomes Pregame, persisted values are read from the save
    /// store (bind the store first).
    void EnableAll();
    /// Drops every asset (tests start from a clean process state).
    void Reset();

    /// A live value by asset name; an unknown name is logged and gets a runtime value of 0.
    IntValue& Int(const std::string& name);
    LongValue& Long(const std::string& name);
    FloatValue& Float(const std::string& name);
    /// A remote variable by asset name; an unknown name is logged and reads its type's zero.
    RemoteBoolSO& RemoteBool(const std::string& name);
    RemoteIntegerSO& RemoteInteger(const std::string& name);
    RemoteFloatSO& RemoteFloat(const std::string& name);
    RemoteStringSO& RemoteString(const std::string& name);

    GameStateVariable gameState;
    /// Whether the game-analytics client is active (a scene setting of the level manager).
    bool isAnalyticsSDKActivated = true;
    std::filesystem::path contentDir;

    /// Reads asset definitions from text (`source` names it in log lines); never throws.
    void LoadText(const std::string& text, const std::string& source);

private:
    // Empties every live and remote value (the game state stays).
    void ClearValues();
    void LoadTextUnchecked(const std::string& text, const std::string& source);
    std::map<std::string, std::unique_ptr<IntValue>> _ints;
    std::map<std::string, std::unique_ptr<LongValue>> _longs;
    std::map<std::string, std::unique_ptr<FloatValue>> _floats;
    std::map<std::string, std::unique_ptr<RemoteBoolSO>> _bools;
    std::map<std::string, std::unique_ptr<RemoteIntegerSO>> _integers;
    std::map<std::string, std::unique_ptr<RemoteFloatSO>> _remoteFloats;
    std::map<std::string, std::unique_ptr<RemoteStringSO>> _strings;
};
