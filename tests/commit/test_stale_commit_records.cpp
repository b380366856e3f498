// What an interrupted save of one test leaves in a folder, met after the user has changed that
// test's files by other means (an editor, a copy from a backup): a record must never put an older
// save over the user's newer files, nor change their mode or owner; a load of another test in the
// folder must not touch them at all; and the load of the test tells once, naming each file once,
// what it could not act on, until a later save of the test ends it.
#include "commit/SetCommit.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/StdioFile.h"

#include "FolderCopies.h"
#include "KillAtStep.h"
#include "SharedFolders.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_stale_commit_records {

using FileStep = filecommit::SaveStep;
using sharedfolders::Records;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

const char* const kExts[] = {"mv5", "hs5", "ip5"};
constexpr int kHs5 = 1, kIp5 = 2;
// Only root can give a file another owner; the owner checks need one.
constexpr uid_t kOtherOwner = 65534;
constexpr mode_t kUserMode = 0600;

bool AsRoot() { return ::geteuid() == 0; }

// A test of three files in `folder`: save 0 is written as the old set, later saves through a set.
struct TestFiles {
    std::filesystem::path folder;
    std::string name;

    std::string Path(int f) const { return (folder / (name + "." + kExts[f])).string(); }
    std::vector<std::string> Paths() const { return {Path(0), Path(1), Path(2)}; }
    std::string Line(int save, int f) const { return name + " save " + std::to_string(save) + " " + kExts[f]; }
    std::string Text(int save, int f) const { return Line(save, f) + "\n"; }
    // As the writer puts it on the disk.
    std::string OnDisk(int save, int f) const { return Line(save, f) + "\r\n"; }
    bool Save(int save, CString* warning = nullptr) const
    {
        CFileSet set;
        for (int f = 0; f < 3; ++f)
            WriteWholeFile(Path(f).c_str(), [&](CStdioFile& file) { file.WriteString(Text(save, f).c_str()); }, &set);
        const bool committed = set.Commit();
        if (warning)
            *warning = set.Warning();
        return committed;
    }
    // Load Test: each file read as the sheets read it.
    void Load() const
    {
        for (int f = 0; f < 3; ++f)
            ReadWholeFile(Path(f).c_str(), false, [](CStdioFile&) {});
    }
};

std::string UserText(int f) { return std::string("the user's own ") + kExts[f] + "\r\n"; }

struct FileState {
    std::string bytes;
    mode_t mode;
    uid_t uid;
    ino_t ino;
    bool operator==(const FileState&) const = default;
};

std::map<std::string, FileState> Snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        files[entry.path().filename().string()] = {ReadFile(entry.path().string()), st.st_mode, st.st_uid, st.st_ino};
    }
    return files;
}

// The names made, removed or changed between two snapshots.
std::vector<std::string> Differences(const std::map<std::string, FileState>& before,
                                     const std::map<std::string, FileState>& after)
{
    std::vector<std::string> names;
    for (const auto& [name, state] : before) {
        const auto now = after.find(name);
        if (now == after.end() || !(now->second == state))
            names.push_back(name);
    }
    for (const auto& [name, state] : after)
        if (!before.contains(name))
            names.push_back(name);
    return names;
}

// The files a load's box says do not all hold one save, each line's path.
std::vector<std::string> WarnedFiles(const platform::MessageRequest& box)
{
    return sharedfolders::NamedPaths(box, sharedfolders::kInterruptedHead);
}

// A load shows one box at most, naming only files of `test`, each once.
void ExpectOneBoxAtMost(const platform::MessageRecorder& messages, const TestFiles& test)
{
    EXPECT_LE(messages.count(), 1) << testing::PrintToString(messages.texts());
    const std::vector<std::string> mayName = test.Paths();
    for (const platform::MessageRequest& box : messages.messages()) {
        std::vector<std::string> named = WarnedFiles(box);
        for (const std::string& path : named)
            EXPECT_NE(std::find(mayName.begin(), mayName.end(), path), mayName.end()) << path << " named";
        std::sort(named.begin(), named.end());
        EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end()) << "a file named twice: " << box.text;
    }
}

// The member's mode and owner as the user leaves them.
bool GiveUsersModeAndOwner(int fd)
{
    return ::fchmod(fd, kUserMode) == 0 && (!AsRoot() || ::fchown(fd, kOtherOwner, static_cast<gid_t>(-1)) == 0);
}

bool WriteUserFile(int fd, const std::string& text)
{
    const bool done = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                      GiveUsersModeAndOwner(fd);
    return fd >= 0 && ::close(fd) == 0 && done;
}

enum class Change { None, Rename, InPlace, Remake, SameSizeTimeKept };

// The user's own text put in `path` by means other than the program; false where the change
// cannot be made now (nothing there to rewrite). A same-size edit makes its own text of what the
// file holds, in `text`.
bool ChangeByUser(Change change, const std::string& path, std::string& text)
{
    switch (change) {
    case Change::None:
        return true;
    case Change::SameSizeTimeKept: {
        if (!std::filesystem::exists(path))
            return false;
        text = foldercopies::SameSizeEdit(ReadFile(path));
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool given = fd >= 0 && GiveUsersModeAndOwner(fd); // which leaves the time
        return fd >= 0 && ::close(fd) == 0 && given && foldercopies::EditKeepingTime(path, text);
    }
    case Change::Rename: {
        // As an editor saves: a new file beside, renamed over.
        const std::string beside = path + ".edit";
        return WriteUserFile(::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kUserMode), text) &&
               ::rename(beside.c_str(), path.c_str()) == 0;
    }
    case Change::InPlace:
        return std::filesystem::exists(path) &&
               WriteUserFile(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC), text);
    case Change::Remake:
        ::unlink(path.c_str());
        return WriteUserFile(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kUserMode), text);
    }
    return false;
}

void ExpectUsersModeAndOwner(const std::string& path)
{
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 07777, kUserMode) << path;
    if (AsRoot()) {
        EXPECT_EQ(st.st_uid, kOtherOwner) << path;
    }
}

// Which save member `f` of `u` holds: 0 the old one (also where the old set lacks it and it is
// absent), 1 the killed one, -1 neither whole.
int HeldSave(const TestFiles& u, int f, bool oldHasIp5)
{
    if (!std::filesystem::exists(u.Path(f)))
        return f == kIp5 && !oldHasIp5 ? 0 : -1;
    const std::string bytes = ReadFile(u.Path(f));
    return bytes == u.OnDisk(0, f) && (f != kIp5 || oldHasIp5) ? 0 : bytes == u.OnDisk(1, f) ? 1 : -1;
}

// A save of the test, whatever records a kill left, is saved whole; a load after it tells nothing
// and no record of it stays.
void ExpectASaveEndsEveryRecord(const TestFiles& test, int save)
{
    platform::MessageRecorder messages;
    CString warning;
    EXPECT_TRUE(test.Save(save, &warning));
    EXPECT_EQ(warning, CString()) << "nothing else ran";
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(ReadFile(test.Path(f)), test.OnDisk(save, f));
    messages.clear();
    test.Load();
    EXPECT_EQ(messages.count(), 0) << "after a save: " << testing::PrintToString(messages.texts());
    EXPECT_EQ(Records(test.folder), std::vector<std::string> {}) << "after a save";
}

// A test's folder and, beside it, a folder the user keeps files in that the test's links lead to.
struct TestAndStore {
    testutil::TempDir dir;
    std::filesystem::path folder = dir.path() / "d", store = dir.path() / "store";
    TestAndStore()
    {
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(store);
    }
};

} // namespace

// A save of `u` killed at each of its steps (forward, or while it puts back a failed commit), the
// user's change to one member after the kill, then Load Test of `t` beside it, Load Test of `u`
// and a new save of `u`.
TEST(StaleCommitRecordTest, ARecordActsOnlyForItsOwnTestAndNeverOverTheUsersChange)
{
    struct Row {
        const char* what;
        Change change;
        int member; // the one changed, of the user's mode (and owner) before the save where it exists
        bool oldHasIp5;
        bool putBack; // the rename of u.hs5 fails: the kills fall while the commit puts back
    };
    const Row rows[] = {
        {"no change", Change::None, kHs5, true, false},
        {"u.hs5 replaced by a rename", Change::Rename, kHs5, true, false},
        {"u.hs5 rewritten in place", Change::InPlace, kHs5, true, false},
        {"u.hs5 deleted and made anew", Change::Remake, kHs5, true, false},
        {"u.ip5, new in the save, made by the user", Change::Remake, kIp5, false, false},
        {"put back, no change", Change::None, kHs5, false, true},
        {"put back, u.ip5, new in the save, made by the user", Change::Remake, kIp5, false, true},
        {"u.hs5 edited at its size, its time kept", Change::SameSizeTimeKept, kHs5, true, false},
        {"u.mv5 edited at its size, its time kept", Change::SameSizeTimeKept, 0, true, false},
        {"put back, u.hs5 edited at its size, its time kept", Change::SameSizeTimeKept, kHs5, true, true},
        {"put back, u.ip5, new in the save, edited at its size, its time kept", Change::SameSizeTimeKept, kIp5,
         false, true},
    };
    // Where the row puts back, the rename of u.hs5 fails, and the kills are counted from there.
    const filecommit::StepHook failRename = [failed = false](FileStep step, const std::string& path) mutable {
        if (failed)
            return 0;
        failed = step == FileStep::Rename && path.ends_with("/u.hs5");
        return failed ? EIO : 0;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (killstep::EveryStep kill(row.putBack ? failRename : nullptr, row.putBack); kill.Next();) {
            testutil::TempDir dir;
            const TestFiles t {dir.path(), "t"}, u {dir.path(), "u"};
            for (int f = 0; f < 3; ++f) {
                WriteFile(t.Path(f), t.OnDisk(0, f));
                if (f != kIp5 || row.oldHasIp5)
                    WriteFile(u.Path(f), u.OnDisk(0, f));
            }
            const std::string member = u.Path(row.member);
            if (std::filesystem::exists(member)) {
                const int fd = ::open(member.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_TRUE(fd >= 0 && GiveUsersModeAndOwner(fd) && ::close(fd) == 0);
            }

            const int code = kill.Save([&] { return u.Save(1) ? 0 : 1; });
            if (code != killstep::kKilled) {
                EXPECT_EQ(code, row.putBack ? 1 : 0);
                break;
            }
            std::string userText = UserText(row.member);
            if (!ChangeByUser(row.change, member, userText))
                continue;

            const auto before = Snapshot(dir.path());
            {
                platform::MessageRecorder messages;
                t.Load();
                EXPECT_EQ(Differences(before, Snapshot(dir.path())), std::vector<std::string> {})
                    << "the load of t changed these files";
                ExpectOneBoxAtMost(messages, t);
            }
            {
                platform::MessageRecorder messages;
                u.Load();
                if (row.change == Change::None) {
                    const int first = HeldSave(u, 0, row.oldHasIp5);
                    for (int f = 0; f < 3; ++f)
                        EXPECT_TRUE(first != -1 && HeldSave(u, f, row.oldHasIp5) == first)
                            << "not one whole set: " << u.Path(f);
                    EXPECT_EQ(messages.count(), 0);
                    EXPECT_EQ(Records(dir.path()), std::vector<std::string> {});
                } else {
                    EXPECT_EQ(ReadFile(member), userText) << "the user's change is lost";
                    for (int f = 0; f < 3; ++f) {
                        if (f != row.member) {
                            EXPECT_NE(HeldSave(u, f, row.oldHasIp5), -1) << u.Path(f) << " not whole";
                        }
                    }
                    ExpectOneBoxAtMost(messages, u);
                }
                if (std::filesystem::exists(member))
                    ExpectUsersModeAndOwner(member);
            }
            ExpectASaveEndsEveryRecord(u, 2);
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(ReadFile(t.Path(f)), t.OnDisk(0, f));
        }
    }
    if (!AsRoot())
        std::cout << "[   NOTE   ] owners not checked: a file of another owner needs root\n";
}

// Two killed saves of `u` leave two records naming the same files, the first one's files of two
// saves, both left alone by the load (the first one out of date through the user's change, or a
// folder that takes no change while the load looks): its one box names each file once. A later
// save of `u` ends both.
TEST(StaleCommitRecordTest, TwoRecordsLeftAloneNameEachFileOnce)
{
    auto noChanges = [](FileStep step, const std::string&) {
        return step == FileStep::Rename || step == FileStep::PutBack ? EROFS : 0;
    };
    for (const bool changedBetween : {true, false}) {
        SCOPED_TRACE(changedBetween ? "u.hs5 changed between the saves" : "no change");
        testutil::TempDir dir;
        const TestFiles u {dir.path(), "u"};
        for (int f = 0; f < 3; ++f)
            WriteFile(u.Path(f), u.OnDisk(0, f));
        auto saving = [&u](int save) { return [&u, save] { return u.Save(save) ? 0 : 1; }; };
        // Killed after its first rename: the files hold two saves.
        int renames = 0;
        ASSERT_EQ(killstep::KilledWhere(
                      [&renames](FileStep step, const std::string&) {
                          return step == FileStep::Rename && ++renames == 2 ? killstep::kKill : 0;
                      },
                      saving(1)),
                  killstep::kKilled);
        std::string userText = UserText(kHs5);
        ASSERT_TRUE(ChangeByUser(changedBetween ? Change::Rename : Change::None, u.Path(kHs5), userText));
        // The second save does not finish the first one's commit, and is killed once its own
        // record stands.
        bool ownRecord = false;
        ASSERT_EQ(killstep::KilledWhere(
                      [&](FileStep step, const std::string& path) {
                          ownRecord = ownRecord || step == FileStep::Record;
                          return !ownRecord ? noChanges(step, path) : step == FileStep::Rename ? killstep::kKill : 0;
                      },
                      saving(2)),
                  killstep::kKilled);
        ASSERT_EQ(Records(dir.path()).size(), 2u);
        {
            platform::MessageRecorder messages;
            filecommit::SetStepHook(noChanges);
            u.Load();
            filecommit::SetStepHook(nullptr);
            ASSERT_EQ(messages.count(), 1) << testing::PrintToString(messages.texts());
            std::vector<std::string> named = WarnedFiles(messages.last()), all = u.Paths();
            std::sort(named.begin(), named.end());
            std::sort(all.begin(), all.end());
            EXPECT_EQ(named, all);
        }
        ExpectASaveEndsEveryRecord(u, 3);
    }
}

// A save of `u` killed at each of its steps, then the folder copied as a whole, by bytes (cp -a)
// or by hard links (cp -al). A record acts only in the folder it was written in, on the very files
// its commit left: in the original after cp -a the load finishes or puts back the save without a
// word and leaves nothing of it. In a copy, and in both folders after cp -al (the record has a
// second name), the record changes no member: a set of one save loads without a word, one of two
// is told, naming each file, and a later save of `u` ends the record.
TEST(StaleCommitRecordTest, ARecordActsOnlyInTheFolderItWasWrittenInAndNotInACopy)
{
    for (const bool hardLinks : {false, true}) {
        SCOPED_TRACE(hardLinks ? "cp -al" : "cp -a");
        for (killstep::EveryStep kill; kill.Next();) {
            testutil::TempDir dir;
            const std::filesystem::path original = dir.path() / "d", copy = dir.path() / "d.copy";
            std::filesystem::create_directory(original);
            const TestFiles u {original, "u"};
            for (int f = 0; f < 3; ++f)
                WriteFile(u.Path(f), u.OnDisk(0, f));
            const int code = kill.Save([&] { return u.Save(1) ? 0 : 1; });
            if (code != killstep::kKilled) {
                EXPECT_EQ(code, 0);
                break;
            }
            const bool recorded = !Records(original).empty();
            foldercopies::CopyFolder(original, copy, hardLinks);
            for (const std::filesystem::path& folder : {copy, original}) {
                SCOPED_TRACE(folder.filename().string());
                const TestFiles loaded {folder, "u"};
                const bool acts = recorded && folder == original && !hardLinks;
                std::vector<std::string> before;
                for (const std::string& path : loaded.Paths())
                    before.push_back(ReadFile(path));
                platform::MessageRecorder messages;
                loaded.Load();
                const int first = HeldSave(loaded, 0, true);
                bool whole = first != -1;
                for (int f = 1; f < 3; ++f)
                    whole = whole && HeldSave(loaded, f, true) == first;
                if (!recorded || acts) {
                    EXPECT_TRUE(whole) << "not one whole set";
                    EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
                    EXPECT_EQ(Records(folder), std::vector<std::string> {});
                    if (recorded) {
                        EXPECT_EQ(testutil::FolderNames(folder), (std::vector<std::string> {"u.hs5", "u.ip5", "u.mv5"}));
                    }
                    continue;
                }
                for (int f = 0; f < 3; ++f)
                    EXPECT_EQ(ReadFile(loaded.Path(f)), before[static_cast<size_t>(f)]) << "the record changed " << f;
                if (whole) {
                    EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
                } else {
                    ASSERT_EQ(messages.count(), 1);
                    std::vector<std::string> named = WarnedFiles(messages.last()), all = loaded.Paths();
                    std::sort(named.begin(), named.end());
                    std::sort(all.begin(), all.end());
                    EXPECT_EQ(named, all);
                }
            }
            ExpectASaveEndsEveryRecord(TestFiles {copy, "u"}, 2);
        }
    }
}

// The records of a commit of several folders name each other, each folder by its place and by
// which folder it is; a record of an earlier version knows the folders by their place alone, or, of
// one folder, names none; a damaged list of others makes the text no record at all.
TEST(StaleCommitRecordTest, ARecordNamesTheOtherFoldersRecordsOrIsNoRecord)
{
    const std::vector<filecommit::Entry> entries {{"t.hs5", ".mv-aaaaaa", ".mv-bbbbbb", false}};
    const std::vector<filecommit::Sibling> siblings {{"../store", "cccccc", true, 2049, 131075, 2049},
                                                     {"../../x y/z", "D3d3D3", true, 18446744073709551615ull, 7, 2049}};
    std::vector<filecommit::Entry> read;
    std::vector<filecommit::Sibling> others {{"stale", "zzzzzz"}};
    const std::string writer = "0b6f3c1e-7a52-4d0e-9d1c-5be1f6a0d2c4 4242 987654";
    std::string by = "stale";
    filecommit::OwnNames own {"stale", "stale"};
    filecommit::RecordState state = filecommit::RecordState::Named;
    ASSERT_TRUE(filecommit::DecodeRecord(
        filecommit::EncodeRecord(entries, siblings, writer, filecommit::RecordState::Undo, {".mv-eeeeee", ".mv-ffffff"}),
        read, &others, &by, &state, &own));
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[1].folder, "../../x y/z");
    EXPECT_EQ(others[1].letters, "D3d3D3");
    EXPECT_TRUE(others[0].known && others[1].known);
    EXPECT_EQ(others[0].dev, 2049u);
    EXPECT_EQ(others[0].ino, 131075u);
    EXPECT_EQ(others[1].dev, static_cast<dev_t>(18446744073709551615ull));
    EXPECT_EQ(others[1].ino, 7u);
    EXPECT_EQ(others[1].hereDev, 2049u);
    EXPECT_EQ(by, writer);
    EXPECT_EQ(state, filecommit::RecordState::Undo);
    EXPECT_EQ(own.first, ".mv-eeeeee");
    EXPECT_EQ(own.prepared, ".mv-ffffff");
    // The forms earlier versions wrote: its other folders by their place alone; its state told by
    // its name alone; without the writer; of one folder only, without siblings.
    const auto unkeyed = [](std::string text) {
        text.replace(text.find("6:MVSET8\n"), 9, "6:MVSET7\n");
        for (const char* key : {"16:2049.131075.2049\n", "27:18446744073709551615.7.2049\n"})
            text.replace(text.find(key), std::string(key).size(), "");
        return text;
    };
    ASSERT_TRUE(filecommit::DecodeRecord(unkeyed(filecommit::EncodeRecord(entries, siblings, writer)), read, &others));
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].folder, "../store");
    EXPECT_FALSE(others[0].known || others[1].known);
    std::string named6 = unkeyed(filecommit::EncodeRecord(entries, siblings, writer));
    named6.replace(named6.find("6:MVSET7\n1:C\n"), 13, "6:MVSET6\n");
    named6.replace(named6.rfind("1:-\n1:-\n"), 8, "");
    ASSERT_TRUE(filecommit::DecodeRecord(named6, read, &others, &by, &state, &own));
    EXPECT_EQ(state, filecommit::RecordState::Named);
    EXPECT_EQ(own.first, "");
    EXPECT_EQ(own.prepared, "");
    EXPECT_EQ(by, writer);
    std::string unsigned5 = unkeyed(filecommit::EncodeRecord(entries, siblings));
    unsigned5.replace(unsigned5.find("6:MVSET7\n1:C\n"), 13, "6:MVSET5\n");
    unsigned5.replace(unsigned5.rfind("1:-\n1:-\n1:-\n"), 12, "");
    ASSERT_TRUE(filecommit::DecodeRecord(unsigned5, read, &others, &by));
    EXPECT_EQ(others.size(), 2u);
    EXPECT_EQ(by, "");
    std::string single = unsigned5;
    single.replace(single.find("MVSET5"), 6, "MVSET4");
    single.replace(single.find("1:2\n"), single.rfind("3:END") - single.find("1:2\n"), "");
    ASSERT_TRUE(filecommit::DecodeRecord(single, read, &others));
    EXPECT_TRUE(others.empty());
    const std::string text =
        filecommit::EncodeRecord(entries, siblings, writer, filecommit::RecordState::Forward, {".mv-eeeeee", ".mv-ffffff"});
    const struct {
        const char* what;
        std::string from, to;
    } damaged[] = {
        {"letters not six", "6:cccccc", "5:ccccc"},
        {"letters not letters", "6:cccccc", "6:cc/c.c"},
        {"no folder", "8:../store", "0:"},
        {"one sibling fewer than counted", "8:../store\n6:cccccc\n16:2049.131075.2049\n", ""},
        {"a folder without its inode", "16:2049.131075.2049\n", "10:2049..2049\n"},
        {"a folder without its own device", "16:2049.131075.2049\n", "11:2049.131075\n"},
        {"a folder not in numbers", "16:2049.131075.2049\n", "16:2049.1310x5.2049\n"},
        {"a folder's device past its type", "27:18446744073709551615.7.2049\n", "27:18446744073709551616.7.2049\n"},
        {"a folder left out", "16:2049.131075.2049\n", ""},
        {"the count left out", "1:2\n", ""},
        {"no writer", "48:" + writer + "\n", ""},
        {"an empty writer", "48:" + writer + "\n", "0:\n"},
        {"a state it does not know", "1:C\n", "1:X\n"},
        {"no state", "1:C\n", ""},
        {"its first name not a hidden one", "10:.mv-eeeeee\n", "10:mv-eeeeee1\n"},
        {"no first name", "10:.mv-eeeeee\n", ""},
        {"its prepared mark not a hidden one", "10:.mv-ffffff\n", "6:t.mv5\n"},
        {"its prepared mark its first name", "10:.mv-ffffff\n", "10:.mv-eeeeee\n"},
    };
    for (const auto& d : damaged) {
        std::string bad = text;
        ASSERT_NE(bad.find(d.from), std::string::npos) << d.what;
        bad.replace(bad.find(d.from), d.from.size(), d.to);
        EXPECT_FALSE(filecommit::DecodeRecord(bad, read, &others)) << d.what;
    }
}

// A test whose u.ip5 is the user's link into another folder, its save killed at each step; the user
// then replaces the link by a file of his own. The save's record there still finds its files as it
// left them, but they are no longer the test's: neither folder's record acts, and a load that finds
// files of two saves says so.
TEST(StaleCommitRecordTest, ACommitOfTwoFoldersActsInNeitherOnceTheSetNoLongerHoldsOneOfItsFiles)
{
    for (killstep::EveryStep kill; kill.Next();) {
        const TestAndStore at;
        const std::filesystem::path &folder = at.folder, &store = at.store;
        const TestFiles u {folder, "u"};
        for (int f = 0; f < 2; ++f)
            WriteFile(u.Path(f), u.OnDisk(0, f));
        WriteFile((store / "cams.dat").string(), u.OnDisk(0, kIp5));
        std::filesystem::create_symlink("../store/cams.dat", u.Path(kIp5));
        const int code = kill.Save([&] { return u.Save(1) ? 0 : 1; });
        if (code != killstep::kKilled) {
            EXPECT_EQ(code, 0);
            break;
        }
        std::filesystem::remove(u.Path(kIp5));
        const std::string own = UserText(kIp5);
        WriteFile(u.Path(kIp5), own);
        std::vector<std::string> before;
        for (int f = 0; f < 2; ++f)
            before.push_back(ReadFile(u.Path(f)));
        const std::string cams = ReadFile((store / "cams.dat").string());
        platform::MessageRecorder messages;
        u.Load();
        for (int f = 0; f < 2; ++f)
            EXPECT_EQ(ReadFile(u.Path(f)), before[static_cast<size_t>(f)]) << "the record changed " << kExts[f];
        EXPECT_EQ(ReadFile((store / "cams.dat").string()), cams) << "the record changed the file the user left";
        EXPECT_EQ(ReadFile(u.Path(kIp5)), own);
        const bool oneSave = (before[0] == u.OnDisk(0, 0)) == (before[1] == u.OnDisk(0, 1));
        if (!oneSave) {
            EXPECT_EQ(messages.count(), 1) << "files of two saves, in silence";
        }
        ExpectASaveEndsEveryRecord(u, 2);
    }
}

// A record the user's change holds back stays beside a later save of the test, killed once its
// files were in place (written in place: each has a second name). The load that finishes that
// later save retires the older record with it, as the save would have at its end: no box tells of
// two saves, and no record stays.
TEST(StaleCommitRecordTest, ALoadThatFinishesASaveRetiresTheRecordsItMadeOutOfDate)
{
    testutil::TempDir dir;
    const TestFiles t {dir.path(), "t"};
    for (int f = 0; f < 3; ++f) {
        WriteFile(t.Path(f), t.OnDisk(0, f));
        ASSERT_EQ(::link(t.Path(f).c_str(), (dir.path() / ("kept-" + std::to_string(f))).c_str()), 0);
    }
    const auto killedAtFirst = [&](FileStep at, int save) {
        return killstep::KilledWhere([at](FileStep step, const std::string&) { return step == at ? killstep::kKill : 0; },
                                     [&] { return t.Save(save) ? 0 : 1; });
    };
    ASSERT_EQ(killedAtFirst(FileStep::Rename, 1), killstep::kKilled);
    std::string text = UserText(kHs5);
    ASSERT_TRUE(ChangeByUser(Change::InPlace, t.Path(kHs5), text));
    ASSERT_EQ(Records(dir.path()).size(), 1u);
    ASSERT_EQ(killedAtFirst(FileStep::Cleanup, 2), killstep::kKilled);
    ASSERT_EQ(Records(dir.path()).size(), 2u);

    platform::MessageRecorder messages;
    t.Load();
    EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(ReadFile(t.Path(f)), t.OnDisk(2, f));
    EXPECT_EQ(Records(dir.path()), std::vector<std::string> {});
}

// A save killed half way through its renames leaves files of two saves; the user then moves each
// file into another folder and leaves a link at its name (u.hs5 -> ../store/cams.dat). The record
// names the links, which it never acts on: the load tells the files of two saves, each once, and
// changes nothing.
TEST(StaleCommitRecordTest, ARecordOfFilesTheUserHasSinceMovedBehindLinksIsStillTold)
{
    const TestAndStore at;
    const std::filesystem::path &folder = at.folder, &store = at.store;
    const TestFiles t {folder, "t"};
    for (int f = 0; f < 3; ++f)
        WriteFile(t.Path(f), t.OnDisk(0, f));
    int renames = 0;
    ASSERT_EQ(killstep::KilledWhere(
                  [&](FileStep step, const std::string&) { return step == FileStep::Rename && ++renames == 2 ? killstep::kKill : 0; },
                  [&] { return t.Save(1) ? 0 : 1; }),
              killstep::kKilled);
    ASSERT_EQ(Records(folder).size(), 1u);
    for (int f = 0; f < 3; ++f) {
        const std::string kept = "cams" + std::to_string(f) + ".dat";
        std::filesystem::rename(t.Path(f), store / kept);
        std::filesystem::create_symlink("../store/" + kept, t.Path(f));
    }
    const auto before = Snapshot(store);

    platform::MessageRecorder messages;
    t.Load();
    ASSERT_EQ(messages.count(), 1) << "files of two saves, in silence";
    ExpectOneBoxAtMost(messages, t);
    std::vector<std::string> named = WarnedFiles(messages.last()), paths = t.Paths();
    std::sort(named.begin(), named.end());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(named, paths);
    EXPECT_EQ(Snapshot(store), before);
    EXPECT_EQ(Records(folder).size(), 1u);
}

} // namespace test_stale_commit_records
