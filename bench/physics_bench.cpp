// Physics: (1) a ray cast through Physics::raycast against Bullet's own rayTest on the same
// world with the same rays (the engine's overhead is the ratio of the two); (2) one physics
// tick of a level with 500 trigger volumes and 50 moving bodies, trigger events delivered.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"

namespace lurk {
namespace {

constexpr double kFrameSeconds = 0.02;  // one physics tick per frame

// ---- Rays ----

// A 40 m square floor with 200 boxes of mixed sizes standing on it at seeded places, each turned
// about the vertical, and 256 sight rays 30 m long from eye height across it.
constexpr float kRayLength = 30.0f;

struct RayWorld {
    RayWorld() : engine(benchEngineOptions()) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-20.0f, 20.0f), width(0.5f, 2.0f), height(0.5f, 3.0f),
            turn(0.0f, 6.2832f), pitch(-0.1f, 0.05f);
        SceneObject& floor = engine.scene().createObject("Floor");
        floor.transform().setPosition(vec3(0, -0.5f, 0));
        floor.addComponent<BoxCollider>().size = vec3(40, 1, 40);
        for (int i = 0; i < 200; ++i) {
            SceneObject& box = engine.scene().createObject("Box" + std::to_string(i));
            const vec3 size(width(random), height(random), width(random));
            box.transform().setPosition(vec3(across(random), size.y * 0.5f, across(random)));
            box.transform().setLocalEulerAngles(vec3(0, turn(random) * 57.3f, 0));
            box.addComponent<BoxCollider>().size = size;
        }
        for (int i = 0; i < 256; ++i) {
            const float yaw = turn(random);
            origins.emplace_back(across(random), 1.6f, across(random));
            directions.emplace_back(std::sin(yaw), pitch(random), std::cos(yaw));
        }
        engine.step(kFrameSeconds);
    }
    Engine engine;
    std::vector<vec3> origins, directions;
};

void BM_RaycastThroughPhysics(benchmark::State& state) {
    RayWorld world;
    Physics& physics = world.engine.physics();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto hit = physics.raycast(world.origins[i], world.directions[i], kRayLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % world.origins.size();
    }
    if (hits == 0) state.SkipWithError("no ray hit anything");
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastThroughPhysics)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RaycastBulletDirect(benchmark::State& state) {
    RayWorld world;
    btDiscreteDynamicsWorld& bullet = world.engine.physicsWorld().bulletWorld();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const btVector3 from = toBullet(world.origins[i]);
        const btVector3 to = from + toBullet(glm::normalize(world.directions[i])) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        bullet.rayTest(from, to, result);
        hits += result.hasHit();
        benchmark::DoNotOptimize(result.m_hitPointWorld);
        i = (i + 1) % world.origins.size();
    }
    if (hits == 0) state.SkipWithError("no ray hit anything");
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBulletDirect)->Repetitions(10)->ReportAggregatesOnly(true);

// ---- A physics tick ----

// Drives a kinematic body round a circle, one step per physics tick.
class Orbit : public Component {
public:
    void onPhysicsTick() override {
        angle += speed * time().frameTime();
        transform().setPosition(centre + vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius);
    }
    vec3 centre{0.0f};
    float radius = 5.0f;
    float speed = 1.0f;
    float angle = 0.0f;
};

class TriggerCounter : public Component {
public:
    void onTriggerEnter(Collider&) override { ++events; }
    void onTriggerStay(Collider&) override { ++events; }
    void onTriggerExit(Collider&) override { ++events; }
    long events = 0;
};

// 500 trigger boxes 2 m across on a 25 x 20 grid 4 m apart, on a floor; 50 kinematic bodies
// circling through them at walking to running speeds.
void BM_PhysicsTickWithTriggersAndBodies(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    engine.registry().addPlain<Orbit>("Orbit");
    engine.registry().addPlain<TriggerCounter>("TriggerCounter");
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    SceneObject& floor = engine.scene().createObject("Floor");
    floor.transform().setPosition(vec3(0, -0.5f, 0));
    floor.addComponent<BoxCollider>().size = vec3(120, 1, 120);
    std::vector<TriggerCounter*> counters;
    for (int i = 0; i < 500; ++i) {
        SceneObject& zone = engine.scene().createObject("Zone" + std::to_string(i));
        zone.transform().setPosition(vec3(-50.0f + 4.0f * static_cast<float>(i % 25), 1.0f, -40.0f + 4.0f * static_cast<float>(i / 25)));
        auto& box = zone.addComponent<BoxCollider>();
        box.size = vec3(2.0f);
        box.isTrigger = true;
        counters.push_back(&zone.addComponent<TriggerCounter>());
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject& mover = engine.scene().createObject("Body" + std::to_string(i));
        auto& orbit = mover.addComponent<Orbit>();
        orbit.centre = vec3(-40.0f + 80.0f * unit(random), 1.0f, -30.0f + 60.0f * unit(random));
        orbit.radius = 3.0f + 8.0f * unit(random);
        orbit.speed = (1.5f + 4.5f * unit(random)) / orbit.radius;
        orbit.angle = 6.2832f * unit(random);
        mover.addComponent<SphereCollider>().radius = 0.5f;
        mover.addComponent<PhysicsBody>().isKinematic = true;
    }
    engine.run(10, kFrameSeconds);  // first frames, and overlaps under way

    for (auto _ : state) {
        engine.step(kFrameSeconds);
    }

    long events = 0;
    for (const TriggerCounter* c : counters) events += c->events;
    state.counters["trigger events per tick"] = static_cast<double>(events) / static_cast<double>(state.iterations() + 10);
}
BENCHMARK(BM_PhysicsTickWithTriggersAndBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lurk
