/*
 * Drives `SdlInput` with events that go through SDL's own queue, and checks the buttons, axes,
 * keys, pointer and touches that `Input` reports. The static helpers only push; nothing reaches
 * the device code until `frame` empties the queue into it and then samples. Tests therefore push
 * first, call `frame`, and read afterwards. SDL is started once for the whole suite, while each
 * test gets a new fixture with the default controls, a clock at 0 and nothing held.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "engine/input/sdl_input.h"

namespace lurk {
namespace {

// At this frame length a pixel of mouse motion is worth exactly `kMouseAxisPerPixel`; longer
// frames scale it down.
constexpr double kFrame = SdlInput::kReferenceFrame;
// Pointer and finger expectations below depend on this size: y is flipped against 720, and finger
// fractions are multiplied by both sides.
const vec2 kScreen{1280.0f, 720.0f};

// Real SDL events, pushed onto SDL's queue under its dummy video driver (no display needed) and
// taken off it the way the window's loop does, into the engine's Input.
class SdlInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL reads the variable while it initialises, so it must be set first. The last argument
        // overwrites a value already present in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override { start(defaultControls()); }

    void start(const ControlMap& controls) {
        auto source = std::make_unique<SdlInput>(controls, [] { return kScreen; });
        // The raw pointer is taken before the move empties `source`. `input` owns the device from
        // then on, and `devices` is a borrowed pointer that each `start` renews.
        devices = source.get();
        input.setSource(std::move(source));
    }

    // Delivers what was pushed, then samples one frame `seconds` after the last.
    void frame(double seconds = kFrame) {
        // The queue is emptied before sampling, so what a test has just pushed shows in this frame
        // and not in the next. Several events pushed together are handled in order within one
        // frame.
        SDL_Event event;
        while (SDL_PollEvent(&event)) devices->handle(event);
        now += seconds;
        input.beginFrame(now);
    }

    // SDL copies the event into its queue, so the address of a local is enough. It returns 1 when
    // the event was added and 0 when a filter dropped it, so both a drop and an error count as
    // failures.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        push(e);
    }
    // `x` and `y` are the new position and `dx` and `dy` the movement, in SDL's window
    // coordinates, where y grows downwards.
    static void mouseMotion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
        push(e);
    }
    static void mouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button, e.button.x = x, e.button.y = y;
        push(e);
    }
    // Finger positions are fractions of the window from its top left corner, not pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        push(e);
    }
    // Raw stick values run from -32768 to 32767, and on the vertical axes pushing up is negative.
    static void padAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis), e.caxis.value = value;
        push(e);
    }
    static void padButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        push(e);
    }

    Input input;
    SdlInput* devices = nullptr;
    double now = 0.0;
};

TEST_F(SdlInputTest, KeysHoldButtonsAndAxesAndShowAsKeys) {
    key(SDL_SCANCODE_E, true);
    key(SDL_SCANCODE_W, true);
    frame();
    EXPECT_TRUE(input.getButtonDown("Interact"));
    EXPECT_TRUE(input.getKeyDown(Key::E));
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    // Nothing was pushed for this frame: a key stays held without repeated events, and just the
    // down edge goes away.
    frame();
    EXPECT_TRUE(input.getButton("Interact"));
    EXPECT_FALSE(input.getButtonDown("Interact"));
    key(SDL_SCANCODE_E, false);
    key(SDL_SCANCODE_S, true);  // both ways at once: they cancel
    frame();
    EXPECT_TRUE(input.getButtonUp("Interact"));
    EXPECT_FALSE(input.getKey(Key::E));
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
}

TEST_F(SdlInputTest, APressShorterThanAFrameStillShowsForOneFrame) {
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    frame();
    // Both events were handled before a single sample, so the key is already up in SDL's terms.
    // The press must be remembered for this frame, and the release appears in the next.
    EXPECT_TRUE(input.getButtonDown("Pause"));
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    frame();
    EXPECT_FALSE(input.getButton("Pause"));
    EXPECT_TRUE(input.getKeyUp(Key::Escape));
}

TEST_F(SdlInputTest, MouseMotionTurnsTheViewAsFarAtAnyFrameRate) {
    mouseMotion(100, 100, 10, -5);  // right and up
    frame(kFrame);
    // Ten pixels at the reference frame give ten units. The upward movement of -5 comes out as +5
    // on `Mouse Y`, so the sign is turned.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 10 * SdlInput::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 5 * SdlInput::kMouseAxisPerPixel);
    // The same hand movement over a frame twice as long: half the value, times twice the time.
    mouseMotion(110, 95, 10, 0);
    frame(2 * kFrame);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 5 * SdlInput::kMouseAxisPerPixel);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);  // no motion, no turn
}

TEST_F(SdlInputTest, TheMouseIsThePointerWithItsOriginBottomLeft) {
    mouseButton(SDL_BUTTON_LEFT, true, 200, 20);
    frame();
    // SDL's 20 from the top becomes 720 - 20 = 700 from the bottom; below, 120 becomes 600.
    EXPECT_EQ(input.pointerPosition(), vec2(200.0f, 700.0f));
    EXPECT_TRUE(input.pointerWentDown());
    // One mouse button is bound to two names by default, and both go down together.
    EXPECT_TRUE(input.getButtonDown("Interact"));
    EXPECT_TRUE(input.getButtonDown("Fire"));
    mouseMotion(300, 120, 100, 100);
    mouseButton(SDL_BUTTON_LEFT, false, 300, 120);
    frame();
    EXPECT_EQ(input.pointerPosition(), vec2(300.0f, 600.0f));
    EXPECT_TRUE(input.pointerWentUp());
}

TEST_F(SdlInputTest, AClickThatAWidgetTakesPressesNoMouseBoundButton) {
    mouseButton(SDL_BUTTON_LEFT, true, 200, 20);
    frame();
    // The order matters: the frame has already turned the click into button presses, so after the
    // pointer is marked as taken, the named buttons must be worked out again for the same frame.
    input.setPointerTaken(kMousePointer, true);  // what the pointer router does on a widget
    input.refreshVirtualButtons();
    EXPECT_FALSE(input.getButton("Interact"));
    EXPECT_FALSE(input.getButton("Fire"));
    key(SDL_SCANCODE_E, true);  // the same button from a key still counts
    frame();
    input.refreshVirtualButtons();
    // The earlier refresh had removed the click from `Interact`, so the key makes it go down
    // afresh even though the mouse button is still held.
    EXPECT_TRUE(input.getButtonDown("Interact"));
    EXPECT_FALSE(input.getButton("Fire"));
    mouseButton(SDL_BUTTON_LEFT, false, 200, 20);
    frame();
    // The pointer is given back in the very frame of the release, which must not produce an up
    // edge for a press the game never saw.
    input.setPointerTaken(kMousePointer, false);
    input.refreshVirtualButtons();
    EXPECT_FALSE(input.getButtonUp("Fire"));  // never went down, so never goes up
}

TEST_F(SdlInputTest, ATakenKeyOrPadButtonHoldsNothingUntilReleasedAndPadButtonsShowByName) {
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    key(SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_TRUE(input.getPadButtonDown(PadButton::A));
    EXPECT_TRUE(input.getButtonDown("Interact"));
    EXPECT_TRUE(input.getButtonDown("Unhide"));
    // Taking lasts until the physical button is released. It hides the raw pad and key readings as
    // well as the names bound to them, which is why all four are checked after the refresh.
    input.takePadButton(PadButton::A);  // what the widget focus does when pad A clicks
    input.takeKey(Key::Space);
    input.refreshVirtualButtons();
    EXPECT_FALSE(input.getPadButton(PadButton::A));
    EXPECT_FALSE(input.getButton("Interact"));
    EXPECT_FALSE(input.getKey(Key::Space));
    EXPECT_FALSE(input.getButton("Unhide"));
    key(SDL_SCANCODE_E, true);  // Interact from a key that nothing took
    frame();
    // Pad A is still down but taken, so the key alone accounts for this new down edge.
    EXPECT_TRUE(input.getButtonDown("Interact"));
    EXPECT_FALSE(input.getButton("Unhide")) << "still held, still taken";
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    key(SDL_SCANCODE_E, false);
    key(SDL_SCANCODE_SPACE, false);
    frame();
    // Letting go of a taken key gives no up edge, because its button already read as up. The
    // release also ends the taking.
    EXPECT_FALSE(input.getButtonUp("Unhide"));
    key(SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_TRUE(input.getButtonDown("Unhide")) << "a new press is the game's again";
}

TEST_F(SdlInputTest, AFingerStartsTouchModeAndTheMouseKeysOrPadEndIt) {
    // The steps share one device and run in order, so each depends on the mode and the fingers
    // left by those before: finger 2 is still down when `W` ends touch mode, which is what makes
    // its later motion a useful case. Lifting a finger does not end the mode.
    const std::pair<std::function<void()>, bool> steps[] = {
        {[] {}, false},
        {[] { finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f); }, true},
        {[] { finger(SDL_FINGERUP, 1, 0.5f, 0.5f); }, true},
        {[] { mouseMotion(10, 10, 1, 1); }, false},
        {[] { finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f); }, true},
        {[] { key(SDL_SCANCODE_W, true); }, false},
        {[] { finger(SDL_FINGERMOTION, 2, 0.6f, 0.5f); }, false},  // a finger already down moving is no new touch
        {[] { finger(SDL_FINGERUP, 2, 0.6f, 0.5f); finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f); }, true},
        {[] { padButton(SDL_CONTROLLER_BUTTON_B, true); }, false},
        {[] { finger(SDL_FINGERDOWN, 4, 0.2f, 0.5f); }, true},
        {[] { mouseButton(SDL_BUTTON_LEFT, true, 5, 5); }, false},
    };
    int index = 0;
    for (const auto& [events, touchMode] : steps) {
        events();
        frame();
        EXPECT_EQ(input.touchMode(), touchMode) << "step " << index++;
    }
}

TEST_F(SdlInputTest, FingersAreTouchesAndTheFirstIsThePointer) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    frame();
    ASSERT_EQ(input.touches().size(), 1u);
    // SDL's finger 77 becomes id 0, at 0.25 * 1280 = 320 and (1 - 0.5) * 720 = 360.
    EXPECT_EQ(input.touches().at(0), vec2(320.0f, 360.0f));
    EXPECT_EQ(input.pointerPosition(), vec2(320.0f, 360.0f));
    EXPECT_TRUE(input.pointerWentDown());

    finger(SDL_FINGERDOWN, 91, 0.75f, 0.25f);
    finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(input.touches().size(), 2u);
    // A height of 0.25 is 180 pixels from the top, so 540 from the bottom.
    EXPECT_EQ(input.touches().at(1), vec2(960.0f, 540.0f));
    EXPECT_EQ(input.pointerPosition(), vec2(640.0f, 360.0f));

    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    frame();
    // The pointer follows the first finger and goes up with it, even though the second is still
    // down; that one is not promoted, and it keeps its id 1.
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_EQ(input.touches().size(), 1u);
    EXPECT_TRUE(input.touches().contains(1));
    // A new finger takes the smallest free id.
    finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    frame();
    EXPECT_TRUE(input.touches().contains(0));
}

TEST_F(SdlInputTest, TheGamepadWalksLooksAndPresses) {
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up: forward
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000);    // within the dead zone
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    padButton(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    // Full deflection reads as exactly 1 in both directions, although the raw range is one longer
    // on the negative side: -32768 here, 32767 for `Mouse X`.
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.0f);
    EXPECT_TRUE(input.getButtonDown("Interact"));
    EXPECT_TRUE(input.getButtonDown("Pause"));
    // A stick and a key on one axis together stay within -1..1.
    key(SDL_SCANCODE_W, true);
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    // No new stick event has come, so it is still pushed fully up. Stick and `W` would add up to 2
    // without the limit.
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(input.getButtonUp("Interact"));
}

TEST_F(SdlInputTest, RemappedControlsAreWhatCounts) {
    std::vector<std::string> problems;
    // Replaces the device that `SetUp` installed. The new list stands in for the default one and
    // does not add to it, so `E` no longer presses `Interact`.
    start(parseControls(R"({ "Interact": ["K", "Pad Y"] })", "controls.json", problems));
    key(SDL_SCANCODE_E, true);
    frame();
    EXPECT_FALSE(input.getButton("Interact"));
    key(SDL_SCANCODE_K, true);
    frame();
    EXPECT_TRUE(input.getButtonDown("Interact"));
}

}  // namespace
}  // namespace lurk
