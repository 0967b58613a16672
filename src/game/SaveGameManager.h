#pragma once
// The level's save file: the lives left and one record per registered world object
// (ObjectSaveID), in the data directory as save.xml. Save() writes it and leaves to the main
// menu; a level started to continue a game ("LoadGame" 1) restores it on its first frame.
//
//   <gen>
//   	<instance id="1" locked="true" state="0" locks="0" />
//   	<instance id="2" x="1.5" y="0" z="-3" rx="0" ry="90" rz="0" />
//   	<lifes>3</lifes>
//   </gen>
//
// A load that meets a damaged file (or something that is not a regular file, a FIFO say) stops
// at the step that fails and says so in the log: what was restored before stays, the rest of the
// level stays as placed, and the file is left as it is. A save replaces the file atomically, so
// the earlier save survives a crash or a full disk; what a killed save left beside the file is
// removed when the manager is created and at the next save.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/xml.h"

namespace lurk {

class GameControll;
class ObjectSaveID;

class SaveGameManager : public Component {
public:
    static void describe(Describe<SaveGameManager>& d);

    Ref<GameControll> gameControll;                // the one on this object, taken at creation
    std::string path;                              // the data directory + "/save.xml", set at creation
    std::vector<Ref<ObjectSaveID>> objectsToSave;  // in registration order; a destroyed one reads as none

    void onCreate() override;
    void onFirstFrame() override;

    void Save();
    void Load();

    // Called by each ObjectSaveID as it is created.
    void add(ObjectSaveID& saved);

    // The save file of a data directory; empty for none (nothing is kept on disk).
    static std::string pathIn(const std::filesystem::path& dataDirectory);
    // Whether the file at `path` would start a continued game: it reads as XML with the root
    // "gen" and a whole number of "lifes".
    static bool offersAGame(const std::string& path);

private:
    // False, with the reason in the log, when there is no file or it is damaged.
    bool loadSaveFile();
    bool restore(const xml::Document& document, std::string& problem);
};

}  // namespace lurk
