/*
 * Simulates an advert service: it records requests, keeps an overlay up for a set time and
 * delivers app-open results later. Those results wait in `pending_` as closures until pump finds
 * both their frame and their clock time reached. pump has to run once per frame, since it moves
 * the frame number and the clock that overlays and queued events are measured by. Rewarded adverts
 * and the consent dialog call back directly, without the queue.
 */
#include "platform/ads.h"

#include <algorithm>
#include <iterator>

namespace lurk {

namespace {
// Real seconds are summed frame by frame; a close due at 3 s must not slip a frame for rounding.
constexpr double kClockSlack = 1e-9;

const char* orientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::LandscapeLeft:
            return "landscape-left";
        case ScreenOrientation::LandscapeRight:
            return "landscape-right";
        case ScreenOrientation::Portrait:
            return "portrait";
    }
    return "?";
}

// Handlers are optional: an advert nobody subscribed to still runs its course.
template <class F, class... Args>
void fire(const F& handler, const Args&... args) {
    if (handler) {
        handler(args...);
    }
}
}  // namespace

void Ads::initialize() { requests_.push_back({"initialize", ""}); }

void Ads::showInterstitial() {
    requests_.push_back({"interstitial", ""});
    showOverlay("interstitial", placeholderSeconds);
}

void Ads::showRewarded(std::function<void(bool completed)> done) {
    requests_.push_back({"rewarded", ""});
    showOverlay("rewarded", placeholderSeconds);
    // The reward is reported inside this call, without waiting for the overlay to end.
    if (done) {
        done(true);
    }
}

void Ads::setConsent(bool consent) { requests_.push_back({"consent", consent ? "true" : "false"}); }

void Ads::loadAppOpenAd(const std::string& adUnit, ScreenOrientation orientation, const AdRequest&,
                        AppOpenLoaded done) {
    requests_.push_back({"app-open load", adUnit + " " + orientationName(orientation)});
    std::string error = std::move(nextLoadError_);
    // A preset error serves one load. A moved-from string has no guaranteed content, so it is
    // cleared explicitly.
    nextLoadError_.clear();
    if (error.empty() && adUnit.empty()) {
        error = "no ad unit is set";
    }
    // queue adds a frame of its own, so a load asked for in frame 10 arrives in frame 12 at the
    // earliest.
    queue(std::max(loadFrames, 1), 0.0, [adUnit, error, done = std::move(done)] {
        if (!done) {
            return;
        }
        if (!error.empty()) {
            // The error lives only for this call; a handler that needs it later must copy it.
            const AdError e{error};
            done(nullptr, &e);
        } else {
            done(std::make_shared<AppOpenAd>(adUnit), nullptr);
        }
    });
}

void Ads::showAppOpenAd(const std::shared_ptr<AppOpenAd>& ad) {
    requests_.push_back({"app-open show", ad ? ad->adUnit() : ""});
    if (!ad) {
        return;
    }
    std::string error = std::move(nextShowError_);
    nextShowError_.clear();
    if (!error.empty()) {
        queue(0, 0.0, [ad, error] { fire(ad->onFailedToPresent, AdError{error}); });
        return;
    }
    const AdValue paid = paidPerImpression;
    // The closures share ownership, so the advert lives until its last event even if the caller
    // lets go of it. These are queued before the dismissal and so reach the handlers first, even
    // when both fall due in one pump.
    queue(0, 0.0, [ad, paid] {
        fire(ad->onPresented);
        fire(ad->onImpressionRecorded);
        fire(ad->onPaid, paid);
    });
    showOverlay("app-open", closeAfterSeconds);
    queue(0, closeAfterSeconds, [ad] { fire(ad->onDismissed); });
}

void Ads::showOverlay(std::string kind, double seconds) {
    overlayKind_ = std::move(kind);
    overlayUntil_ = clock_ + seconds;
}

std::string Ads::overlay() const {
    if (consentDialogOpen()) return "consent";
    // The slack matches the one in pump, so the overlay goes away in the frame that delivers the
    // dismissal.
    return clock_ < overlayUntil_ - kClockSlack ? overlayKind_ : std::string();
}

void Ads::openConsentDialog(const std::string& termsUrl, const std::string& privacyUrl,
                            std::function<void()> onClosed) {
    requests_.push_back({"consent dialog", termsUrl + " " + privacyUrl});
    // Closing with no callback still closes the dialog.
    consentClosed_ = onClosed ? std::move(onClosed) : [] {};
}

void Ads::closeConsentDialog() {
    std::function<void()> closed = std::move(consentClosed_);
    // Cleared before the call, so a callback that opens the dialog again does not have its new
    // callback wiped.
    consentClosed_ = nullptr;
    if (closed) {
        closed();
    }
}

void Ads::queue(long framesAfterThis, double secondsAfterNow, std::function<void()> deliver) {
    // The extra 1 keeps an event out of the frame that queued it, even with no delay.
    pending_.push_back({frame_ + 1 + framesAfterThis, clock_ + secondsAfterNow, std::move(deliver)});
}

void Ads::pump(double unscaledSeconds) {
    ++frame_;
    clock_ += unscaledSeconds;
    // Take the due events out first: a handler may ask for more (a dismissed advert reloads),
    // and those wait for their own frame.
    const auto isWaiting = [this](const Pending& p) {
        return p.dueFrame > frame_ || p.dueClock > clock_ + kClockSlack;
    };
    // Stable, so events due in the same pump are delivered in the order they were queued.
    const auto firstDue = std::stable_partition(pending_.begin(), pending_.end(), isWaiting);
    std::vector<Pending> due(std::make_move_iterator(firstDue), std::make_move_iterator(pending_.end()));
    pending_.erase(firstDue, pending_.end());
    for (Pending& p : due) {
        p.deliver();
    }
}

int Ads::count(const std::string& kind) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&kind](const Request& r) { return r.kind == kind; }));
}

}  // namespace lurk
