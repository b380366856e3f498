#pragma once
// What the tests of a folder that two programs save into share: the boxes that tell of files that
// may come from two saves, a commit of another user's laid out as a kill left it, another
// program's file renamed over a member just put in place, and another program's save as a forked
// child held part way through its commit until the test lets it go (or kills it).

#include "commit/CommitRecord.h"
#include "commit/SetCommit.h"
#include "commit/SetLoad.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "commit/CommitStepHook.h"
#include "platform/FolderFiles.h"
#include "platform/TempFiles.h"

#include "KillAtStep.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <cstdio>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sharedfolders {

inline const std::string kInterruptedHead = "A save of these files was interrupted, and they do not all hold one save:\n";
// Its head where a folder the save wrote in was not found as it was.
inline const std::string kLostFolderHead = "A save of these files was interrupted, and a folder it wrote in was not "
                                           "found as it was, so nothing was finished or put back:\n";
// Its head where none of the files holds either text of the record.
inline const std::string kChangedSinceHead =
    "A save of these files was interrupted, and none of them holds its text or the one before it: they were "
    "changed since by another save or program, or left part written:\n";
// The lines of an interrupted save's box that name its files, one each: those after its head, up to
// "Check them" (the first owner's records alone where several speak).
inline std::vector<std::string> InterruptedBoxLines(const std::string& box)
{
    std::vector<std::string> lines;
    const size_t head = box.find('\n');
    for (size_t at = head == std::string::npos ? box.size() : head + 1; at < box.size();) {
        const size_t end = std::min(box.find('\n', at), box.size());
        const std::string line = box.substr(at, end - at);
        if (line.empty() || line.starts_with("Check them") || line.starts_with("  "))
            break;
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// What heads the lines of another user's record (kOtherUser is "nobody" on Debian): never spoken as
// the user's own.
inline const std::string kOtherUsersHead = "A record of the user nobody says:\n";
inline const std::string kChangedHead =
    "These files were changed by another program while they were saved, so they may come from two saves:\n";
inline const std::string kCheckTail = "Check them before you save the test again.";

inline std::string BusyText(const std::string& folder, const std::string& outcome)
{
    return "Another program is saving files in the folder " + folder + ".\n" + outcome;
}

// The commit records standing in `folder`.
inline std::vector<std::string> Records(const std::filesystem::path& folder)
{
    std::vector<std::string> names = testutil::FolderNames(folder);
    std::erase_if(names, [](const std::string& name) { return !filecommit::IsRecordName(name); });
    return names;
}

// The state the record at `path` says it is in; Named where it is none of this program's form.
inline filecommit::RecordState StateOf(const std::filesystem::path& path)
{
    std::vector<filecommit::Entry> entries;
    filecommit::RecordState state = filecommit::RecordState::Named;
    if (!filecommit::DecodeRecord(testutil::ReadFile(path.string()), entries, nullptr, nullptr, &state))
        return filecommit::RecordState::Named;
    return state;
}

inline std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The paths a box of `head`, its lines and kCheckTail names, one a line (what follows a path's ": "
// says which save it holds); a failure for any other box.
inline std::vector<std::string> NamedPaths(const platform::MessageRequest& box, const std::string& head)
{
    EXPECT_EQ(box.caption, "Warning");
    const std::string& text = box.text;
    if (!text.starts_with(head) || !text.ends_with(kCheckTail) || text.size() < head.size() + kCheckTail.size()) {
        ADD_FAILURE() << "not the box that names files of two saves: " << text;
        return {};
    }
    std::vector<std::string> lines;
    size_t at = head.size();
    for (size_t end; (end = text.find('\n', at)) != std::string::npos && end < text.size() - kCheckTail.size();
         at = end + 1)
        lines.push_back(text.substr(at, std::min(end, text.find(": ", at)) - at));
    EXPECT_EQ(at, text.size() - kCheckTail.size()) << "a path line without its line end";
    return lines;
}

inline const std::string kNotUndone =
    "The save could not be undone: these files hold the new text, the others the old one:\n";

inline const std::string kTornHead = "These files hold part of the new text and part of the old one:\n";
// What heads a load's box where it finished a save that failed and could not be undone.
inline const std::string kFinishedHead =
    "A save that failed and could not be undone was finished: these files now hold its new text too:\n";
inline const std::string kUnsureHead = "These files were put back, but the disk did not confirm it:\n";

// The files a save's failure names after `head`, one a line up to the next head (a line that ends
// in ':'), links resolved; none where it has no such sentence.
inline std::vector<std::string> NamedAfter(const CString& failure, const std::string& head)
{
    const std::string text = failure.GetString();
    const size_t at = text.find(head);
    std::vector<std::string> named;
    for (size_t from = at == std::string::npos ? text.size() : at + head.size(), end;
         (end = text.find('\n', from)) != std::string::npos && text[end - 1] != ':'; from = end + 1)
        named.push_back(std::filesystem::weakly_canonical(text.substr(from, end - from)).string());
    return named;
}

// The files a save's failure names as holding the new text, one a line after kNotUndone.
inline std::vector<std::string> NamedAsNew(const CString& failure) { return NamedAfter(failure, kNotUndone); }

// The warning a set gives of a commit that others changed meanwhile; nothing where the set has
// no such warning to give.
template <class Set> std::optional<std::string> WarningOf(const Set& set)
{
    if constexpr (requires(const Set& s) { s.Warning(); })
        return std::string(set.Warning().GetString());
    else
        return std::nullopt;
}

// Only root can give a file another owner.
inline constexpr uid_t kOtherUser = 65534;

// `body` in a forked child as another user (kOtherUser where the tests run as root, a member of
// `groups` too; else as the user who runs them), its boxes recorded: its code, or -1 where it did
// not end by itself.
inline int AsAnotherUser(const std::function<int()>& body, const std::vector<gid_t>& groups = {})
{
    return killstep::InChild([&] {
        if (::geteuid() == 0 && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOtherUser) != 0 ||
                                 ::setuid(kOtherUser) != 0))
            return 100;
        return body();
    });
}

// A commit of `members` (base names of files in `folder`) by the user `owner` as it stands once its
// record is written: each member's new text in a temporary file of the owner's, its old text kept
// in a copy, and the entries saying what each of these files is now. The hidden files are numbered
// from `first`, so that commits numbered apart lie side by side.
inline std::vector<filecommit::Entry> CommitUnderWay(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& members,
                                                     const std::function<std::string(const std::string&)>& newText,
                                                     uid_t owner, int first = 0)
{
    auto id = [&](const std::string& name) {
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const filecommit::FileId found = filecommit::IdentifyAt(dirFd, name);
        ::close(dirFd);
        EXPECT_TRUE(found.known) << name;
        return found;
    };
    auto lay = [&](const std::string& name, const std::string& bytes) {
        testutil::WriteFile((folder / name).string(), bytes);
        EXPECT_EQ(::lchown((folder / name).c_str(), owner, static_cast<gid_t>(-1)), 0) << name;
        return id(name);
    };
    std::vector<filecommit::Entry> entries;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string digits = std::to_string(100000 + first + static_cast<int>(i)).substr(1); // five, as a name's letters
        filecommit::Entry entry(members[i], ".mv-n" + digits, ".mv-k" + digits, false);
        entry.targetId = id(members[i]);
        entry.tempId = lay(entry.temp, newText(members[i]));
        entry.oldId = lay(entry.old, testutil::ReadFile((folder / members[i]).string()));
        entries.push_back(entry);
    }
    return entries;
}

// The record of such a commit under `name`, the user `owner`'s alone, of a time far in the future
// (a clock set wrong): a record speaks by what its files are, never by its time.
inline void LayRecord(const std::filesystem::path& folder, const std::string& name,
                      const std::vector<filecommit::Entry>& entries, uid_t owner)
{
    const std::filesystem::path path = folder / name;
    testutil::WriteFile(path.string(), filecommit::EncodeRecord(entries));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(::lchown(path.c_str(), owner, static_cast<gid_t>(-1)), 0);
    const time_t later = ::time(nullptr) + 10 * 365 * 24 * 3600;
    const timespec times[2] = {{later, 0}, {later, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A step hook that, once a commit has put its members in place (at its first folder sync after a
// rename), renames a file of another program's over `member`, as a save through another path of
// the folder, which the commit lock does not hold, would; `done` once it has.
inline filecommit::StepHook ReplaceOnceInPlace(const std::string& member, const std::string& bytes, bool& done)
{
    done = false;
    return [member, bytes, &done, renamed = false](filecommit::SaveStep step, const std::string&) mutable {
        renamed = renamed || step == filecommit::SaveStep::Rename;
        if (renamed && !done && step == filecommit::SaveStep::FolderSync) {
            done = true;
            testutil::WriteFile(member + ".theirs", bytes);
            EXPECT_EQ(::rename((member + ".theirs").c_str(), member.c_str()), 0);
        }
        return 0;
    };
}

// Another program at work in `folder`, forked so that it locks as another program does, waiting
// for no lock at all: it loads t.mv5 with its companions and u.mv5, and saves u.mv5 there. 0 when
// all of that went through without a word.
inline int AnotherProgramAtWork(const std::string& folder)
{
    return killstep::InChild([&] {
        platform::MessageRecorder quiet;
        filecommit::SetLockWait({1, std::chrono::milliseconds(0)});
        filecommit::LoadedSet same, other;
        if (!TellLoaded(same.Read({(folder + "/t.mv5").c_str(), (folder + "/t.hs5").c_str(), (folder + "/t.ip5").c_str()})) ||
            !TellLoaded(other.Read({(folder + "/u.mv5").c_str()})))
            return 1;
        CFileSet set;
        WriteWholeFile((folder + "/u.mv5").c_str(), [](CStdioFile& file) { file.WriteString("saved by another\n"); },
                       &set);
        return set.Commit() && quiet.count() == 0 ? 0 : 2;
    });
}

// While it lives, each box waits while another program is at work in `folder`, then is answered
// as the recorder installed before would; `others` keeps what each of those programs gave.
class AnotherProgramAtEachBox {
public:
    explicit AnotherProgramAtEachBox(std::string folder) : m_recorder(platform::SetMessageHandler(nullptr))
    {
        platform::SetMessageHandler([this, folder = std::move(folder)](const platform::MessageRequest& box) {
            others.push_back(AnotherProgramAtWork(folder));
            return m_recorder(box);
        });
    }
    ~AnotherProgramAtEachBox() { platform::SetMessageHandler(m_recorder); }
    AnotherProgramAtEachBox(const AnotherProgramAtEachBox&) = delete;
    AnotherProgramAtEachBox& operator=(const AnotherProgramAtEachBox&) = delete;

    std::vector<int> others;

private:
    platform::MessageHandler m_recorder;
};

// Another user who watches a folder (inotify) and, for each hidden file of the program's that
// appears there, lays an empty file of his at each name a record or mark could take under its
// letters: a forked child as kOtherUser (a member of `groups` too), each file it made written to
// `log`, where given (a file he may write), a path a line. It watches until Stop() or its end.
class NameWatcher {
public:
    NameWatcher(const std::filesystem::path& folder, const std::vector<gid_t>& groups = {},
                const std::filesystem::path& log = {})
    {
        int ready[2];
        if (::pipe(ready) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
                ::_exit(1);
            const int watch = ::inotify_init1(IN_CLOEXEC);
            std::FILE* made = log.empty() ? nullptr : std::fopen(log.c_str(), "w");
            if (watch < 0 || (!log.empty() && !made) ||
                ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
                ::_exit(2);
            if (::write(ready[1], "w", 1) != 1)
                ::_exit(3);
            alignas(inotify_event) char buffer[65536];
            for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    const std::string name = event->len ? event->name : "";
                    at += sizeof(inotify_event) + event->len;
                    LayAtNamesOf(folder, name, made);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        m_started = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~NameWatcher() { Stop(); }
    NameWatcher(const NameWatcher&) = delete;
    NameWatcher& operator=(const NameWatcher&) = delete;

    bool Started() const { return m_started; }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    static void LayAtNamesOf(const std::filesystem::path& folder, const std::string& name, std::FILE* made)
    {
        for (const std::string_view prefix : {filecommit::kCommitPrefix, filecommit::kUndoPrefix,
                                              filecommit::kDonePrefix, platform::kTempPrefix}) {
            if (!platform::IsOwnFileName(name, prefix))
                continue;
            for (const std::string_view mark : {filecommit::kCommitPrefix, filecommit::kUndoPrefix, filecommit::kDonePrefix}) {
                const std::filesystem::path his = folder / (std::string(mark) + name.substr(prefix.size()));
                const int fd = ::open(his.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0)
                    continue;
                ::close(fd);
                if (made) {
                    std::fprintf(made, "%s\n", his.c_str());
                    std::fflush(made);
                }
            }
            return;
        }
    }

    pid_t m_pid = -1;
    bool m_started = false;
};

// Another program's save: `save` run by a forked child whose step hook holds it where `holdAt`
// says (given each step, its number from 1 and the renames taken before it, or each step and the
// file it is about to touch; it runs in the child, which it may also end), until the test lets it
// go on (or kills it). Or, by `renames`, held once it has taken that many renames of its commit, at
// the next rename or folder sync (0: its record written, no member in place yet; the number of
// members: all in place, before the folder is synced). A child forked from the test while the save
// is held (Reached) may let it go on too (Go, then LetGoElsewhere here), as its copy of this holds
// the way to.
class HeldSave {
public:
    using HoldAt = std::function<bool(filecommit::SaveStep step, int n, int renames)>;
    using HoldAtFile = std::function<bool(filecommit::SaveStep step, const std::string& path)>;
    HeldSave(int renames, const std::function<int()>& save)
        : HeldSave(
              [renames, held = false](filecommit::SaveStep step, int, int taken) mutable {
                  const bool now = !held && taken == renames &&
                                   (step == filecommit::SaveStep::Rename || step == filecommit::SaveStep::FolderSync);
                  held = held || now;
                  return now;
              },
              save)
    {
    }
    // `fault`, where given, is asked at every step once the hold let it go on: an error fails it.
    HeldSave(HoldAt holdAt, const std::function<int()>& save, const filecommit::StepHook& fault = nullptr)
        : HeldSave(Hold([holdAt](filecommit::SaveStep step, int n, int renames, const std::string&) {
                       return holdAt(step, n, renames);
                   }),
                   save, fault)
    {
    }
    HeldSave(HoldAtFile holdAt, const std::function<int()>& save, const filecommit::StepHook& fault = nullptr)
        : HeldSave(Hold([holdAt](filecommit::SaveStep step, int, int, const std::string& path) {
                       return holdAt(step, path);
                   }),
                   save, fault)
    {
    }
    ~HeldSave()
    {
        if (m_pid > 0)
            Finish();
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    // Whether the child is held there; false once it ended without getting there.
    bool Reached()
    {
        char c = 0;
        m_reached = ::read(m_up, &c, 1) == 1;
        m_at = static_cast<filecommit::SaveStep>(c);
        return m_reached;
    }
    // The step it is held at, once Reached.
    filecommit::SaveStep At() const { return m_at; }
    // Lets it go on to where it is held next.
    void Go()
    {
        if (m_reached) {
            const char c = 'g';
            EXPECT_EQ(::write(m_go, &c, 1), 1);
        }
        m_reached = false;
    }
    // Notes that a child forked while it was held let it go on.
    void LetGoElsewhere() { m_reached = false; }
    // Lets it go on and waits for its end: the code `save` gave.
    int Finish()
    {
        Go();
        return Reap();
    }
    // A kill where it is held, as a crash or a power cut.
    void Kill()
    {
        ::kill(m_pid, SIGKILL);
        Reap();
    }

    static constexpr int kLost = 99;

private:
    using Hold = std::function<bool(filecommit::SaveStep step, int n, int renames, const std::string& path)>;
    HeldSave(Hold holdAt, const std::function<int()>& save, const filecommit::StepHook& fault)
    {
        int up[2], go[2];
        if (::pipe(up) != 0 || ::pipe(go) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            ::close(up[0]);
            ::close(go[1]);
            int steps = 0, taken = 0;
            filecommit::SetStepHook([&](filecommit::SaveStep step, const std::string& path) {
                if (holdAt(step, ++steps, taken, path)) {
                    char c = static_cast<char>(step);
                    if (::write(up[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                        ::_exit(kLost);
                }
                const int err = fault ? fault(step, path) : 0;
                taken += step == filecommit::SaveStep::Rename && err == 0;
                return err;
            });
            platform::MessageRecorder quiet;
            ::_exit(save());
        }
        ::close(up[1]);
        ::close(go[0]);
        m_up = up[0];
        m_go = go[1];
    }

    int Reap()
    {
        ::close(m_go);
        ::close(m_up);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_up = -1;
    int m_go = -1;
    bool m_reached = false;
    filecommit::SaveStep m_at {};
};

} // namespace sharedfolders
