/*
 * Keeps one app-open advert ready. A load puts it in `ad`, a show hands it to the ads service, and
 * the end of that show, by dismissal or by a failure to present, drops it and starts the next
 * load. The first LoadAd() has to come from outside, since the handlers reload only after a show.
 */
#include "ads/AppOpenAdManager.h"

#include "platform/log.h"

namespace lurk {

AppOpenAdManager& AppOpenAdManager::Instance(Ads& ads, Log& log) { return ads.owned<AppOpenAdManager>(ads, log); }

void AppOpenAdManager::LoadAd() {
    // The manager lives as long as the service that calls back, so `this` outlives every load.
    ads_.loadAppOpenAd(ads_.settings().appOpenAdUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
                       [this](std::shared_ptr<AppOpenAd> loaded, const AdError* error) {
                           // A failed load leaves `ad` as it was and starts no retry; the next
                           // attempt is the next LoadAd() call.
                           if (error) {
                               log_.write("Failed to load the ad. (reason: " + error->message + ")");
                               return;
                           }
                           ad = std::move(loaded);
                       });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) {
        return;
    }
    // Set before the show, so that the advert's first event already finds its handler.
    ad->onDismissed = [this] { HandleAdDidDismissFullScreenContent(); };
    ad->onFailedToPresent = [this](const AdError& error) { HandleAdFailedToPresentFullScreenContent(error); };
    ad->onPresented = [this] { HandleAdDidPresentFullScreenContent(); };
    ad->onImpressionRecorded = [this] { HandleAdDidRecordImpression(); };
    ad->onPaid = [this](const AdValue& value) { HandlePaidEvent(value); };
    ads_.showAppOpenAd(ad);
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    log_.write("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    log_.write("Closed app open ad");
    ad = nullptr;
    isShowingAd = false;
    // `ad` is empty by now, so IsAdAvailable() stays false until this load succeeds and a used
    // advert is not offered again.
    LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    log_.write("Failed to present the ad (reason: " + error.message + ")");
    ad = nullptr;
    LoadAd();
}

void AppOpenAdManager::HandleAdDidRecordImpression() { log_.write("Recorded ad impression"); }

void AppOpenAdManager::HandlePaidEvent(const AdValue& value) {
    log_.write("Received paid event. (currency: " + value.currencyCode + ", value: " + std::to_string(value.value));
}

}  // namespace lurk
