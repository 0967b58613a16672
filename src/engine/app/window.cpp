/*
 * Owns the SDL window and its OpenGL context from start-up to shutdown, and turns SDL's window
 * events into calls on the engine. open() sets up video, the window and the context in that order
 * and gives up at the first that fails; the destructor undoes them in reverse. The host passes
 * each event to handle() and calls present() once a frame. The full-screen and minimised flags
 * record the window's state for the host to read.
 */
#include "engine/app/window.h"

#include "engine/core/engine.h"

namespace lurk {

std::unique_ptr<Window> Window::open(const WindowSettings& settings, const std::string& title, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // With no display SDL still offers windows nobody sees; the game is no use in one unless
    // someone asked for that driver by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        // No Window exists yet whose destructor would do this, so video is shut down by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        problem = "no display to open a window on (only SDL's " + driver + " video driver is available)";
        return nullptr;
    }
    // A window without a gamepad subsystem still plays with the keyboard and mouse.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // The constructor is private, so std::make_unique cannot be used. From here on an early return
    // destroys the half-built window, and the destructor passes over handles that are still null.
    std::unique_ptr<Window> window(new Window);
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // This kind of full screen keeps the desktop's resolution and does not switch the display's
    // mode.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->fullscreen_ = settings.fullscreen;
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                       settings.height, flags);
    if (!window->window_) {
        problem = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        problem = std::string("cannot get an OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Adaptive sync where the driver has it, else plain sync; without either the loop runs free.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Shuts down whatever of SDL is still running, so everything else that uses SDL must be gone
    // before the window is. In the desktop host the sound, renderer and screen are declared later
    // and so are destroyed first.
    SDL_Quit();
}

vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::setFullscreen(bool fullscreen) {
    // The flag changes only if SDL made the switch. After a failure it still matches the window,
    // and the next F11 asks for the same change again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

void Window::handle(const SDL_Event& event, Engine& engine) {
    // SDL_QUIT belongs to no window, so it is handled before the window id is compared.
    if (event.type == SDL_QUIT) {
        engine.app().quit();
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
    switch (event.window.event) {
        // SDL sends this for a resize by the player and also for one made by the program, such as
        // a switch to full screen.
        case SDL_WINDOWEVENT_SIZE_CHANGED: engine.app().setScreenSize(size()); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.sendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.sendApplicationFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The host also reads this flag, to slow its loop.
            minimised_ = true;
            engine.sendApplicationPause(true);
            break;
        // Restored also follows an un-maximise; only coming back from the task bar resumes.
        case SDL_WINDOWEVENT_RESTORED:
            if (minimised_) engine.sendApplicationPause(false);
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE: engine.app().quit(); break;
        default: break;
    }
}

// With sync on, the swap can wait for the display, and that wait is what paces the host's loop.
void Window::present() { SDL_GL_SwapWindow(window_); }

}  // namespace lurk
