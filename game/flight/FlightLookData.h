#pragma once
// The look of a flight that designers tune (flightfx.json): the sky from the ground to space,
// the clouds the rocket climbs through, the target planet drawn in the sky, the engine's flame,
// smoke and speed streaks, boost and overheat, and the landing.
#include "engine/Math.h"

struct FlightLookData {
    struct Sky {
        // Space opens between these fractions of the target planet's height (never over fewer
        // than minSpan units), stars come out from starsFrom of the way.
        float spaceFrom = 0.08f, spaceTo = 0.55f, minSpan = 150, starsFrom = 0.35f;
        float maxDip = 0.38f;     // radians the planet's limb sinks below the horizon in space
        float tintFollow = 1.5f;  // how fast the shown sky follows a change of tint, per second
        engine::Color deepSpace{0.008f, 0.01f, 0.03f, 1};
        float tintInSpace = 0.12f;  // how much of the planet's tint the space sky keeps
        float fogDensity = 0.0025f;
        // Clouds: how many, the band they fill (from floor units up to top x the target's
        // height), how far they spread sideways, their depth range and size.
        int clouds = 26;
        float cloudFloor = 10, cloudTop = 0.3f, cloudSpread = 30, cloudNear = -6, cloudFar = 40;
        float cloudSize = 9, cloudAlpha = 0.6f;
    } sky;
    struct Body {
        float distance = 80;    // units in front of the camera the body is drawn
        float trueFrom = 0.5f;  // screen fraction (of half the view) up to which it sits true
        float highest = 0.62f;  // screen fraction a body far out of view is pulled in to
        float growIn = 0.6f;    // seconds it takes to appear after lift-off
    } body;
    struct Engine {
        float flameSize = 0.55f, flameBoost = 1.6f;  // glow of each nozzle, and its boost factor
        engine::Color flameColor{1, 0.7f, 0.3f, 0.9f};
        engine::Color boostColor{0.65f, 0.85f, 1, 1};
        float smokeRate = 1.6f;     // the trail's rate at full thrust, x
        float overheatSmoke = 3.f;  // and while overheated, x
        engine::Color overheatSmokeColor{0.22f, 0.21f, 0.22f, 0.85f};
        int streaks = 48;
        float streakSpeed = 2.2f, streakLength = 0.08f, streakWidth = 0.05f, streakAlpha = 0.5f;
        float streakOverheat = 0.25f;  // share of streaks left while overheated
        float shieldGlow = 3.4f;       // size of the red glow round the nose
        float toastSeconds = 2.2f;
        // The overheat line's height from the screen centre, in canvas units: below the rocket,
        // clear of the heat gauge's label at the top and of the boost button at the bottom; on a
        // 16:9 phone it just fits between the gauge's bulb and the button.
        float toastY = -628;
    } engine;
    struct Landing {
        float swingSpeed = 3.5f;   // x the remaining angle per second
        float minSwingSpeed = 70;  // degrees per second, at least
        float descentSeconds = 1.1f;
        float turnRate = 5;  // how fast the rocket turns feet-first, per second
        float flashSize = 9, flashSeconds = 0.5f;
        float mergePace = 0.55f;  // share of the merges' time after a landing (1: as slow as ever)
    } landing;
};
