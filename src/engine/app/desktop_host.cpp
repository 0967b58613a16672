/*
 * Runs the game in a window from start to exit. It starts the engine, opens the window, attaches
 * devices, sound, renderer and GUI, then loads the first scene and loops. Each pass drains SDL's
 * events, steps the engine, saves the screenshots that are due, presents the frame and checks the
 * time limit. Drawing happens inside engine.step, through a hook on the Render stage, so the
 * finished picture sits in the back buffer between step and present. The locals in runDesktop
 * depend on one another and are destroyed in reverse, so their order of declaration matters.
 */
#include "engine/app/desktop_host.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "engine/app/screenshot.h"
#include "engine/app/window.h"
#include "engine/audio/openal_audio.h"
#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "engine/input/sdl_input.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/imgui_screen.h"

namespace lurk {

namespace {

using Clock = std::chrono::steady_clock;

// As near the start of the process as a program can note it: before main runs.
const Clock::time_point kProcessStart = Clock::now();

constexpr double kStatsEvery = 3.0;  // seconds between frames-per-second lines
// Added to each frame while minimised, which holds the loop below about 20 frames a second.
constexpr Uint32 kMinimisedFrameMilliseconds = 50;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Rounds to the given number of decimals: fixed(59.94, 1) gives "59.9".
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Layers the sources: the file's values, or the defaults if it is missing or rejected, then each
// option that was given. With 1280 by 720 in the file and only a width of 1600 in the options, the
// result is 1600 by 720. A rejected file costs a log line, not the start.
WindowSettings windowSettings(const DesktopOptions& options, Engine& engine) {
    std::string problem;
    WindowSettings settings = readWindowSettings(engine.app().dataDirectory() / "window.json", problem);
    if (!problem.empty()) engine.log().write(problem);
    if (options.width) settings.width = *options.width;
    if (options.height) settings.height = *options.height;
    if (options.fullscreen) settings.fullscreen = *options.fullscreen;
    return settings;
}

}  // namespace

bool runDesktop(const DesktopOptions& options) {
    try {
        // The window is opened before the engine so that it closes after it.
        std::unique_ptr<Window> window;
        Engine engine(hostEngineOptions(options.host));
        startHostedEngine(engine, options.host);

        std::string problem;
        // The engine has to be started by now: the settings file lies in its data directory, and a
        // complaint about that file goes to its log, which startHostedEngine has tied to standard
        // output.
        window = Window::open(windowSettings(options, engine), "Lurk", problem);
        if (!window) {
            std::cerr << "lurk: " << problem << ".\nlurk: the game needs a display; without one, try the headless demo:\n  "
                      << options.headlessDemo << '\n';
            return false;
        }
        engine.app().setHeadless(false);
        engine.app().setScreenSize(window->size());
        EngineSide::setUrlOpener(engine.app(), [](const std::string& url) { SDL_OpenURL(url.c_str()); });
        if (options.stats) {
            std::cout << "lurk: window " << window->size().x << "x" << window->size().y << " (" << SDL_GetCurrentVideoDriver()
                      << "), " << GlRenderer::contextDescription() << std::endl;
        }

        // Stays null when a script plays, so each use below tests it. Otherwise it points into the
        // source that the engine's input owns, and is good only while that source stays installed.
        SdlInput* devices = nullptr;
        if (options.host.inputScript.empty()) {
            std::vector<std::string> problems;
            ControlMap controls = readControls(engine.app().dataDirectory() / "controls.json", problems);
            for (const std::string& line : problems) engine.log().write(line);
            // The screen size is asked for through a callback rather than copied, so the devices
            // follow a resized window.
            auto source = std::make_unique<SdlInput>(std::move(controls), [&engine] { return engine.app().screenSize(); });
            devices = source.get();
            engine.input().setSource(std::move(source));
        }
        // No sound device is no reason not to play: the game runs on silent.
        const std::unique_ptr<OpenAlAudio> sound = OpenAlAudio::open(engine, problem);
        if (!sound) engine.log().write("no sound: " + problem);
        GlRenderer renderer(engine);
        renderer.setShadowsEnabled(options.shadows);
        // The hook holds references to the window and the renderer. It is declared after both and
        // so is destroyed before either. The drawable size is read anew each frame because it
        // changes with the window and can differ from the window's size on high-density displays.
        const Engine::StageHook drawing = engine.addStageHook(FrameStage::Render, [&window, &renderer](float) {
            const vec2 size = window->drawableSize();
            renderer.drawFrame(static_cast<int>(size.x), static_cast<int>(size.y));
        });
        // Before the engine goes: its GUI stage calls into the screen.
        const ImGuiScreen screen(engine, *window);

        loadFirstScene(engine, options.host);

        bool screenshotFailed = false;
        size_t nextShot = 0;
        std::string reportedScene;
        const Clock::time_point gameStart = Clock::now();
        Clock::time_point lastFrame = gameStart;
        Clock::time_point statsStart = gameStart;
        int statsFrames = 0;
        bool firstFrame = true;
        double gameSeconds = 0.0;
        while (!engine.app().quitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                window->handle(event, engine);
                if (devices) devices->handle(event);
                if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
                    window->setFullscreen(!window->fullscreen());
                }
            }
            const Clock::time_point now = Clock::now();
            // The first frame has no earlier one to measure from; the time since gameStart would
            // be close to zero, so a reference length stands in for it.
            const double frameSeconds = options.fixedFrameTime ? *options.fixedFrameTime
                                        : firstFrame           ? SdlInput::kReferenceFrame
                                                               : std::chrono::duration<double>(now - lastFrame).count();
            lastFrame = now;
            firstFrame = false;

            // Taken before the step, which may change the scene: the messages below name the scene
            // that was active as this frame began.
            const std::string scene = engine.scenes().activeName();
            engine.step(frameSeconds);
            // Follows the step, so a cursor change the game makes in this frame takes effect at
            // once.
            if (devices) devices->applyCursor(engine.input().effectiveCursorLock(), engine.input().effectiveCursorVisible());
            if (options.stats && scene != reportedScene) {
                std::cout << "lurk: first frame of \"" << scene << "\" " << fixed(secondsSince(kProcessStart), 3)
                          << " s after start" << std::endl;
                reportedScene = scene;
            }
            gameSeconds += frameSeconds;
            // Already includes the current frame when the frame time is fixed: at 0.02 s, the
            // hundredth frame counts as about 2 s, however long it took to run.
            const double played = options.fixedFrameTime ? gameSeconds : secondsSince(gameStart);
            // One index walks the list in its given order, so a shot waits for those before it:
            // with times 5 and 2, both are taken at 5 s, from the same frame.
            for (; nextShot < options.screenshots.size() && played >= options.screenshots[nextShot].after; ++nextShot) {
                const Screenshot& shot = options.screenshots[nextShot];
                const vec2 size = window->drawableSize();
                std::string why;
                // Must come before present(), since the back buffer's content is undefined once
                // the buffers are swapped. A failure is remembered for the return value and play
                // goes on.
                if (saveScreenshot(renderer, shot.file, static_cast<int>(size.x), static_cast<int>(size.y), why)) {
                    std::cout << "lurk: screenshot " << shot.file.string() << " of \"" << scene << "\" at "
                              << fixed(played, 2) << " s" << std::endl;
                } else {
                    std::cerr << "lurk: screenshot: " << why << '\n';
                    screenshotFailed = true;
                }
            }
            window->present();

            ++statsFrames;
            // Divides by the real time passed, not by the nominal interval: 183 frames in 3.05 s
            // print as 60.0.
            if (const double span = secondsSince(statsStart); options.stats && span >= kStatsEvery) {
                std::cout << "lurk: " << fixed(statsFrames / span, 1) << " frames per second in \"" << scene << "\" at "
                          << engine.app().screenSize().x << "x" << engine.app().screenSize().y << std::endl;
                statsStart = Clock::now();
                statsFrames = 0;
            }
            // Tested after the screenshots, so a shot due at the same second as the limit is still
            // saved.
            if (options.quitAfter && played >= *options.quitAfter) break;
            // Nothing shows while minimised, and a display may stop pacing the swaps then.
            if (window->minimised()) SDL_Delay(kMinimisedFrameMilliseconds);
        }
        if (options.stats) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            // Linux gives ru_maxrss in KiB, so one division by 1024 makes it MiB.
            std::cout << "lurk: peak memory " << fixed(usage.ru_maxrss / 1024.0, 1) << " MiB" << std::endl;
        }
        return !screenshotFailed;
    } catch (const std::exception& e) {
        std::cerr << "lurk: " << e.what() << '\n';
        return false;
    }
}

}  // namespace lurk
