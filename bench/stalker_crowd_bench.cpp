// Many stalkers patrolling one level: N copies of the House's enemy (every component it has there,
// read from content/scenes/House.json) on a 40 m x 40 m floor with 200 seeded boxes, walking
// between way points spread over the floor. Each casts its 30 m sight ray towards a player who is
// out of its reach, tests its door ray, and follows its navigation path. One iteration is one
// frame; a run is 60 s of frames. Besides the time a frame takes, it reports how many stalkers
// moved in each 2-second window, so that a crowd that gridlocks shows even when it is fast.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_engine.h"
#include "box_field.h"
#include "enemy/Enemy.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "register_game.h"

namespace lurk {
namespace {

constexpr double kFrameSeconds = 0.02;
constexpr int kFramesPerWindow = 100;   // 2 s
constexpr int kFramesPerRun = 3000;     // 60 s
constexpr float kMovedFarEnough = 0.2f;
constexpr float kSightDistance = 30.0f;
// The enemy's own arrival test allows this beyond the stopping distance.
constexpr float kArrivalSlack = 0.1f;
// An agent's destination is the mesh point nearest to where it was sent.
constexpr float kDestinationOnMesh = 0.15f;

const std::filesystem::path kSourceDir = LURK_SOURCE_DIR;

nlohmann::json houseScene() {
    std::ifstream in(kSourceDir / "content/scenes/House.json");
    return nlohmann::json::parse(in);
}

nlohmann::json houseEnemy(const nlohmann::json& house) {
    for (const nlohmann::json& object : house["objects"]) {
        if (object.value("name", "") == "Enemy") {
            return object;
        }
    }
    throw std::runtime_error("House.json has no Enemy object");
}

EngineOptions crowdEngineOptions() {
    EngineOptions o = benchEngineOptions();
    o.contentRoot = kSourceDir / "content";
    return o;
}

// Way points lie on a 5 x 5 grid 8 m apart, each moved to the nearest spot clear of the boxes.
float gridX(int i) { return -16.0f + 8.0f * static_cast<float>(i % 5); }
float gridZ(int i) { return -16.0f + 8.0f * static_cast<float>(i / 5); }
constexpr float kWayPointClearance = 0.8f;

// The field's boxes wall off a few pockets; way points and stalkers go only where a walk from the
// middle reaches, so every stalker can reach every way point.
class ReachableSpots {
public:
    ReachableSpots(const BoxField& field, const nlohmann::json& settings)
        : field_(field), engine_(crowdEngineOptions()) {
        engine_.loadSceneText(nlohmann::json{{"settings", settings}, {"objects", {field.levelObject()}}}.dump(),
                              "BoxField.json");
        // The middle of the largest region: of the grid's free spots, the one most others reach.
        std::vector<vec3> grid;
        for (int i = 0; i < 25; ++i) {
            grid.push_back(nearestFree(gridX(i), gridZ(i), kWayPointClearance, false));
        }
        size_t most = 0;
        for (const vec3& from : grid) {
            const size_t reached = static_cast<size_t>(std::count_if(grid.begin(), grid.end(), [&](const vec3& to) {
                return !engine_.navigation().calculatePath(from, to).empty();
            }));
            if (reached > most) {
                most = reached;
                middle_ = from;
            }
        }
    }

    bool has(float x, float z, float clearance) const {
        return field_.isFree(x, z, clearance) &&
               !engine_.navigation().calculatePath(middle_, vec3(x, 0.0f, z)).empty();
    }

    // The nearest such spot to (x, z) on a widening spiral.
    vec3 nearestFree(float x, float z, float clearance, bool reachable = true) const {
        for (float radius = 0.0f; radius < 2.0f * BoxField::kHalfSize; radius += 0.25f) {
            for (int step = 0; step < 16; ++step) {
                const float angle = static_cast<float>(step) * 0.3927f;
                const float px = x + radius * std::cos(angle), pz = z + radius * std::sin(angle);
                if (reachable ? has(px, pz, clearance) : field_.isFree(px, pz, clearance)) {
                    return {px, 0.0f, pz};
                }
            }
        }
        throw std::runtime_error("no free spot on the box field");
    }

private:
    const BoxField& field_;
    mutable Engine engine_;
    vec3 middle_{0.0f};
};

std::string crowdScene(int stalkers) {
    const BoxField field;
    const nlohmann::json house = houseScene();
    nlohmann::json settings = house["settings"];
    settings.erase("render");
    const ReachableSpots spots(field, settings);
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(field.levelObject());

    // The first way point is never chosen by an enemy.
    nlohmann::json wayPoints = nlohmann::json::array({{{"name", "Unused"}, {"position", {0, 0, 0}}}});
    nlohmann::json wayPointRefs = nlohmann::json::array({"@WayPoints/Unused"});
    for (int i = 0; i < 25; ++i) {
        const vec3 p = spots.nearestFree(gridX(i), gridZ(i), kWayPointClearance);
        const std::string name = "Point" + std::to_string(i);
        wayPoints.push_back({{"name", name}, {"position", {p.x, 0.0f, p.z}}});
        wayPointRefs.push_back("@WayPoints/" + name);
    }
    objects.push_back({{"name", "WayPoints"}, {"children", std::move(wayPoints)}});

    // The player stands on a platform of his own 70 m away: every sight ray is cast its full
    // length over the field and none reaches him, so the stalkers keep patrolling.
    objects.push_back({{"name", "Platform"},
                       {"position", {0.0, -0.1, 70.0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {4.0, 0.2, 4.0}}}}}});
    objects.push_back(
        {{"name", "Player"},
         {"tag", "Player"},
         {"layer", 8},
         {"position", {0.0, 0.92, 70.0}},
         {"components",
          {{{"type", "CharacterMover"}, {"height", 1.8}, {"radius", 0.3}},
           {{"type", "PlayerController"}, {"walkSpeed", 3}, {"cameraTransform", "@Player/Camera"}},
           {{"type", "Inventory"}},
           {{"type", "AudioSource"}}}},
         {"children", {{{"name", "Camera"}, {"position", {0.0, 0.7, 0.0}}}}}});

    const nlohmann::json enemy = houseEnemy(house);
    SeededNumbers numbers(777u);
    std::vector<std::pair<float, float>> placed;
    while (static_cast<int>(placed.size()) < stalkers) {
        const float x = numbers.next(-19.0f, 19.0f), z = numbers.next(-19.0f, 19.0f);
        const bool apart = std::all_of(placed.begin(), placed.end(), [&](const auto& p) {
            return std::hypot(p.first - x, p.second - z) > 0.7f;
        });
        if (!apart || !spots.has(x, z, 0.4f)) {
            continue;
        }
        placed.emplace_back(x, z);
        const std::string name = "Stalker" + std::to_string(placed.size() - 1);
        nlohmann::json stalker = enemy;
        stalker["name"] = name;
        stalker["position"] = {x, 0.0f, z};
        for (nlohmann::json& component : stalker["components"]) {
            if (component["type"] == "Enemy") {
                component["head"] = "@" + name + "/Head";
                component["player"] = "@Player";
                component["seeDistance"] = kSightDistance;
                component["wayPoints"] = wayPointRefs;
            }
        }
        objects.push_back(std::move(stalker));
    }
    return nlohmann::json{{"settings", std::move(settings)}, {"objects", std::move(objects)}}.dump();
}

struct CrowdLevel {
    explicit CrowdLevel(int stalkers) : engine(crowdEngineOptions()) {
        registerGameTypes(engine.registry());
        engine.loadSceneText(crowdScene(stalkers), "StalkerCrowd.json");
        enemies = engine.scene().findComponents<Enemy>();
    }
    Engine engine;
    std::vector<Enemy*> enemies;
};

// Whether the enemy is walking to a way point it has not reached: one that waits at its point
// (its agent sent to where it stands), or hunts the player, has nowhere it must be going.
bool headsForWayPoint(const Enemy& enemy) {
    if (enemy.wpID < 0 || enemy.seePlayer || enemy.searchPlayer) {
        return false;
    }
    const Transform* point = enemy.wayPoints[static_cast<size_t>(enemy.wpID)].get();
    if (!point || glm::distance(enemy.agent->destination(), point->position()) > kDestinationOnMesh) {
        return false;
    }
    return glm::distance(enemy.transform().position(), point->position()) >
           enemy.agent->stoppingDistance() + kArrivalSlack;
}

// The stalkers' progress over 2-second windows.
class MovementWindows {
public:
    explicit MovementWindows(const std::vector<Enemy*>& enemies) : enemies_(enemies) { startWindow(); }

    void afterFrame() {
        for (size_t i = 0; i < enemies_.size(); ++i) {
            Stalker& s = stalkers_[i];
            const vec3 now = enemies_[i]->transform().position();
            s.farthest = std::max(s.farthest, glm::distance(now, s.start));
            s.reached = s.reached || (s.heading && !headsForWayPoint(*enemies_[i]));
        }
        if (++frames_ == kFramesPerWindow) {
            closeWindow();
            startWindow();
        }
    }

    double worstShare() const { return windows_ == 0 ? 0.0 : worstAll_; }
    double meanShare() const { return windows_ == 0 ? 0.0 : sumAll_ / windows_; }
    double worstHeadingShare() const { return windows_ == 0 ? 0.0 : worstHeading_; }
    double meanHeadingShare() const { return windows_ == 0 ? 0.0 : sumHeading_ / windows_; }
    int windows() const { return windows_; }

private:
    struct Stalker {
        vec3 start{0.0f};
        float farthest = 0.0f;
        bool heading = false;  // walking to an unreached way point as the window began
        bool reached = false;  // and got there within it
    };

    void startWindow() {
        stalkers_.resize(enemies_.size());
        for (size_t i = 0; i < enemies_.size(); ++i) {
            stalkers_[i] = {enemies_[i]->transform().position(), 0.0f, headsForWayPoint(*enemies_[i]), false};
        }
        frames_ = 0;
    }

    void closeWindow() {
        int moved = 0, heading = 0, headingMoved = 0;
        for (const Stalker& s : stalkers_) {
            const bool didMove = s.farthest > kMovedFarEnough;
            moved += didMove;
            heading += s.heading;
            headingMoved += s.heading && (didMove || s.reached);
        }
        const double all = static_cast<double>(moved) / static_cast<double>(stalkers_.size());
        const double ofHeading = heading == 0 ? 1.0 : static_cast<double>(headingMoved) / heading;
        worstAll_ = std::min(worstAll_, all);
        worstHeading_ = std::min(worstHeading_, ofHeading);
        sumAll_ += all;
        sumHeading_ += ofHeading;
        ++windows_;
    }

    const std::vector<Enemy*>& enemies_;
    std::vector<Stalker> stalkers_;
    int frames_ = 0;
    int windows_ = 0;
    double worstAll_ = 1.0, sumAll_ = 0.0, worstHeading_ = 1.0, sumHeading_ = 0.0;
};

void BM_StalkerCrowdFrame(benchmark::State& state) {
    const int stalkers = static_cast<int>(state.range(0));
    CrowdLevel level(stalkers);
    if (static_cast<int>(level.enemies.size()) != stalkers) {
        state.SkipWithError("not every stalker was made");
        return;
    }
    MovementWindows windows(level.enemies);
    for (auto _ : state) {
        level.engine.step(kFrameSeconds);
        windows.afterFrame();
    }
    if (windows.windows() == 0) {
        state.SkipWithError("the run was shorter than one window");
        return;
    }
    state.counters["moved_worst"] = windows.worstShare();
    state.counters["moved_mean"] = windows.meanShare();
    state.counters["heading_moved_worst"] = windows.worstHeadingShare();
    state.counters["heading_moved_mean"] = windows.meanHeadingShare();
}
BENCHMARK(BM_StalkerCrowdFrame)
    ->Arg(1)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFramesPerRun)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The rays of one frame alone: every stalker's sight ray towards the player and its door ray,
// cast as the enemy casts them, from where the stalkers stand after 10 s of patrol. Its time
// over the frame's is the share of the frame the rays take.
void BM_StalkerCrowdRaysOnly(benchmark::State& state) {
    CrowdLevel level(static_cast<int>(state.range(0)));
    level.engine.run(500, kFrameSeconds);
    Physics& physics = level.engine.physics();
    const vec3 player = level.engine.scene().find("Player")->transform().position();
    int hits = 0;
    for (auto _ : state) {
        for (const Enemy* enemy : level.enemies) {
            const vec3 from = enemy->transform().position();
            hits += physics.raycast(from, player - from, enemy->seeDistance).has_value();
            const Transform& head = *enemy->head;
            hits += physics.raycast(head.position(), head.forward(), 1.0f, enemy->doorsLayer).has_value();
        }
    }
    state.counters["rays_per_frame"] = 2.0 * static_cast<double>(level.enemies.size());
    state.counters["hit_share"] =
        static_cast<double>(hits) / (2.0 * static_cast<double>(level.enemies.size() * state.iterations()));
}
BENCHMARK(BM_StalkerCrowdRaysOnly)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
