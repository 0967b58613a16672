#pragma once
// Every key the game keeps in the preferences store, with its kind and the value a plain read
// gives when the key is absent. Keys are exact and case-sensitive ("Game Type" has a space).
// Readers that first test for a key and use a fallback of their own say so where they read it.
// One more key is content: the consent prompt's policyKey (an int, 0 when absent).

#include <string>

#include "platform/prefs.h"

namespace lurk {

struct IntKey {
    const char* name;
    int fallback;
};
struct FloatKey {
    const char* name;
    float fallback;
};
struct StringKey {
    const char* name;
    const char* fallback;
};

namespace keys {
// The master volume, 0..1. A level's first frame and the main menu use 1 when it is absent.
inline constexpr FloatKey Volume{"Volume", 0.0f};
inline constexpr float VolumeWhenUnset = 1.0f;
// Look sensitivity: the player controller's mouseSensetivity.
inline constexpr FloatKey Sensitivity{"Sensitivity", 50.0f};
// 1 when the main menu can continue a game.
inline constexpr IntKey HasSaveGame{"HasSaveGame", 0};
// 1 when the level now starting restores the save file.
inline constexpr IntKey LoadGame{"LoadGame", 0};
// The scene the loading scene loads next.
inline constexpr StringKey SceneName{"SceneName", ""};
// The menu's music slider.
inline constexpr FloatKey MusicVolume{"MusicVolume", 0.75f};
// Highest released level of the three progress tracks.
inline constexpr IntKey Level{"Level", 1};
inline constexpr IntKey LevelNew{"LevelNew", 16};
inline constexpr IntKey LevelNew2{"LevelNew2", 21};
// The legacy menu's game type: 0 story, 1 faction war, 2 wave survival.
inline constexpr IntKey GameType{"Game Type", 0};
// The chosen character model; written, never read.
inline constexpr IntKey SelectedCharacter{"selectedCharacter", 0};
}  // namespace keys

inline bool has(const Prefs& prefs, const IntKey& key) { return prefs.has(key.name); }
inline bool has(const Prefs& prefs, const FloatKey& key) { return prefs.has(key.name); }
inline bool has(const Prefs& prefs, const StringKey& key) { return prefs.has(key.name); }
inline int read(const Prefs& prefs, const IntKey& key) { return prefs.getInt(key.name, key.fallback); }
inline float read(const Prefs& prefs, const FloatKey& key) { return prefs.getFloat(key.name, key.fallback); }
inline std::string read(const Prefs& prefs, const StringKey& key) { return prefs.getString(key.name, key.fallback); }
inline void write(Prefs& prefs, const IntKey& key, int value) { prefs.setInt(key.name, value); }
inline void write(Prefs& prefs, const FloatKey& key, float value) { prefs.setFloat(key.name, value); }
inline void write(Prefs& prefs, const StringKey& key, const std::string& value) { prefs.setString(key.name, value); }

}  // namespace lurk
