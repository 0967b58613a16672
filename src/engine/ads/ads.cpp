#include "platform/ads.h"

#include <algorithm>

namespace lurk {

void Ads::initialize() { requests_.push_back({"initialize", ""}); }

void Ads::showInterstitial() { requests_.push_back({"interstitial", ""}); }

void Ads::showRewarded(std::function<void(bool completed)> done) {
    requests_.push_back({"rewarded", ""});
    if (done) done(true);
}

void Ads::setConsent(bool consent) { requests_.push_back({"consent", consent ? "true" : "false"}); }

int Ads::count(const std::string& kind) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&kind](const Request& r) { return r.kind == kind; }));
}

}  // namespace lurk
