#pragma once
// The preferences store: a persistent map from string keys to an int, a float or a string.
// Values live in memory; save() writes them to one JSON file in the data directory, atomically
// (temporary file, flush, fsync, rename), so a crash mid-write leaves the previous file whole. A
// file that cannot be read is moved aside (".damaged", ".damaged.1", ...) before anything
// replaces it, and the store starts empty. The file is never let grow past the size it is read
// back from (16 MiB): a set that would pass it is refused. The format is described in
// engine/prefs/prefs.cpp.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace lurk {

class Prefs {
public:
    // A preferences file is small; a bigger one is not ours and is not worth reading, and the
    // store never lets its file grow past it.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // No file: an in-memory store that never touches the disk.
    Prefs() = default;
    // Backed by `file`; reads it now. What went wrong reading it, if anything, is loadProblem().
    explicit Prefs(std::filesystem::path file, std::size_t maxFileBytes = kMaxFileBytes);

    bool has(const std::string& key) const;
    // A missing key, or one holding another kind, reads as the default.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // A set that would take the file past its limit is refused: the key keeps what it held (or
    // stays unset), and the problem report hears of it.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file if anything changed since the last save. Returns false (and keeps the
    // changes in memory, marked unsaved) if the file could not be written; the file on disk is
    // then as it was. A store with no file has nowhere to write: save() returns true.
    bool save();
    bool hasUnsavedChanges() const { return dirty_; }
    // Told, as one line naming the file: why, once, when saves start to fail (a read-only folder,
    // a full disk), and again only after a save has succeeded (saving goes on being tried); and
    // each set refused for the file's size, once for a key refused time after time.
    void setProblemReport(std::function<void(const std::string&)> report) { problemReport_ = std::move(report); }

    const std::filesystem::path& file() const { return file_; }
    // Empty when the file was read or absent; otherwise why it was set aside.
    const std::string& loadProblem() const { return loadProblem_; }

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> values_;
    static constexpr std::size_t kEmptyFileBytes = 3;  // "{}\n"
    // The size of the file values_ serialize to, kept up to date by every change.
    std::size_t fileBytes_ = kEmptyFileBytes;
    std::filesystem::path file_;
    std::size_t maxFileBytes_ = kMaxFileBytes;
    std::string loadProblem_;
    bool dirty_ = false;
    // The damaged file could not be moved aside when it was read; save() must move it before
    // writing over it (and fails if it still cannot).
    bool damagedInPlace_ = false;
    std::function<void(const std::string&)> problemReport_;
    bool saveFailing_ = false;
    std::string lastRefusedKey_;
    void set(const std::string& key, Value value);
    bool saveFailed(const std::string& why);
};

}  // namespace lurk
