#pragma once
// Silences the game while it is in the background or paused by the system.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class FocusSoundController : public Component {
public:
    static void describe(Describe<FocusSoundController>& d);
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;

private:
    void silence(bool silent);
};

}  // namespace lurk
