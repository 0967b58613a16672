#pragma once
// The ads service. The stand-in shows nothing and records every request, so tests and the
// headless demo see exactly what the game asked for.

#include <functional>
#include <string>
#include <vector>

namespace lurk {

class Ads {
public:
    struct Request {
        std::string kind;  // "initialize", "interstitial", "rewarded", "consent"
        std::string detail;
    };

    void initialize();
    // Returns at once; the game does not wait for the advert to close.
    void showInterstitial();
    // The stand-in completes the video at once.
    void showRewarded(std::function<void(bool completed)> done);
    void setConsent(bool consent);

    const std::vector<Request>& requests() const { return requests_; }
    int count(const std::string& kind) const;

private:
    std::vector<Request> requests_;
};

}  // namespace lurk
