#pragma once
// The values one player's clips give their targets in a frame, blended by the clips' weights and
// then set. Where several clips drive one property each counts by its weight; a property only one
// clip drives takes that clip's value. Rotations blend as rotations: the weighted mean turn.

#include <vector>

#include "platform/animation.h"

namespace lurk {

class ClipPose {
public:
    // Empties the pose for the next one, keeping its room.
    void clear();
    // The curve's value at `time`, counted at `weight`.
    void add(const CurveTarget& target, const ClipCurve& curve, double time, float weight);
    void add(const CurveTarget& target, ClipProperty property, float value, float weight);
    void addRotation(const CurveTarget& target, const quat& rotation, float weight);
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
    // Quaternions summed by weight, each on the side of the first (q and -q are one rotation).
    struct RotationBlend {
        SceneObject* object;
        quat weightedSum;
        float weight;
        quat value() const { return glm::normalize(weightedSum); }
    };
    void applyTransform(SceneObject& object) const;
    static void applyToComponent(const Blend& blend);

    std::vector<Blend> blends_;
    std::vector<RotationBlend> rotations_;
    std::vector<SceneObject*> moved_;  // apply's objects whose transforms a clip drives
};

}  // namespace lurk
