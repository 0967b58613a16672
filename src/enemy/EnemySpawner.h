#pragma once
// Copies an object template at one of its children, chosen at random, at random intervals.

#include <vector>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace lurk {

class EnemySpawner : public Component {
public:
    static void describe(Describe<EnemySpawner>& d);

    const ObjectTemplate* enemy = nullptr;  // content
    std::vector<Ref<Transform>> spawnPoints;  // the direct children (creation)
    float maxTime = 50.0f;
    float minTime = 10.0f;
    float time = 0.0f;       // since the last spawn
    float spawnTime = 0.0f;  // the current interval

    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsTick() override;

    void SetRandomTime();
    void Spawn();
};

}  // namespace lurk
