/*
 * Builds the help text as one string and leaves the printing to its caller. The frame time limits
 * and the defaults of the run options are streamed in from the code, so those lines follow it when
 * it changes. The rest is written out by hand: option names, window size, exit statuses and
 * wording have to be kept in step with parsePlayArguments, parseRunArguments and the kExit
 * constants.
 */
#include "app/usage.h"

#include <sstream>

#include "app/command_line.h"
#include "app/run_command.h"
#include "platform/time.h"

namespace lurk {

std::string usageText() {
    // parseRunArguments starts from the same default-made HeadlessOptions, so the frame time,
    // content directory and seed shown are the ones a run gets when their options are not given.
    const HeadlessOptions defaults;
    // Numbers print with the stream's default six significant digits and no trailing zeros:
    // kDefaultRunSeconds, 5.0, reads as 5, and a frame time of 1.0 / 60 would read as 0.0166667.
    std::ostringstream text;
    // Neighbouring literals join into one, so each line of the text needs its own newline, and a
    // << appears only where a value goes in. The columns are aligned by spaces typed into the
    // text.
    text << "usage: lurk [options]            the game in a window\n"
            "       lurk run SCENE [options]  run a scene headless, printing its debug log\n"
            "       lurk check [DIR]          check every scene, clip, sound, animator and model under DIR (default: content)\n"
            "       lurk --help\n"
            "\n"
            "SCENE is a name from CONTENT/scenes/index.json, or a scene file whose path ends in .json.\n"
            "\n"
            "game options:\n"
            "  --scene NAME          start at this scene of the list (default: the first, the start scene)\n"
            "  --width W --height H  the window's size in pixels (default: DATA/window.json, else 1280x720)\n"
            "  --fullscreen | --windowed\n"
            "  --screenshot FILE --after S   save the frame drawn S seconds after the start as a PNG (may repeat)\n"
            "  --quit-after S        quit S seconds after the start\n"
            "  --input FILE          scripted input in place of the keyboard, mouse and gamepad\n"
            "  --stats               print the time to each scene's first frame, frames per second, peak memory\n"
            "  --shadows on|off      off: no light casts a shadow, whatever the scene says (default on)\n"
            "  --dt D                every frame steps the game D seconds however long it took to draw, so\n"
            "                        a scripted run plays as `lurk run` plays it; --after and --quit-after\n"
            "                        then count the game's seconds\n"
            "  --data-dir DIR, --content DIR   as for run\n"
            "  Keys and buttons: DATA/controls.json (see README.md); F11 switches full screen.\n"
            "\n"
            "run options:\n"
            "  --frames N      run N frames\n"
            "  --seconds S     run S seconds' worth of frames (default "
         << kDefaultRunSeconds
         << ")\n"
            "  --dt D          the fixed frame time in seconds, from "
         << kLeastFrameTime << " to " << Time{}.maximumFrameTime() << " (default " << defaults.frameTime
         << ")\n"
            "  --input FILE    scripted input, one change a line: \"2.0 press Pause\"; the names are the\n"
            "                  controls' (Interact, Horizontal...), key:NAME and pad:NAME\n"
            "  --loop S        every S seconds, load the scene again and replay the input from its start\n"
            "  --memory-report say on stderr the memory in use at minutes 1, 5, 10 and every ten after\n"
            "  --data-dir DIR  where preferences and the save file live\n"
            "                  (default: $XDG_DATA_HOME/lurk, else ~/.local/share/lurk)\n"
            "  --content DIR   the content directory (default: "
         << defaults.host.contentDirectory.string()
         << ")\n"
            "  --trace enemy   also print the enemy's timeline: its situations, catches and lives\n"
            "  --trace level   also print the level's: what the player picks up, opens and solves,\n"
            "                  and where he hides (both may be given)\n"
            "  --seed N        the random seed (default "
         << defaults.seed
         << ")\n"
            "\n"
            "Exit status: 0 done, 1 bad content or input, 2 bad command line.\n";
    return text.str();
}

}  // namespace lurk
