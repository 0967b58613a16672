#pragma once
// A test component that writes down the trigger and contact hooks it gets, as "enter Zone",
// "stay Zone", "exit Zone", "contact Floor", and keeps each contact.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace lurk {

class Recorder : public Component {
public:
    static void describe(Describe<Recorder>& d) { d.field("mask", &Recorder::mask); }

    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.object().name()); }
    void onTriggerStay(Collider& other) override { events.push_back("stay " + other.object().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.object().name()); }
    void onCollisionEnter(const Contact& contact) override {
        events.push_back("contact " + contact.otherCollider->object().name());
        contacts.push_back(contact);
    }

    LayerMask mask;  // content, for the layer mask reader
    std::vector<std::string> events;
    std::vector<Contact> contacts;
};

inline void registerRecorder(Engine& engine) { engine.registry().add<Recorder>("Recorder"); }

}  // namespace lurk
