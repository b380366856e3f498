#pragma once
// Small helpers shared by the tests: a scratch folder, whole-file reads and writes, and the
// sections of a test file.

#include <filesystem>
#include <string>
#include <vector>

namespace testutil {

// Where the tests make their scratch folders: `preferred` (by default the system's temporary
// folder). Tests that run as root play another user too, who must reach those folders: there,
// where a folder above `preferred` lets no other user through (a temporary folder of the user's
// alone), the first of /var/tmp and /tmp that every user may pass through instead.
std::filesystem::path ScratchBase(const std::filesystem::path& preferred = std::filesystem::temp_directory_path());
// A folder in memory (a tmpfs) every user may pass through, where the system has one; else
// ScratchBase(). For a test that saves hundreds of times, whose outcome the disk does not decide:
// there a sync costs nothing.
std::filesystem::path MemoryScratchBase();

// A fresh folder under ScratchBase(), or under `base`, removed with the object.
class TempDir {
public:
    TempDir();
    explicit TempDir(const std::filesystem::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Points XDG_CACHE_HOME at a fresh folder for the object's life, so that converted code-table
// files land there and not in the user's cache.
class ScopedCacheHome {
public:
    ScopedCacheHome();
    ~ScopedCacheHome();
    ScopedCacheHome(const ScopedCacheHome&) = delete;
    ScopedCacheHome& operator=(const ScopedCacheHome&) = delete;
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
    bool m_had = false;
    std::string m_old;
};

std::string ReadFile(const std::string& path);
// The names in `folder`, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);
void WriteFile(const std::string& path, const std::string& bytes);
std::string DataPath(const std::string& name); // tests/data/<name>
std::string FixturePath(const std::string& name); // ../shared/fixtures/<name>, may not exist
long ResidentKilobytes(); // this process's resident size, for bounds on what a command may hold
bool UnderCi(); // the environment variable CI is set (and not empty)

// Gives `path` the access list `acl`, as `setfacl -m acl path` does (or, `whole`, as `setfacl
// --set`, which drops every entry it does not name): empty once it has it, else why not; `refused`
// where the file system keeps no access lists.
std::string SetAccessList(const std::string& path, const std::string& acl, bool& refused, bool whole = false);

// Who may read and write what `path` names (links followed), as the kernel keeps it: its owner,
// group and mode, and the entries of its own access list as the kernel stores them, where it has
// one ("owner 65534, group 4242, mode 0600, list u::rw-,u:4243:rw-,g::---,m::rw-,o::---"); "none"
// where nothing stands there.
std::string AccessOf(const std::string& path);

// `text` as a writer stores it: each "\n" after a "\r". The commit tests compare whole files of
// 100 KB many times over, so this copies runs, not characters.
std::string WithCrLf(const std::string& text);

// The record lines of `section` in a test file's bytes, none when it has no such section.
std::vector<std::string> SectionLines(const std::string& bytes, const std::string& section);
// A record line split at its pipes.
std::vector<std::string> Cells(const std::string& line);
// The bytes without `section`, its marker line included.
std::string WithoutSection(std::string bytes, const std::string& section);

} // namespace testutil

// Ends a test that needs a shared fixture (or the converter) which is absent: a skip on a
// developer's machine, a failure under CI, where a run with it skipped would pass untested.
#define SKIP_OR_FAIL_IF_ABSENT(present, what)                                                       \
    do {                                                                                            \
        if (!(present)) {                                                                           \
            if (testutil::UnderCi())                                                                \
                FAIL() << what << " absent, which CI must have";                                    \
            GTEST_SKIP() << what << " absent";                                                      \
        }                                                                                           \
    } while (false)

// Gives `path` the access list `acl` (testutil::SetAccessList), or ends the test: a skip where
// the file system keeps no access lists (a failure under CI, whose does), a failure where setfacl
// is missing (scripts/deps installs it) or refuses the list.
#define SET_ACCESS_LIST(path, acl)                                                                  \
    do {                                                                                            \
        bool refused_ = false;                                                                      \
        const std::string why_ = testutil::SetAccessList(path, acl, refused_);                      \
        SKIP_OR_FAIL_IF_ABSENT(!refused_, "access lists on the file system of " << (path));         \
        ASSERT_TRUE(why_.empty()) << why_;                                                          \
    } while (false)
