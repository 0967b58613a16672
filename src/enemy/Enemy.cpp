/*
 * Drives an enemy that patrols, notices, chases and catches the player, using shared flags in
 * place of one state. SearchPlayer sets the seeing and chasing flags and leaves points in
 * lastSawPoint for CheckLastPoint to walk to, as CallEnemy does from outside. Waits run as
 * sequences that change the flags when their time is up, so stopAll keeps an outdated wait from
 * acting later. A catch moves catchPlayerState from Free to Seized to Hit, or through
 * HidePlaceActionDue when the player hides, until RestartEnemyStats frees it. Meanwhile the
 * navigation agent is off and EnemySetDestination does nothing.
 */
#include "enemy/Enemy.h"

#include "enemy/IKControl.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/HidePlace.h"
#include "player/PlayerController.h"
#include "world/Door.h"

namespace lurk {

namespace {
constexpr float kNoticeSnap = 1.0f;       // a noticed or called point is moved onto the mesh within this
// Wider than kNoticeSnap, so a point that found no mesh within 1 when it was noticed can still be
// moved onto mesh up to 1.5 away once it is searched.
constexpr float kSearchSnap = 1.5f;
constexpr float kSearchReached = 2.0f;    // near enough to a searched point to look around
constexpr float kDoorReach = 1.0f;
constexpr float kFacingWithin = 4.0f;     // degrees: the catch turn is done
// An agent stops once its path left is within its stopping distance; the mesh lies a hair above
// the floor, so arrival is judged with a little slack or a stopped agent never counts as there.
constexpr float kArrivalSlack = 0.1f;
// The agent's destination for a point is the mesh point nearest to it, a hair above the floor.
constexpr float kDestinationOfPoint = 0.25f;
}  // namespace

void Enemy::describe(Describe<Enemy>& d) {
    d.field("player", &Enemy::player)
        .field("head", &Enemy::head)
        .field("doorsLayer", &Enemy::doorsLayer)
        .field("seeDistance", &Enemy::seeDistance)
        .field("enemyFOV", &Enemy::enemyFOV)
        .field("closeDistance", &Enemy::closeDistance)
        .field("lostTime", &Enemy::lostTime)
        .field("patrolTime", &Enemy::patrolTime)
        .field("walkSpeed", &Enemy::walkSpeed)
        .field("seePlayer", &Enemy::seePlayer)
        .field("footSteps", &Enemy::footSteps)
        .field("catchSound", &Enemy::catchSound)
        .field("hitSound", &Enemy::hitSound)
        .field("wayPoints", &Enemy::wayPoints)
        .field("wayPointWaitTime", &Enemy::wayPointWaitTime)
        .field("playerLookSpeed", &Enemy::playerLookSpeed)
        .field("catchDistance", &Enemy::catchDistance)
        .method("RestartEnemyStats", &Enemy::RestartEnemyStats)
        .method("FootStepPlay", &Enemy::FootStepPlay)
        .method("PlayAnimationSound", &Enemy::PlayAnimationSound)
        .method("SendHidePlace", &Enemy::SendHidePlace);
}

void Enemy::onCreate() {
    AS = object().getComponent<AudioSource>();
    agent = object().getComponent<NavigationAgent>();
    animator = object().getComponent<Animator>();
    if (agent) agent->setSpeed(walkSpeed);
    lastSawPoint = vec3(0.0f);
    // -1 means no way point is chosen, which lets PatrolWayPoints draw the first one.
    wpID = -1;
    if (!player) log().write("Enemy on " + transform().path() + ": no player; it cannot see, chase or catch him");
    if (!head) log().write("Enemy on " + transform().path() + ": no head; it cannot see the player or open doors");
}

void Enemy::checkContent(std::vector<std::string>& problems) const {
    if (!player) problems.push_back("Enemy.player: not set; the enemy cannot see, chase or catch the player");
    if (!head) {
        problems.push_back("Enemy.head: not set; the enemy has no view to see the player with and opens no doors");
    }
    if (wayPoints.size() < 2) problems.push_back("Enemy.wayPoints: needs at least two way points (the first is never chosen)");
}

void Enemy::onFrame() {
    if (player) {
        SearchPlayer();
        CatchingPlayer();
    }
    DoorCheck();
    CheckLastPoint();
    PatrolWayPoints();
    if (player) CheckHidePlace();
    // A disabled agent's velocity is not read, so the animator gets 0 while a catch holds the
    // enemy in place.
    if (animator) animator->setFloat("Magnitude", agent && agent->enabled() ? glm::length(agent->velocity()) : 0.0f);
    // Read after all the steps, so the trace shows the situation a frame ends in, and only when it
    // differs from the last one.
    if (const std::string now = situation(); now != lastSituation_) {
        lastSituation_ = now;
        trace(now);
    }
}

// ---- Step 1: noticing, seeing, losing ----

void Enemy::SearchPlayer() {
    PlayerController& p = *player;
    const vec3 playerPosition = p.transform().position();
    const bool rayReaches = PlayerRaycast();
    if (!seePlayer) {
        // The noticing radius: 3 by default, 1.5 against a crouching player. Direction does not
        // matter here, but a player who stands still or hides is not noticed, and noticing only
        // leaves a point to search.
        const float radius = p.crouch ? closeDistance * 0.5f : closeDistance;
        if (glm::distance(transform().position(), playerPosition) <= radius && !p.hidePlace && p.playerMoving &&
            rayReaches) {
            lastSawPoint = snapped(playerPosition, kNoticeSnap);
        }
    }
    if (rayReaches && PlayerFOV() && !p.hidePlace) {
        seePlayer = true;
        chasePlayer = true;
        ResetSearchStates();
        // Ends a WaitLostTime still running from an earlier loss, which would otherwise clear
        // chasePlayer in the middle of the new chase.
        stopAll();
    } else if (seePlayer && !searchPlayer) {
        // Sight has just been lost. chasePlayer stays set until WaitLostTime ends, and
        // searchPlayer keeps PatrolWayPoints from choosing a way point meanwhile.
        seePlayer = false;
        searchPlayer = true;
        start(WaitLostTime());
    }
    // For lostTime seconds after losing sight the enemy still heads for where the player really
    // is, not for where he was last seen.
    if (seePlayer || chasePlayer) EnemySetDestination(playerPosition);
}

Sequence Enemy::WaitLostTime() {
    co_await seconds(lostTime);
    // The pursuit ends with the player's position at this moment as the point to search;
    // CheckLastPoint takes over from there.
    if (player) lastSawPoint = snapped(player->transform().position(), kNoticeSnap);
    chasePlayer = false;
}

// ---- Step 2: the catch ----

void Enemy::seize() {
    audio().playClipAtPoint(catchSound, transform().position());
    player->CatchPlayer(PlayerController::Catch::Seized);
    catchPlayerState = CatchState::Seized;
    // With the agent off, destinations set by later steps have no effect, and the enemy stays
    // where it seized him.
    setAgentEnabled(false);
    trace("seized the player");
}

void Enemy::CatchingPlayer() {
    PlayerController& p = *player;
    // seePlayer was settled by SearchPlayer earlier in the same frame, so a player who has just
    // vanished into a hide place is not caught here.
    if (catchPlayerState == CatchState::Free && seePlayer && p.canBeCatchen &&
        glm::distance(transform().position(), p.transform().position()) <= catchDistance) {
        seize();
    }

    if (catchPlayerState == CatchState::Seized && head && p.cameraTransform) {
        Transform& camera = *p.cameraTransform;
        const vec3 toHead = head->position() - camera.position();
        const quat facing = lookRotation(toHead);
        // Degrees for this frame: the default 180 a second at 60 frames a second makes 3. The
        // camera, the enemy and the player's body each turn by at most this much.
        const float step = playerLookSpeed * time().frameTime();
        camera.setRotation(rotateTowards(camera.rotation(), facing, step));
        const quat enemyLevel = levelLookRotation(p.transform().position() - transform().position());
        const quat playerLevel = levelLookRotation(transform().position() - p.transform().position());
        transform().setRotation(rotateTowards(transform().rotation(), enemyLevel, step));
        p.transform().setRotation(rotateTowards(p.transform().rotation(), playerLevel, step));
        // Only the camera's angle decides when the turn is over. Whatever the two bodies still
        // lack is made up at once, and the camera is aimed last, so turning the player's body
        // cannot pull it off the head.
        if (angleBetween(camera.rotation(), facing) <= kFacingWithin) {
            transform().setRotation(enemyLevel);
            p.transform().setRotation(playerLevel);
            camera.lookAt(head->position());
            if (animator) {
                animator->setInteger("HitID", 0);
                animator->setTrigger("HitPlayer");
            }
            catchPlayerState = CatchState::Hit;
            trace("struck the player");
            p.CatchPlayer(PlayerController::Catch::Strike);
        }
    }

    if (catchPlayerState == CatchState::HidePlaceActionDue) {
        // WaitOnHidePlace has brought the state here; other waits still pending must not change
        // the flags during what follows.
        stopAll();
        HidePlace* place = playerHidePlace.get();
        // Compared again because the player may have left, or changed places, since the wait
        // ended. In that case the enemy is set free below.
        if (place && p.hidePlace.get() == place) {
            if (place->hidePlaceType == HidePlaceType::bed) {
                if (auto* ik = object().getComponent<IKControl>()) ik->ikActive = true;
                if (place->enemyPosition) {
                    // Moved before the player is turned, since the direction toward the enemy is
                    // taken from its new position.
                    transform().setPositionAndRotation(place->enemyPosition->position(), place->enemyPosition->rotation());
                }
                const quat towardEnemy = levelLookRotation(transform().position() - p.transform().position());
                p.transform().setRotation(towardEnemy);
                if (p.cameraTransform) p.cameraTransform->setRotation(towardEnemy);
                if (animator) {
                    animator->setInteger("HitID", place->enemyAnimationState);
                    animator->setTrigger("HitPlayer");
                }
                trace("killed the player in a bed");
                p.CatchPlayer(PlayerController::Catch::KilledInHidePlace, place->cameraAnimationName);
                catchPlayerState = CatchState::KilledInHidePlace;
            } else {
                // Sets Seized after the turning block above has been passed, so the turn starts on
                // the next frame.
                seize();  // out of the chest; the turn and the standard hit follow
                if (place->hidePlaceAnimation) place->hidePlaceAnimation->play(place->hidePlaceUnhideAnimationName);
            }
        } else {
            // The agent was switched off on arrival at the hide place; without this the enemy
            // could not walk again.
            setAgentEnabled(true);
            playerHidePlace = nullptr;
            catchPlayerState = CatchState::Free;
        }
    }
}

// ---- Step 3: doors ----

void Enemy::DoorCheck() {
    if (!head) return;
    const auto hit = physics().raycast(head->position(), head->forward(), kDoorReach, doorsLayer);
    if (!hit) return;
    auto* side = hit->object().getComponent<DoorSiders>();
    // Only a Closed door is used, so looking at the same door on the following frames does not
    // work it again while it is in another state.
    if (!side || !side->genDoor || side->genDoor->state != Door::State::Closed) return;
    if (side->genDoor->locked) side->genDoor->UnlockDoor();
    side->InteractWithDoor();
}

// ---- Step 4: the searched point ----

void Enemy::CheckLastPoint() {
    if (seePlayer || lastSawPoint == vec3(0.0f) || searchState != SearchState::None) return;
    // Moving a point already on the mesh changes little, so repeating this each frame is harmless;
    // with no mesh in range the point stays as it is.
    lastSawPoint = snapped(lastSawPoint, kSearchSnap);
    EnemySetDestination(lastSawPoint);
    if (glm::distance(transform().position(), lastSawPoint) <= kSearchReached) {
        // Its own position as destination brings the agent to a halt. This has to come before
        // Patrol is set, because EnemySetDestination clears that flag.
        EnemySetDestination(transform().position());
        lastSawPoint = vec3(0.0f);
        searchState = SearchState::LookingAround;
        if (animator) animator->setBool("Patrol", true);
        start(WaitPatrolTime(1));
    }
}

// state is 1 after looking around and 0 at a way point. With 0, a point noticed during the pause
// is kept and searched next.
Sequence Enemy::WaitPatrolTime(int state) {
    co_await seconds(patrolTime);
    if (state == 1) lastSawPoint = vec3(0.0f);  // what was noticed while looking around is dropped
    ResetSearchStates();
}

// ---- Step 5: patrol ----

void Enemy::PatrolWayPoints() {
    if (wayPoints.size() < 2) {
        if (!warnedWayPoints_) {
            log().write("Enemy on " + transform().path() + ": needs at least two way points to patrol (element 0 is never used)");
            warnedWayPoints_ = true;
        }
        return;
    }
    // Reached at the start and after each finished wait, since ResetSearchStates puts wpID back to
    // -1.
    if (!seePlayer && !searchPlayer && wpID == -1) {
        stopAll();
        // The draw starts at 1, which leaves out element 0. The previous way point is not
        // excluded, so the enemy may stay for another pause.
        const int index = random().range(1, static_cast<int>(wayPoints.size()));
        if (wayPoints[static_cast<size_t>(index)]) EnemySetDestination(wayPoints[static_cast<size_t>(index)]->position());
        wpID = index;
    }
    if (wpID != -1 && wayPoints[static_cast<size_t>(wpID)] && arrived(wayPoints[static_cast<size_t>(wpID)]->position())) {
        EnemySetDestination(transform().position());
        // The pause lasts patrolTime. wpID is kept until it ends, so each frame spent here starts
        // another wait; the first to finish clears wpID, and the stopAll before the next choice
        // ends the others.
        start(WaitPatrolTime(0));
    }
}

// ---- Step 6: the hide place ----

void Enemy::CheckHidePlace() {
    HidePlace* place = playerHidePlace.get();
    if (!place || searchState == SearchState::AtHidePlace) return;
    PlayerController& p = *player;
    // Runs as the last step, so this destination replaces a searched point or way point set
    // earlier in the frame. Seeing the player, or his leaving the place, drops the hide place.
    if (p.hidePlace && !seePlayer && p.hidePlace.get() == place && place->enemyPosition) {
        EnemySetDestination(place->enemyPosition->position());
        if (arrived(place->enemyPosition->position())) {
            start(WaitOnHidePlace());
            // Makes the following frames return at the top, so the wait is started once, and keeps
            // CheckLastPoint from sending the enemy elsewhere.
            searchState = SearchState::AtHidePlace;
            transform().setRotation(place->enemyPosition->rotation());
            setAgentEnabled(false);
        }
    } else {
        playerHidePlace = nullptr;
    }
}

Sequence Enemy::WaitOnHidePlace() {
    co_await seconds(wayPointWaitTime);
    if (player && player->hidePlace && player->hidePlace == playerHidePlace) {
        // Only a request: CatchingPlayer carries it out when it next runs.
        catchPlayerState = CatchState::HidePlaceActionDue;
    } else {
        setAgentEnabled(true);
        playerHidePlace = nullptr;  // searchState stays AtHidePlace and searchPlayer stays set
    }
}

// ---- Tests and shared steps ----

bool Enemy::PlayerRaycast() {
    const vec3 from = transform().position();
    const auto hit = physics().raycast(from, player->transform().position() - from, seeDistance);
    // The first thing hit must be the player's own object; anything in between blocks the view,
    // and nothing within seeDistance counts as not reached.
    return hit && &hit->object() == &player->object();
}

bool Enemy::PlayerFOV() const {
    if (!head) return false;
    const float angle = angleBetween(head->forward(), player->transform().position() - head->position());
    // The angle is measured from the head's forward to either side, so the default 0 to 60 spans a
    // cone 120 degrees wide: 45 degrees off is seen, 75 is not.
    return enemyFOV.x <= angle && angle <= enemyFOV.y;
}

void Enemy::EnemySetDestination(const vec3& position) {
    if (!agent || !agent->enabled()) return;
    if (animator) animator->setBool("Patrol", false);
    agent->setDestination(position);
}

void Enemy::ResetSearchStates() {
    // lastSawPoint and chasePlayer are left alone; callers that want them changed do so
    // themselves.
    wpID = -1;
    searchState = SearchState::None;
    searchPlayer = false;
    if (animator) animator->setBool("Patrol", false);
}

void Enemy::setAgentEnabled(bool enabled) {
    if (agent) agent->setEnabled(enabled);
}

// Within the stopping distance of the point, or stopped at the edge of others already there (as
// stalkers sharing way points do): its agent arrived at the mesh point it was sent to for it.
bool Enemy::arrived(const vec3& point) const {
    const float stopping = agent ? agent->stoppingDistance() : 0.0f;
    if (glm::distance(transform().position(), point) <= stopping + kArrivalSlack) return true;
    // Checking the destination keeps an arrival somewhere else, such as at a searched point, from
    // counting as an arrival here.
    return agent && agent->enabled() && agent->hasArrived() &&
           glm::distance(agent->destination(), point) <= kDestinationOfPoint;
}

vec3 Enemy::snapped(const vec3& point, float radius) { return navigation().samplePosition(point, radius).value_or(point); }

// ---- Called from outside ----

void Enemy::SendHidePlace() {
    lastSawPoint = vec3(0.0f);
    // Reads the player's hidePlace now, so it must be set before this is called; otherwise there
    // is nothing for CheckHidePlace to walk to.
    playerHidePlace = player ? player->hidePlace : nullptr;
}

void Enemy::CallEnemy(const vec3& position) {
    if (seePlayer) return;
    lastSawPoint = snapped(position, kNoticeSnap);
    // CheckLastPoint acts only in None, so this lets the enemy break off looking around and go to
    // the noise.
    searchState = SearchState::None;
    trace("called to a noise");
}

void Enemy::RestartEnemyStats() {
    // Comes first so that a running WaitOnHidePlace cannot ask for a new catch after the state is
    // set back to Free.
    stopAll();
    if (auto* ik = object().getComponent<IKControl>()) ik->ikActive = false;
    setAgentEnabled(true);
    catchPlayerState = CatchState::Free;
}

void Enemy::FootStepPlay() {
    // One entry is not enough, because the draw below leaves out element 0.
    if (!AS || footSteps.size() < 2) return;
    const SoundClip* step = footSteps[static_cast<size_t>(random().range(1, static_cast<int>(footSteps.size())))];
    if (step) AS->playOneShot(*step);
}

// More than a sound: this also tells the player that the blow has landed, the stage after Strike,
// so the catch depends on its being called.
void Enemy::PlayAnimationSound() {
    audio().playClipAtPoint(hitSound, transform().position());
    if (player) player->CatchPlayer(PlayerController::Catch::HitLands);
}

// ---- Trace ----

std::string Enemy::situation() const {
    // Several flags can hold at once and the first match wins: a lost player still being followed
    // reads as pursue even if a point to search is set. HidePlaceActionDue has no word of its own
    // and shows as at hide place through searchState.
    if (catchPlayerState == CatchState::Seized) return "seized";
    if (catchPlayerState == CatchState::Hit || catchPlayerState == CatchState::KilledInHidePlace) return "hit";
    if (searchState == SearchState::AtHidePlace) return "at hide place";
    if (playerHidePlace) return "to hide place";
    if (seePlayer) return "chase";
    if (chasePlayer && searchPlayer) return "pursue";
    if (searchState == SearchState::LookingAround) return "look-around";
    if (lastSawPoint != vec3(0.0f)) return "search point";
    return "patrol";
}

void Enemy::trace(const std::string& what) { log().trace("enemy", time().sinceLevelLoad(), what); }

}  // namespace lurk
