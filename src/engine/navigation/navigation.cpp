/*
 * Answers navigation queries by passing each one to the NavigationWorld that is created with the
 * object, so results and state are that world's.
 */
#include "platform/navigation.h"

#include "engine/navigation/navigation_world.h"

namespace lurk {

Navigation::Navigation() : world_(std::make_unique<NavigationWorld>()) {}
// Defaulted here because deleting through unique_ptr needs NavigationWorld to be a complete type.
Navigation::~Navigation() = default;

bool Navigation::hasMesh() const { return world_->hasMesh(); }
const NavigationSettings& Navigation::settings() const { return world_->settings(); }
int Navigation::bakeCount() const { return world_->bakeCount(); }

std::optional<vec3> Navigation::samplePosition(const vec3& point, float maxDistance) const {
    return world_->samplePosition(point, maxDistance);
}

std::vector<vec3> Navigation::calculatePath(const vec3& from, const vec3& to) const {
    return world_->calculatePath(from, to);
}

}  // namespace lurk
