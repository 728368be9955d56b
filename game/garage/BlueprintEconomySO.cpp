/*
 * Keeps one static asset per blueprint for the whole run; kinds without a case share the engine
 * one.
 */
#include "game/garage/BlueprintEconomySO.h"

BlueprintEconomySO& BlueprintEconomySO::Shared(RocketPartType kind) {
    static BlueprintEconomySO heatShield, fuelTank, engine;
    switch (kind) {
        case RocketPartType::HeatShield:
            return heatShield;
        case RocketPartType::FuelTank:
            return fuelTank;
        default:
            return engine;
    }
}
