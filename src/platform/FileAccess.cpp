#include "platform/FileAccess.h"

#include "platform/FolderFiles.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>
#include <utility>

namespace {

// A list of libacl's, freed with the object.
struct List {
    acl_t acl;
    explicit List(acl_t acl) : acl(acl) {}
    ~List()
    {
        if (acl)
            acl_free(acl);
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
};

// The name by which the system reaches the open file `fd`, whatever it was opened as: an O_PATH
// descriptor takes no attribute call of its own.
std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The access list of the open file `fd`, as libacl reads it (one made of the mode where the file has
// none): null with errno where it cannot be read.
acl_t ListOf(int fd)
{
    const acl_t acl = acl_get_fd(fd);
    return acl || errno != EBADF ? acl : acl_get_file(ProcName(fd).c_str(), ACL_TYPE_ACCESS);
}

bool NoLists(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

// Each permission of a list's entry and its bit in the mode's form.
constexpr std::pair<acl_perm_t, unsigned> kPermBits[] = {
    {ACL_READ, platform::kMayRead}, {ACL_WRITE, platform::kMayWrite}, {ACL_EXECUTE, platform::kMaySearch}};

unsigned BitsOf(acl_entry_t entry)
{
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0)
        return 8;
    unsigned bits = 0;
    for (const auto& [perm, bit] : kPermBits)
        bits |= acl_get_perm(set, perm) == 1 ? bit : 0;
    return bits;
}

// `acl` taken into `into` where it is a list the system would keep (libacl's acl_valid: each entry
// the list must have once, named entries once each and with a mask); else false, `into` as it was.
bool TakeList(acl_t acl, platform::Permissions& into)
{
    if (!acl || acl_valid(acl) != 0)
        return false;
    platform::Permissions read = into;
    read.users.clear();
    read.groups.clear();
    read.mask = 7;
    acl_entry_t entry = nullptr;
    int got = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry);
    for (; got == 1; got = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        const unsigned bits = BitsOf(entry);
        if (acl_get_tag_type(entry, &tag) != 0 || bits > 7)
            return false;
        switch (tag) {
        case ACL_USER_OBJ:
            read.ownerBits = bits;
            break;
        case ACL_GROUP_OBJ:
            read.groupBits = bits;
            break;
        case ACL_OTHER:
            read.otherBits = bits;
            break;
        case ACL_MASK:
            read.mask = bits;
            break;
        case ACL_USER:
        case ACL_GROUP: {
            void* const id = acl_get_qualifier(entry);
            if (!id)
                return false;
            if (tag == ACL_USER)
                read.users.emplace_back(*static_cast<uid_t*>(id), bits);
            else
                read.groups.emplace_back(*static_cast<gid_t*>(id), bits);
            acl_free(id);
            break;
        }
        default:
            return false;
        }
    }
    if (got != 0)
        return false;
    into = std::move(read);
    return true;
}

// `acl` as ExactPermissions::list has it: empty where the mode bits say all it says. 0, or the errno.
int TextOf(acl_t acl, std::string& list)
{
    list.clear();
    const int beyond = acl_equiv_mode(acl, nullptr);
    if (beyond <= 0)
        return beyond == 0 ? 0 : errno ? errno : EINVAL;
    char* const text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    if (!text)
        return errno ? errno : ENOMEM;
    list = text;
    acl_free(text);
    return 0;
}

// The bits of a list's entry kept within `allowed`, as the kernel keeps a new file's.
bool Within(acl_entry_t entry, unsigned allowed)
{
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0)
        return false;
    for (const auto& [perm, bit] : kPermBits) {
        if ((allowed & bit) == 0 && acl_delete_perm(set, perm) != 0)
            return false;
    }
    return acl_set_permset(entry, set) == 0;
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

bool platform::ParseAccessList(std::string_view text, Permissions& into)
{
    const List list(acl_from_text(std::string(text).c_str()));
    return TakeList(list.acl, into);
}

int platform::ReadPermissions(const std::string& path, Permissions& into, struct stat* st)
{
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0)
        return errno;
    if (st)
        *st = found;
    into = Permissions::OfMode(found);
    const List list(acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
    // None, or a file system without lists: the mode bits say all.
    if (!list.acl && NoLists(errno))
        return 0;
    into.known = TakeList(list.acl, into);
    return 0;
}

int platform::ReadExactPermissions(int fd, const std::string& path, ExactPermissions& into)
{
    if (const int err = FileStepFault(FileStep::Permissions, path))
        return err;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    into.mode = st.st_mode & 07777;
    into.list.clear();
    const List list(ListOf(fd));
    if (!list.acl)
        return NoLists(errno) ? 0 : errno;
    return TextOf(list.acl, into.list);
}

int platform::GiveExactPermissions(int fd, const std::string& path, const ExactPermissions& perms)
{
    if (const int err = FileStepFault(FileStep::Permissions, path))
        return err;
    if (::fchmod(fd, perms.mode) != 0)
        return errno;
    if (perms.list.empty()) {
        // A file made in a folder with a default list took it: the mode is to say all.
        const int extended = acl_extended_fd(fd);
        if (extended == 0 || (extended < 0 && NoLists(errno)))
            return 0;
        if (extended < 0)
            return errno;
    }
    const List list(perms.list.empty() ? acl_from_mode(perms.mode) : acl_from_text(perms.list.c_str()));
    if (!list.acl)
        return errno ? errno : EINVAL;
    return acl_set_fd(fd, list.acl) == 0 ? 0 : errno;
}

int platform::NewFilePermissions(int dirFd, ExactPermissions& into)
{
    constexpr mode_t kAsked = 0666;
    into.list.clear();
    const List defaults(acl_get_file(ProcName(dirFd).c_str(), ACL_TYPE_DEFAULT));
    if (!defaults.acl && !NoLists(errno))
        return errno;
    if (!defaults.acl || acl_entries(defaults.acl) <= 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        into.mode = kAsked & ~mask;
        return 0;
    }
    // As the kernel makes the file's list of the folder's default one: the owner's and others' bits
    // within those asked, and the mask's (the owning group's, where there is no mask) too.
    acl_entry_t entry = nullptr, owner = nullptr, group = nullptr, mask = nullptr, other = nullptr;
    for (int got = acl_get_entry(defaults.acl, ACL_FIRST_ENTRY, &entry); got == 1;
         got = acl_get_entry(defaults.acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0)
            return errno ? errno : EINVAL;
        if (tag == ACL_USER_OBJ)
            owner = entry;
        else if (tag == ACL_GROUP_OBJ)
            group = entry;
        else if (tag == ACL_MASK)
            mask = entry;
        else if (tag == ACL_OTHER)
            other = entry;
    }
    acl_entry_t const groupBits = mask ? mask : group;
    if (!owner || !groupBits || !other || !Within(owner, kAsked >> 6 & 7) || !Within(groupBits, kAsked >> 3 & 7) ||
        !Within(other, kAsked & 7))
        return EINVAL;
    into.mode = BitsOf(owner) << 6 | BitsOf(groupBits) << 3 | BitsOf(other);
    return TextOf(defaults.acl, into.list);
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
