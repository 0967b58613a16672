#pragma once
// The stalking enemy. Each frame it runs six steps in a fixed order — search for the player,
// catch him, open doors in its way, search the last point it knew, patrol, check the hide place
// it saw him vanish into — then writes its animator. There is no single state variable: its
// situation is the combination of the flags below, and a later step may replace the destination
// an earlier one set in the same frame.

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace lurk {

class HidePlace;
class PlayerController;

class Enemy : public Component {
public:
    static void describe(Describe<Enemy>& d);

    Ref<PlayerController> player;     // content
    Ref<Transform> head;              // content: origin and forward of the view and the door ray
    Ref<NavigationAgent> agent;       // the own agent (creation)
    Ref<Animator> animator;           // the own animator (creation)
    LayerMask doorsLayer;             // content
    float seeDistance = 15.0f;        // content
    vec2 enemyFOV{0.0f, 60.0f};       // content: least and greatest angle off the head's forward
    float closeDistance = 3.0f;       // content: halved while the player crouches
    float lostTime = 3.0f;            // content
    float patrolTime = 3.0f;          // content
    float walkSpeed = 2.0f;           // content
    bool seePlayer = false;
    bool chasePlayer = false;
    bool searchPlayer = false;
    // searchState's values (the field stays an integer, as content and traces see it).
    struct SearchState {
        static constexpr int None = 0;
        static constexpr int LookingAround = 1;
        static constexpr int AtHidePlace = 2;
    };
    int searchState = SearchState::None;
    Ref<HidePlace> playerHidePlace;
    std::vector<const SoundClip*> footSteps;  // content: the first is never played
    const SoundClip* catchSound = nullptr;    // content
    const SoundClip* hitSound = nullptr;      // content
    Ref<AudioSource> AS;              // the own audio source (creation)
    std::vector<Ref<Transform>> wayPoints;    // content: element 0 is never chosen
    float wayPointWaitTime = 3.0f;    // content: the wait in front of a hide place
    int wpID = -1;
    float playerLookSpeed = 180.0f;   // content: degrees a second of the catch turn
    float catchDistance = 1.2f;       // content
    // catchPlayerState's values.
    struct CatchState {
        static constexpr int Free = 0;
        static constexpr int Seized = 1;
        static constexpr int Hit = 2;
        static constexpr int HidePlaceActionDue = 3;  // the enemy waited at the hide place he is in
        static constexpr int KilledInHidePlace = 4;
    };
    int catchPlayerState = CatchState::Free;
    vec3 lastSawPoint{0.0f};          // the zero vector: no point to search

    void onCreate() override;
    void onFrame() override;
    void checkContent(std::vector<std::string>& problems) const override;

    void SendHidePlace();
    void CallEnemy(const vec3& position);
    void RestartEnemyStats();
    void FootStepPlay();
    void PlayAnimationSound();

    // The situation as the flags read, for the trace: "patrol", "chase", "pursue", ...
    std::string situation() const;

private:
    void SearchPlayer();
    void CatchingPlayer();
    void DoorCheck();
    void CheckLastPoint();
    void PatrolWayPoints();
    void CheckHidePlace();
    bool PlayerRaycast();
    bool PlayerFOV() const;
    void EnemySetDestination(const vec3& position);
    void ResetSearchStates();
    void seize();
    void setAgentEnabled(bool enabled);
    bool arrived(const vec3& point) const;
    vec3 snapped(const vec3& point, float radius);
    void trace(const std::string& what);

    Sequence WaitLostTime();
    Sequence WaitPatrolTime(int state);
    Sequence WaitOnHidePlace();

    std::string lastSituation_;
    bool warnedWayPoints_ = false;
};

}  // namespace lurk
