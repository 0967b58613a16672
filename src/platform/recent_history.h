#pragma once
// A record of what happened that keeps only the latest entries: at least `keep` of them, at most
// twice that, so hours of play hold as much as minutes. Appending stays amortised constant time:
// the oldest half goes in one move when the record is full. Readers that follow the record hold
// a count of entries (total()) rather than an index, which a trim would shift.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lurk {

template <class Entry>
class RecentHistory {
public:
    explicit RecentHistory(size_t keep) : keep_(std::max<size_t>(keep, 1)) {}

    void push(Entry entry) {
        if (entries_.size() >= 2 * keep_) entries_.erase(entries_.begin(), entries_.end() - keep_);
        entries_.push_back(std::move(entry));
        ++total_;
    }
    void clear() { entries_.clear(); }

    // The kept entries, oldest first.
    const std::vector<Entry>& entries() const { return entries_; }
    // Every entry ever pushed, cleared, trimmed or not.
    uint64_t total() const { return total_; }
    // The kept entries pushed after the first `count` ever pushed.
    std::span<const Entry> since(uint64_t count) const {
        const uint64_t first = total_ - entries_.size();
        const uint64_t skip = std::min<uint64_t>(std::max(count, first) - first, entries_.size());
        return std::span<const Entry>(entries_).subspan(static_cast<size_t>(skip));
    }

private:
    size_t keep_;
    std::vector<Entry> entries_;
    uint64_t total_ = 0;
};

}  // namespace lurk
