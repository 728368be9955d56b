/*
 * Drops the collected flight numbers so that logging starts from nothing.
 */
#include "game/services/LogList.h"

void LogList::ClearLogs() {
    score.clear();
    bestScore.clear();
    currency.clear();
    flyTime.clear();
    playTime.clear();
    liftOff = 0;
}
