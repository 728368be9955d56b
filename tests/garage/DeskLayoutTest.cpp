// The garage read at a glance: through the real garage camera at phone sizes, every rocket's
// mounts are on screen and clear of the desk, the desk's parts stay on screen above the
// cockpit's buttons, and no part overhangs its slot, whatever the desk holds.
#include <cmath>

#include "engine/Mesh.h"
#include "engine/RectTransform.h"
#include "game/content/DeskLayout.h"
#include "game/content/ModuleDataLoader.h"
#include "game/garage/SellSlot.h"
#include "game/rocket/ModuleDataSO.h"
#include "render/mesh/MeshLibrary.h"
#include "tests/garage/GarageSceneFixture.h"

namespace {

struct ScreenSize {
    int w, h;
};
constexpr ScreenSize kPhones[] = {{390, 844}, {540, 960}};
constexpr int kRockets = 5;
constexpr int kLastPlanet = 15;

const char* KindName(RocketPartType k) {
    return k == RocketPartType::Booster    ? "booster"
           : k == RocketPartType::FuelTank ? "fueltank"
                                           : "heatshield";
}

}  // namespace

TEST(DeskPlacements, EveryPartFitsItsSlotAtEveryLevel) {
    const DeskLayout d = DeskLayout::LoadDefault();
    ModuleDataSO::SetShared(ModuleDataLoader::LoadDefault());
    // The free width and depth a slot has before it touches its neighbour.
    const float width = d.columnSpacing, depth = d.rowSpacing;
    for (RocketPartType k :
         {RocketPartType::HeatShield, RocketPartType::FuelTank, RocketPartType::Booster}) {
        const auto placements = ModuleDataSO::Shared().DeskPlacements(k);
        ASSERT_GE(placements.size(), 23u) << KindName(k);
        for (int level = 1; level <= 23; ++level) {
            const LevelBasedTransforms& p = placements[static_cast<size_t>(level - 1)];
            const engine::Bounds b =
                render::MeshLibrary::Get(std::string(KindName(k)) + "/" + std::to_string(level))
                    ->bounds();
            // The part's footprint, turned by its yaw on the desk.
            const float yaw = p.localEuler.y * 3.14159265f / 180.f;
            const float c = std::fabs(std::cos(yaw)), s = std::fabs(std::sin(yaw));
            const float halfX = (b.extents.x * c + b.extents.z * s) * p.localScale.x;
            const float halfZ = (b.extents.x * s + b.extents.z * c) * p.localScale.z;
            EXPECT_LT(2 * halfX, width) << KindName(k) << " " << level << " overhangs sideways";
            EXPECT_LT(2 * halfZ, depth) << KindName(k) << " " << level << " overhangs a row";
            // It stands on its slot's plate rather than sinking into it or hovering far above.
            const float bottom = p.localPosition.y + (b.center.y - b.extents.y) * p.localScale.y;
            EXPECT_NEAR(bottom, 0.12f, 0.05f) << KindName(k) << " " << level;
        }
    }
}

struct DeskOnScreen : GarageScene {
    // Lowest screen y the desk may use: the top of the cockpit's buttons.
    float CockpitTop() const {
        float top = 0;
        for (const char* b : {"BuyButton", "FreePartButton", "LiftOffButton"}) {
            engine::GameObject* go = eng->Find(std::string("UI/Screens/Ingame/Cockpit/") + b);
            if (go && go->activeInHierarchy())
                top = std::max(top, go->GetComponent<engine::RectTransform>()->ScreenRect().yMax());
        }
        return top;
    }
    // Every mount on screen and clear of the desk's parts; every desk part on screen and
    // above the buttons.
    void ExpectReadable(const std::string& what, int w, int h) {
        const float floor = CockpitTop();
        std::vector<std::pair<std::string, ScreenBox>> mounts;
        for (RocketSlot* m : Mounts()) {
            const ScreenBox box = MountBox(m);
            const std::string name = RocketSlot::SlotPositionName(m->slotPosition);
            EXPECT_TRUE(box.Inside(static_cast<float>(w), static_cast<float>(h)))
                << what << ": mount " << name << " leaves the screen " << box.Text();
            EXPECT_GT(box.y0, floor) << what << ": mount " << name << " sits behind the buttons";
            mounts.emplace_back(name, box);
        }
        ASSERT_GE(mounts.size(), 7u) << what;
        for (size_t i = 0; i < desk()->deskSlots.size(); ++i) {
            const RocketPart* part = desk()->deskSlots[i]->slotPart;
            if (!part || !part->gameObject()->activeInHierarchy()) continue;
            const ScreenBox box = PartBox(part);
            const std::string name = "slot " + std::to_string(i) + " (" +
                                     KindName(part->rocketPartType) + " " +
                                     std::to_string(part->Level()) + ")";
            EXPECT_GE(box.x0, 0) << what << ": " << name << " is cut off " << box.Text();
            EXPECT_LE(box.x1, w) << what << ": " << name << " is cut off " << box.Text();
            EXPECT_GE(box.y0, floor) << what << ": " << name << " goes behind the buttons";
            for (const auto& [mount, mbox] : mounts)
                EXPECT_FALSE(box.Overlaps(mbox)) << what << ": " << name << " " << box.Text()
                                                 << " covers mount " << mount << " " << mbox.Text();
        }
    }
};

TEST_F(DeskOnScreen, EveryRocketStaysReadableOverAnEmptyAndAFullDesk) {
    const Kind kinds[] = {Kind::Booster, Kind::FuelTank, Kind::HeatShield};
    for (int rocket = 0; rocket < kRockets; ++rocket) {
        for (int planet : {0, kLastPlanet}) {
            for (ScreenSize phone : kPhones) {
                store.DeleteAll();
                store.SetInt("TutorialState", 10);
                store.SetInt("rocketLevel", rocket);
                store.SetInt("currentPlanet", planet);
                store.SetInt("MergeLevel", 23);
                Load(phone.w, phone.h);
                ASSERT_EQ(Mounts().empty(), false);
                const std::string where = "rocket " + std::to_string(rocket) + ", planet " +
                                          std::to_string(planet) + ", " + std::to_string(phone.w) +
                                          "x" + std::to_string(phone.h);
                ExpectReadable(where + ", empty desk", phone.w, phone.h);
                // A full desk: every slot holds a part, mixed kinds, at each level in turn.
                for (int level = 1; level <= 23; ++level) {
                    for (size_t i = 0; i < desk()->deskSlots.size(); ++i)
                        desk()->deskSlots[i]->Initialize(kinds[(i + level) % 3], level);
                    ExpectReadable(where + ", full desk at level " + std::to_string(level), phone.w,
                                   phone.h);
                    if (HasFailure()) return;  // one broken layout is enough to read
                }
            }
        }
    }
}

TEST_F(DeskOnScreen, SellSlotIsOnScreenBesideTheDesk) {
    store.SetInt("TutorialState", 10);
    for (ScreenSize phone : kPhones) {
        Load(phone.w, phone.h);
        engine::GameObject* sell = eng->Find("Desk/Sell");
        ASSERT_TRUE(sell && sell->activeInHierarchy());
        const engine::Bounds b = sell->GetComponent<engine::MeshRenderer>()->bounds();
        engine::OrientedBox o;
        o.center = b.center;
        o.halfExtents = b.extents;
        const ScreenBox box = Project(o);
        EXPECT_TRUE(box.Inside(static_cast<float>(phone.w), static_cast<float>(phone.h)))
            << phone.w << "x" << phone.h << " " << box.Text();
        EXPECT_GE(box.y0, CockpitTop()) << phone.w << "x" << phone.h;
        for (RocketSlot* m : Mounts())
            EXPECT_FALSE(box.Overlaps(MountBox(m)))
                << RocketSlot::SlotPositionName(m->slotPosition);
    }
}
