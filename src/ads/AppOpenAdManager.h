#pragma once
// The app-open advert shown when the game passes through its loading scene. Loads are
// asynchronous, so the advert shown at one pass is the one loaded at an earlier pass; the first
// pass of a run shows none. One manager lives for the whole run of an engine and keeps its
// advert across scene changes: the ads service owns it (the engine has no globals).

#include <memory>

#include "platform/ads.h"

namespace lurk {

class Log;

class AppOpenAdManager {
public:
    // The manager of this engine's ads service, made on first use.
    static AppOpenAdManager& Instance(Ads& ads, Log& log);

    AppOpenAdManager(Ads& ads, Log& log) : ads_(ads), log_(log) {}

    bool IsAdAvailable() const { return ad != nullptr; }
    void LoadAd();
    void ShowAdIfAvailable();

    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const AdError& error);
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const AdValue& value);

    std::shared_ptr<AppOpenAd> ad;  // loaded and not yet shown
    bool isShowingAd = false;

private:
    Ads& ads_;
    Log& log_;
};

}  // namespace lurk
