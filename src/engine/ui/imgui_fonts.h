#pragma once
// The fonts of the GUI pass in Dear ImGui's atlas: a face of the DejaVu folder picked by name
// and font style, rasterised at each size the game draws. A size not in the atlas yet is drawn
// scaled from the nearest one for a frame and added to the atlas before the next.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/gui.h"

struct ImFont;

namespace lurk {

class ImGuiFonts {
public:
    static constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kDefaultFont = "DejaVuSans";
    // More sizes than this are drawn scaled from the nearest, so the atlas stays small.
    static constexpr size_t kMaximumFaces = 32;

    // `report` hears, once per name, of a font that is not there.
    explicit ImGuiFonts(std::function<void(const std::string&)> report);

    // The font file for a name and style: "DejaVuSans" bold is DejaVuSans-Bold.ttf. A name that
    // is not a plain file name, or has no such file, gives the default font in that style.
    std::filesystem::path fileFor(const std::string& font, FontStyle style);

    // The face to draw with at `size` pixels (exact once the atlas has it).
    ImFont* face(const std::string& font, FontStyle style, int size);

    // Between frames: builds the atlas again when a face was asked for that it lacks. True when
    // it was rebuilt (the texture must then be made again).
    bool rebuildIfWanted();

private:
    using FaceKey = std::pair<std::filesystem::path, int>;
    void build();

    std::function<void(const std::string&)> report_;
    std::set<std::string> reported_;
    // fileFor's answers: a face is looked up for every text drawn, every frame, and finding its
    // file asks the file system.
    std::map<std::pair<std::string, FontStyle>, std::filesystem::path> files_;
    std::map<FaceKey, ImFont*> faces_;
    std::set<FaceKey> wanted_;
};

}  // namespace lurk
