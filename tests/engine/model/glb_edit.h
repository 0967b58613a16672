#pragma once
// A .glb taken apart into its JSON and BIN chunks, to be changed and put back together: how the
// model tests make the damaged files the loader must refuse.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/test_engine.h"

namespace lurk {

struct GlbEdit {
    nlohmann::json json;
    std::vector<uint8_t> bin;

    static GlbEdit read(const std::filesystem::path& file) {
        const std::string bytes = readBytes(file);
        auto word = [&](size_t at) {
            uint32_t w;
            std::memcpy(&w, bytes.data() + at, 4);
            return w;
        };
        GlbEdit glb;
        const uint32_t jsonLength = word(12);
        glb.json = nlohmann::json::parse(bytes.substr(20, jsonLength));
        const size_t binAt = 20 + jsonLength;
        if (binAt + 8 <= bytes.size()) {
            const uint32_t binLength = word(binAt);
            glb.bin.assign(bytes.begin() + binAt + 8, bytes.begin() + binAt + 8 + binLength);
        }
        return glb;
    }

    // Where an accessor's first element lies in the BIN chunk.
    size_t offsetOf(int accessor) const {
        const nlohmann::json& a = json["accessors"][accessor];
        const nlohmann::json& view = json["bufferViews"][a["bufferView"].get<int>()];
        return view.value("byteOffset", 0) + a.value("byteOffset", 0);
    }

    std::string bytes() const { return pack(json.dump()); }

    // The file with `jsonText` as its JSON chunk, padded as the format wants.
    std::string pack(std::string jsonText) const {
        while (jsonText.size() % 4) jsonText += ' ';
        std::string out(12, '\0');
        auto put = [&out](uint32_t w) { out.append(reinterpret_cast<const char*>(&w), 4); };
        put(static_cast<uint32_t>(jsonText.size()));
        put(0x4E4F534A);
        out += jsonText;
        if (!bin.empty()) {
            put(static_cast<uint32_t>(bin.size()));
            put(0x004E4942);
            out.append(bin.begin(), bin.end());
        }
        const uint32_t header[3] = {0x46546C67, 2, static_cast<uint32_t>(out.size())};
        std::memcpy(out.data(), header, 12);
        return out;
    }
};

}  // namespace lurk
