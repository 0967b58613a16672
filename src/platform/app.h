#pragma once
// The application: its data directory, the screen, opening a web address, quitting, and the
// focus and pause events that it passes to every component.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace lurk {

class App {
public:
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    void setDataDirectory(std::filesystem::path dir) { dataDirectory_ = std::move(dir); }

    // Pixels; headless runs use the configured size.
    vec2 screenSize() const { return screenSize_; }
    void setScreenSize(vec2 size) { screenSize_ = size; }
    bool headless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens only the addresses the settings name (a window build hands them to the browser);
    // any other address is refused and false returned, so content cannot send the player anywhere.
    bool openUrl(const std::string& url) {
        for (const std::string& allowed : allowedUrls_) {
            if (allowed == url) {
                openedUrls_.push_back(url);
                if (urlOpener_) urlOpener_(url);
                return true;
            }
        }
        return false;
    }
    void allowUrl(const std::string& url) {
        if (!url.empty()) allowedUrls_.push_back(url);
    }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    // What hands an allowed address to the browser (a window sets it).
    void setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

    std::filesystem::path dataDirectory_;
    vec2 screenSize_{1280.0f, 720.0f};
    bool headless_ = true;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> allowedUrls_;
    std::function<void(const std::string&)> urlOpener_;
};

// $XDG_DATA_HOME/lurk, else ~/.local/share/lurk, else ./lurk-data.
std::filesystem::path defaultDataDirectory();

}  // namespace lurk
