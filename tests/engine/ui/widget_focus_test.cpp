/*
 * Drives menus by keys, pad and mouse and checks which widget has the focus, what gets clicked and
 * which presses still reach the game. Most tests script input against one shared menu, step a few
 * frames, then read the focused widget's name and the sounds its buttons played; the last feeds
 * SDL events through the real device source instead. The setup puts the pointer in its play state,
 * locked and hidden, because whether a panel is up or the game has freed the pointer decides if
 * the focus works at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/sdl_input.h"
#include "engine/ui/script_from_next_frame.h"
#include "engine/ui/widget_focus.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A 1280 x 720 screen. "Behind" is a button outside the menu panel, beneath it. In the panel, in
// hierarchy order: Back (the cancel button, bottom), Volume (a slider 0..10 at 5), Locked (a
// button that cannot be used), Quit (top right), Play (top left). Every button's click plays a
// sound of its own name.
constexpr const char* kMenu = R"({ "objects": [
  { "name": "Behind", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [160, 40] },
      { "type": "AudioSource", "clip": { "name": "Behind", "length": 0.1 } },
      { "type": "Button", "onClick": [ { "target": "@Behind", "call": "AudioSource.Play" } ] } ] },
  { "name": "Menu", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Panel", "color": [0, 0, 0, 0.8] } ],
    "children": [
      { "name": "Back", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [160, 40] },
          { "type": "AudioSource", "clip": { "name": "Back", "length": 0.1 } },
          { "type": "Button", "cancel": true, "onClick": [ { "target": "@Menu/Back", "call": "AudioSource.Play" } ] } ] },
      { "name": "Volume", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [400, 30] },
          { "type": "Slider", "minValue": 0, "maxValue": 10, "value": 5 } ] },
      { "name": "Locked", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [160, 40] },
          { "type": "Button", "interactable": false } ] },
      { "name": "Quit", "components": [
          { "type": "RectTransform", "anchoredPosition": [100, 100], "sizeDelta": [160, 40] },
          { "type": "AudioSource", "clip": { "name": "Quit", "length": 0.1 } },
          { "type": "Button", "onClick": [ { "target": "@Menu/Quit", "call": "AudioSource.Play" } ] } ] },
      { "name": "Play", "components": [
          { "type": "RectTransform", "anchoredPosition": [-100, 100], "sizeDelta": [160, 40] },
          { "type": "AudioSource", "clip": { "name": "Play", "length": 0.1 } },
          { "type": "Button", "onClick": [ { "target": "@Menu/Play", "call": "AudioSource.Play" } ] } ] } ] } ] })";

class WidgetFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kMenu);
        // The game locks the pointer for play; the panel frees it.
        input().setCursorLock(CursorLock::Locked);
        input().setCursorVisible(false);
        // The lock is set before the first frame, so that frame already has the panel up over a
        // locked pointer.
        game.step(1);
    }
    Input& input() { return game.engine().input(); }
    void script(const std::string& lines) { scriptFromNextFrame(game, lines); }
    // No focus reads as "none", so a test can compare names without a null check of its own.
    std::string focused() {
        const SceneObject* widget = game.engine().widgetFocus().focused();
        return widget ? widget->name() : "none";
    }
    // Joins the clip names in the order they were played since the start of the test. Nothing here
    // clears the record, so expected strings grow from row to row.
    std::string clicks() {
        std::string names;
        for (const PlayedSound& sound : game.engine().audio().played()) names += (names.empty() ? "" : " ") + sound.clip;
        return names;
    }
    TestEngine game;
};

TEST_F(WidgetFocusTest, KeysAndPadMoveTheFocusInScreenOrderAndWorkOnlyTheFocusedWidget) {
    // The rows share one running game: focus, clicks and slider value carry over from the row
    // before. Their order matters, and a row put in the middle changes what the later ones start
    // from.
    struct Row {
        const char* press;
        const char* focus;   // after it
        const char* clicks;  // every click so far
        float volume;
    };
    const Row rows[] = {
        {"", "Play", "", 5.0f},  // first in screen order: top row, left first
        {"+0 press key:Down", "Play", "", 5.0f},  // the first move shows the focus where it is
        {"+0 press key:Down", "Quit", "", 5.0f},
        {"+0 press key:Down", "Volume", "", 5.0f},  // the button that cannot be used is passed by
        {"+0 press key:Down", "Back", "", 5.0f},
        {"+0 press key:Down", "Play", "", 5.0f},  // wraps; Behind, outside the panel, is never reached
        {"+0 press key:Up", "Back", "", 5.0f},
        {"+0 press key:Tab", "Play", "", 5.0f},
        {"+0 hold key:LeftShift\n+0 press key:Tab\n+0.02 release key:LeftShift", "Back", "", 5.0f},
        {"+0 press key:Return", "Back", "Back", 5.0f},
        {"+0 press pad:DpadUp", "Volume", "Back", 5.0f},
        {"+0 press key:Right", "Volume", "Back", 5.5f},  // a twentieth of the range
        {"+0 press key:Left\n+0.02 press pad:DpadLeft", "Volume", "Back", 4.5f},  // either, frame after frame
        {"+0 press key:Space", "Volume", "Back", 4.5f},  // a slider does not click
        {"+0 press pad:DpadUp", "Quit", "Back", 4.5f},
        {"+0 press key:Right", "Quit", "Back", 4.5f},  // nothing to step on a button
        {"+0 press pad:A", "Quit", "Back Quit", 4.5f},
        {"+0 press key:Space", "Quit", "Back Quit Quit", 4.5f},
        {"+0 press key:Backspace", "Quit", "Back Quit Quit Back", 4.5f},  // the cancel button, wherever the focus is
        {"+0 press pad:B", "Quit", "Back Quit Quit Back Back", 4.5f},
        {"+0 pointer move 540 460", "Play", "Back Quit Quit Back Back", 4.5f},  // the mouse over a button
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.press);
        script(row.press);
        // Three frames take in a change at +0, one at +0.02 and one frame after both. The first
        // row's empty script adds no input, but its frames still run.
        game.step(3);
        EXPECT_EQ(focused(), row.focus);
        EXPECT_EQ(clicks(), row.clicks);
        EXPECT_FLOAT_EQ(game.component<Slider>("Menu/Volume").value(), row.volume);
        // Drawn while the keys are in charge: not before the first key, not after the mouse moves.
        EXPECT_EQ(game.engine().widgetFocus().focusShown(), &row != &rows[0] && &row != &rows[std::size(rows) - 1]);
    }

    // From here on the slider's range is changed while it still holds 4.5 from the rows above.
    auto& volume = game.component<Slider>("Menu/Volume");
    volume.wholeNumbers = true;
    // A twentieth of 0..100 would be a step of 5; ending at 7 shows that whole numbers do not use
    // it.
    volume.maxValue = 100.0f;
    // The point 640 260 is the middle of the slider: the screen's centre 640 360, moved down by
    // 100. Hovering there gives it the focus before the first key. The fifth frame is at +0.08,
    // past the second press.
    script("+0 pointer move 640 260\n+0.02 press key:Right\n+0.06 press key:Right");
    game.step(5);
    EXPECT_EQ(focused(), "Volume");
    EXPECT_FLOAT_EQ(volume.value(), 7.0f) << "whole numbers step by 1: 4.5, 6 (5.5 rounded), 7";
}

TEST_F(WidgetFocusTest, AKeyTheFocusUsesReadsAsNotPressedUntilItIsReleased) {
    // Tab goes down at +0 and up at +0.04, Escape goes down at +0.06. The steps of 1, 1 and 2
    // frames stop in the frame of the Tab press, in the next one with Tab still held, and in the
    // frame of the Escape press.
    script("+0 hold key:Tab\n+0.04 release key:Tab\n+0.06 press key:Escape");
    game.step(1);
    EXPECT_TRUE(game.engine().widgetFocus().focusShown()) << "the Tab went to the focus";
    EXPECT_FALSE(input().getKeyDown(Key::Tab)) << "a pause menu on Tab does not also toggle";
    game.step(1);
    EXPECT_FALSE(input().getKey(Key::Tab));
    EXPECT_FALSE(input().getKeyDown(Key::Tab)) << "nor the frame after, while it is held";
    game.step(2);
    EXPECT_FALSE(input().getKeyUp(Key::Tab));
    EXPECT_TRUE(input().getKeyDown(Key::Escape)) << "a key the focus does not use is the game's";
}

TEST_F(WidgetFocusTest, WithNoPanelUpTheWholeScreenIsTheGroupOnceTheGameFreesThePointer) {
    // Turning the panel off takes its children with it, which leaves Behind as the one button on
    // screen. The pointer lock from the setup still stands.
    game.object("Menu").setActive(false);
    script("+0 press key:Return");
    game.step(2);
    EXPECT_EQ(focused(), "none") << "the game holds the pointer for play";
    EXPECT_EQ(clicks(), "");
    input().setCursorLock(CursorLock::None);
    input().setCursorVisible(true);
    // No arrow key is needed first: a single Return gives Behind the focus and clicks it, whereas
    // a first move only shows the focus.
    script("+0 press key:Return");
    game.step(2);
    EXPECT_EQ(focused(), "Behind");
    EXPECT_EQ(clicks(), "Behind");
}

TEST_F(WidgetFocusTest, APanelUpFreesTheAppliedPointerAndItsGoingGivesTheGameItsOwnBack) {
    struct Row {
        bool menuOn;
        float alpha;
        // Expected of the applied pointer: unlocked and visible together, or locked and hidden
        // together.
        bool free;
    };
    // The 0.3 row shows that a partly clear panel counts as up, and that the pointer is freed
    // again after having gone back to the game. The last row has a visible colour, but its object
    // is off.
    const Row rows[] = {
        {true, 0.8f, true},
        {true, 0.0f, false},  // a clear panel is not on screen
        {true, 0.3f, true},
        {false, 0.8f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.menuOn) + " " + std::to_string(row.alpha));
        game.object("Menu").setActive(row.menuOn);
        game.component<Panel>("Menu").color.a = row.alpha;
        game.step(1);
        // Two states are kept apart: the one the game asked for, which stays locked and hidden in
        // every row, and the applied one, which follows the panel. If the panel overwrote the
        // first, there would be nothing to give back when it goes.
        EXPECT_EQ(input().effectiveCursorLock(), row.free ? CursorLock::None : CursorLock::Locked);
        EXPECT_EQ(input().effectiveCursorVisible(), row.free);
        EXPECT_EQ(input().cursorLock(), CursorLock::Locked) << "the game's own state is left as it set it";
        EXPECT_FALSE(input().cursorVisible());
    }
}

// Pad A and Return from the window's devices, through the desktop mapping in which pad A also
// means "Interact".
TEST_F(WidgetFocusTest, PadAOnResumeClicksItAndDoesNotAlsoPressInteract) {
    game.loadText(R"({ "objects": [
      { "name": "Pause", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Panel" } ],
        "children": [ { "name": "Resume", "components": [
            { "type": "RectTransform", "sizeDelta": [160, 40] },
            { "type": "Button", "onClick": [ { "target": "@Pause", "call": "SetActive", "arg": false } ] } ] } ] } ] })");
    auto source = std::make_unique<SdlInput>(defaultControls(), [] { return vec2(1280.0f, 720.0f); });
    // The reference is taken before the move, because the input then owns the source and the test
    // still has to feed it events.
    SdlInput& devices = *source;
    input().setSource(std::move(source));
    // Builds the event by hand and passes it straight to the source, so no real pad is needed. The
    // braces zero the fields that are not set here.
    const auto pad = [&](SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        devices.handle(e);
    };
    const auto key = [&](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        devices.handle(e);
    };

    // Down and up both arrive before the frame runs; a press that short must still click.
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    game.step(1);
    EXPECT_FALSE(game.object("Pause").activeSelf()) << "Return clicked Resume";

    game.object("Pause").setActive(true);
    // The panel is back up for a whole frame before pad A goes down, so the press meets a menu
    // already on screen.
    game.step(1);
    pad(SDL_CONTROLLER_BUTTON_A, true);
    game.step(1);
    EXPECT_FALSE(game.object("Pause").activeSelf()) << "pad A clicked Resume";
    EXPECT_FALSE(input().getButton("Interact"));
    // The click closed the menu while the button was still down. The press stays taken until the
    // release, otherwise resuming would also set off Interact.
    game.step(2);
    EXPECT_FALSE(input().getButton("Interact")) << "held on into play, it still is not Interact";
    // The release belongs to the taken press, so the game must not see a button-up for a
    // button-down it never got. It also ends the hold, which lets the next press through.
    pad(SDL_CONTROLLER_BUTTON_A, false);
    game.step(1);
    EXPECT_FALSE(input().getButtonUp("Interact"));
    pad(SDL_CONTROLLER_BUTTON_A, true);
    game.step(1);
    EXPECT_TRUE(input().getButtonDown("Interact")) << "with the menu gone pad A is Interact again";
}

}  // namespace
}  // namespace lurk
