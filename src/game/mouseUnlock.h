#pragma once
// Frees and shows the pointer in a menu scene.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class mouseUnlock : public Component {
public:
    static void describe(Describe<mouseUnlock>& d);
    void onFirstFrame() override;
};

}  // namespace lurk
