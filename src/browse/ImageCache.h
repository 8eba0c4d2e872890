#pragma once

#include "platform/foundation/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The image cache: every picture the application shows comes through these operations,
// so none is fetched twice while its cache file exists. All of them block the calling
// thread for the download; tiles call them on the worker pool (see TileLoader.h), detail
// pages on the main thread.
//
// Files live in "Documents/cache" (downloads, and their "Mid_" detail copies) and
// "Documents/DCIM" (the local album). A name derived from a reference is reduced to one
// plain file name (no separators, not "." or "..", bounded length) before it touches the
// file system; a reference that leaves no usable name is still downloaded but not cached.
namespace tendril::common {

// "Documents/cache" and "Documents/DCIM" of the current app home.
std::filesystem::path imageCacheDirectory();
std::filesystem::path localAlbumDirectory();

// The cache file name of an image reference: the last path part without its query,
// prefixed with the query (or, when the query holds "=", the text between its first and
// second "="), so "p/abc.jpg?t=123" names "123abc.jpg". None for an empty reference. The
// name is returned as the rule makes it; see cacheFilePath for the one used on disk.
std::optional<std::string> getFilenameFromUrl(std::string_view reference);

// True for a reference of the local album: 6 or more characters not starting "http:".
bool isLocalReference(std::string_view reference);

// Where a reference's file is (or would be) kept, or none when its name is unusable.
std::optional<std::filesystem::path> cacheFilePath(std::string_view reference);
std::optional<std::filesystem::path> detailCacheFilePath(std::string_view reference);
std::optional<std::filesystem::path> localAlbumFilePath(std::string_view fileName);

// The picture's bytes: the local album's file for a local reference, else the cache file
// (a zero-length file counts as missing), else a download written atomically to the cache.
std::optional<platform::Bytes> getNSDataFromUrl(std::string_view reference);

// The detail-page copy: a JPEG whose longer side is at most 320 pixels, kept as "Mid_"
// beside the cache file. Local references give the album file unchanged.
std::optional<platform::Bytes> getImgDetailNSDataFromUrl(std::string_view reference);

// Makes sure the cache file of `url` exists, downloading it when it does not.
void downloadImage(std::string_view url);
// Drops the cache file of `oldUrl` when it differs from `url`, then downloadImage(url).
void downloadImage(std::string_view url, std::optional<std::string_view> oldUrl);

} // namespace tendril::common
