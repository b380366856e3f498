/*
 * Keeps one process-wide list of declared extensions behind a mutex; Declare adds to it and
 * HasDeclaredExtension matches names against it, both under the lock.
 */
#include "commit/SetFiles.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Kinds {
    std::mutex lock;
    // Each extension at most once, stored without its dot; empty ones are skipped.
    std::vector<std::string> exts;
};

// Built on first use: declarations run as static initialisers of other files, in no set order.
Kinds& Known()
{
    static Kinds kinds;
    return kinds;
}

} // namespace

bool setfiles::Declare(std::string_view ext)
{
    Kinds& kinds = Known();
    const std::lock_guard hold(kinds.lock);
    if (!ext.empty() && std::find(kinds.exts.begin(), kinds.exts.end(), ext) == kinds.exts.end())
        kinds.exts.emplace_back(ext);
    return true;
}

bool setfiles::HasDeclaredExtension(std::string_view name)
{
    Kinds& kinds = Known();
    const std::lock_guard hold(kinds.lock);
    return std::any_of(kinds.exts.begin(), kinds.exts.end(), [&](const std::string& ext) {
        // With ext "tst", "a.tst" matches (5 > 4, name[1] is '.'), but ".tst" does not (4 is not >
        // 4).
        return name.size() > ext.size() + 1 && name.ends_with(ext) && name[name.size() - ext.size() - 1] == '.';
    });
}
