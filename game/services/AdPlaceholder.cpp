/*
 * Mirrors the mediation client's state onto the panel, banner, labels and buttons. The client is
 * polled every LateUpdate and no copy of its state is kept, so a button press only calls the
 * client and the change shows at the next refresh. Each widget pointer is checked before use, so a
 * layout may leave some out.
 */
#include "game/services/AdPlaceholder.h"

#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/core/Strings.h"
#include "platform/AdMediation.h"

void AdPlaceholder::Awake() {
    if (closeButton)
        closeButton->onClick.AddListener([] { platform::AdMediation::Instance().Close(); }, this);
    if (skipButton)
        skipButton->onClick.AddListener([] { platform::AdMediation::Instance().Skip(); }, this);
    Refresh();
}

void AdPlaceholder::LateUpdate() {
    Refresh();
}

void AdPlaceholder::Refresh() {
    const platform::AdMediation& client = platform::AdMediation::Instance();
    const platform::AdKind kind = client.showing();
    const bool showing = kind != platform::AdKind::None;
    // Compared first, so that SetActive is called only on a change although this runs every frame.
    if (panel && panel->activeSelf() != showing) panel->SetActive(showing);
    if (banner && banner->activeSelf() != client.IsBannerVisible())
        banner->SetActive(client.IsBannerVisible());
    // The banner is handled above this return because it can be visible with no full-screen
    // advertisement playing.
    if (!showing) return;
    if (kindLabel)
        kindLabel->text =
            Strings::Get(kind == platform::AdKind::Rewarded ? "ad.rewarded" : "ad.interstitial");
    // Seconds are rounded up, so 4.2 left reads as 5.
    const bool canClose = client.canClose();
    if (countdownLabel)
        countdownLabel->text =
            canClose ? Strings::Get("ad.finished")
                     : Strings::Format(
                           "ad.seconds",
                           {std::to_string(static_cast<int>(std::ceil(client.remaining())))});
    if (closeButton && closeButton->gameObject()->activeSelf() != canClose)
        closeButton->gameObject()->SetActive(canClose);
    // Skip is the opposite of close, so equal states mean it needs switching.
    if (skipButton && skipButton->gameObject()->activeSelf() == canClose)
        skipButton->gameObject()->SetActive(!canClose);
}
