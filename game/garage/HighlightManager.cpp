/*
 * Drives the lights shown while a part is held. A rocket spawn caches the mounts' glows, a grab
 * decides which glows and slot lights come on, and Update then follows the part's current target
 * and repaints only the slot entered and the slot left. FixedUpdate pulses the one material the
 * glows share. The marked slot, the held part and the active flag belong together: they are set
 * during a hold and cleared when it ends.
 */
#include "game/garage/HighlightManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/HighlightController.h"
#include "game/flight/RocketController.h"
#include "game/flight/SceneLookup.h"
#include "game/garage/DeskController.h"
#include "game/garage/InputManager.h"
#include "game/garage/SlotHighlight.h"
#include "game/rocket/ModuleHighlight.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "game/rules/DeskRules.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void HighlightManager::Awake() {
    // A material assigned beforehand is kept; a new one starts at the gradient's first colour.
    if (!highlightMaterial) {
        highlightMaterial = std::make_shared<engine::Material>("Unlit", "highlight");
        highlightMaterial->SetColor(EvaluateGradient(0));
    }
}

void HighlightManager::OnEnable() {
    _subscriptions += EventManager::OnRocketPartGrabbed.Subscribe(
        Bind<&HighlightManager::OnRocketPartGrabbedHandler>(this));
    _subscriptions +=
        EventManager::OnReleased.Subscribe(Bind<&HighlightManager::OnReleasedHandler>(this));
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&HighlightManager::OnRocketSpawnedHandler>(this));
}

void HighlightManager::OnDisable() {
    _subscriptions.Release();
}

void HighlightManager::OnRocketSpawnedHandler(RocketController* rocketController) {
    HighlightController* h = rocketController ? rocketController->highlightController : nullptr;
    // A rocket without a highlight controller leaves the cached glows as they were.
    if (!h) return;
    rocketHead = h->RocketHead();
    fuelTank = h->FuelTank();
    boosters.clear();
    for (ModuleHighlight* b : h->Boosters()) boosters.emplace_back(b);
    // Every glow shares one material, so one colour write pulses them all.
    auto share = [this](ModuleHighlight* glow) {
        if (!glow) return;
        if (auto* mr = glow->GetComponent<engine::MeshRenderer>())
            mr->SetSharedMaterials({highlightMaterial});
    };
    share(rocketHead.get());
    share(fuelTank.get());
    for (auto& b : boosters) share(b.get());
}

namespace {

int ShownLevel(const Slot* slot) {
    // An empty or missing slot counts as level 0 in the rule calls below.
    return slot && slot->slotPart ? slot->slotPart->Level() : 0;
}

// What the held part counts as in the drop table: the state of the slot it came from (its own
// kind when it has no slot).
RocketPartType HeldKind(const RocketPart* part) {
    return part->mySlot ? part->mySlot->slotState : part->rocketPartType;
}

int MergeCap() {
    InstanceManager::Managers* m = SceneLookup::Level();
    return m && m->inputManager ? m->inputManager->MergeLevel() : 0;
}

}  // namespace

// Restores materials as well as visibility, because MarkTarget may have given one mount a taken or
// refused material. Forgetting the mark matters too: otherwise the next hold over the same slot
// would look unchanged to MarkTarget and stay unmarked.
void HighlightManager::HideAll() {
    if (rocketHead) rocketHead->Show(false);
    if (fuelTank) fuelTank->Show(false);
    for (auto& b : boosters)
        if (b) b->Show(false);
    for (auto& l : slotLights)
        if (l) l->Show(SlotHighlight::Look::Off);
    // The glows go back to the shared pulsing material.
    auto reset = [this](ModuleHighlight* glow) {
        if (!glow || !highlightMaterial) return;
        if (auto* mr = glow->GetComponent<engine::MeshRenderer>())
            mr->SetSharedMaterials({highlightMaterial});
    };
    reset(rocketHead.get());
    reset(fuelTank.get());
    for (auto& b : boosters) reset(b.get());
    _marked = nullptr;
    _held = nullptr;
}

void HighlightManager::OnRocketPartGrabbedHandler(RocketPart* rocketPart) {
    // Starts from dark, so nothing from an earlier hold stays lit when this grab lights less.
    HideAll();
    _isActive = false;
    if (!rocketPart) return;
    const int cap = MergeCap();
    const int grabbed = rocketPart->Level();
    const RocketPartType from = HeldKind(rocketPart);
    auto useful = [&](ModuleHighlight* glow) {
        if (!glow || !glow->part) return;
        const Slot* mount = glow->part->mySlot;
        const RocketPartType kind = mount ? mount->slotState : glow->part->rocketPartType;
        // The mount the part was taken from stays dark, since dropping it back there improves
        // nothing; a glow whose part has no mount is still put to the rule.
        glow->Show((!mount || mount != rocketPart->mySlot) &&
                   rules::LightsMount(from, grabbed, kind, glow->PartLevel(), cap,
                                      RocketPart::MaxLevel()));
    };
    useful(rocketHead.get());
    useful(fuelTank.get());
    for (auto& b : boosters) useful(b.get());

    // Collected afresh at each grab, so slots created or removed since the last one are accounted
    // for.
    slotLights.clear();
    for (SlotHighlight* l : engine::Engine::Current().FindObjectsOfType<SlotHighlight>()) {
        slotLights.emplace_back(l);
        // The light and its slot sit on the same object, which is how LightOf later finds the
        // light again.
        const Slot* slot = l->GetComponent<Slot>();
        const bool lit = slot && slot != rocketPart->mySlot &&
                         slot->slotState != RocketPartType::Sell &&
                         rules::LightsDeskSlot(from, grabbed, slot->slotState, ShownLevel(slot),
                                               cap, RocketPart::MaxLevel());
        l->Show(lit ? SlotHighlight::Look::Lit : SlotHighlight::Look::Off);
    }
    // Remembered so that Update can tell this hold from a later one, and so that Unmark can repeat
    // the tests made here.
    _held = rocketPart;
    _isActive = true;
}

void HighlightManager::OnReleasedHandler() {
    HideAll();
    _isActive = false;
}

void HighlightManager::Update() {
    if (!_isActive) return;
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    RocketPart* held = m && m->inputManager ? m->inputManager->Grab() : nullptr;
    // The hold ended without a release this manager heard (a popup, the lift-off): go dark.
    if (!held || held != _held.get()) {
        HideAll();
        _isActive = false;
        return;
    }
    // otherSlot is also where InputManager's drop lands, so the mark shows the slot a release
    // would use.
    MarkTarget(held, held->otherSlot);
}

ModuleHighlight* HighlightManager::GlowOf(const Slot* mount) const {
    if (!mount) return nullptr;
    auto of = [mount](ModuleHighlight* g) {
        // A mount is recognised through the part its glow belongs to, so a glow without a part
        // matches nothing.
        return g && g->part && g->part->mySlot == mount ? g : nullptr;
    };
    if (ModuleHighlight* g = of(rocketHead.get())) return g;
    if (ModuleHighlight* g = of(fuelTank.get())) return g;
    for (auto& b : boosters)
        if (ModuleHighlight* g = of(b.get())) return g;
    return nullptr;
}

SlotHighlight* HighlightManager::LightOf(const Slot* slot) const {
    if (!slot) return nullptr;
    for (auto& l : slotLights)
        if (l && l->GetComponent<Slot>() == slot) return l.get();
    return nullptr;
}

// Works the grab-time look out again instead of storing it, so its conditions must stay the same
// as those in OnRocketPartGrabbedHandler. It does nothing for the first target of a hold, when no
// slot was marked before.
void HighlightManager::Unmark(Slot* target) {
    if (!target || !_held) return;
    const int cap = MergeCap();
    const RocketPartType from = HeldKind(_held.get());
    if (SlotHighlight* l = LightOf(target)) {
        const bool lit = target->slotState != RocketPartType::Sell &&
                         rules::LightsDeskSlot(from, _held->Level(), target->slotState,
                                               ShownLevel(target), cap, RocketPart::MaxLevel());
        l->Show(lit ? SlotHighlight::Look::Lit : SlotHighlight::Look::Off);
    }
    if (ModuleHighlight* g = GlowOf(target)) {
        // The borrowed marking material is replaced first; otherwise a mount that stays lit would
        // keep its target colour and stop pulsing.
        if (auto* mr = g->GetComponent<engine::MeshRenderer>(); mr && highlightMaterial)
            mr->SetSharedMaterials({highlightMaterial});
        g->Show(target != _held->mySlot &&
                rules::LightsMount(from, _held->Level(), target->slotState, g->PartLevel(), cap,
                                   RocketPart::MaxLevel()));
    }
}

void HighlightManager::MarkTarget(RocketPart* held, Slot* target) {
    // Update calls this every frame, so an unchanged target ends here and materials are swapped
    // only on a change.
    if (target == _marked.get()) return;
    Unmark(_marked.get());
    _marked = target;
    if (!target) return;
    // Takes decides the colour separately from the rules that lit the slots, so a slot left dark
    // at the grab is still marked when the part is over it.
    const bool taken = rules::Takes(HeldKind(held), held->Level(), target->slotState,
                                    ShownLevel(target), MergeCap(), RocketPart::MaxLevel());
    if (SlotHighlight* l = LightOf(target)) {
        l->Show(taken ? SlotHighlight::Look::Target : SlotHighlight::Look::Refused);
    } else if (ModuleHighlight* g = GlowOf(target)) {
        // A mount borrows the desk's marking colours, drawn as its glow.
        SlotHighlight* any = slotLights.empty() ? nullptr : slotLights.front().get();
        // With no slot light to borrow from, the mount keeps the pulsing material and is simply
        // shown.
        auto look = any ? (taken ? any->glowTargetMaterial : any->glowRefusedMaterial) : nullptr;
        if (auto* mr = g->GetComponent<engine::MeshRenderer>(); mr && look)
            mr->SetSharedMaterials({look});
        g->Show(true);
    }
}

void HighlightManager::FixedUpdate() {
    if (!_isActive || !highlightMaterial) return;
    // The absolute sine swings between 0 and 1, and halving it keeps t within 0 to 0.5, so the
    // default key at time 1 is not reached. At speed 4 one pulse lasts pi / 4, about 0.79 s.
    const float t = std::fabs(std::sin(engine::Time::time() * highlightSpeed)) * 0.5f;
    highlightMaterial->SetColor(EvaluateGradient(t));
}

// Keys must be in ascending time, because the first key at or after t ends the search. With the
// default keys, t = 0.25 lies halfway between the first two, so red is 0.35 + 0.45 * 0.5 = 0.575.
// Times outside the keys take the nearest end's colour, and an empty list gives white.
engine::Color HighlightManager::EvaluateGradient(float t) const {
    if (highlightAnim.empty()) return engine::Color{1, 1, 1, 1};
    if (t <= highlightAnim.front().time) return highlightAnim.front().color;
    for (size_t i = 1; i < highlightAnim.size(); ++i) {
        const ColorKey& a = highlightAnim[i - 1];
        const ColorKey& b = highlightAnim[i];
        if (t <= b.time) {
            const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.f;
            return engine::Color{
                a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
        }
    }
    return highlightAnim.back().color;
}
