#pragma once
// A part object (heat shield, fuel tank or booster) shown by a slot. Every slot owns its part
// objects for the whole scene; moving a part re-initialises slots instead of moving objects.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/MeshRenderer.h"
#include "engine/Text.h"
#include "game/rocket/LevelBasedTransforms.h"
#include "game/rocket/RocketPartType.h"

class Slot;

class RocketPart : public engine::Component {
public:
    /// Highest part level (the part data's top level); levels at or above it are labelled "满".
    static int MaxLevel();

    RocketPartType rocketPartType = RocketPartType::Empty;
    engine::Text* levelTxt = nullptr;
    int level = 0;
    engine::MeshRenderer* meshFilter = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    Slot* mySlot = nullptr;
    Slot* otherSlot = nullptr;
    engine::Vec3 initialLocalEuler{0, 0, 0};
    engine::Vec3 initialLocalPosition{0, 0, 0};
    std::vector<LevelBasedTransforms> levelBasedTransforms;

    /// The current level (0 = no part).
    int Level() const { return level; }
    void SetLevel(int value) { level = value; }

    /// Shows the part at `level`; the part kinds apply the level's data.
    virtual void Initialize(int level);
    /// Whether the part sits in a rocket slot; logs "mySlot Null : " when it has no slot.
    bool CheckIsRocketSlot();
    /// Refreshes the level label ("满" at the top level).
    void LevelTextCanvasHandle();
    /// Puts the part back to where it rests in its slot.
    void ReturnSlot();
    /// Makes the part's touch box wrap the mesh it shows, so every visible point of the part
    /// takes a touch or a drop (desk parts; a mount's box stands for a rocket part).
    void FitBodyCollider();
    /// The label text of a level: its digits below the top level, "满" from it on.
    static std::string LevelText(int level);

    void Awake() override;
};
