#include "engine/ui/imgui_fonts.h"

#include <cstdlib>
#include <vector>

#include <imgui.h>

#include "engine/core/plain_name.h"

namespace lurk {

namespace {

// Latin with its accents, and the general punctuation (dashes, quotes, the ellipsis).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0};

// The suffixes a family uses for a style: sans faces say Oblique, serif faces Italic.
std::vector<std::string> suffixesOf(FontStyle style) {
    switch (style) {
        case FontStyle::Normal: return {""};
        case FontStyle::Bold: return {"-Bold"};
        case FontStyle::Italic: return {"-Oblique", "-Italic"};
        case FontStyle::BoldAndItalic: return {"-BoldOblique", "-BoldItalic"};
    }
    return {""};
}

}  // namespace

ImGuiFonts::ImGuiFonts(std::function<void(const std::string&)> report) : report_(std::move(report)) {
    wanted_.insert({fileFor(kDefaultFont, FontStyle::Normal), Gui::kDefaultFontSize});
    build();
}

std::filesystem::path ImGuiFonts::fileFor(const std::string& font, FontStyle style) {
    const std::filesystem::path folder = kFolder;
    const std::string name = font.empty() ? kDefaultFont : font;
    if (isPlainName(name)) {
        for (const std::string& suffix : suffixesOf(style)) {
            const std::filesystem::path file = folder / (name + suffix + ".ttf");
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) return file;
        }
    }
    if (name != kDefaultFont) {
        if (reported_.insert(name).second) {
            report_("font \"" + name + "\" is not in " + folder.string() + "; drawing with " + kDefaultFont);
        }
        return fileFor(kDefaultFont, style);
    }
    return folder / (std::string(kDefaultFont) + suffixesOf(style).front() + ".ttf");
}

ImFont* ImGuiFonts::face(const std::string& font, FontStyle style, int size) {
    auto file = files_.find({font, style});
    if (file == files_.end()) file = files_.emplace(std::make_pair(font, style), fileFor(font, style)).first;
    const FaceKey key{file->second, size};
    if (const auto found = faces_.find(key); found != faces_.end()) {
        if (found->second) return found->second;
    } else if (faces_.size() + wanted_.size() < kMaximumFaces) {
        wanted_.insert(key);
    }
    // Until then, the same face at the nearest size, else any face.
    ImFont* nearest = nullptr;
    int nearestGap = 0;
    for (const auto& [loaded, imFont] : faces_) {
        const int gap = std::abs(loaded.second - size) + (loaded.first == key.first ? 0 : 100000);
        if (imFont && (!nearest || gap < nearestGap)) {
            nearest = imFont;
            nearestGap = gap;
        }
    }
    return nearest ? nearest : ImGui::GetIO().Fonts->Fonts[0];
}

bool ImGuiFonts::rebuildIfWanted() {
    if (wanted_.empty()) return false;
    build();
    return true;
}

void ImGuiFonts::build() {
    for (const auto& [key, font] : faces_) wanted_.insert(key);
    faces_.clear();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    // The built-in face stays first: something to draw with even with no font files at all.
    atlas.AddFontDefault();
    for (const FaceKey& key : wanted_) {
        std::error_code error;
        ImFont* font = nullptr;
        // A missing file would stop ImGui with an assertion; it is checked first.
        if (std::filesystem::is_regular_file(key.first, error)) {
            font = atlas.AddFontFromFileTTF(key.first.c_str(), static_cast<float>(key.second), nullptr, kGlyphRanges);
        } else if (reported_.insert(key.first.string()).second) {
            report_("font file " + key.first.string() + " is missing; drawing with ImGui's own face");
        }
        faces_[key] = font;
    }
    wanted_.clear();
    atlas.Build();
}

}  // namespace lurk
