// A drop lands on what the player sees under the held part: a part's body anywhere stands for
// its slot, a part in front wins over one behind it and over a rocket mount behind it.
#include "game/economy/CurrencyManager.h"
#include "game/flight/RocketController.h"
#include "game/garage/SellSlot.h"
#include "tests/garage/GarageSceneFixture.h"

namespace {

enum class Spot { Centre, Top, Left, Right };

const char* SpotName(Spot s) {
    return s == Spot::Centre ? "centre"
           : s == Spot::Top  ? "top"
           : s == Spot::Left ? "left"
                             : "right";
}

struct Drops : GarageScene {
    ScreenBox BoxOf(int i) const { return PartBox(slot(i)->slotPart); }
    // A point inside a part's screen box, kept a little in from its edges.
    engine::Vec2 SpotOn(const ScreenBox& b, Spot s) const {
        const float w = b.x1 - b.x0, h = b.y1 - b.y0;
        const engine::Vec2 c = b.Center();
        switch (s) {
            case Spot::Top:
                return {c.x, b.y1 - 0.12f * h};
            case Spot::Left:
                return {b.x0 + 0.2f * w, c.y};
            case Spot::Right:
                return {b.x1 - 0.2f * w, c.y};
            default:
                return c;
        }
    }
    // Grabs slot `from`'s part high on its body and lets it go with the detector at `screen`.
    void DropAt(int from, engine::Vec2 screen) {
        const engine::Bounds b = slot(from)->slotPart->meshRenderer->bounds();
        const engine::Vec2 grab = Pixel(b.center + engine::Vec3(0, 0.6f * b.extents.y, 0));
        Drag(grab, {FingerFor(screen)});
    }
    int LevelAt(int i) const {
        const RocketPart* p = slot(i)->slotPart;
        return p && p->gameObject()->activeSelf() ? p->Level() : 0;
    }
    void Boosters(std::initializer_list<int> slots) {
        store.DeleteAll();
        store.SetInt("TutorialState", 10);
        store.SetInt("MergeLevel", 4);
        for (int i : slots) Saved(i, Kind::Booster, 2);
    }
};

}  // namespace

TEST_F(Drops, AnyPointOfAPartsBodyMergesIntoItInEveryRow) {
    // Slot 0 holds the dragged booster; the target stands in the front, middle or back row with
    // nothing in front of it.
    for (int target : {2, 6, 10}) {
        for (Spot s : {Spot::Centre, Spot::Top, Spot::Left, Spot::Right}) {
            Boosters({0, target});
            Load();
            DropAt(0, SpotOn(BoxOf(target), s));
            Step(30);
            EXPECT_EQ(LevelAt(target), 3) << "slot " << target << ", " << SpotName(s);
            EXPECT_EQ(LevelAt(0), 0) << "slot " << target << ", " << SpotName(s);
        }
    }
}

TEST_F(Drops, APartInFrontTakesTheDropOverThePartBehindIt) {
    Boosters({0, 1, 5});
    Load();
    // A point on the front part's top that the part behind it also covers on screen.
    const engine::Vec2 p = SpotOn(BoxOf(1), Spot::Top);
    const ScreenBox back = BoxOf(5);
    ASSERT_TRUE(p.x > back.x0 && p.x < back.x1 && p.y > back.y0 && p.y < back.y1)
        << "the parts do not overlap on screen here";
    DropAt(0, p);
    Step(30);
    EXPECT_EQ(LevelAt(1), 3);
    EXPECT_EQ(LevelAt(5), 2);
    EXPECT_EQ(LevelAt(0), 0);

    // And the middle row's part in front of the back row's.
    Boosters({0, 5, 9});
    Load();
    const engine::Vec2 q = SpotOn(BoxOf(5), Spot::Top);
    DropAt(0, q);
    Step(30);
    EXPECT_EQ(LevelAt(5), 3);
    EXPECT_EQ(LevelAt(9), 2);
}

TEST_F(Drops, ADeskPartInFrontOfAMountTakesTheDrop) {
    Boosters({0, 9});
    Load();
    RocketSlot* mount = Mount(RocketSlot::SlotPosition::MiddleLeft1);
    ASSERT_NE(mount, nullptr);
    ASSERT_EQ(mount->slotPart->Level(), 0) << "an empty mount would take the booster";
    // Stand the rocket so that the empty mount sits right behind slot 9's part on screen.
    const engine::Vec2 p = BoxOf(9).Center();
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(engine::Vec3(p, 0));
    const engine::Vec3 behind = ray.origin + ray.direction * 25.f;
    engine::Transform* rocket = eng->FindObjectsOfType<RocketController>().at(0)->transform();
    rocket->SetPosition(rocket->position() + (behind - mount->transform()->position()));
    ASSERT_TRUE(MountBox(mount).Overlaps(BoxOf(9)));
    DropAt(0, p);
    Step(30);
    EXPECT_EQ(LevelAt(9), 3) << "the booster merged with the part shown";
    EXPECT_EQ(mount->slotPart->Level(), 0) << "the mount behind it took nothing";

    // Off the desk part, the same mount takes it.
    Boosters({0});
    Load();
    DropAt(0, MountBox(Mount(RocketSlot::SlotPosition::MiddleLeft1)).Center());
    EXPECT_EQ(Mount(RocketSlot::SlotPosition::MiddleLeft1)->slotPart->Level(), 2);
    EXPECT_EQ(LevelAt(0), 0);
}

TEST_F(Drops, ThePlateOfTheSellSlotSellsThePart) {
    Boosters({4});
    Load();
    auto* sell = eng->Find("Desk/Sell")->GetComponent<SellSlot>();
    ASSERT_TRUE(sell->gameObject()->activeInHierarchy());
    const long long before = CurrencyManager::Instance->Money();
    DropAt(4, Pixel(PlatePoint(sell)));
    EXPECT_GT(CurrencyManager::Instance->Money(), before);
    EXPECT_EQ(LevelAt(4), 0);
}
