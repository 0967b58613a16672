#pragma once
// The engine side of navigation: the mesh of the scene now loaded, the query and the crowd on it,
// the agents and blockers that are switched on, and the bake that makes the mesh.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation.h"

class dtNavMeshQuery;

namespace lurk {

class Crowd;
class Log;
class Scene;

class NavigationWorld {
public:
    NavigationWorld();
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Reads a built scene's settings and bakes its mesh (or reads it from the cache), ready for
    // activate(). Throws ContentError, naming the file and the setting, for bad settings or a
    // bake that cannot be made. Called as a scene is read, so that a bad scene is refused before
    // the running one is touched.
    void prepare(const Scene& scene, const std::string& fileLabel);
    // Makes `scene`'s mesh the one agents walk, with an empty crowd; bakes it now if prepare()
    // did not. Never throws: a problem is logged and the scene has no mesh.
    void activate(const Scene& scene);
    // Steps the crowd, then lets every agent write its object's place.
    void moveAgents(float dt);

    bool hasMesh() const { return detour_ != nullptr; }
    const NavigationSettings& settings() const { return settings_; }
    std::optional<vec3> samplePosition(const vec3& point, float maxDistance) const;
    std::vector<vec3> calculatePath(const vec3& from, const vec3& to) const;
    int bakeCount() const { return bakeCount_; }

    // ---- for agents and blockers ----
    struct MeshPoint {
        uint64_t polygon = 0;  // Detour's polygon reference
        vec3 position{0.0f};
    };
    // The nearest mesh point within two agent radii across and one agent height up or down.
    std::optional<MeshPoint> nearestOnMesh(const vec3& point) const;
    Crowd* crowd();  // null without a mesh
    const dtNavMeshQuery& query() const;
    const std::vector<NavigationBlocker*>& blockers() const { return blockers_; }
    const std::vector<NavigationAgent*>& agents() const { return agents_; }
    void add(NavigationAgent& agent);
    void remove(NavigationAgent& agent);
    void add(NavigationBlocker& blocker);
    void remove(NavigationBlocker& blocker);

private:
    struct PreparedMesh {
        uint64_t key = 0;
        NavigationSettings settings;
        std::vector<unsigned char> tile;  // empty: no mesh
    };
    struct Detour;  // the mesh, its query and crowd, and the filter they share
    void install(const PreparedMesh& prepared, Log& log);

    std::optional<PreparedMesh> prepared_;
    NavigationSettings settings_;
    std::unique_ptr<Detour> detour_;
    std::vector<NavigationAgent*> agents_;
    std::vector<NavigationBlocker*> blockers_;
    int bakeCount_ = 0;
};

}  // namespace lurk
