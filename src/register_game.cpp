/*
 * Fills the registry by handing it to one register function per folder in turn; a new folder needs
 * its own call here.
 */
#include "register_game.h"

#include "ads/register.h"
#include "enemy/register.h"
#include "game/register.h"
#include "player/register.h"
#include "story/register.h"
#include "world/register.h"

namespace lurk {

void registerGameTypes(Registry& registry) {
    registerGameFolder(registry);
    registerPlayerFolder(registry);
    registerEnemyFolder(registry);
    registerWorldFolder(registry);
    registerStoryFolder(registry);
    registerAdsFolder(registry);
}

}  // namespace lurk
