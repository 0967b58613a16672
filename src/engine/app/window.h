#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, synchronised to the
// display, resizable and optionally full screen. It passes the window's events to the engine:
// focus, minimise and restore, size, close.

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/app/window_settings.h"
#include "platform/math.h"

namespace lurk {

class Engine;

class Window {
public:
    // Starts SDL's video and opens the window. Null, with `problem`, when there is no display
    // or no OpenGL 3.3 context to be had.
    static std::unique_ptr<Window> open(const WindowSettings& settings, const std::string& title, std::string& problem);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

    // Pixels of the window (the screen size the game lays out in) and of its drawing surface.
    vec2 size() const;
    vec2 drawableSize() const;

    bool fullscreen() const { return fullscreen_; }
    bool minimised() const { return minimised_; }
    void setFullscreen(bool fullscreen);

    // A window event: keeps the engine's screen size current, tells the game of focus and pause
    // (minimised), and asks it to quit when the window is closed. Other events are ignored.
    void handle(const SDL_Event& event, Engine& engine);

    // Shows the frame drawn since the last call.
    void present();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool minimised_ = false;
};

}  // namespace lurk
