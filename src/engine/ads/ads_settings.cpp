/*
 * Reads three advert strings from the "ads" object of a JSON file, all or nothing. Without the
 * file or its "ads" key the result is empty and no problem is set. Anything malformed also gives
 * empty settings, with a problem that starts with the file's name.
 */
#include "engine/ads/ads_settings.h"

#include <nlohmann/json.hpp>

#include "platform/whole_file.h"

namespace lurk {

namespace {
// An absent key keeps the empty default; a key of the wrong kind is the problem.
void readString(const nlohmann::json& ads, const char* key, std::string& into, std::string& problem) {
    const auto it = ads.find(key);
    if (it == ads.end()) {
        return;
    }
    if (!it->is_string()) {
        problem = std::string("ads.") + key + ": expected a string, got " + it->dump();
        return;
    }
    into = it->get<std::string>();
}
}  // namespace

AdsSettings readAdsSettings(const std::filesystem::path& file, std::string& problem) {
    // Must start empty: after the keys are read, any text in it counts as a failure.
    problem.clear();
    const std::string label = file.filename().string() + ": ";
    std::string text;
    switch (readWholeFile(file, text, problem)) {
        case FileRead::Absent: return {};
        case FileRead::Unreadable: problem = label + problem + "; adverts run without settings"; return {};
        case FileRead::Read: break;
    }
    // The false turns off exceptions, so bad JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = label + "expected a JSON object; adverts run without settings";
        return {};
    }
    const auto ads = doc.find("ads");
    if (ads == doc.end()) {
        return {};
    }
    if (!ads->is_object()) {
        problem = label + "ads: expected an object, got " + ads->dump() + "; adverts run without settings";
        return {};
    }
    AdsSettings settings;
    readString(*ads, "appOpenAdUnit", settings.appOpenAdUnit, problem);
    readString(*ads, "termsUrl", settings.termsUrl, problem);
    readString(*ads, "privacyUrl", settings.privacyUrl, problem);
    // One bad key drops the good ones too. With several bad keys, each overwrites the text, so the
    // last one read is reported.
    if (!problem.empty()) {
        problem = label + problem + "; adverts run without settings";
        return {};
    }
    return settings;
}

}  // namespace lurk
