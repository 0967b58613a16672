#pragma once
// Where the readers of content tell what is wrong. Clips, animator controllers, sound recipes
// and a scene's settings are read by their own readers, which tell each problem with its place
// inside what they read ("layers[0].states[2].to"). A ContentProblems turns it into a line that
// names the file, the object and the field, as the scene reader's lines do:
// "Hall.json: (scene): settings.render.fog.density: expected a number from 0 to 100, got \"thick\"",
// or passes it on to the reader of the content it was written in.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lurk {

class ContentReader;

// "curves[0]" and "keys" make "curves[0].keys"; a part "[2]" joins without a dot; either one
// empty gives the other.
std::string placeIn(const std::string& where, const std::string& part);

// One problem: "file: object: field: message", leaving out an empty object or field.
std::string contentProblemLine(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& message);

// The object named in a problem of a scene's own settings.
inline const std::string kSceneItself = "(scene)";

// A JSON number that is also a finite float.
bool finiteFloat(const nlohmann::json& j, float& out);

class ContentProblems {
public:
    using Tell = std::function<void(const std::string& where, const std::string& message)>;

    // Problems of `file`, kept as lines. `object` is the object they are in (kSceneItself for a
    // scene's settings; empty for a file that holds no objects) and `field` the place in the file
    // of what is read ("settings.render"), which each problem's place goes below.
    explicit ContentProblems(std::string file, std::string object = {}, std::string field = {});
    // Problems of content inside other content, passed on at `where` in it: the clips an
    // animator controller lists tell the controller's reader.
    ContentProblems(ContentProblems& outer, std::string where);
    // Problems of content written in a scene file, told to the scene's reader at the field it is
    // reading, so they name the scene's file and object.
    explicit ContentProblems(ContentReader& reader);
    // Each problem handed to `tell` with its place.
    explicit ContentProblems(Tell tell);
    ContentProblems(const ContentProblems&) = delete;
    ContentProblems& operator=(const ContentProblems&) = delete;

    // `where` is the place inside what is read; empty for the whole of it.
    void add(const std::string& where, const std::string& message);
    // "expected <what>, got <the value, described>".
    void expected(const std::string& where, const std::string& what, const nlohmann::json& got);
    // Each key of the object `j` (at `where`) that is not one of `keys`:
    // "unknown key (expected a, b or c)".
    void onlyKeys(const nlohmann::json& j, const std::string& where, const std::vector<const char*>& keys);
    // `readOne(item, "where[i]")` for each item of `list`, or that it is not a list.
    template <class ReadOne>
    void readList(const nlohmann::json& list, const std::string& where, const std::string& what,
                  const ReadOne& readOne) {
        if (!list.is_array()) {
            return expected(where, what, list);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            readOne(list[i], where + "[" + std::to_string(i) + "]");
        }
    }

    // Problems told through this one so far, those passed on included.
    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The lines of a file's problems, one a problem, in the order told.
    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;  // the lines, one a line
    // Throws ContentError with the text when any lines were kept.
    void throwIfAny() const;

private:
    std::string file_;
    std::string object_;
    std::string field_;
    ContentProblems* outer_ = nullptr;
    Tell tell_;
    std::vector<std::string> lines_;
    int count_ = 0;
};

}  // namespace lurk
