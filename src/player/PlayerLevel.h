#pragma once
// What the player's body asks of the level that runs it: the blood and fade screens of a fall
// or a hit, the inventory his item drops from, and word that he is hiding. The level's game
// controller answers it; the player folder sits below the game and enemy folders and knows
// only this.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Inventory;

class PlayerLevel : public Component {
public:
    // ScreenFade's states; scene content and the player's catch steps pass them as integers.
    struct Fade {
        static constexpr int Reveal = 0;               // the black fades away
        static constexpr int ToBlack = 1;
        static constexpr int DeathAfterOpenCatch = 2;  // the death sequence, 3 s
        static constexpr int DeathInHidePlace = 3;     // the death sequence, 4 s
    };
    // ScreenBlood's states.
    struct Blood {
        static constexpr int FadeAway = 0;
        static constexpr int Pulse = 1;
    };

    virtual void ScreenFade(int state) = 0;
    virtual void ScreenBlood(int state) = 0;
    // The inventory whose item in hand the player drops when seized or hurt; null if none.
    virtual Inventory* playerInventory() const = 0;
    // The player has just gone into his hidePlace: an enemy that sees him marks it.
    virtual void playerHides() = 0;
};

// Content knows the level by its game controller's type, and a wrong reference says so.
template <>
struct FieldCodec<Ref<PlayerLevel>> {
    static void read(const Json& j, Ref<PlayerLevel>& out, ContentReader& r);
};

}  // namespace lurk
