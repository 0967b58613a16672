// libFuzzer target for the content's settings and scene list: the same bytes as
// content/settings.json and content/scenes/index.json, read as the engine reads them at start
// (the layer names, the adverts' settings, the scene list).
//
// Beyond "never crashes", it checks on every input:
// - a broken settings file leaves the built-in layer names and no advert settings, and says why
//   naming the file;
// - a scene list is refused with an error naming the file, or holds distinct plain names, each a
//   file of the scenes folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ads/ads_settings.h"
#include "engine/core/plain_name.h"
#include "engine/physics/layer_names.h"
#include "fuzz_support.h"
#include "platform/content_error.h"
#include "platform/scenes.h"

using lurk::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto root = lurk::fuzz::scratchFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    lurk::fuzz::writeBytes(root / "settings.json", bytes);
    lurk::fuzz::writeBytes(root / "scenes" / "index.json", bytes);

    std::string problem;
    const lurk::LayerNames names = lurk::LayerNames::read(root, problem);
    if (!problem.empty()) {
        check(problem.starts_with((root / "settings.json").string() + ": "), "a layer problem names the file");
        check(names.list() == lurk::LayerNames().list(), "broken layers leave the built-in names");
    }
    const lurk::AdsSettings ads = lurk::readAdsSettings(root / "settings.json", problem);
    if (!problem.empty()) {
        check(problem.starts_with("settings.json: "), "an advert problem names the file");
        check(ads.appOpenAdUnit.empty() && ads.termsUrl.empty() && ads.privacyUrl.empty(),
              "broken advert settings are not used in part");
    }

    lurk::Scenes scenes;
    try {
        scenes.readIndex(root / "scenes");
    } catch (const lurk::ContentError& e) {
        check(std::string(e.what()).starts_with((root / "scenes" / "index.json").string() + ": "),
              "a scene list problem names the file");
        check(scenes.count() == 0, "a refused scene list lists nothing");
        return 0;
    }
    for (int i = 0; i < scenes.count(); ++i) {
        const std::string& name = scenes.nameAt(i);
        check(lurk::isPlainName(name, /*allowSpaces=*/true), "a listed scene has a plain name");
        check(scenes.indexOf(name) == i, "each scene is listed once");
        check(scenes.fileOf(name) == root / "scenes" / (name + ".json"), "a scene's file is in the scenes folder");
    }
    return 0;
}
