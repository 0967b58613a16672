#pragma once
// Reads the "ads" section of content/settings.json: the app-open ad unit and the addresses of the
// terms of service and the privacy policy.

#include <filesystem>
#include <string>

#include "platform/ads.h"

namespace lurk {

// A missing file gives empty settings. A broken one gives empty settings too and sets `problem`
// to one line naming the file and what is wrong: adverts are not worth refusing to start for.
AdsSettings readAdsSettings(const std::filesystem::path& file, std::string& problem);

}  // namespace lurk
