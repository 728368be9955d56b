/*
 * Builds the reward arc from a layout and returns its controller, ready wired. Five zones are
 * placed on a circle around one pivot point, the needle hangs on an object at that point, and
 * turning this object sweeps the needle across the zones. The claim and no-thanks buttons forward
 * their clicks to the ClaimArcController, which also receives the zone images, the needle's pivot
 * and the claim text. Sizes and positions come from the layout, but the angles and the pivot
 * position are fixed here.
 */
#include "game/content/ClaimArcLayout.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Strings.h"
#include "game/economy/ClaimArcController.h"
#include "game/ui/Palette.h"

using namespace engine;
using ui::Palette;

namespace {

const Color kZoneLow{0.5f, 0.57f, 0.78f, 1};

}  // namespace

ClaimArcController* BuildClaimArc(Transform* parent, const ClaimArcLayout& l) {
    using ui::AddImage;
    using ui::Caption;
    using ui::Widget;
    RectTransform* arcRt = Widget("Arc", parent, Vec2(0.5f, 0.5f), l.position, l.size);
    AddImage(arcRt, "rounded", Palette::kPanel);
    auto* arc = arcRt->gameObject()->AddComponent<ClaimArcController>();
    arc->speed = 2.6f;
    arc->remoteNoThanksDelay = &GameAssets::Instance().RemoteFloat("remoteNoThanksDelay");
    Caption("Title", arcRt->transform(), Vec2(0, l.titleY), Vec2(860, l.titleHeight), l.titleFont,
            Strings::Get("claim.hint"), Palette::kSoft);

    // Zones, needle and hub all use this point. Moving just one of them would make the needle
    // point beside the zones.
    const Vec2 pivotPos(0, -80);
    // The zones meet without gaps: x4 covers -7.7 to 7.7 degrees, each x3 the next part up to 23,
    // each x2 the rest up to 38. `index` is the slot in the controller's array, where 0 and 1 are
    // the x2 zones, 2 and 3 the x3 zones and 4 is x4; it does not run from left to right.
    struct Zone {
        int index;
        float centre;  // degrees, positive to the right
        float width;   // degrees
        const char* caption;
    } zones[] = {{0, -30.5f, 15, "x2"},
                 {2, -15.35f, 15.3f, "x3"},
                 {4, 0, 15.4f, "x4"},
                 {3, 15.35f, 15.3f, "x3"},
                 {1, 30.5f, 15, "x2"}};
    for (const Zone& z : zones) {
        const float rad = z.centre * kDeg2Rad;
        // The straight width that spans the zone's angle, less 6 units as a gap. With radius 330
        // and 15.4 degrees, 660 * sin(7.7°) is 88.4, which leaves 82.4.
        const float chord = 2 * l.radius * std::sin(z.width * kDeg2Rad * 0.5f) - 6;
        // Angles count from straight up, hence sine for x and cosine for y. At 30.5 degrees and
        // radius 330 the centre lies at about (167.5, 204.3) on the panel.
        RectTransform* rt =
            Widget("Zone" + std::to_string(z.index), arcRt->transform(), Vec2(0.5f, 0.5f),
                   pivotPos + Vec2(l.radius * std::sin(rad), l.radius * std::cos(rad)),
                   Vec2(chord, l.zoneHeight));
        // Negated because a positive rotation about z turns left, while the centres count positive
        // to the right.
        rt->transform()->SetLocalEulerAngles(Vec3(0, 0, -z.centre));
        arc->multipliers[static_cast<size_t>(z.index)] = AddImage(rt, "rounded", kZoneLow);
        Caption("Caption", rt->transform(), Vec2(0, 0), Vec2(chord, l.zoneHeight - 10), l.zoneFont,
                z.caption, Palette::kInk);
    }
    RectTransform* pivot =
        Widget("Pivot", arcRt->transform(), Vec2(0.5f, 0.5f), pivotPos, Vec2(10, 10));
    // Raised by half its length so that its lower end sits on the pivot; otherwise it would spin
    // about its middle.
    AddImage(Widget("Needle", pivot->transform(), Vec2(0.5f, 0.5f), Vec2(0, l.needleSize.y * 0.5f),
                    l.needleSize),
             "arrow", Palette::kGold);
    // A child of the panel and not of the pivot, so it stays still while the needle swings.
    AddImage(
        Widget("Hub", arcRt->transform(), Vec2(0.5f, 0.5f), pivotPos, Vec2(l.hubSize, l.hubSize)),
        "circle", Palette::kGold);
    arc->cursorPivot = pivot->transform();

    // The claim button shows what the zone under the needle would pay.
    Button* claim =
        ui::PlainButton("ClaimButton", l.claimParent ? l.claimParent : arcRt->transform(),
                        l.claimPosition, l.claimSize, Palette::kGreen, "", l.claimFont);
    arc->claimButton = claim;
    // The button is created with an empty caption, but its "Caption" child must exist all the
    // same, because the result is used unchecked.
    arc->targetText = claim->transform()->Find("Caption")->gameObject()->GetComponent<Text>();
    arc->textFormat = Strings::Get("claim.with_amount");
    // The plain word stands until the controller fills `textFormat` with an amount.
    arc->targetText->text = Strings::Get("claim.claim");
    RectTransform* badge =
        Widget("AdBadge", claim->transform(), Vec2(1, 1), Vec2(-30, -30), Vec2(64, 64));
    AddImage(badge, "circle", Palette::kOrange);
    Caption("Play", badge->transform(), Vec2(0, 0), Vec2(64, 64), 30, "▶");
    auto* notReady = claim->gameObject()->AddComponent<Animator>();
    notReady->AddState("Idle");
    notReady->AddState("NotReady", 0.5f, "Idle");
    notReady->AddTransition("", "NotReady", "NotReady");
    arc->notReadyAnimator = notReady;
    claim->onClick.AddListener([arc] { arc->PressedClaim(); }, arc);

    // Stays on the arc even when the layout hangs the claim button on another parent.
    Button* noThanks =
        ui::PlainButton("NoThanksButton", arcRt->transform(), l.noThanksPosition, l.noThanksSize,
                        Color{1, 1, 1, 0.08f}, Strings::Get("claim.no_thanks"), l.noThanksFont);
    noThanks->transform()->Find("Caption")->gameObject()->GetComponent<Text>()->color =
        Palette::kSoft;
    arc->noThanksButton = noThanks;
    noThanks->onClick.AddListener([arc] { arc->PressedNoThanks(); }, arc);
    return arc;
}
