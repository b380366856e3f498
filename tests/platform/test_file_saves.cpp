// Saving over what a user's folder may hold: links, other users' files, folders that take no new
// file, pipes and devices; and a file saved alone killed at each step of its save.
#include "common/HighSpeedVideoData.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/Messages.h"
#include "platform/FileAccess.h"
#include "platform/StdioFile.h"

#include "KillAtStep.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_file_saves {

using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
using testutil::WithCrLf;

namespace {

constexpr uid_t kOther = 65534; // nobody

bool SaveAlone(const std::string& path, const std::string& text);

bool Save(const std::string& path, const char* text) { return SaveAlone(path, text); }

// Runs `body` in a child process as another user (when the tests run as root; else as the
// user running them) and returns its result.
int InChild(uid_t uid, const std::function<int()>& body)
{
    return killstep::InChild([&] {
        if (::geteuid() == 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0))
            return 100;
        return body();
    });
}

ino_t Inode(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// The names in `folder` that begin with `prefix`, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A test text of about `bytes` bytes ending in its END line; `mark` makes two texts differ.
std::string BigTestText(char mark, size_t bytes)
{
    std::string text = "----- MV5 -----\n----- TEST -----\n";
    for (int n = 1; text.size() < bytes; ++n)
        text += std::to_string(n) + "|" + std::string(70, mark) + "|12.5|01/02/2003\n";
    return text + "----- END -----\n";
}

// What the next load does first: reading a file of the folder finishes a commit a kill left.
void FinishLeftCommit(const std::string& path)
{
    ReadWholeFile(path.c_str(), false, [](CStdioFile&) {});
}

// A file saved alone, as the program saves one: a set of one.
bool SaveAlone(const std::string& path, const std::string& text)
{
    return WriteWholeFile(path.c_str(), [&](CStdioFile& out) { out.WriteString(text.c_str()); });
}

} // namespace

TEST(FileSaveTest, LinksAreFollowedAndStayLinks)
{
    TempDir dir;
    const std::string target = dir.file("target.mv5");
    WriteFile(target, "old\r\n");
    std::filesystem::create_symlink("target.mv5", dir.file("link.mv5"));
    ASSERT_TRUE(Save(dir.file("link.mv5"), "new\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.mv5")));
    EXPECT_EQ(ReadFile(target), "new\r\n");

    // A dangling link: the file is made where it points.
    std::filesystem::create_symlink(dir.file("sub/made.mv5"), dir.file("dangling.mv5"));
    std::filesystem::create_directory(dir.file("sub"));
    ASSERT_TRUE(Save(dir.file("dangling.mv5"), "made\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.mv5")));
    EXPECT_EQ(ReadFile(dir.file("sub/made.mv5")), "made\r\n");

    // Hard links: the file is written in place, so every name keeps showing it.
    std::filesystem::create_hard_link(target, dir.file("hard.mv5"));
    ASSERT_TRUE(Save(target, "both\n"));
    EXPECT_EQ(ReadFile(dir.file("hard.mv5")), "both\r\n");
    EXPECT_EQ(Inode(target), Inode(dir.file("hard.mv5")));

    // No temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5);
}

TEST(FileSaveTest, ModeOwnerAndGroupAreKept)
{
    TempDir dir;
    const std::string path = dir.file("kept.mv5");
    WriteFile(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), kOther, kOther), 0);
    }
    ASSERT_TRUE(Save(path, "new\n"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, kOther);
        EXPECT_EQ(st.st_gid, kOther);
    }
    EXPECT_EQ(ReadFile(path), "new\r\n");
}

TEST(FileSaveTest, ALongNameSaves)
{
    TempDir dir;
    const std::string path = dir.file(std::string(246, 'n') + ".mv5"); // 250 characters
    ASSERT_TRUE(Save(path, "long\n"));
    EXPECT_EQ(ReadFile(path), "long\r\n");
    ASSERT_TRUE(Save(path, "again\n"));
    EXPECT_EQ(ReadFile(path), "again\r\n");
    // In place too.
    std::filesystem::create_hard_link(path, dir.file("short.mv5"));
    ASSERT_TRUE(Save(path, "linked\n"));
    EXPECT_EQ(ReadFile(dir.file("short.mv5")), "linked\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(FileSaveTest, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    TempDir dir;
    const std::string folder = dir.file("locked");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/t.mv5";
    WriteFile(path, "old text\r\n");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kOther, kOther), 0);
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    EXPECT_EQ(InChild(kOther, [&] { return Save(path, "first\n") ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFile(path), "first\r\n");
    // As the program saves it: a set of one, which has nowhere to keep a copy either.
    EXPECT_EQ(InChild(kOther, [&] { return SaveAlone(path, "new\n") ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFile(path), "new\r\n");

    // A write that fails half way (here: a file size limit) puts the old bytes back.
    EXPECT_EQ(InChild(kOther,
                      [&] {
                          std::signal(SIGXFSZ, SIG_IGN);
                          const rlimit small {8, 8};
                          ::setrlimit(RLIMIT_FSIZE, &small);
                          return Save(path, "far too long for the limit\n") ? 1 : 0;
                      }),
              0);
    EXPECT_EQ(ReadFile(path), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    ::chmod(folder.c_str(), 0755);
}

// `into` with the list `acl` read as a load reads it ("": none; "damaged": one the system would not
// keep).
void TakeList(const std::string& acl, platform::Permissions& into)
{
    if (acl.empty())
        return;
    into.known = platform::ParseAccessList(acl == "damaged" ? "u::rwx,g::r-x" : acl, into);
}

// A list is taken only whole and as the system would keep it: one it would not (the kernel refuses
// to store such a list, and libacl's reader to make one) changes nothing of what was read, and tells
// that what it allows is not known.
TEST(FileSaveTest, AnAccessListIsReadWholeOrNotAtAll)
{
    const std::string good = "u::rwx,u:4243:r-x,g::r-x,g:4242:rwx,m::rwx,o::r--";
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"nothing", ""},
        {"an entry cut short", good.substr(0, good.size() - 4)},
        {"a bit past run", good + "x"},
        {"an unknown tag", good + ",z::r--"},
        {"a named entry without its bits", good + ",u:4244"},
        {"the owner twice", good + ",u::r--"},
        {"no others", "u::rwx,g::r-x"},
        {"no owning group", "u::rwx,o::r-x"},
        {"a named user twice", "u::rwx,u:4243:r-x,u:4243:rwx,g::r-x,m::rwx,o::r--"},
        {"a named group twice", "u::rwx,g::r-x,g:4242:r-x,g:4242:rwx,m::rwx,o::r--"},
        {"named entries without a mask", "u::rwx,u:4243:r-x,g::r-x,o::r--"},
        {"two masks", "u::rwx,g::r-x,m::rwx,m::r-x,o::r--"},
    };
    struct stat st {};
    st.st_mode = S_IFDIR | 0751;
    st.st_uid = 7;
    st.st_gid = 8;
    for (const auto& row : damaged) {
        SCOPED_TRACE(row.what);
        platform::Permissions read = platform::Permissions::OfMode(st);
        EXPECT_FALSE(platform::ParseAccessList(row.text, read));
        EXPECT_EQ(read.ownerBits, 7u);
        EXPECT_EQ(read.groupBits, 5u);
        EXPECT_EQ(read.otherBits, 1u);
        EXPECT_EQ(read.mask, 7u);
        EXPECT_TRUE(read.users.empty() && read.groups.empty());
    }
    platform::Permissions read = platform::Permissions::OfMode(st);
    ASSERT_TRUE(platform::ParseAccessList(good, read));
    EXPECT_EQ(read.owner, 7u);
    EXPECT_EQ(read.group, 8u);
    EXPECT_EQ(read.ownerBits, 7u);
    EXPECT_EQ(read.groupBits, 5u);
    EXPECT_EQ(read.otherBits, 4u);
    EXPECT_EQ(read.mask, 7u);
    EXPECT_EQ(read.users, (std::vector<std::pair<uid_t, unsigned>> {{4243, 5}}));
    EXPECT_EQ(read.groups, (std::vector<std::pair<gid_t, unsigned>> {{4242, 7}}));
}

// What the rule says a user may do to a folder and a file with an access list is what the system
// lets him: each user of the table, of his groups, asks the kernel in a child of his own.
TEST(FileSaveTest, AccessListsAreJudgedAsTheSystemJudgesThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const char* const lists[] = {
        "u::rwx,g::r-x,m::rwx,o::r-x",
        "u::rwx,u:65534:r-x,u:4243:rwx,g::rwx,g:4343:r-x,m::rwx,o::rwx",
        "u::r-x,u:4243:rwx,g::rwx,g:4343:rwx,m::r-x,o::r-x",
        "u::rwx,g::---,g:4343:-wx,g:4344:r--,m::rwx,o::rwx",
        "u::rw-,u:65534:r--,g::rw-,g:4242:r--,m::rw-,o::rw-",
    };
    // Each list on a folder (to make a file in) and on a file (to write), of each group; the files in
    // a folder every user may pass through, so that only their own lists decide.
    struct Target {
        std::string path, what;
        unsigned want;
        platform::Permissions read;
    };
    std::vector<Target> targets;
    std::filesystem::create_directory(dir.file("open"));
    ASSERT_EQ(::chmod(dir.file("open").c_str(), 0755), 0);
    for (const bool folder : {true, false}) {
        for (const char* list : lists) {
            for (const gid_t group : {gid_t {0}, gid_t {4242}, gid_t {4343}}) {
                Target target {dir.file((folder ? "f" : "open/t") + std::to_string(targets.size())),
                               std::string(folder ? "a folder" : "a file") + " of group " + std::to_string(group) + ", " + list,
                               folder ? platform::kMayWrite | platform::kMaySearch : platform::kMayWrite, {}};
                if (folder)
                    std::filesystem::create_directory(target.path);
                else
                    WriteFile(target.path, "old text\r\n");
                ASSERT_EQ(::chown(target.path.c_str(), folder ? 0 : 4243, group), 0);
                SET_ACCESS_LIST(target.path, list);
                ASSERT_EQ(platform::ReadPermissions(target.path, target.read), 0);
                ASSERT_TRUE(target.read.known);
                targets.push_back(std::move(target));
            }
        }
    }
    const struct {
        uid_t uid;
        std::vector<gid_t> groups;
    } users[] = {{kOther, {kOther}}, {kOther, {4242}}, {4243, {4242, 4343}}, {4243, {}},
                 {4244, {4343}},     {4244, {4343, 4344}}, {4245, {4242, 4344}}, {4245, {4344}}};
    for (const auto& user : users) {
        SCOPED_TRACE("user " + std::to_string(user.uid) + " of " + testing::PrintToString(user.groups));
        // What the system let him, a byte for each target, through a pipe.
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const int code = killstep::InChild([&] {
            if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(kOther) != 0 || ::setuid(user.uid) != 0)
                return 100;
            std::string lets;
            for (const Target& target : targets)
                lets += ::faccessat(AT_FDCWD, target.path.c_str(), target.want == platform::kMayWrite ? W_OK : W_OK | X_OK,
                                    AT_EACCESS) == 0
                            ? '1'
                            : '0';
            return ::write(pipe[1], lets.data(), lets.size()) == static_cast<ssize_t>(lets.size()) ? 0 : 101;
        });
        ::close(pipe[1]);
        std::string lets(targets.size(), '?');
        const ssize_t got = ::read(pipe[0], lets.data(), lets.size());
        ::close(pipe[0]);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(got, static_cast<ssize_t>(targets.size()));
        std::vector<gid_t> groups = user.groups;
        groups.push_back(kOther);
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(platform::Allows(targets[i].read, user.uid, groups, targets[i].want), lets[i] == '1') << targets[i].what;
    }
}

// Whether some user who may write a file may make no new file in its folder, by their owners,
// groups, modes and access lists, whoever asks: his save would write it over in place. nobody is of
// no group but his own; 4243 is no user the system knows, who may be of any group. A list is
// written as setfacl writes one ("u::rwx,u:65534:r-x,g::r-x,m::rwx,o::r-x"); none: the mode alone.
TEST(FileSaveTest, AFileIsOneASaveMayWriteOverInPlaceWhereAWriterOfItMayMakeNoFileInItsFolder)
{
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        const char* folderList;
        mode_t fileMode;
        uid_t fileOwner;
        gid_t fileGroup;
        const char* fileList;
        bool inPlace;
    } rows[] = {
        {"her own folder and file", 0755, 4243, 4243, "", 0644, 4243, 4243, "", false},
        {"a folder of the group, the file its to write", 02775, 0, 4242, "", 0664, 0, 4242, "", false},
        {"the owner's folder, the file the group's to write", 02755, 0, 4242, "", 0664, 0, 4242, "", true},
        {"a folder of the group, the file another group's to write", 02775, 0, 4242, "", 0664, 0, 4343, "", true},
        {"a file anyone may write, its folder its owner's alone", 0755, 0, 0, "", 0666, 0, 0, "", true},
        {"a file of nobody's in root's folder", 0755, 0, 0, "", 0644, kOther, kOther, "", true},
        {"a file of nobody's in a folder open to all", 01777, 0, 0, "", 0644, kOther, kOther, "", false},
        {"a file no one may write", 0755, 0, 0, "", 0444, kOther, kOther, "", false},
        {"the folder's owner may not write it, and may be of the file's group", 0555, 4243, 4242, "", 0664, 0, 4242, "",
         true},
        {"root's file, its folder its owner's alone", 0755, 0, 0, "", 0644, 0, 0, "", false},
        // The mode shows the mask as the group's bits: the list says what each may.
        {"a folder of the group whose list gives its group no write", 02775, 0, 4242, "u::rwx,g::r-x,m::rwx,o::r-x", 0664,
         0, 4242, "", true},
        {"a folder of the group whose list refuses nobody, who may write the file", 02775, 0, 4242,
         "u::rwx,u:65534:r-x,g::rwx,m::rwx,o::r-x", 0664, 0, 4242, "", true},
        {"a folder of the group whose list refuses nobody, who may not write the file", 02775, 0, 4242,
         "u::rwx,u:65534:r-x,g::rwx,m::rwx,o::r-x", 0664, 0, 4242, "u::rw-,u:65534:r--,g::rw-,m::rw-,o::r--", false},
        {"a folder open to a named group, the file that group's to write", 0755, 0, 0, "u::rwx,g::r-x,g:4343:rwx,m::rwx,o::r-x",
         0664, 0, 4343, "", false},
        {"a folder open to a named group within a mask that takes its write", 0755, 0, 0,
         "u::rwx,g::r-x,g:4343:rwx,m::r-x,o::r-x", 0664, 0, 4343, "", true},
        {"a file a named user may write, his own folder", 0755, 4243, 4243, "", 0644, 0, 0, "u::rw-,u:4243:rw-,g::r--,m::rw-,o::r--",
         false},
        {"a file a named user may write, in root's folder", 0755, 0, 0, "", 0644, 0, 0, "u::rw-,u:4243:rw-,g::r--,m::rw-,o::r--",
         true},
        {"a file a named user may write but for the mask", 0755, 0, 0, "", 0644, 0, 0, "u::rw-,u:4243:rw-,g::r--,m::r--,o::r--",
         false},
        {"a file of a named group's, the folder open to others but not to that group", 0757, 0, 0,
         "u::rwx,g::r-x,g:4343:r-x,m::r-x,o::rwx", 0644, 0, 0, "u::rw-,g::r--,g:4343:rw-,m::rw-,o::r--", true},
        {"a folder whose list is damaged", 01777, 0, 0, "damaged", 0644, kOther, kOther, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        struct stat folderSt {}, fileSt {};
        folderSt.st_mode = S_IFDIR | row.folderMode;
        folderSt.st_uid = row.folderOwner;
        folderSt.st_gid = row.folderGroup;
        fileSt.st_mode = S_IFREG | row.fileMode;
        fileSt.st_uid = row.fileOwner;
        fileSt.st_gid = row.fileGroup;
        platform::Permissions folder = platform::Permissions::OfMode(folderSt), file = platform::Permissions::OfMode(fileSt);
        TakeList(row.folderList, folder);
        TakeList(row.fileList, file);
        EXPECT_EQ(platform::WrittenInPlace(folder, file, platform::Writer::AnyUser), row.inPlace);
    }
}

// A file saved alone (a set of one), in place (it has a second name) and by rename, over a longer
// and over a shorter text: its save killed at each of its steps. Once the next load has finished
// what a kill left, the file holds the old or the new text, whole, under both its names. In place,
// a kill part way through the copy of the new text over the old one (where the file size limit
// cuts the copy, as a kill there would) is no step's: the load changes nothing and says which
// text the file holds and where the other is kept. The next save takes away what the kills left.
TEST(FileSaveTest, KilledSavesOfAFileAloneLeaveTheOldOrTheNewText)
{
    const std::string texts[2] = {BigTestText('a', 30 << 10), BigTestText('b', 40 << 10)};
    for (const bool inPlace : {true, false}) {
        for (const bool longer : {true, false}) {
            const std::string &oldText = texts[!longer], &newText = texts[longer];
            const std::string oldStored = WithCrLf(oldText), newStored = WithCrLf(newText);
            SCOPED_TRACE(std::string(inPlace ? "in place" : "by rename") + (longer ? ", longer" : ", shorter"));
            TempDir dir;
            const std::string path = dir.file("t.mv5"), other = dir.file("other.mv5");
            auto save = [&] { return SaveAlone(path, newText) ? 0 : 1; };
            // After a kill: whether the file holds the new text.
            auto holdsNew = [&] {
                FinishLeftCommit(path);
                const std::string now = ReadFile(path);
                EXPECT_TRUE(now == oldStored || now == newStored) << "neither text, whole";
                if (inPlace) {
                    EXPECT_EQ(Inode(path), Inode(other)) << "the second name lost";
                }
                return now == newStored;
            };
            auto layOld = [&] {
                WriteFile(path, oldStored);
                if (inPlace && !std::filesystem::exists(other))
                    std::filesystem::create_hard_link(path, other);
            };
            int old = 0, fresh = 0;
            for (killstep::EveryStep kill; kill.Next();) {
                layOld();
                const int code = kill.Save(save);
                const bool isNew = holdsNew();
                if (code != killstep::kKilled) {
                    EXPECT_EQ(code, 0);
                    EXPECT_TRUE(isNew) << "a save that ran to its end";
                } else {
                    (isNew ? fresh : old) += 1;
                }
            }
            EXPECT_GT(old, 0);
            EXPECT_GT(fresh, 0);
            if (inPlace) {
                for (const size_t cut : {oldStored.size() / 2, oldStored.size() + 7, newStored.size() - 1}) {
                    if (cut >= newStored.size())
                        continue;
                    SCOPED_TRACE("the copy cut after " + std::to_string(cut) + " bytes");
                    layOld();
                    const int code = killstep::KilledWhere(
                        [cut](filecommit::SaveStep step, const std::string& at) {
                            if (step == filecommit::SaveStep::Rename && at.ends_with("/t.mv5")) {
                                std::signal(SIGXFSZ, [](int) { ::_exit(killstep::kKilled); });
                                const rlimit limit {cut, cut};
                                ::setrlimit(RLIMIT_FSIZE, &limit);
                            }
                            return 0;
                        },
                        save);
                    EXPECT_EQ(code, killstep::kKilled);
                    const std::string cutShort = ReadFile(path);
                    EXPECT_TRUE(cutShort != oldStored && cutShort != newStored) << "the copy was not cut part way";
                    // No step of the save leaves it so, nor can its bytes tell it from the user's:
                    // the load changes nothing and says what the file holds and where the texts are.
                    platform::MessageRecorder messages;
                    FinishLeftCommit(path);
                    EXPECT_EQ(ReadFile(path), cutShort) << "a torn file finished as if it were the save's";
                    EXPECT_EQ(Inode(path), Inode(other));
                    ASSERT_EQ(messages.count(), 1);
                    EXPECT_NE(messages.last().text.find(path + ": neither save (the interrupted save's text is kept in "),
                              std::string::npos)
                        << messages.last().text;
                }
            }

            ASSERT_TRUE(SaveAlone(path, "last\n"));
            EXPECT_EQ(ReadFile(path), "last\r\n");
            EXPECT_EQ(Names(dir.path(), ".mv-"), std::vector<std::string>{});
        }
    }
}

TEST(FileSaveTest, ASaveRemovesOnlyDeadSavesTemporaryFiles)
{
    TempDir dir;
    WriteFile(dir.file("victim"), "keep\n");
    WriteFile(dir.file(".mv-Ab3xY9"), "dead save"); // lock free: a save that died
    WriteFile(dir.file(".mv-L0cked"), "live save");
    const int live = ::open(dir.file(".mv-L0cked").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    std::filesystem::create_symlink(dir.file("victim"), dir.file(".mv-link01"));
    std::filesystem::create_directory(dir.file(".mv-dir001"));
    ASSERT_EQ(::mkfifo(dir.file(".mv-fifo01").c_str(), 0600), 0);
    for (const char* name : {".mv-short", "x.mv-Ab3xY9", ".mv-Ab3xY9.mv5", ".mv-Ab3_Y9"})
        WriteFile(dir.file(name), "not ours");

    ASSERT_TRUE(SaveAlone(dir.file("t.mv5"), "new\n"));
    ::close(live);
    EXPECT_EQ(Names(dir.path(), ""),
              (std::vector<std::string>{".mv-Ab3_Y9", ".mv-Ab3xY9.mv5", ".mv-L0cked", ".mv-dir001", ".mv-fifo01",
                                        ".mv-link01", ".mv-short", "t.mv5", "victim", "x.mv-Ab3xY9"}));
    EXPECT_EQ(ReadFile(dir.file("victim")), "keep\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(".mv-link01")));

    // Its lock now free, the next save takes it too.
    ASSERT_TRUE(SaveAlone(dir.file("t.mv5"), "again\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.file(".mv-L0cked")));
}

TEST(FileSaveTest, APipeOrADeviceIsRefusedWithTheCauseCode)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe.mv5");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, dir.file("to-pipe.mv5"));
    for (const std::string& path : {fifo, dir.file("to-pipe.mv5"), std::string("/dev/null")}) {
        CFileException e;
        CStdioFile out;
        EXPECT_FALSE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &e)) << path;
        EXPECT_EQ(e.m_cause, CFileException::accessDenied) << path;
        platform::MessageRecorder recorder;
        EXPECT_FALSE(Save(path, "x\n")) << path;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(FileSaveTest, AFileLargerThanAnyTestIsRefusedUnread)
{
    TempDir dir;
    const std::string path = dir.file("huge.mv5");
    WriteFile(path, "----- MV5 -----\r\n");
    std::filesystem::resize_file(path, 100ull << 30); // sparse: costs no disk
    CFileException e;
    CStdioFile in;
    EXPECT_FALSE(in.Open(path.c_str(), CFile::modeRead, &e));
    platform::MessageRecorder recorder;
    ShowCantOpenFile(path.c_str(), e);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().text,
              "Can't open file " + path + ": it is larger than 256 MB, more than any test file holds.\n");

    // Through a reader: the one message, nothing read, no abort.
    recorder.clear();
    CHighSpeedVideoData data;
    EXPECT_FALSE(data.LoadHsvdFile(path.c_str(), true));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.last().caption, "Error");
    EXPECT_NE(recorder.last().text.find("larger than 256 MB"), std::string::npos);
}

TEST(MessageCapTest, AFileShowsTenProblemsThenHowManyMore)
{
    TempDir dir;
    const std::string path = dir.file("bad.mv5");
    WriteFile(path, "x\n");
    platform::MessageRecorder recorder;
    recorder.setNextAnswer(IDOK);
    {
        CStdioFile in;
        ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead));
        for (int i = 1; i <= 25; ++i)
            MessageBoxA(nullptr, ("problem " + std::to_string(i)).c_str(), "Error", MB_OK);
        // A question is always asked, and does not count.
        recorder.setNextAnswer(IDNO);
        EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Warning", MB_YESNO), IDNO);
        // A second file read meanwhile has a count of its own.
        const std::string other = dir.file("other.hs5");
        WriteFile(other, "y\n");
        CStdioFile second;
        ASSERT_TRUE(second.Open(other.c_str(), CFile::modeRead));
        MessageBoxA(nullptr, "other problem", "Error", MB_OK);
        EXPECT_TRUE(in.Close()); // the first file ends before the second
        MessageBoxA(nullptr, "other problem 2", "Error", MB_OK);
    }
    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[9], "problem 10");
    EXPECT_EQ(texts[10], "Go on?");
    EXPECT_EQ(texts[11], "other problem");
    EXPECT_EQ(texts[12], "15 more problems were found in " + path + ".");
    EXPECT_EQ(texts[13], "other problem 2");
}

TEST(MessageCapTest, AReaderOfHundredsOfBadLinesKeepsItsDataAndShowsElevenBoxes)
{
    TempDir dir;
    const std::string path = dir.file("bad.hs5");
    std::string text = "----- HSVD -----\n1|R|1.5|v|c\n";
    for (int i = 0; i < 300; ++i)
        text += "bad|line\n";
    text += "2|R|2|w|d\n----- END -----\n";
    WriteFile(path, text);
    platform::MessageRecorder recorder;
    CHighSpeedVideoData data;
    ASSERT_TRUE(data.LoadHsvdFile(path.c_str(), true));
    EXPECT_EQ(data.CameraCount(), 302); // the lines are kept as read, as before
    ASSERT_EQ(recorder.count(), 11);
    EXPECT_EQ(recorder.last().text, "290 more problems were found in " + path + ".");
    EXPECT_EQ(recorder.last().caption, "Error");
}

// A file of another user's open to all, in a folder open to all: another user saves over it in
// place (a replacement could not give it back to its owner), and it keeps its owner and mode,
// though only its owner may give it the time a commit gives the files it writes.
TEST(FileSaveTest, AFileOfAnotherOwnerOpenToAllIsSavedOverInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file another owner";
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string path = dir.file("t.mv5");
    WriteFile(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const ino_t inode = Inode(path);
    const int code = InChild(kOther, [&] {
        platform::MessageRecorder boxes;
        return Save(path, "new\n") && boxes.count() == 0 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "saved without a box";
    EXPECT_EQ(ReadFile(path), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(Names(dir.path(), ".mv-"), std::vector<std::string> {});
}

} // namespace test_file_saves
