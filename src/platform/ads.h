#pragma once
// The ads service. The stand-in shows nothing and records every request, so tests and the
// headless demo see exactly what the game asked for. App-open adverts behave like a network
// service: a load completes on a later frame, and every advert event is queued and delivered on
// the main thread from the engine's frame (pump()), never inside the call that caused it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace lurk {

// What the game's adverts need from content/settings.json ("ads").
struct AdsSettings {
    std::string appOpenAdUnit;
    std::string termsUrl;
    std::string privacyUrl;
};

struct AdError {
    std::string message;
};

// What an advert earned: an ISO currency code and a value in micros of that currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait };

// Targeting and extras of a load; the game only ever sends the default one.
struct AdRequest {};

// A loaded app-open advert. Its owner sets the handlers before showing it.
class AppOpenAd {
public:
    explicit AppOpenAd(std::string adUnit) : adUnit_(std::move(adUnit)) {}
    const std::string& adUnit() const { return adUnit_; }

    std::function<void()> onDismissed;
    std::function<void(const AdError&)> onFailedToPresent;
    std::function<void()> onPresented;
    std::function<void()> onImpressionRecorded;
    std::function<void(const AdValue&)> onPaid;

private:
    std::string adUnit_;
};

class Ads {
public:
    struct Request {
        // "initialize", "interstitial", "rewarded", "consent", "app-open load", "app-open show",
        // "consent dialog"
        std::string kind;
        std::string detail;
    };
    // The error is null on success, the advert null on failure.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    void initialize();
    // Returns at once; the game does not wait for the advert to close.
    void showInterstitial();
    // The stand-in completes the video at once.
    void showRewarded(std::function<void(bool completed)> done);
    void setConsent(bool consent);

    // Completes `loadFrames` frames after the frame of the request.
    void loadAppOpenAd(const std::string& adUnit, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoaded done);
    // Presented and impression (then paid) arrive in this frame's pump; the stand-in user closes the
    // advert `closeAfterSeconds` of real time later.
    void showAppOpenAd(const std::shared_ptr<AppOpenAd>& ad);

    // The stand-in records the dialog and keeps it open until closeConsentDialog() (a test, or
    // the window build's button) closes it.
    void openConsentDialog(const std::string& termsUrl, const std::string& privacyUrl, std::function<void()> onClosed);
    bool consentDialogOpen() const { return static_cast<bool>(consentClosed_); }
    void closeConsentDialog();

    // Delivers the events that are due; the engine calls it once a frame with the real frame time.
    void pump(double unscaledSeconds);

    // What a window shows over the game in place of a real advert: the kind of advert on screen
    // now ("interstitial", "rewarded", "app-open", "consent"), empty when none is.
    std::string overlay() const;
    double placeholderSeconds = 1.5;  // real seconds an interstitial or rewarded placeholder stays

    const AdsSettings& settings() const { return settings_; }
    void setSettings(AdsSettings settings) { settings_ = std::move(settings); }

    // The stand-in's behaviour, for tests and the headless demo.
    int loadFrames = 1;
    double closeAfterSeconds = 3.0;
    AdValue paidPerImpression{"USD", 1500};
    void failNextLoad(std::string message) { nextLoadError_ = std::move(message); }
    void failNextShow(std::string message) { nextShowError_ = std::move(message); }

    const std::vector<Request>& requests() const { return requests_; }
    int count(const std::string& kind) const;

    // Game-side state that lives exactly as long as this service: one T per engine, made from
    // `args` on first use. The engine has no globals, so "one for the whole run" lives here.
    template <class T, class... Args>
    T& owned(Args&&... args) {
        std::shared_ptr<void>& slot = owned_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>(std::forward<Args>(args)...);
        }
        return *static_cast<T*>(slot.get());
    }

private:
    struct Pending {
        long dueFrame;
        double dueClock;
        std::function<void()> deliver;
    };
    void queue(long framesAfterThis, double secondsAfterNow, std::function<void()> deliver);

    AdsSettings settings_;
    std::vector<Request> requests_;
    std::vector<Pending> pending_;
    long frame_ = 0;     // pumps done
    double clock_ = 0.0;  // real seconds pumped
    void showOverlay(std::string kind, double seconds);
    std::string overlayKind_;
    double overlayUntil_ = 0.0;
    std::string nextLoadError_;
    std::string nextShowError_;
    std::function<void()> consentClosed_;
    std::map<std::type_index, std::shared_ptr<void>> owned_;  // last: it goes first
};

}  // namespace lurk
