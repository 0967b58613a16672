#pragma once
// Scripted input written from the next frame on: "+0 pointer down 640 360" is the next frame,
// "+0.04 pointer up" two frames after it (at 0.02 s a frame).

#include <string>

#include "support/test_engine.h"

namespace lurk {

inline void scriptFromNextFrame(TestEngine& game, const std::string& lines) {
    const double next = game.engine().time().preciseRealTime() + game.dt;
    std::string timed;
    size_t begin = 0;
    while (begin < lines.size()) {
        const size_t end = lines.find('\n', begin);
        const std::string line = lines.substr(begin, end - begin);
        begin = end == std::string::npos ? lines.size() : end + 1;
        if (line.empty()) continue;
        const size_t space = line.find(' ');
        timed += std::to_string(next + std::stod(line.substr(1, space - 1))) + line.substr(space) + "\n";
    }
    game.script(timed);
}

}  // namespace lurk
