/*
 * Counts physics ticks towards a random interval, copies the template at a randomly picked child
 * when it is reached, and draws the next interval. Creation gathers the children and the first
 * frame draws the first interval. Spawn called by name leaves the running interval as it is.
 */
#include "enemy/EnemySpawner.h"

#include <sstream>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

namespace lurk {

void EnemySpawner::describe(Describe<EnemySpawner>& d) {
    d.field("enemy", &EnemySpawner::enemy)
        .field("maxTime", &EnemySpawner::maxTime)
        .field("minTime", &EnemySpawner::minTime)
        .method("SetRandomTime", &EnemySpawner::SetRandomTime)
        .method("Spawn", &EnemySpawner::Spawn);
}

void EnemySpawner::onCreate() {
    spawnPoints.clear();
    for (Transform* child : transform().children()) spawnPoints.emplace_back(child);
}

void EnemySpawner::onFirstFrame() {
    SetRandomTime();
    time = 0.0f;
}

void EnemySpawner::onPhysicsTick() {
    time += Component::time().frameTime();  // the tick's length
    if (time < spawnTime) return;
    log().write("Time to spawn: " + (enemy ? enemy->name() : std::string("(none)")));
    Spawn();
    SetRandomTime();
    // Time past the interval is dropped, not carried into the next one.
    time = 0.0f;
}

void EnemySpawner::SetRandomTime() {
    spawnTime = random().range(minTime, maxTime);
    std::ostringstream line;
    line << "Next object spawn in " << spawnTime << " seconds.";
    log().write(line.str());
}

void EnemySpawner::Spawn() {
    if (!enemy) return;
    if (spawnPoints.empty()) {
        // With no spawn point there is nowhere to put a copy; say so rather than guess.
        log().write("EnemySpawner on " + transform().path() + ": no spawn points (children) to spawn at");
        return;
    }
    // The index must stay below the size, so this relies on the integer range leaving out its
    // upper bound: 3 points give 0, 1 or 2.
    const Ref<Transform>& at = spawnPoints[static_cast<size_t>(random().range(0, static_cast<int>(spawnPoints.size())))];
    if (at) scene().instantiate(*enemy, at->position(), at->rotation());
}

}  // namespace lurk
