#pragma once
// The consent prompt: until the user has accepted the terms of service and the privacy policy,
// its first frame opens the ads service's consent dialog; closing the dialog is the acceptance.

#include <string>

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class PolicyMenu : public Component {
public:
    static void describe(Describe<PolicyMenu>& d);

    std::string policyKey;  // content: the int preference that is 1 once the user accepted

    void onFirstFrame() override;
    void onMenuClosed();
};

}  // namespace lurk
