/*
 * Keeps each object's placement relative to its parent and works out world values on demand by
 * climbing the parent chain, so moving a parent needs no update of its children. World setters
 * convert back into the parent's space before storing. Reparenting also keeps both sides of the
 * link, parent_ and children_, in step and tells the scene about it.
 */
#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine_side.h"
#include "platform/scene.h"

namespace lurk {

const std::shared_ptr<LifeToken>& Transform::lifeToken() const { return object_.lifeToken(); }

void Transform::changed() { object_.scene().noteTransformChange(); }

vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplied axis by axis without regard to the rotations in between, so under a rotated, unevenly
// scaled parent it is only an approximation.
vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

mat4 Transform::localToWorldMatrix() const {
    return glm::translate(mat4(1.0f), position()) * glm::mat4_cast(rotation()) * glm::scale(mat4(1.0f), lossyScale());
}

// Scales, rotates, then moves the point into the parent's space, and repeats there up to the root.
// With a local position of (1,0,0) under an unrotated root at (10,0,0) scaled by 2, the point
// (0,0,0) becomes (1,0,0) and then (12,0,0).
vec3 Transform::transformPoint(const vec3& local) const {
    const vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

// Undoes transformPoint from the root down: ancestors first, then this position, rotation and
// scale. An axis scaled to 0 has no inverse and yields 0 instead of a division by zero.
vec3 Transform::inverseTransformPoint(const vec3& world) const {
    const vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

void Transform::setPosition(const vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    changed();
}

void Transform::setRotation(const quat& r) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over many turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    changed();
}

void Transform::translate(const vec3& offset, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const vec3& eulerDegrees, Space space) {
    const quat turn = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case below
        // multiplies on the left, which turns about the world's.
        localRotation_ = glm::normalize(localRotation_ * turn);
        changed();
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::lookAt(const vec3& worldPoint, const vec3& worldUp) {
    const vec3 direction = worldPoint - position();
    // A point this close gives no usable direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorldPlacement) {
    // Refusing itself and its own descendants keeps the hierarchy free of cycles, on which each
    // climb to the root relies to end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Taken before the link changes, since these values are computed through the old parent.
    const vec3 worldPosition = position();
    const quat worldRotation = rotation();
    const vec3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    changed();
    object_.scene().noteHierarchyChange();
    if (keepWorldPlacement) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const vec3 parentScale = parent_ ? parent_->lossyScale() : vec3(1.0f);
        // Where the new parent's scale is 0 no local scale can restore the world one, so the world
        // value is stored as it is. Otherwise a world scale of 6 under a parent scale of 2 is
        // stored as 3.
        auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : v; };
        localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
    }
    EngineSide::setRoot(object_.scene(), object_, parent_ == nullptr);
    EngineSide::applyActivation(object_.scene(), object_);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Walks down one name per '/' part, taking the first child that matches and is not about to be
// destroyed, with no return to try a later child of the same name. An empty path gives this
// transform, and a single trailing slash makes no difference: "Door/" finds the same child as
// "Door".
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children_) {
            if (child->object().name() == part && !child->object().isDestroyPending()) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

std::string Transform::path() const {
    return parent_ ? parent_->path() + "/" + object_.name() : object_.name();
}

}  // namespace lurk
