#pragma once
// An action list: calls on scene objects that content wires to an event (a button's click, a
// slider's change, a trigger's entry). Each call names its target object, the operation
// ("Type.Operation", or "SetActive" on the object itself) and its argument, if any. A call with
// no argument to an operation that takes one passes the event's own value (a slider's float).

#include <functional>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/registry_types.h"

namespace lurk {

struct MethodInfo;
struct TypeInfo;

class ActionList {
public:
    struct Call {
        Ref<SceneObject> target;
        const TypeInfo* type = nullptr;      // null: an operation on the object itself
        const MethodInfo* method = nullptr;  // null with no type: SetActive
        Arg arg;
        bool passEventValue = false;
        std::string text;  // "Counter: MissionSimple.GetObjItems", for messages
    };

    void invoke(const Arg& eventValue = {}) const;
    void add(Call call) { calls_.push_back(std::move(call)); }
    // A code-side listener, called after the content's calls.
    void addListener(std::function<void(const Arg&)> listener) { listeners_.push_back(std::move(listener)); }
    bool empty() const { return calls_.empty() && listeners_.empty(); }
    const std::vector<Call>& calls() const { return calls_; }
    Call& callAt(size_t index) { return calls_[index]; }

private:
    std::vector<Call> calls_;
    std::vector<std::function<void(const Arg&)>> listeners_;
};

}  // namespace lurk
