#include "game/SceneLoader.h"

#include "ads/AppOpenAdManager.h"
#include "game/PreferenceKeys.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "platform/scenes.h"

namespace lurk {

namespace {
// A background load reports this once the scene is ready to switch to.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void SceneLoader::describe(Describe<SceneLoader>& d) {
    d.field("isStartScene", &SceneLoader::isStartScene)
        .field("mainMenuSceneName", &SceneLoader::mainMenuSceneName)
        .field("loadingBar", &SceneLoader::loadingBar);
}

void SceneLoader::onCreate() {
    ads().initialize();
    sceneName = isStartScene ? mainMenuSceneName : read(prefs(), keys::SceneName);
}

void SceneLoader::onFirstFrame() {
    AppOpenAdManager& appOpenAds = AppOpenAdManager::Instance(ads(), log());
    appOpenAds.LoadAd();
    appOpenAds.ShowAdIfAvailable();
    start(LoadNextScene());
}

Sequence SceneLoader::LoadNextScene() {
    // The stored name is outside input: only a listed scene is loaded, anything else is the menu.
    if (!scenes().contains(sceneName)) {
        log().write("SceneLoader: no scene \"" + sceneName + "\" in the scene list; going to the main menu");
        scenes().load(kFallbackScene);
        co_return;
    }
    std::shared_ptr<SceneLoad> load = scenes().loadInBackground(sceneName);
    // Held back until the bar has been drawn full for a frame.
    load->allowActivation = false;
    while (!load->isDone()) {
        if (loadingBar) {
            loadingBar->setFillAmount(load->progress() / kReadyProgress);
        }
        if (load->progress() >= kReadyProgress) {
            load->allowActivation = true;
        }
        co_await nextFrame();
    }
}

}  // namespace lurk
