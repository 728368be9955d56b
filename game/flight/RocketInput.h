#pragma once
// The player's hand as the rocket sees it: the steering angle a sideways drag sets while it
// climbs, the merge cap, and the hand that carries two equal parts together after a landing.
// The garage's input manager is the one the game uses; the level's locator hands it out.
class RocketPart;

class RocketInput {
public:
    virtual ~RocketInput() = default;

    /// Steering angle in degrees, -45..45 (0 straight ahead).
    virtual float SwerveAngle() const = 0;
    /// Turns the steering to `angle` (clamped to -45..45); the next drag continues from there.
    virtual void SetAngle(float angle) = 0;
    /// The highest level a merge may produce now.
    virtual int MergeLevel() = 0;
    /// Stores and saves the merge cap.
    virtual void SetMergeLevel(int value) = 0;
    /// Takes `part` into the hand (null: empties it).
    virtual void SetGrab(RocketPart* part) = 0;
    /// Merges the held part into its target slot; does nothing without part, slot or target.
    virtual void Merge() = 0;
};
