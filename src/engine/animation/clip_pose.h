#pragma once
// The values one player's clips give their targets in a frame, blended by the clips' weights and
// then set. Where several clips drive one property each counts by its weight; a property only one
// clip drives takes that clip's value.

#include <vector>

#include "platform/animation.h"

namespace lurk {

class ClipPose {
public:
    void add(const CurveTarget& target, ClipProperty property, float value, float weight);
    // Lays `upper` over this pose at `weight` (0..1), as an animator's upper layer overrides the
    // ones below: where both drive a property the value moves from this pose's towards upper's by
    // the weight; a property only upper drives takes upper's value; the rest keep this pose's.
    void overlay(const ClipPose& upper, float weight);
    // Transforms first, then widgets and lights, then active flags, since a switch runs hooks.
    void apply();

private:
    struct Blend {
        SceneObject* object;
        Component* component;
        ClipProperty property;
        double weightedSum;
        double weight;
        float value() const { return static_cast<float>(weightedSum / weight); }
    };
    void applyTransform(SceneObject& object) const;
    static void applyToComponent(const Blend& blend);

    std::vector<Blend> blends_;
};

}  // namespace lurk
