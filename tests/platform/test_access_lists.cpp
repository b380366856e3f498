// A file's permissions carried over to a file that stands in for it, and those a file a save makes
// gets, each held against what the kernel itself keeps: the mode and the list's own entries.
#include "platform/FileAccess.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace test_access_lists {

using testutil::TempDir;

namespace {

// A file made as a save makes its hidden files: the user's alone, in `folder`.
int MadeAsASaveMakesThem(const std::string& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// The umask while the object lives.
struct Umask {
    mode_t was;
    explicit Umask(mode_t mask) : was(::umask(mask)) {}
    ~Umask() { ::umask(was); }
};

} // namespace

// A file given another's permissions lets exactly the same users do the same: its mode (the
// set-group bit too) and its list, where it has one, whatever list it took from its folder's default
// one when it was made, which goes where the other has none.
TEST(AccessListTest, AFileGivenAnothersPermissionsLetsTheSameUsersDoTheSame)
{
    const struct {
        const char* what;
        mode_t mode;
        const char* list; // as setfacl -m takes it; "": none
    } rows[] = {
        {"no list", 0640, ""},
        {"no list, the set-group bit", 02750, ""},
        {"named users, the group none", 0600, "u:4243:rw,u:4244:r"},
        {"a named group within a mask narrower than the group", 0660, "g:4242:r,m::r"},
        {"a named user with all, a named group with nothing", 0644, "u:4243:rwx,g:4343:-"},
    };
    for (const bool inherits : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (inherits ? ", made in a folder with a default list" : ""));
            TempDir dir;
            const std::string from = dir.file("from.hs5"), into = dir.file(".mv-made01");
            testutil::WriteFile(from, "old\r\n");
            ASSERT_EQ(::chmod(from.c_str(), row.mode), 0);
            if (*row.list)
                SET_ACCESS_LIST(from, row.list);
            if (inherits)
                SET_ACCESS_LIST(dir.path().string(), "d:u:4245:rwx,d:g:4343:rw");
            // Read as a save reads a member it has not opened: through a descriptor of its place.
            const int source = ::open(from.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            const int made = MadeAsASaveMakesThem(into);
            ASSERT_GE(source, 0);
            ASSERT_GE(made, 0);
            platform::ExactPermissions read, again;
            EXPECT_EQ(platform::ReadExactPermissions(source, from, read), 0);
            EXPECT_EQ(read.list.empty(), *row.list == '\0') << read.list;
            EXPECT_EQ(platform::GiveExactPermissions(made, into, read), 0);
            EXPECT_EQ(testutil::AccessOf(into), testutil::AccessOf(from));
            EXPECT_EQ(platform::ReadExactPermissions(made, into, again), 0);
            EXPECT_EQ(again, read);
            ::close(source);
            ::close(made);
        }
    }
}

// What a save gives a file it makes where none stood is what the kernel gives a file made there for
// reading and writing by all: by the folder's default list where it has one (even one of the mode's
// entries alone, where the umask is not asked), else by the umask.
TEST(AccessListTest, AFileASaveMakesGetsWhatANewFileGetsInItsFolder)
{
    const char* const defaults[] = {
        "",
        "d:u::rwx,d:g::r-x,d:o::r-x",
        "d:u:4243:rw,d:g:4242:rwx",
        "d:u:4243:rwx,d:g::rwx,d:m::r--,d:o::rwx",
        "d:u::r,d:g:4343:rw,d:g::-,d:m::rwx,d:o::-",
    };
    for (const mode_t mask : {mode_t {022}, mode_t {077}}) {
        const Umask umask(mask);
        for (const char* list : defaults) {
            SCOPED_TRACE(std::string("default list \"") + list + "\", umask 0" + std::to_string(mask >> 3) +
                         std::to_string(mask & 7));
            TempDir dir;
            if (*list)
                SET_ACCESS_LIST(dir.path().string(), list);
            const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(folder, 0);
            platform::ExactPermissions fresh;
            ASSERT_EQ(platform::NewFilePermissions(folder, fresh), 0);
            ::close(folder);
            const std::string made = dir.file(".mv-made01"), plain = dir.file("plain.hs5");
            const int fd = MadeAsASaveMakesThem(made);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(platform::GiveExactPermissions(fd, made, fresh), 0);
            ::close(fd);
            const int other = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            ASSERT_GE(other, 0);
            ::close(other);
            EXPECT_EQ(testutil::AccessOf(made), testutil::AccessOf(plain));
        }
    }
}

} // namespace test_access_lists
