// While a part is held: the slots and mounts it can go to light up, the one under it is marked
// as taken or refused, and everything goes dark when the hold ends.
#include "engine/Material.h"
#include "game/garage/HighlightManager.h"
#include "game/garage/SlotHighlight.h"
#include "game/rocket/ModuleHighlight.h"
#include "tests/garage/GarageSceneFixture.h"

using Kind = RocketPartType;
using Look = SlotHighlight::Look;

namespace {

struct HeldPart : GarageScene {
    HighlightManager* manager() const { return eng->FindObjectsOfType<HighlightManager>().at(0); }
    Look LookOf(int i) const { return slot(i)->GetComponent<SlotHighlight>()->Shown(); }
    ModuleHighlight* GlowOf(RocketSlot::SlotPosition p) const {
        for (ModuleHighlight* g : eng->FindObjectsOfType<ModuleHighlight>(true))
            if (g->part && g->part->mySlot == Mount(p)) return g;
        return nullptr;
    }
    // Presses on a desk part and holds it there.
    void Hold(int i) {
        const engine::Bounds b = slot(i)->slotPart->meshRenderer->bounds();
        eng->input.Feed(true, Pixel(b.center + engine::Vec3(0, 0.6f * b.extents.y, 0)));
        Step();
        ASSERT_EQ(input()->Grab(), slot(i)->slotPart) << "slot " << i;
    }
    // Moves the held part over a desk slot's part (or its plate when it is empty).
    void Over(const Slot* s) {
        engine::Vec3 p = PlatePoint(s);
        if (s->slotPart && s->slotPart->gameObject()->activeInHierarchy())
            p = s->slotPart->meshRenderer->bounds().center;
        eng->input.Feed(true, FingerFor(Pixel(p)));
        Step();
    }
};

}  // namespace

TEST_F(HeldPart, SlotsAndMountsItCanGoToLightAndTheOneUnderItIsMarked) {
    store.SetInt("TutorialState", 10);
    store.SetInt("MergeLevel", 4);
    store.SetInt("BottomLeft", 3);   // a booster mount below the held level
    store.SetInt("BottomRight", 5);  // one above it
    Saved(0, Kind::Booster, 3);      // the held part
    Saved(1, Kind::Booster, 3);      // merge allowed: 3 -> 4 under the cap
    Saved(2, Kind::Booster, 2);      // same kind, other level
    Saved(3, Kind::FuelTank, 3);     // other kind
    Saved(4, Kind::LootBox, 0);
    Saved(5, Kind::HeatShield, 4);
    Saved(6, Kind::HeatShield, 4);  // a merge above the cap for the shield below
    Load();
    const auto ownLook = slot(1)->slotPart->meshRenderer->sharedMaterials();
    Hold(0);
    const std::vector<std::pair<int, Look>> expected = {
        {0, Look::Off}, {1, Look::Lit}, {2, Look::Off}, {3, Look::Off}, {4, Look::Off},
        {5, Look::Off}, {6, Look::Off}, {7, Look::Lit}, {8, Look::Lit}, {11, Look::Lit}};
    for (const auto& [i, look] : expected) {
        if (manager()->MarkedTarget() == slot(i)) continue;  // the one under the part is marked
        EXPECT_EQ(LookOf(i), look) << "slot " << i;
    }
    using P = RocketSlot::SlotPosition;
    ASSERT_NE(GlowOf(P::BottomLeft), nullptr);
    EXPECT_TRUE(GlowOf(P::BottomLeft)->IsShown()) << "3 on the rocket, 3 held: merge";
    EXPECT_FALSE(GlowOf(P::BottomRight)->IsShown()) << "5 on the rocket beats 3";
    EXPECT_TRUE(GlowOf(P::MiddleLeft1)->IsShown()) << "an empty booster mount";
    EXPECT_FALSE(GlowOf(P::FuelTank)->IsShown()) << "a booster does not go on the tank";
    EXPECT_FALSE(GlowOf(P::HeatShield)->IsShown());

    // Over a part it merges with: marked as taken; over another kind: refused.
    Over(slot(1));
    EXPECT_EQ(manager()->MarkedTarget(), slot(1));
    EXPECT_EQ(LookOf(1), Look::Target);
    const auto marked = slot(1)->slotPart->meshRenderer->sharedMaterials();
    ASSERT_FALSE(marked.empty());
    EXPECT_GT(marked[0]->GetColor(engine::Material::kEmissionColor).r, 0.1f)
        << "the part under the held one glows too";
    Over(slot(3));
    EXPECT_EQ(manager()->MarkedTarget(), slot(3));
    EXPECT_EQ(LookOf(3), Look::Refused);
    EXPECT_EQ(LookOf(1), Look::Lit) << "the slot left behind is lit again";
    EXPECT_EQ(slot(1)->slotPart->meshRenderer->sharedMaterials(), ownLook);
    // Over an empty booster mount: marked as taken, in the marking colour.
    eng->input.Feed(true, FingerFor(MountBox(Mount(P::MiddleLeft1)).Center()));
    Step();
    EXPECT_EQ(manager()->MarkedTarget(), Mount(P::MiddleLeft1));
    EXPECT_TRUE(GlowOf(P::MiddleLeft1)->IsShown());
    EXPECT_EQ(GlowOf(P::MiddleLeft1)->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              slot(1)->GetComponent<SlotHighlight>()->glowTargetMaterial);
    EXPECT_EQ(LookOf(3), Look::Off) << "the desk slot left behind is dark again";
    // A release ends it all.
    eng->input.Feed(false, FingerFor(Pixel(slot(3)->slotPart->meshRenderer->bounds().center)));
    Step();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(LookOf(i), Look::Off) << "slot " << i;
    for (ModuleHighlight* g : eng->FindObjectsOfType<ModuleHighlight>(true))
        EXPECT_FALSE(g->IsShown());
    EXPECT_EQ(manager()->MarkedTarget(), nullptr);

    // A held shield: its own kind at the cap is no merge, the rocket's lower shield glows.
    Hold(5);
    Over(slot(7));
    EXPECT_EQ(LookOf(6), Look::Off) << "4 + 4 would pass the cap of 4";
    EXPECT_EQ(LookOf(7), Look::Target);
    EXPECT_TRUE(GlowOf(P::HeatShield)->IsShown()) << "4 held over the rocket's level 1";
    EXPECT_FALSE(GlowOf(P::MiddleLeft1)->IsShown()) << "no shield on a booster mount";
    // A popup that takes the touch mid-hold ends the hold: the lights go out.
    input()->Grab()->ReturnSlot();
    input()->SetGrab(nullptr);
    Step();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(LookOf(i), Look::Off) << "slot " << i;
    EXPECT_FALSE(GlowOf(P::HeatShield)->IsShown());
}
