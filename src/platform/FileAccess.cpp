#include "platform/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The list's form, as the kernel gives it (linux/posix_acl_xattr.h).
constexpr uint32_t kListVersion = 2;
constexpr uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20;
constexpr size_t kHeaderSize = 4, kEntrySize = 8;

uint32_t Little(std::string_view bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The groups the system gives `uid`, his own first; none where it knows no such user.
std::optional<std::vector<gid_t>> SystemGroups(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return std::nullopt;
    std::vector<gid_t> groups(64);
    for (int n = static_cast<int>(groups.size());; groups.resize(static_cast<size_t>(n))) {
        const int given = n;
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n) >= 0) {
            groups.resize(static_cast<size_t>(n));
            return groups;
        }
        if (n <= given)
            return std::nullopt;
    }
}

bool Has(const std::vector<gid_t>& groups, gid_t gid) { return std::find(groups.begin(), groups.end(), gid) != groups.end(); }

// Whether `uid` may be one whose save writes `file` over in place, his groups `certain` and, where
// `free`, any others besides: some choice of them lets him write the file and not make one in the
// folder. A group counts only by the entries of the two lists it matches and whether they give what
// is asked, so one group of each such kind stands for all of its kind.
bool InPlaceFor(const platform::Permissions& folder, const platform::Permissions& file, uid_t uid,
                const std::vector<gid_t>& certain, bool free)
{
    using platform::kMaySearch;
    using platform::kMayWrite;
    const auto writes = [&](const std::vector<gid_t>& groups) {
        return platform::Allows(file, uid, groups, kMayWrite) && !platform::Allows(folder, uid, groups, kMayWrite | kMaySearch);
    };
    if (!free)
        return writes(certain);
    // What a group is to a list: matched by none of its entries, by one that gives what is asked, or
    // only by ones that do not.
    const auto kind = [](const platform::Permissions& on, gid_t gid, unsigned want) {
        const auto gives = [&](unsigned bits) { return (bits & on.mask & want) == want; };
        int seen = 0;
        if (on.group == gid)
            seen = gives(on.groupBits) ? 2 : 1;
        for (const auto& [id, bits] : on.groups) {
            if (id == gid)
                seen = std::max(seen, gives(bits) ? 2 : 1);
        }
        return seen;
    };
    std::vector<gid_t> named {file.group, folder.group};
    for (const platform::Permissions* on : {&file, &folder}) {
        for (const auto& [id, bits] : on->groups)
            named.push_back(id);
    }
    std::vector<gid_t> each;
    std::vector<int> kinds;
    for (const gid_t gid : named) {
        const int k = kind(file, gid, kMayWrite) * 3 + kind(folder, gid, kMayWrite | kMaySearch);
        if (!Has(certain, gid) && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
            kinds.push_back(k);
            each.push_back(gid);
        }
    }
    // At most eight kinds: 256 choices.
    for (unsigned pick = 0; pick < (1u << each.size()); ++pick) {
        std::vector<gid_t> groups = certain;
        for (size_t i = 0; i < each.size(); ++i) {
            if (pick & (1u << i))
                groups.push_back(each[i]);
        }
        if (writes(groups))
            return true;
    }
    return false;
}

} // namespace

platform::Permissions platform::Permissions::OfMode(const struct stat& st)
{
    Permissions p;
    p.owner = st.st_uid;
    p.group = st.st_gid;
    p.ownerBits = (st.st_mode >> 6) & 7;
    p.groupBits = (st.st_mode >> 3) & 7;
    p.otherBits = st.st_mode & 7;
    return p;
}

bool platform::ParseAccessList(std::string_view value, Permissions& into)
{
    if (value.size() < kHeaderSize || (value.size() - kHeaderSize) % kEntrySize != 0 ||
        Little(value, 0, 4) != kListVersion)
        return false;
    Permissions read = into;
    read.users.clear();
    read.groups.clear();
    read.mask = 7;
    int userObj = 0, groupObj = 0, other = 0, mask = 0;
    for (size_t at = kHeaderSize; at < value.size(); at += kEntrySize) {
        const uint32_t tag = Little(value, at, 2), bits = Little(value, at + 2, 2), id = Little(value, at + 4, 4);
        if (bits > 7)
            return false;
        switch (tag) {
        case kUserObj:
            ++userObj;
            read.ownerBits = bits;
            break;
        case kGroupObj:
            ++groupObj;
            read.groupBits = bits;
            break;
        case kOther:
            ++other;
            read.otherBits = bits;
            break;
        case kMask:
            ++mask;
            read.mask = bits;
            break;
        case kUser:
        case kGroup: {
            auto& named = tag == kUser ? read.users : read.groups;
            if (std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == id; }))
                return false;
            named.emplace_back(id, bits);
            break;
        }
        default:
            return false;
        }
    }
    if (userObj != 1 || groupObj != 1 || other != 1 || mask > 1 ||
        (mask == 0 && (!read.users.empty() || !read.groups.empty())))
        return false;
    into = std::move(read);
    return true;
}

int platform::ReadPermissions(const std::string& path, Permissions& into, struct stat* st)
{
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0)
        return errno;
    if (st)
        *st = found;
    into = Permissions::OfMode(found);
    // Asked once with room for a list of any usual size; a longer one is asked its size first.
    std::string value(256, '\0');
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<size_t>(n));
            into.known = ParseAccessList(value, into);
            return 0;
        }
        if (errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP)
            return 0; // none, or a file system without lists: the mode bits say all
        if (errno != ERANGE)
            break;
        const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0);
        if (size < 0)
            break;
        value.assign(static_cast<size_t>(size) + 64, '\0');
    }
    into.known = false;
    return 0;
}

bool platform::Allows(const Permissions& on, uid_t uid, const std::vector<gid_t>& groups, unsigned want)
{
    if (uid == 0)
        return true;
    const auto gives = [want](unsigned bits) { return (bits & want) == want; };
    if (uid == on.owner)
        return gives(on.ownerBits);
    for (const auto& [id, bits] : on.users) {
        if (id == uid)
            return gives(bits & on.mask);
    }
    bool matched = false;
    if (Has(groups, on.group)) {
        if (gives(on.groupBits & on.mask))
            return true;
        matched = true;
    }
    for (const auto& [id, bits] : on.groups) {
        if (!Has(groups, id))
            continue;
        if (gives(bits & on.mask))
            return true;
        matched = true;
    }
    return !matched && gives(on.otherBits);
}

bool platform::WrittenInPlace(const Permissions& folder, const Permissions& file, Writer who)
{
    if (who == Writer::ThisUser) {
        if (!folder.known || !file.known)
            return false;
        const uid_t uid = ::geteuid();
        std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
        groups.push_back(::getegid());
        if (const auto given = SystemGroups(uid))
            groups.insert(groups.end(), given->begin(), given->end());
        return InPlaceFor(folder, file, uid, groups, false);
    }
    if (!folder.known || !file.known)
        return true;
    // Each user the lists name, then anyone else, as a uid none of them has.
    std::vector<uid_t> users {file.owner, folder.owner};
    for (const Permissions* on : {&file, &folder}) {
        for (const auto& [id, bits] : on->users)
            users.push_back(id);
    }
    uid_t anyone = static_cast<uid_t>(-2);
    while (std::find(users.begin(), users.end(), anyone) != users.end())
        --anyone;
    if (InPlaceFor(folder, file, anyone, {}, true))
        return true;
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    for (const uid_t uid : users) {
        // His groups are asked of the system only where they decide it.
        if (uid == 0 || !InPlaceFor(folder, file, uid, {}, true))
            continue;
        const auto given = SystemGroups(uid);
        if (!given || InPlaceFor(folder, file, uid, *given, true))
            return true;
    }
    return false;
}
