#pragma once
// The loading screen's driver, in the app's first scene and in "LoadScene": starts the ads
// service, shows the app-open advert, and loads the next scene in the background behind a
// loading bar. The first scene's loader goes to the main menu; the loading scene's loader goes to
// the scene stored as "SceneName".

#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class SceneLoader : public Component {
public:
    static void describe(Describe<SceneLoader>& d);

    bool isStartScene = false;      // content
    std::string sceneName;          // set at creation
    std::string mainMenuSceneName;  // content: what the first scene loads
    Ref<Image> loadingBar;          // content

    // Where a loader goes when the stored scene is not one it may load.
    static constexpr const char* kFallbackScene = "MainMenu";

    void onCreate() override;
    void onFirstFrame() override;

private:
    Sequence LoadNextScene();
};

}  // namespace lurk
