#pragma once

#include "platform/graphics/Image.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tendril {

// Decoded pictures kept in memory, so a tile that scrolls back into view or is drawn again
// after a reload shows at once instead of reading and decoding its file again. The cache
// holds at most `capacityBytes` of pixels; adding beyond that drops the least recently used
// pictures first. A picture larger than the whole capacity is not kept.
//
// Keys name a picture as shown (see TilePictures): the reference and the size it was fitted
// to. A dropped picture stays alive for as long as a view still holds it.
//
// `shared()` is the application's one cache, like the file cache behind it; tests make their
// own. Any thread may call it.
class PictureMemoryCache {
public:
    static constexpr std::size_t defaultCapacityBytes = 32 * 1024 * 1024;

    explicit PictureMemoryCache(std::size_t capacityBytes = defaultCapacityBytes);
    PictureMemoryCache(const PictureMemoryCache&) = delete;
    PictureMemoryCache& operator=(const PictureMemoryCache&) = delete;

    static PictureMemoryCache& shared();

    // The picture under `key`, made the most recently used; null when not kept.
    platform::ImageRef find(const std::string& key);
    // Keeps `picture` under `key` (replacing what was there), then trims to the capacity.
    void insert(const std::string& key, platform::ImageRef picture);
    void clear();

    std::size_t capacityBytes() const { return capacity_; }
    std::size_t sizeBytes() const;
    std::size_t count() const;

private:
    struct Entry {
        std::string key;
        platform::ImageRef picture;
        std::size_t bytes;
    };
    void trim();

    mutable std::mutex lock_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace tendril
