#pragma once
// The play log: per-flight numbers kept in memory for tuning while the game runs. It is never
// written to the save store.
#include <vector>

class LogList {
public:
    std::vector<float> score;
    std::vector<float> bestScore;
    std::vector<float> currency;
    std::vector<float> flyTime;
    std::vector<float> playTime;
    int liftOff = 0;

    /// Empties every list and sets the lift-off count to 0.
    void ClearLogs();
};
