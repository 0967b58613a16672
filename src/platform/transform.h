#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the parent/child tree.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace lurk {

class SceneObject;
struct LifeToken;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return object_; }
    const std::shared_ptr<LifeToken>& lifeToken() const;

    // Local to the parent.
    const vec3& localPosition() const { return localPosition_; }
    const quat& localRotation() const { return localRotation_; }
    const vec3& localScale() const { return localScale_; }
    vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(const vec3& p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const quat& r) {
        localRotation_ = glm::normalize(r);
        changed();
    }
    void setLocalScale(const vec3& s) {
        localScale_ = s;
        changed();
    }
    void setLocalEulerAngles(const vec3& degrees) {
        localRotation_ = eulerToQuat(degrees);
        changed();
    }

    // In the world.
    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setPosition(const vec3& p);
    void setRotation(const quat& r);
    void setEulerAngles(const vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    void setPositionAndRotation(const vec3& p, const quat& r) {
        setPosition(p);
        setRotation(r);
    }

    // Position, rotation and scale in the world as one matrix: the scale, then the turn, then
    // the move.
    mat4 localToWorldMatrix() const;

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    vec3 transformPoint(const vec3& local) const;
    vec3 inverseTransformPoint(const vec3& world) const;
    vec3 transformDirection(const vec3& local) const { return rotation() * local; }
    vec3 inverseTransformDirection(const vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const vec3& offset, Space space = Space::Self);
    void rotate(const vec3& eulerDegrees, Space space = Space::Self);
    void lookAt(const vec3& worldPoint, const vec3& worldUp = kUp);

    // The tree. setParent keeps the world placement unless told otherwise.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorldPlacement = true);
    size_t childCount() const { return children_.size(); }
    Transform& child(size_t index) const { return *children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* root();
    // A descendant by a path of names ("Canvas/PausePanel"); sees inactive objects too.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    // "Parent/Child/This", from the root.
    std::string path() const;

private:
    friend class Scene;
    // Counts the change in the scene, so physics re-reads placements only after one.
    void changed();

    SceneObject& object_;
    vec3 localPosition_{0.0f};
    quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace lurk
