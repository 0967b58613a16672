#pragma once
// A quit button.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class ApplicationManager : public Component {
public:
    static void describe(Describe<ApplicationManager>& d);
    void Quit();
};

}  // namespace lurk
