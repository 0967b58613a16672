#include "ads/PolicyMenu.h"

#include "platform/ads.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace lurk {

void PolicyMenu::describe(Describe<PolicyMenu>& d) {
    d.field("policyKey", &PolicyMenu::policyKey).method("onMenuClosed", &PolicyMenu::onMenuClosed);
}

void PolicyMenu::onFirstFrame() {
    if (prefs().getInt(policyKey, 0) == 1) {
        return;
    }
    // The dialog can outlive this scene; a menu that is gone by then records nothing, so the
    // user is asked again next time.
    Ref<PolicyMenu> self(this);
    const AdsSettings& settings = ads().settings();
    ads().openConsentDialog(settings.termsUrl, settings.privacyUrl, [self] {
        if (self) {
            self->onMenuClosed();
        }
    });
}

void PolicyMenu::onMenuClosed() {
    ads().setConsent(true);
    log().write("Privacy Accepted");
    prefs().setInt(policyKey, 1);
}

}  // namespace lurk
