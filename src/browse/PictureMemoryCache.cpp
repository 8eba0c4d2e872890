/*
 * Keeps decoded pictures in memory under a byte budget, evicting the least recently used first.
 * order_ is a list with the most recent entry at the front, and index_ maps each key to its list
 * node. find moves a hit to the front. insert replaces any entry under the same key, adds the new
 * one at the front and trims from the back until the total fits. A mutex guards every public call.
 */
#include "browse/PictureMemoryCache.h"

namespace tendril {

PictureMemoryCache::PictureMemoryCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

PictureMemoryCache& PictureMemoryCache::shared() {
    static PictureMemoryCache cache;
    return cache;
}

platform::ImageRef PictureMemoryCache::find(const std::string& key) {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto found = index_.find(key);
    if (found == index_.end()) {
        return nullptr;
    }
    // splice moves the node without invalidating the iterators stored in index_.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->picture;
}

void PictureMemoryCache::insert(const std::string& key, platform::ImageRef picture) {
    if (!picture) {
        return;
    }
    const std::lock_guard<std::mutex> guard(lock_);
    if (const auto found = index_.find(key); found != index_.end()) {
        size_ -= found->second->bytes;
        order_.erase(found->second);
        index_.erase(found);
    }
    const std::size_t bytes = picture->byteCount();
    // A picture bigger than the whole capacity is not stored, and the old entry under that key has
    // already been removed.
    if (bytes > capacity_) {
        return;
    }
    order_.push_front(Entry{key, std::move(picture), bytes});
    index_[key] = order_.begin();
    size_ += bytes;
    trim();
}

void PictureMemoryCache::clear() {
    const std::lock_guard<std::mutex> guard(lock_);
    order_.clear();
    index_.clear();
    size_ = 0;
}

std::size_t PictureMemoryCache::sizeBytes() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return size_;
}

std::size_t PictureMemoryCache::count() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return order_.size();
}

// Runs only from insert, with the lock already held.
void PictureMemoryCache::trim() {
    while (size_ > capacity_ && !order_.empty()) {
        size_ -= order_.back().bytes;
        index_.erase(order_.back().key);
        order_.pop_back();
    }
}

} // namespace tendril
