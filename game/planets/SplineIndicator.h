#pragma once
// The launch arrow on the pad: a curved arrow drawn along a spline from the rocket, bent toward
// the angle its boosters will make it fly at. Every angle change reshapes it, sends a lit
// segment along it twice and runs an orange highlight along its five segments; lift-off
// removes it.
#include <array>

#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/Routine.h"
#include "engine/Spline.h"
#include "engine/SplineMesh.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

class SplineIndicator : public engine::Component {
public:
    /// Clip channels of the travelling pulse.
    static constexpr int kPulseChannelA = 8;
    static constexpr int kPulseChannelB = 9;
    /// Orange of the running highlight.
    static constexpr engine::Color kHighlight{1, 0.64f, 0, 1};

    /// One slot's override of the renderer's material (only "_BaseColor" is used).
    struct PropertyOverride {
        bool active = false;
        engine::Color baseColor{};
        void SetColor(const engine::Color& c) {
            active = true;
            baseColor = c;
        }
        void Clear() { active = false; }
    };

    /// The arrow's renderer; its first five material slots are the arrow's segments.
    engine::MeshRenderer* mr = nullptr;
    std::array<PropertyOverride, 5> prop{};
    bool isPlaying = false;
    /// Seconds per highlight step and between the two highlight runs.
    float eachDelay = 0.08f;
    float loopDelay = 0.15f;
    engine::Spline* spline = nullptr;
    engine::SplineMesh* splineMesh = nullptr;
    bool isPulseStarted = false;

    /// The world point the arrow's tip bends to for a flight angle in degrees.
    engine::Vec3 ArcPoint(float angle) const;
    /// Sends the lit segment along the arrow and starts the highlight, unless a pulse runs.
    void StartPulse();

    void OnLiftOffHandler();
    void OnRocketAngleChangedHandler(int leftBoosterLevel, int rightBoosterLevel, int angle);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine LerpPoint(int index, engine::Vec3 end, float speed);
    engine::Routine Highlight();
    void PulseChannel(int channel, float duration, int sweep);
    void ClearOverrides();
    void ApplyOverrides();

    std::array<engine::Color, 5> _defaultColors{};
    engine::RoutineHandle _lerp2, _lerp3, _highlight;
    std::array<engine::TweenHandle, 4> _pulseTweens{};
    Orrinth::Core::Subscriptions _subscriptions;
};
