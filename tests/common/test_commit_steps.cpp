// The judge of a commit's steps on a member written in place (a test with a second name): a kill
// can stop the copy of one text over the other part way, which no step of the save marks. The
// member then holds bytes of both texts; it is still the commit's to finish or put back, while a
// text of the user's in the same file is not.
#include "common/CommitSteps.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Entry;
using filecommit::Holds;
using filecommit::Move;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

filecommit::FileId IdOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    const filecommit::FileId id = filecommit::IdentifyFile(fd);
    ::close(fd);
    return id;
}

// Makes the file hold `bytes` in place, as a copy over it does: the same file, another time (one
// set apart, as a write a moment later may keep the time the file had).
void Overwrite(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
    const timespec later[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::futimens(fd, later), 0);
    ::close(fd);
}

struct Row {
    const char* name;
    std::string oldText, newText;
    // What the member holds when the recovery comes, from the two texts.
    std::string (*holds)(const std::string& oldText, const std::string& newText);
    Holds expected;
};

} // namespace

TEST(CommitStepsTest, AMemberCaughtPartWayInItsCopyIsFinishedOrPutBackAndAUsersTextIsNot)
{
    const std::string shortText = "old text\r\n", longText = "the new text of the member, longer than the old\r\n";
    const Row rows[] = {
        {"as before", shortText, longText, [](const std::string& o, const std::string&) { return o; }, Holds::Before},
        {"the new text written, not yet cut", longText, shortText,
         [](const std::string& o, const std::string& n) { return n + o.substr(n.size()); }, Holds::Mixed},
        {"half the longer new text written", shortText, longText,
         [](const std::string& o, const std::string& n) { return n.substr(0, 5) + o.substr(5); }, Holds::Mixed},
        {"the longer new text written past the old text's end, not to its own", shortText, longText,
         [](const std::string& o, const std::string& n) { return n.substr(0, o.size() + 7); }, Holds::Mixed},
        {"the new text whole", shortText, longText, [](const std::string&, const std::string& n) { return n; },
         Holds::After},
        {"the user's own text", shortText, longText,
         [](const std::string&, const std::string&) { return std::string("the user's own text\r\n"); }, Holds::Other},
        {"the old text written again, at another time", longText, shortText,
         [](const std::string& o, const std::string&) { return o; }, Holds::Before},
    };
    for (const Row& row : rows) {
        for (const bool undo : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (undo ? ", putting back" : ", going forward"));
            testutil::TempDir dir;
            const std::string member = dir.file("t.mv5");
            WriteFile(member, row.oldText);
            WriteFile(dir.file(".mv-newnew"), row.newText);
            WriteFile(dir.file(".mv-oldold"), row.oldText);
            Entry entry("t.mv5", ".mv-newnew", ".mv-oldold", true);
            entry.targetId = IdOf(member);
            entry.tempId = IdOf(dir.file(".mv-newnew"));
            entry.oldId = IdOf(dir.file(".mv-oldold"));
            const std::string held = row.holds(row.oldText, row.newText);
            Overwrite(member, held);

            const int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_GE(dirFd, 0);
            const filecommit::Plan plan = filecommit::Judge(dirFd, {entry}, undo);
            ASSERT_EQ(plan.steps.size(), 1u);
            EXPECT_EQ(plan.steps[0].target, row.expected);
            if (row.expected == Holds::Other) {
                EXPECT_FALSE(plan.mayAct) << "a text of the user's is no step of the commit";
                int err = 0;
                EXPECT_EQ(filecommit::TakeSteps(dirFd, dir.path().string(), {entry}, plan, undo, err),
                          std::vector<std::string> {});
                EXPECT_EQ(ReadFile(member), held);
            } else {
                ASSERT_TRUE(plan.mayAct);
                int err = 0;
                EXPECT_EQ(filecommit::TakeSteps(dirFd, dir.path().string(), {entry}, plan, undo, err),
                          std::vector<std::string> {});
                // Finished, the member holds one text whole and says which by its time.
                const bool newText = !undo;
                EXPECT_EQ(ReadFile(member), newText ? row.newText : row.oldText);
                const filecommit::Plan again = filecommit::Judge(dirFd, {entry}, undo);
                EXPECT_EQ(again.steps[0].target, newText ? Holds::After : Holds::Before);
                EXPECT_EQ(again.steps[0].move, Move::None);
                EXPECT_EQ(IdOf(member).ino, entry.targetId.ino) << "written in place: the same file";
                EXPECT_EQ(IdOf(member).digest, newText ? entry.tempId.digest : entry.targetId.digest);
            }
            ::close(dirFd);
        }
    }
}
