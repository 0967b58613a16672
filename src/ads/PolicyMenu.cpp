#include "ads/PolicyMenu.h"

#include "platform/ads.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace lurk {

namespace {
// The acceptance: consent to the ads service and the key stored, so the prompt is not shown again.
void accept(Ads& ads, Log& log, Prefs& prefs, const std::string& policyKey) {
    ads.setConsent(true);
    log.write("Privacy Accepted");
    prefs.setInt(policyKey, 1);
}
}  // namespace

void PolicyMenu::describe(Describe<PolicyMenu>& d) {
    d.field("policyKey", &PolicyMenu::policyKey).method("onMenuClosed", &PolicyMenu::onMenuClosed);
}

void PolicyMenu::onFirstFrame() {
    if (prefs().getInt(policyKey, 0) == 1) {
        return;
    }
    // The dialog can outlive this scene: the answer is the services', whatever scene is showing
    // when the user gives it.
    const AdsSettings& settings = ads().settings();
    ads().openConsentDialog(settings.termsUrl, settings.privacyUrl,
                            [&ads = ads(), &log = log(), &prefs = prefs(), key = policyKey] {
                                accept(ads, log, prefs, key);
                            });
}

void PolicyMenu::onMenuClosed() { accept(ads(), log(), prefs(), policyKey); }

}  // namespace lurk
