#pragma once
// What the ad-mediation client reports for every advertisement shown.
#include <optional>
#include <string>

namespace platform {

struct AdImpression {
    std::string adNetwork;
    std::string instanceName;
    /// "rewarded_video", "interstitial" or "banner".
    std::string adUnit;
    /// Revenue in USD when the network reports one.
    std::optional<double> revenue;
};

}  // namespace platform
