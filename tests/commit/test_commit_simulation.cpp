// A randomized run of the set commit, as crash tests of a database do: from a seed, saves of two
// tests (a test file and its companions, through a set, as the sheets write them) by other programs
// (forked children), each killed at a random step or let finish, and held at some of its steps
// while this program loads the test; the user's changes of every kind behind the program's back;
// and loads, by this program or by another one that may be killed while it finishes a save. Saves
// and loads go now and then through a second path to the folder (a FUSE view where bindfs can
// mount one, where the commit lock of one path does not hold the other; else a linked folder).
// Another user lays records in the folder (a commit of his under way, its program running; records
// touched; a record claiming the test's files as his save) and files under the program's hidden
// names, there and in the folder a member's link leads to (marks of a commit under the letters of
// the user's own records and hidden files, his bytes or a copy of her record; files named like the
// program's, readable or not: mode 000, a pipe, a folder, a link, over 64 KB), more often after a
// kill; and the folder now and then stops taking changes for a few steps, at once or part way
// through a save. Another user of the folder's group loads and saves the test too (his loads must
// tell of her half-done saves and act on none of her records; his saves write her files in place,
// and a kill may leave his half done), the folder stops taking new files part way through a save (no
// inode or space left, made read-only: the save fails, every old file as it was), and another user
// watches the folder and lays files at every name her saves could take next (none may stop one);
// and he saves where the folder takes no new file of his, in place, a member refused him once he
// wrote one, or a put-back's sync or truncate failing (his box must name exactly what the disk holds);
// and, in the folder made one that takes no new file of his (by its mode, or by its access list while
// its mode still shows the group's write), his save writes the test's files over in place, held
// between them while the user or a third user of the group loads the test (each such load shows one
// save whole or says why; one whose wait for the lock ends says why, one that waits for the save
// reads it whole); and the group folders lose their set-group bit now and then, the test's files
// given the group by hand (0660): a record of the user's is still one he may read wherever he may
// read the files it names, and his loads tell of her half-done saves. The user saves sets of two
// and three folders (her links into folders of their own) with one open failing at any step, or one
// open of a member through its link failing at any of its opens with any errno a disk gives (no
// space, over quota, an I/O error, refused, read-only); and after a kill, another user of the group
// saves the test whole over her half-done save. She moves the set's folders too, more often after a
// kill: the test's folder renamed, or moved a level deeper or back, the links that no longer lead
// where they did made anew; a folder a member's link leads to moved, its links made anew; or one
// replaced by a copy (cp -a). Now and then she gives a file of the test an access list of its own
// (named users and groups, a mask), or takes it away.
// The oracle (Check): every text the user wrote last stands where the user wrote it; a load shows
// one save's bytes for all of a test's files (read through its links, wherever its folders were
// moved), or a box says why; nothing outside the set changes; another user's files stay as he laid
// them, never hold anyone back, and a box of his record never speaks as the user's own; a save that
// failed names exactly the files that hold its text, and one whose open failed says so by its cause
// (and, of a member through its link, names that member); a load gives files the text of a save
// told failed only where it says so, whoever's save and load it is, and they then hold that save
// whole; a record never says files do not all hold one save where they hold another user's whole; a
// save that ended swept the user's dead hidden files, whatever of his stands beside them; after any
// save (hers, his in place, a failed one) and any load that may finish one, who may read and write
// each file of the test is as before (its owner, group, mode and access list), and a file a save
// made where none stood has what a file its user makes there gets.
//
// The moves are the tables in Step and UserChange; a failure names its seed and step and prints the
// moves that led there. CI runs the seeds of kCiSeeds; MORVEL_SIM_SEED (first seed), MORVEL_SIM_SEEDS
// (how many) and MORVEL_SIM_STEPS (steps of each: kSteps by default) run others; MORVEL_SIM_WITHOUT
// leaves out the moves whose text holds one of its comma-separated words (e.g. "second path,another
// name"), to find the cause of a failure beneath another. The full run, seeds 1 to 1,000 in the
// Release build, three at a time, the failing seeds printed:
//   seq 1000 | xargs -P3 -I{} sh -c 'MORVEL_SIM_SEED={} build-test-release/tests/morvel_core_tests
//     --gtest_filter="CommitSimulation*" >/tmp/sim-{}.log 2>&1 || echo {}'    (one line)
#include "commit/CommitRecord.h"
#include "commit/SetCommit.h"
#include "commit/SetLoad.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/FileAccess.h"
#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include "FolderCopies.h"
#include "FuseMount.h"
#include "SharedFolders.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test_commit_simulation {

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

const char* const kTests[] = {"a", "b"};
const char* const kExts[] = {"mv5", "hs5", "ip5"};
// The names of the program's hidden files: its records' and marks' (the first three), its
// temporary files' and kept copies'.
constexpr std::string_view kHiddenPrefixes[] = {filecommit::kCommitPrefix, filecommit::kUndoPrefix,
                                                filecommit::kDonePrefix, platform::kTempPrefix};

// The seeds CI runs, kSteps each, with the moves that hold a word of `without` left out (as
// MORVEL_SIM_WITHOUT does): ones the code passes as it is (the full run finds the others). Seed 5054
// is the run where a write of the bytes a file held was first met; seeds 6 and 614 meet a save that
// failed in a folder taking no changes, whose record another program's load, through either path,
// must tell at once rather than wait for. Seeds 1 to 10 meet another user's mark at the name a record
// of the user's is marked done or undo under, which the mark must never replace.
struct CiSeed {
    long seed;
    const char* without;
};
constexpr CiSeed kCiSeeds[] = {{1, ""},
                               {2, ""},
                               {5, ""},
                               {6, ""},
                               {8, ""},
                               {614, ""},
                               {764, ""},
                               {5054, ""}};

// The steps of a seed where MORVEL_SIM_STEPS does not say: fewer under AddressSanitizer, whose
// build runs them several times slower, so that CI's seeds fit in its time beside the rest; the
// Release build runs them all.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEL_SIM_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MORVEL_SIM_SANITIZED)
constexpr long kSteps = 100;
#else
constexpr long kSteps = 300;
#endif

// What a test's files hold, by extension; a file absent is not in the map.
using SetState = std::map<std::string, std::string>;
// Who may read and write each file of a test, by extension (testutil::AccessOf: "none" for a file
// absent); and the user whose save may have made one where none stood, none for a load.
using Access = std::map<std::string, std::string>;
constexpr uid_t kNoSaver = static_cast<uid_t>(-1);

// What a load showed: nothing, the box of files that come from two saves, the box of a record whose
// files were all changed since, the box of a save told failed that the load finished, the box of a
// folder another program is saving in, a box that tells of another user's record (naming him), or
// another box.
enum class Told { Nothing, TwoSaves, ChangedSince, Finished, Busy, Stranger, Other };

using sharedfolders::kChangedSinceHead;

// The other user's login name, by which a box names his record.
std::string StrangersName()
{
    const passwd* user = ::getpwuid(sharedfolders::kOtherUser);
    return user ? user->pw_name : std::to_string(sharedfolders::kOtherUser);
}

Told ToldBy(const platform::MessageRecorder& messages)
{
    if (messages.count() == 0)
        return Told::Nothing;
    if (messages.count() > 1)
        return Told::Other;
    const platform::MessageRequest& box = messages.last();
    if (box.caption == "Warning" &&
        (box.text.starts_with(sharedfolders::kInterruptedHead) || box.text.starts_with(sharedfolders::kLostFolderHead)))
        return Told::TwoSaves;
    if (box.caption == "Warning" && box.text.starts_with(kChangedSinceHead))
        return Told::ChangedSince;
    if (box.caption == "Warning" && box.text.starts_with(sharedfolders::kFinishedHead))
        return Told::Finished;
    const bool busy = box.text.find("Another program is saving files in the folder ") != std::string::npos;
    if (box.text.starts_with("Another program is saving files in the folder "))
        return Told::Busy;
    // His record's lines may head a box that goes on to tell the user's own files that could not
    // be read: that box speaks of hers too.
    if (box.text.find("These files could not be read: the test was loaded without what they hold.") !=
        std::string::npos)
        return busy ? Told::Busy : Told::Other;
    return box.caption == "Warning" && box.text.find(StrangersName()) != std::string::npos ? Told::Stranger : Told::Other;
}

struct Loaded {
    Told told = Told::Nothing;
    SetState shown; // the bytes the load returned; a file it could not read holds a mark that no save writes
    std::string box; // the last box's text, for a failure's message
};

// The load of a test as Load Test reads it: its test file, then its companions, as one set.
Loaded LoadTest(const fs::path& folder, const std::string& test)
{
    std::vector<CString> paths;
    for (const char* ext : kExts)
        paths.emplace_back((folder / (test + "." + ext)).c_str());
    platform::MessageRecorder messages;
    filecommit::LoadedSet set;
    const filecommit::LoadOutcome outcome = set.Read(paths);
    Loaded loaded;
    // The sheet's reader opens the test file from what the set read: one that stands but could not
    // be read (another user who cannot reach the folder) is its "Can't open file" box alone.
    const int testErr = set.Files().empty() ? 0 : set.Files().front().err;
    if (outcome.loaded && testErr != 0 && testErr != ENOENT) {
        loaded.told = Told::Other;
    } else {
        TellLoaded(outcome);
        loaded.told = ToldBy(messages);
        loaded.box = messages.count() ? messages.last().text : "";
    }
    for (size_t i = 0; i < set.Files().size(); ++i) {
        const filecommit::LoadedFile& file = set.Files()[i];
        if (file.err == 0)
            loaded.shown[kExts[i]] = file.bytes;
        else if (file.err != ENOENT)
            loaded.shown[kExts[i]] = "(not read: errno " + std::to_string(file.err) + ")";
    }
    return loaded;
}

// Whether the box a failure's text shows (after "told: ") names a file as holding a save of the
// record's, or as no longer the test's: a line of it that is not "neither save".
bool NamesAFileNotOfNeither(const std::string& shown)
{
    const size_t told = shown.find("told: ");
    const std::vector<std::string> lines =
        told == std::string::npos ? std::vector<std::string>() : sharedfolders::InterruptedBoxLines(shown.substr(told));
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find(": neither save") == std::string::npos; });
}

// Whether the move `what` is left out by `without` (comma-separated words).
bool LeftOut(const std::string& what, std::string words)
{
    for (size_t end; !words.empty(); words.erase(0, end == std::string::npos ? end : end + 1)) {
        end = words.find(',');
        if (end != 0 && what.find(words.substr(0, end)) != std::string::npos)
            return true;
    }
    return false;
}

long EnvNumber(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// The exit codes of another program's save; one that failed where the folder took no changes
// gives kRefused and what another program's load told meanwhile.
constexpr int kSaved = 0, kFailed = 1, kSavedWarned = 2, kRefused = 40;

// A step that changes the folder, refused as by a folder that takes no changes (read-only, or a
// disk or network folder gone).
int Refused(filecommit::SaveStep step, const std::string&)
{
    return step == filecommit::SaveStep::Sync || step == filecommit::SaveStep::FolderSync ? 0 : EROFS;
}

// The step hook of this program while it lives.
class StepHookWhile {
public:
    explicit StepHookWhile(filecommit::StepHook hook) { filecommit::SetStepHook(std::move(hook)); }
    ~StepHookWhile() { filecommit::SetStepHook(nullptr); }
    StepHookWhile(const StepHookWhile&) = delete;
    StepHookWhile& operator=(const StepHookWhile&) = delete;
};

// The head of the lines of a failed save that name the files holding its text.
const std::string kUndoneHead = "The save could not be undone: these files hold the new text, the others the old one:\n";

class Simulation {
public:
    Simulation(unsigned long long seed, const fs::path& root, std::string without)
        : m_random(seed), m_later(seed ^ 0x5eedf00dull), m_afterKill(seed ^ 0xdeadfa11ull), m_group(seed ^ 0x6a0b0fd5ull),
          m_inPlace(seed ^ 0x1b91ace5ull), m_loadInPlace(seed ^ 0x1f0e7a11ull), m_access(seed ^ 0x2ac1f01dull),
          m_spread(seed ^ 0x2f01d3e5ull), m_hisAfterKill(seed ^ 0x41f7a11eull), m_moved(seed ^ 0x3f0d1e25ull),
          m_memberOpens(seed ^ 0x0be1f417ull), m_lists(seed ^ 0x5ac1a11dull),
          m_without(std::move(without)), m_disk(root / "disk"),
          m_view(root / "view")
    {
        m_folder = m_disk / "d0";
        fs::create_directories(m_folder);
        fs::create_directory(m_disk / "user");
        fs::create_directory(m_view);
        m_fuse.emplace(m_disk, m_view, true);
        if (!m_fuse->Why().empty()) { // no FUSE here: the second path is a link to the folder's parent
            m_fuse.reset();
            fs::remove(m_view);
            fs::create_directory_symlink("disk", m_view);
        }
        WriteFile((m_folder / "notes.txt").string(), "the user's notes\r\n");
        for (const char* test : kTests) {
            const SetState first = NewSave(test);
            for (const auto& [ext, bytes] : first)
                WriteFile(Path(test, ext), bytes);
            m_expect[test].wholes.push_back(first);
        }
    }

    ~Simulation()
    {
        StopWatching();
        if (m_sleeper > 0) {
            ::kill(m_sleeper, SIGKILL);
            ::waitpid(m_sleeper, nullptr, 0);
        }
    }
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // One step: a save, a change of the user's, or a load, of one of the tests; now and then one of
    // the moves added since, which draw from a stream of their own, so that a seed's run without
    // them is the run it was before them.
    void Step()
    {
        static const Move<> moves[] = {
            {3, "a save by another program", &Simulation::Save},
            {3, "a change of the user's:", &Simulation::UserChange},
            {1, "a load by another program", &Simulation::LoadByOther},
            {3, "a load", &Simulation::Load},
        };
        static const Move<> later[] = {
            {2, "another user's record", &Simulation::StrangersRecord},
            {1, "a file of the test made writable by all", &Simulation::OpenToAll},
            {1, "the folder stops taking changes", &Simulation::StopChanges},
            {2, kStrangersFiles, &Simulation::StrangersFiles},
        };
        static const Move<> group[] = {
            {2, "a load by another user of the group", &Simulation::GroupLoad},
            {2, "a save by another user of the group", &Simulation::GroupSave},
            {1, "the folder stops taking new files during the next save", &Simulation::StopNewFiles},
            {1, "another user watches the names the user's saves take", &Simulation::WatchNames},
        };
        static const Move<> inPlace[] = {
            {1, "a save in place by another user of the group, a member not opened again", &Simulation::SaveInPlace},
            {1, "a save in place by another user of the group, a put-back's sync failing", &Simulation::SaveInPlace},
            {1, "a save in place by another user of the group, a put-back's truncate failing", &Simulation::SaveInPlace},
        };
        static const Move<> loadInPlace[] = {
            {1, "another user loads while a save writes in place", &Simulation::LoadWhileWrittenInPlace},
        };
        static const Move<> access[] = {
            {1, "the group folders' set-group bit taken off or put back, the test's files the group's alone",
             &Simulation::SetGroupBit},
            {1, "another user loads while a save writes in place, the folder's access list refusing new files",
             &Simulation::LoadWhileWrittenInPlace},
        };
        static const Move<> spread[] = {
            {1, "a save of two or three folders, one open failing:", &Simulation::SaveOpenFailing},
        };
        static const Move<> memberOpens[] = {
            {1, "a save of two or three folders, an open of a member through its link failing:",
             &Simulation::SaveMemberOpenFailing},
        };
        static const Move<> lists[] = {
            {1, "a file of the test given an access list of its own, or its list taken away:", &Simulation::GiveList},
        };
        const std::string test = kTests[Pick(2)];
        m_trail.push_back(test + ":");
        if (m_frozen > 0 && --m_frozen == 0)
            Note("(the folder takes changes again)");
        if (m_watchLeft > 0 && --m_watchLeft == 0)
            StopWatching();
        Run(moves, test);
        // Each further table drawn from a stream of its own, one step in `oneIn`: a seed's run without
        // a table's moves is the same run otherwise.
        const auto now = [&](std::mt19937_64& stream, int oneIn, const auto& table) {
            m_draw = &stream;
            if (Pick(oneIn) == 0 && !testing::Test::HasFailure()) {
                m_trail.push_back(test + ":");
                Run(table, test);
            }
        };
        now(m_later, 5, later);
        now(m_group, 5, group);
        now(m_inPlace, 8, inPlace);
        now(m_loadInPlace, 8, loadInPlace);
        now(m_access, 8, access);
        now(m_spread, 8, spread);
        now(m_moved, 12, FolderMoveTable());
        now(m_memberOpens, 8, memberOpens);
        now(m_lists, 6, lists);
        m_draw = &m_random;
        while (m_trail.size() > 24)
            m_trail.pop_front();
    }

    // The last moves, one a line.
    std::string Trail() const
    {
        std::string text;
        for (const std::string& move : m_trail)
            text += "  " + move + "\n";
        return text;
    }

private:
    struct Expect {
        std::map<std::string, std::string> pinned; // the user's bytes, by extension
        std::vector<SetState> wholes;              // what the files may hold together
        // Whether the user changed the test's files or the program's hidden ones since the test was
        // last saved whole: until then, a save a kill left is finished or put back without a word.
        bool disturbed = false;
        // The last save a kill left: what the files held before it, and what it wrote.
        std::optional<std::pair<SetState, SetState>> killed;
        std::map<std::string, std::string> pinnedBy; // the move that wrote each of the user's bytes
        bool claimed = false; // another user's record claims the files as his save
        // A save of another user's of the group was killed part way: his record, which the user may
        // not act on, tells what the files hold, under his name.
        bool hisHalfDone = false;
        bool hisBehindLink = false;
        // A save of the user's whose box said it failed and named files that hold its text: a later
        // load may finish it, saying so, and no load gives its text to a file in silence.
        std::optional<SetState> toldFailed;
        std::optional<SetState> hisFailed; // so too another user's of the group
        // Another user of the group saved the test whole over her save a kill left half done: her
        // record, whose files hold neither of its texts, never says they do not all hold one save.
        bool hisOverKilled = false;
    };

    struct Member {
        std::string ext, path;
        bool stands = false; // a file, reached through a link or not
        std::string was;     // what it holds
    };

    template <class... Args> struct Move {
        int weight;
        const char* what;
        void (Simulation::*run)(const std::string& test, Args... args);
    };

    template <class... Args, size_t N, class... Given>
    void Run(const Move<Args...> (&moves)[N], const std::string& test, const Given&... given)
    {
        auto weight = [this](const Move<Args...>& move) { return LeftOut(move.what) ? 0 : move.weight; };
        int total = 0;
        for (const Move<Args...>& move : moves)
            total += weight(move);
        if (total == 0)
            return;
        int at = Pick(total);
        for (const Move<Args...>& move : moves) {
            if (at < weight(move)) {
                Note(move.what);
                m_move = move.what;
                (this->*move.run)(test, given...);
                return;
            }
            at -= weight(move);
        }
    }

    void Note(const std::string& what)
    {
        if (!what.empty())
            m_trail.back() += " " + what;
    }

    bool LeftOut(const std::string& what) const { return test_commit_simulation::LeftOut(what, m_without); }
    int Pick(int n) { return static_cast<int>((*m_draw)() % static_cast<unsigned long long>(n)); }
    // The steps that change the folder fail while it takes no changes.
    filecommit::StepHook Faults() const { return m_frozen > 0 ? filecommit::StepHook(&Refused) : nullptr; }
    std::string Path(const std::string& test, const std::string& ext) const
    {
        return (m_folder / (test + "." + ext)).string();
    }
    fs::path Store(const std::string& test) const { return m_disk / PlaceOf("store-" + test); }
    // A second folder a member's link may lead to: a set of three folders.
    fs::path Cameras(const std::string& test) const { return m_disk / PlaceOf("cams-" + test); }
    // Where the folder made as `name` under the folders' parent is now.
    fs::path PlaceOf(const std::string& name) const
    {
        const auto at = m_places.find(name);
        return at == m_places.end() ? fs::path(name) : at->second;
    }
    // The folders beside the test's that its members' links may lead to, of both tests.
    std::vector<fs::path> LinkedFolders() const { return {Store("a"), Store("b"), Cameras("a"), Cameras("b")}; }
    // The folder the test's files are in, and those.
    std::vector<fs::path> AllFolders() const
    {
        std::vector<fs::path> folders = LinkedFolders();
        folders.insert(folders.begin(), m_folder);
        return folders;
    }

    // The folder a save or a load goes through: mostly its own path, now and then the second one.
    fs::path Through(const std::string& what = "")
    {
        const bool second = !LeftOut("through the second path") && Pick(4) == 0;
        Note(what + (second ? (what.empty() ? "" : " ") + std::string("through the second path") : ""));
        return second ? m_view / m_folder.lexically_relative(m_disk) : m_folder;
    }

    // The bytes of a new save of `test`: of every length, so that saves may share a size.
    SetState NewSave(const std::string& test)
    {
        SetState state;
        ++m_saves;
        for (const char* ext : kExts)
            state[ext] = test + " save " + std::to_string(m_saves) + " " + ext + std::string(Pick(3) * 7, '.') + "\r\n";
        return state;
    }

    // The files of `saved` written into `set` as the sheets write them, in `folder`.
    static void WriteSave(CFileSet& set, const fs::path& folder, const std::string& test, const SetState& saved)
    {
        for (const auto& [ext, bytes] : saved) {
            std::string text = bytes;
            text.erase(text.size() - 2, 1); // the writer ends lines with CR LF
            WriteWholeFile((folder / (test + "." + ext)).c_str(), [&](CStdioFile& file) { file.WriteString(text.c_str()); },
                           &set);
        }
    }

    SetState Holding(const std::string& test) const
    {
        SetState state;
        for (const char* ext : kExts) {
            if (fs::exists(fs::symlink_status(Path(test, ext))))
                state[ext] = ReadFile(Path(test, ext));
        }
        return state;
    }

    static std::string Encode(const SetState& state)
    {
        std::string text;
        for (const auto& [ext, bytes] : state)
            text += ext + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
        return text;
    }

    static SetState Decode(const std::string& text)
    {
        SetState state;
        for (size_t at = 0; at < text.size();) {
            const size_t ext = text.find('\n', at), size = text.find('\n', ext + 1);
            const size_t n = std::stoul(text.substr(ext + 1, size - ext - 1));
            state[text.substr(at, ext - at)] = text.substr(size + 1, n);
            at = size + 1 + n;
        }
        return state;
    }

    // The folder's files outside `test`'s set (the program's hidden ones aside, and those of FUSE:
    // a file removed while open there, until it is closed), with their bytes.
    std::map<std::string, std::string> Outside(const std::string& test) const
    {
        std::map<std::string, std::string> files;
        for (const std::string& name : testutil::FolderNames(m_folder)) {
            if (!name.starts_with(".mv-") && !name.starts_with(".fuse_hidden") && !name.starts_with(test + "."))
                files[name] = ReadFile((m_folder / name).string());
        }
        return files;
    }

    // What a state of the files is: one save's files (the user's bytes where the user wrote last, and
    // the rest as one of the states the files may hold together, or as the save `saving`, under way);
    // one save's files but for the user's bytes, which another text replaced; or a mix.
    enum class Verdict { Whole, UsersBytesGone, Mix };
    Verdict Judge(const std::string& test, const SetState& state, const SetState* saving = nullptr) const
    {
        if (saving && state == *saving)
            return Verdict::Whole;
        const Expect& expect = m_expect.at(test);
        const bool usersHeld = std::all_of(expect.pinned.begin(), expect.pinned.end(), [&](const auto& pin) {
            const auto held = state.find(pin.first);
            return held != state.end() && held->second == pin.second;
        });
        const bool oneSave = std::any_of(expect.wholes.begin(), expect.wholes.end(), [&](const SetState& whole) {
            for (const char* ext : kExts) {
                if (expect.pinned.contains(ext))
                    continue;
                const auto held = state.find(ext), was = whole.find(ext);
                if ((held == state.end()) != (was == whole.end()) || (held != state.end() && held->second != was->second))
                    return false;
            }
            return true;
        });
        // Some files of the save under way beside others is a mix, whoever wrote the others.
        const bool partlySaved = saving && std::any_of(state.begin(), state.end(), [&](const auto& file) {
            return saving->contains(file.first) && saving->at(file.first) == file.second;
        });
        return !oneSave || partlySaved ? Verdict::Mix : usersHeld ? Verdict::Whole : Verdict::UsersBytesGone;
    }

    // What `state` holds, and what the files of `test` may hold, for a failure's message.
    std::string Describe(const std::string& test, const SetState& state) const
    {
        auto line = [](const SetState& files) {
            std::string text;
            for (const auto& [ext, bytes] : files) { // each line end within shown as \r\n
                std::string shown = bytes.ends_with("\r\n") ? bytes.substr(0, bytes.size() - 2) : bytes;
                for (size_t at; (at = shown.find("\r\n")) != std::string::npos;)
                    shown.replace(at, 2, "\\r\\n");
                text += " " + ext + "=\"" + shown + "\"";
            }
            return text;
        };
        const Expect& expect = m_expect.at(test);
        std::string text = "\n  held:  " + line(state) + "\n  pinned:" + line(expect.pinned) + "\n  files: ";
        for (const char* ext : kExts) {
            struct stat st {};
            const std::string path = Path(test, ext);
            text += std::string(" ") + ext + (::lstat(path.c_str(), &st) != 0 ? " none"
                                              : S_ISLNK(st.st_mode)      ? " a link elsewhere"
                                              : st.st_nlink > 1          ? " a file of two names"
                                                                         : " a file");
            if (expect.pinnedBy.contains(ext))
                text += " (the user's, by " + expect.pinnedBy.at(ext) + ")";
        }
        for (const SetState& whole : expect.wholes)
            text += "\n  whole: " + line(whole);
        if (std::getenv("MORVEL_SIM_DUMP")) {
            for (const fs::path& folder : {m_folder, Store(test), Cameras(test)}) {
                if (!fs::exists(folder))
                    continue;
                for (const std::string& name : testutil::FolderNames(folder)) {
                    struct stat st {};
                    ::lstat((folder / name).c_str(), &st);
                    text += "\n  " + (folder / name).string() + " uid " + std::to_string(st.st_uid) + " mode " +
                            std::to_string(st.st_mode & 07777) + " ino " + std::to_string(st.st_ino) + " links " +
                            std::to_string(st.st_nlink);
                    if (filecommit::IsRecordName(name) && S_ISREG(st.st_mode))
                        text += "\n" + ReadFile((folder / name).string());
                }
            }
        }
        return text;
    }

    // What goes on while a load is checked: nothing else; a save of the test held part way, whose
    // files are its to change (its folder is busy: any box may tell, only what the load showed is
    // checked); or the folder takes no changes (what a load would finish, it cannot: it may tell
    // either box).
    enum class While { Calm, Saving, Refused };

    // The oracle, after a load of `test` that told `told` and showed what `verdict` says, as `shown`
    // describes; `before`, where given, what the files held before the load. A box of another user's
    // record never tells the user's own files; a load gives files the text of a save told failed
    // only where it says so, and they then hold that save whole; a record whose files hold one save
    // whole, another user's over its own, never says that they do not.
    void Check(const std::string& test, Told told, Verdict verdict, const std::map<std::string, std::string>& outside,
               const std::string& shown, While now = While::Calm, const SetState* before = nullptr)
    {
        Expect& expect = m_expect[test];
        const bool toldOwn = told != Told::Nothing && told != Told::Stranger;
        EXPECT_TRUE(toldOwn || verdict != Verdict::UsersBytesGone)
            << "a load of " << test << " showed another text where the user's bytes were, and said nothing" << shown;
        EXPECT_TRUE(toldOwn || verdict != Verdict::Mix || (told == Told::Stranger && expect.hisHalfDone) ||
                    expect.hisBehindLink)
            << "a load of " << test << " showed files of two saves and said nothing" << shown;
        EXPECT_TRUE(told != Told::Stranger || expect.claimed)
            << "a load of " << test << " told of another user's record, though none claims its files" << shown;
        CheckStrangers();
        if (now == While::Saving)
            return;
        const SetState held = Holding(test);
        EXPECT_NE(told, Told::Busy) << "a load of " << test << " found its folder busy, with no save under way";
        if (now == While::Calm) {
            EXPECT_NE(told, Told::Other) << "a load of " << test << " showed another box";
            EXPECT_TRUE((told != Told::TwoSaves && told != Told::ChangedSince) || expect.disturbed)
                << "a load of " << test << " told of two saves though nothing was changed since the kill";
            EXPECT_TRUE(told != Told::Finished || (expect.toldFailed && held == *expect.toldFailed))
                << "a load of " << test << " said it finished a save told failed, and the files do not hold it"
                << Describe(test, held) << shown;
            EXPECT_TRUE(told == Told::Finished || !before || !expect.toldFailed || *before == *expect.toldFailed ||
                        held != *expect.toldFailed)
                << "a load of " << test << " finished a save told failed and said nothing" << Describe(test, held) << shown;
            // Unless the box names a file that holds a text of the record, or is no longer the test's:
            // the files it names then do not all hold one save, whatever the test's files hold.
            EXPECT_TRUE(told != Told::TwoSaves || !expect.hisOverKilled || !expect.pinned.empty() ||
                        Judge(test, held) != Verdict::Whole || NamesAFileNotOfNeither(shown))
                << "a load of " << test << " said its files do not all hold one save, where they hold another user's"
                << Describe(test, held) << shown;
            if (told == Told::Finished)
                expect.toldFailed.reset();
        }
        EXPECT_EQ(Outside(test), outside) << "a load of " << test << " changed files outside its set";
        for (const auto& [ext, bytes] : expect.pinned) {
            const auto at = held.find(ext);
            EXPECT_TRUE(at != held.end() && at->second == bytes)
                << "the user's " << test << "." << ext << " is lost" << Describe(test, held);
        }
        EXPECT_TRUE(told == Told::TwoSaves || told == Told::ChangedSince || (now == While::Refused && told == Told::Other) ||
                    (told == Told::Stranger && expect.hisHalfDone) || expect.hisBehindLink ||
                    Judge(test, held) != Verdict::Mix)
            << "a load of " << test << " left files of two saves on disk and said nothing" << Describe(test, held) << shown;
    }

    // Another user's files stand as he laid them: no load or save of the user's acts on them.
    void CheckStrangers() const
    {
        for (const auto& [name, laid] : m_strangers) {
            const fs::path path = m_folder / name;
            const Laid found = Found(path);
            EXPECT_TRUE(found == laid) << "another user's " << path << " was changed or removed: mode "
                                       << std::oct << found.mode << std::dec << ", owner " << found.uid << ", "
                                       << found.bytes.size() << " bytes";
        }
    }

    // A save of `test` by another program, killed at a random step or let finish; held at some of
    // the steps before, where this program loads the test.
    void Save(const std::string& test)
    {
        Expect& expect = m_expect[test];
        expect.hisOverKilled = false; // what another user's save came over is this save's now
        const fs::path folder = Through();
        SetState before = Holding(test);
        const Access access = AccessNow(test);
        const SetState saved = NewSave(test);
        const auto outside = Outside(test);
        const int killAt = 1 + Pick(24);
        std::vector<bool> holds(static_cast<size_t>(killAt));
        for (size_t n = 1; n < holds.size(); ++n)
            holds[n] = Pick(3) == 0;
        // What the files held once the save had finished or put back what an earlier one left, as
        // the child saw it at its first step of the commit: the text the save replaces.
        const fs::path recovered = m_disk.parent_path() / "recovered";
        fs::remove(recovered);
        // The folder takes no changes from this step of the save on (0: it does): the save's failure,
        // and what another program's load showed while the save's program still ran, are kept here.
        const int refusedFrom = m_frozen > 0 ? 1 : m_stopInSave;
        // The folder takes no new file from this step of the save on (0: it does), failing the file
        // with `noNewErr`.
        const int noNewFrom = m_noNewFrom, noNewErr = m_noNewErr;
        if (noNewFrom > 0)
            Note("(the folder takes no new file from its step " + std::to_string(noNewFrom) + ")");
        m_noNewFrom = 0;
        if (m_stopInSave > 0) {
            Note("(the folder stops taking changes at its step " + std::to_string(m_stopInSave) + ")");
            m_frozen = m_stopFor;
            m_stopInSave = 0;
        }
        const std::vector<std::string> dead = UnkeptHidden();
        const fs::path failure = m_disk.parent_path() / "failure", shownMeanwhile = m_disk.parent_path() / "shown";
        fs::remove(failure);
        fs::remove(shownMeanwhile);
        bool seenCommit = false;
        sharedfolders::HeldSave save(
            [&](filecommit::SaveStep step, int n, int) {
                if (!seenCommit && (step == filecommit::SaveStep::KeepOld || step == filecommit::SaveStep::Record)) {
                    seenCommit = true;
                    WriteFile(recovered.string(), Encode(Holding(test)));
                }
                if (n == killAt)
                    ::_exit(killstep::kKilled);
                return holds[static_cast<size_t>(n)];
            },
            [&] {
                CFileSet set;
                WriteSave(set, folder, test, saved);
                if (set.Commit())
                    return set.Warning().IsEmpty() ? kSaved : kSavedWarned;
                if (refusedFrom == 0) {
                    WriteFile(failure.string(), std::string(set.Failure().GetString()));
                    return kFailed;
                }
                WriteFile(failure.string(), std::string(set.Failure().GetString()));
                // Another program's load while this one, its save failed, still runs.
                return kRefused + killstep::InChild([&] {
                    filecommit::SetStepHook(&Refused);
                    const Loaded loaded = LoadTest(folder, test);
                    WriteFile(shownMeanwhile.string(), Encode(loaded.shown));
                    return static_cast<int>(loaded.told);
                });
            },
            [refusedFrom, noNewFrom, noNewErr, n = 0](filecommit::SaveStep step, const std::string& path) mutable {
                ++n;
                if (noNewFrom > 0 && n >= noNewFrom && step == filecommit::SaveStep::Make)
                    return noNewErr;
                return refusedFrom > 0 && n >= refusedFrom ? Refused(step, path) : 0;
            });
        bool crossed = false; // a load went through the other path, where the save's lock does not hold
        for (size_t n = 1; save.Reached(); ++n) {
            while (!holds[n])
                ++n;
            const fs::path through = Through("; a load at step " + std::to_string(n));
            crossed = crossed || (m_fuse && through != folder);
            const filecommit::LockWait wait = filecommit::SetLockWait({1, std::chrono::milliseconds(0)});
            std::optional<StepHookWhile> refused;
            if (refusedFrom > 0 && static_cast<int>(n) >= refusedFrom)
                refused.emplace(&Refused);
            const Loaded loaded = LoadTest(through, test);
            refused.reset();
            filecommit::SetLockWait(wait);
            Check(test, loaded.told, Judge(test, loaded.shown, &saved), outside,
                  "\n  by a load at step " + std::to_string(n) + " of a save held there" +
                      (through != folder ? ", through the other path" : "") + Describe(test, loaded.shown),
                  While::Saving);
            // Before the save's commit began, a load may finish or put back what an earlier save
            // left, as the save's own commit would have: that is the text the save replaces.
            if (!fs::exists(recovered))
                before = Holding(test);
            save.Go();
        }
        const int code = save.Finish();
        CheckAccess(test, access, "a save");
        if (fs::exists(recovered)) {
            before = Decode(ReadFile(recovered.string()));
            fs::remove(recovered);
        }
        EXPECT_EQ(Outside(test), outside) << "a save of " << test << " changed files outside its set";
        // The save means to replace what the user wrote before it (where it changed nothing, they stand).
        const auto pinned = expect.pinned;
        const auto pinnedBy = expect.pinnedBy;
        expect.pinned.clear();
        expect.pinnedBy.clear();
        const bool failedRefused = code >= kRefused && code <= kRefused + static_cast<int>(Told::Other);
        if (code == killstep::kKilled || failedRefused || (crossed && (code == kFailed || code == kSavedWarned))) {
            Note(code == killstep::kKilled ? "killed at step " + std::to_string(killAt)
                 : failedRefused           ? "failed"
                                           : "told");
            expect.wholes.push_back(before);
            expect.wholes.push_back(saved);
            expect.killed.emplace(before, saved);
            expect.disturbed = expect.disturbed || (code != killstep::kKilled && !failedRefused);
            if (failedRefused) {
                CheckFailedSave(test, saved, static_cast<Told>(code - kRefused), ReadFile(failure.string()),
                                Decode(ReadFile(shownMeanwhile.string())), outside);
                if (ReadFile(failure.string()).find(kUndoneHead) != std::string::npos)
                    expect.toldFailed = saved;
            }
            // What a kill left meets the user's change more often than chance would bring it.
            if (Pick(4) != 0) {
                m_trail.push_back(test + ": then a change of the user's:");
                UserChange(test);
            }
            if (code == killstep::kKilled) {
                StrangersAfterKill(test);
                HisSaveAfterKill(test);
                FoldersAfterKill(test);
            }
            return;
        }
        if (code == kFailed && noNewFrom > 0 && !crossed) {
            // Nothing of it was written in place: every old file is as it was, and none is named as
            // holding its text.
            Note("failed, no new file made");
            const std::string told = fs::exists(failure) ? ReadFile(failure.string()) : "";
            EXPECT_EQ(told.find(kUndoneHead), std::string::npos) << "a save that could make no new file wrote some:\n" << told;
            EXPECT_EQ(Holding(test), before) << "a save of " << test << " that could make no new file changed the files"
                                             << Describe(test, Holding(test));
            expect.pinned = pinned;
            expect.pinnedBy = pinnedBy;
            return;
        }
        ASSERT_EQ(code, kSaved) << "a save of " << test << " failed or warned"
                                << (fs::exists(failure) ? ":\n" + ReadFile(failure.string()) : "");
        Saved(test);
        EXPECT_EQ(Holding(test), saved) << "a save of " << test << " that ended did not put its files in place";
        CheckStrangers();
        if (refusedFrom > 0) { // what it would have dropped stands
            expect.wholes = {saved};
            return;
        }
        // Those of the user's hidden files that no record kept before the save were dead (no save
        // runs between steps): the save swept them, whatever of another user's stands beside them,
        // where it wrote a file in the folder. One whose files are all links elsewhere writes there,
        // and sweeps nothing here: only a commit sweeps, under the lock of a folder it writes in.
        const bool wroteHere = std::any_of(std::begin(kExts), std::end(kExts), [&](const char* ext) {
            return !fs::is_symlink(fs::symlink_status(Path(test, ext)));
        });
        for (const std::string& name : wroteHere ? UnkeptHidden() : std::vector<std::string> {})
            EXPECT_TRUE(std::find(dead.begin(), dead.end(), name) == dead.end())
                << m_folder / name << " outlives a save of " << test << ", kept by no record since before it";
        std::vector<filecommit::FoundRecord> records;
        const int dirFd = platform::OpenFolder(m_folder.string());
        filecommit::ReadRecords(dirFd, records);
        ::close(dirFd);
        for (const filecommit::FoundRecord& record : records) {
            for (const char* ext : kExts)
                EXPECT_TRUE(record.seen.uid != ::geteuid() || !record.Names(test + "." + ext))
                    << record.name << " outlives a save of " << test;
        }
        // In each folder a member's link leads to, the save leaves no record that names the file it
        // put in place there, and no hidden file that no record there keeps. A record of a killed save
        // of a file the user no longer links to stays, as in any folder, with the files it keeps.
        for (const fs::path& store : {Store(test), Cameras(test)}) {
            std::vector<std::string> linked;
            for (const char* ext : kExts) {
                std::error_code ec;
                const fs::path to = fs::read_symlink(Path(test, ext), ec);
                if (!ec && to.parent_path().filename() == store.filename())
                    linked.push_back(to.filename().string());
            }
            if (linked.empty() || !fs::exists(store))
                continue;
            std::vector<filecommit::FoundRecord> stored;
            const int storeFd = platform::OpenFolder(store.string());
            filecommit::ReadRecords(storeFd, stored);
            ::close(storeFd);
            std::vector<std::string> kept;
            for (const filecommit::FoundRecord& record : stored) {
                for (const std::string& name : linked)
                    EXPECT_TRUE(record.seen.uid != ::geteuid() || !record.Names(name))
                        << store / record.name << " outlives a save of " << test;
                for (const filecommit::Entry& entry : record.entries)
                    kept.insert(kept.end(), {entry.temp, entry.old});
            }
            for (const std::string& name : testutil::FolderNames(store)) {
                if (name.starts_with(".mv-") && !filecommit::IsRecordName(name) && Found(store / name).uid == ::geteuid()) {
                    EXPECT_TRUE(std::find(kept.begin(), kept.end(), name) != kept.end())
                        << store / name << " outlives a save of " << test << ", kept by no record";
                }
            }
        }
        expect.wholes = {saved};
    }

    // What a save of the user's that put its files in place leaves to expect of them: nothing of
    // what went before, and no record of an earlier save that acts or tells.
    void Saved(const std::string& test)
    {
        Expect& expect = m_expect[test];
        expect.disturbed = false;
        expect.hisHalfDone = expect.hisBehindLink = expect.hisOverKilled = false;
        expect.killed.reset();
        expect.toldFailed.reset();
    }

    // The user's hidden files in the folder, records aside, that no record there that can be read
    // names.
    std::vector<std::string> UnkeptHidden() const
    {
        std::vector<filecommit::FoundRecord> records;
        const int dirFd = platform::OpenFolder(m_folder.string());
        filecommit::ReadRecords(dirFd, records);
        ::close(dirFd);
        std::vector<std::string> unkept;
        for (const std::string& name : testutil::FolderNames(m_folder)) {
            if (platform::IsOwnFileName(name, platform::kTempPrefix) && Found(m_folder / name).uid == ::geteuid() &&
                std::none_of(records.begin(), records.end(), [&](const filecommit::FoundRecord& record) {
                    return std::any_of(record.entries.begin(), record.entries.end(), [&](const filecommit::Entry& entry) {
                        return entry.temp == name || entry.old == name;
                    });
                }))
                unkept.push_back(name);
        }
        return unkept;
    }

    // A save that failed where the folder took no changes: its box names exactly the files that
    // hold its text (none where none does); another program's load, while the save's program still
    // ran, told `told` and showed `shown`: the failed save's record held no one back.
    void CheckFailedSave(const std::string& test, const SetState& saved, Told told, const std::string& failure,
                         const SetState& shown, const std::map<std::string, std::string>& outside)
    {
        CheckNamed(test, saved, failure);
        Check(test, told, Judge(test, shown), outside,
              "\n  by another program's load while the failed save's program still ran" + Describe(test, shown),
              While::Refused);
    }

    // A failed save's box (`failure`) names exactly the files that hold its text (`saved`): whether
    // it names any.
    bool CheckNamed(const std::string& test, const SetState& saved, const std::string& failure)
    {
        const SetState held = Holding(test);
        std::vector<std::string> holding, named;
        for (const char* ext : kExts) {
            const auto at = held.find(ext);
            if (at != held.end() && at->second == saved.at(ext))
                holding.push_back(ext);
        }
        const size_t head = failure.find(kUndoneHead);
        for (size_t at = head == std::string::npos ? failure.size() : head + kUndoneHead.size(), end;
             (end = failure.find('\n', at)) != std::string::npos; at = end + 1)
            named.push_back(ExtensionOf(test, fs::path(failure.substr(at, end - at)).filename().string()));
        std::sort(named.begin(), named.end());
        std::sort(holding.begin(), holding.end());
        EXPECT_EQ(named, holding) << "a failed save of " << test
                                  << " named other files than those that hold its text:\n"
                                  << failure << Describe(test, held);
        return !named.empty();
    }

    // The user's save of the test whose companions are her links into folders of their own, a set of
    // two or three folders, one open of it (or file made) failing once with an I/O error, at any step:
    // it fails by that cause, naming a file of the test, never as another program's change, and names
    // exactly the files that hold its text; one that ends warns of nothing.
    void SaveOpenFailing(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        SpreadOverFolders(test);
        m_expect[test].hisOverKilled = false;
        const SetState saved = NewSave(test);
        const int fail = 1 + Pick(100);
        Note("its open " + std::to_string(fail) + " failing");
        int n = 0;
        SaveFailing(
            test, saved,
            [&](filecommit::SaveStep step, const std::string&) {
                return (step == filecommit::SaveStep::Open || step == filecommit::SaveStep::Make) && ++n == fail ? EIO : 0;
            },
            true,
            [&](const std::string& said) {
                EXPECT_TRUE(said.starts_with("Can't open file ") && said.find("changed by another program") == std::string::npos)
                    << "a save of " << test << " with one open failing told another cause:\n" << said;
            });
    }

    // The user's save of `saved` as `test` in a child whose opens `hook` may fail (its other steps too,
    // where `steps`): one that ends warns of nothing and put its files in place; the box of one that
    // fails is `failed`'s to judge, and names exactly the files that hold its text (its commit may
    // have finished or put back first what a kill left, as any save's does), whose records then go
    // forward: a load finishes it, saying so, or tells which file holds which.
    void SaveFailing(const std::string& test, const SetState& saved, const filecommit::StepHook& hook, bool steps,
                     const std::function<void(const std::string&)>& failed)
    {
        Expect& expect = m_expect[test];
        const Access access = AccessNow(test);
        const auto outside = Outside(test);
        const fs::path told = m_disk.parent_path() / "failure";
        const int code = killstep::InChild([&] {
            if (steps)
                filecommit::SetStepHook(hook);
            filecommit::SetOpenHook(hook);
            CFileSet set;
            WriteSave(set, m_folder, test, saved);
            const bool ok = set.Commit();
            filecommit::SetStepHook(nullptr);
            filecommit::SetOpenHook(nullptr);
            WriteFile(told.string(), std::string((ok ? set.Warning() : set.Failure()).GetString()));
            return ok ? kSaved : kFailed;
        });
        EXPECT_EQ(Outside(test), outside) << "a save of " << test << " changed files outside its set";
        CheckAccess(test, access, "a save with one open failing");
        ASSERT_TRUE(code == kSaved || code == kFailed) << "a save of " << test << " ended with " << code;
        const std::string said = ReadFile(told.string());
        if (code == kSaved) {
            Note("saved");
            EXPECT_EQ(said, "") << "a save of " << test << " that ended warned";
            EXPECT_EQ(Holding(test), saved) << "a save of " << test << " that ended did not put its files in place";
            expect.pinned.clear();
            expect.pinnedBy.clear();
            expect.wholes = {saved};
            Saved(test);
            return;
        }
        Note("failed");
        failed(said);
        if (CheckNamed(test, saved, said)) {
            expect.wholes.push_back(saved);
            expect.toldFailed = saved;
        }
    }

    // The test's intrusion points made the user's link into a folder of their own, and now and then
    // its cameras too, into another: a set of two or three folders.
    void SpreadOverFolders(const std::string& test)
    {
        for (const auto& [ext, folder] : {std::pair {"ip5", Store(test)}, {"hs5", Cameras(test)}}) {
            Member member {ext, Path(test, ext), false, {}};
            member.stands = fs::is_regular_file(fs::symlink_status(member.path));
            member.was = member.stands ? ReadFile(member.path) : std::string();
            if (member.stands && (std::string(ext) == "ip5" || Pick(2) == 0)) {
                Note(test + "." + ext + " linked into " + folder.filename().string());
                LinkInto(test, member, folder);
            }
        }
    }

    // The errnos an open of the user's save fails with, and the cause its box tells each by.
    static constexpr std::pair<int, int> kOpenFaults[] = {{ENOSPC, 13}, {EDQUOT, 13}, {EIO, 10}, {EACCES, 5}, {EROFS, 5}};

    // The user's save of the test over two or three folders, one open of a member through its link
    // failing once (its `n`th open by its link or by the file it leads to: as its file is written, its
    // old text kept, or a look from its folder or another at any step), with any errno a disk gives:
    // it fails by that cause and names that member, never another program's change, and names exactly
    // the files that hold its text; one that ends warns of nothing.
    void SaveMemberOpenFailing(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        SpreadOverFolders(test);
        std::vector<std::string> linked;
        for (const char* ext : kExts) {
            if (fs::is_symlink(Path(test, ext)) && fs::is_regular_file(Path(test, ext)))
                linked.push_back(ext);
        }
        if (linked.empty())
            return Note("(no member is a link)");
        const std::string ext = linked[static_cast<size_t>(Pick(static_cast<int>(linked.size())))];
        const std::string link = Path(test, ext), target = fs::canonical(link).string();
        const auto [err, cause] = kOpenFaults[Pick(static_cast<int>(std::size(kOpenFaults)))];
        const int fail = 1 + Pick(12);
        Note(test + "." + ext + " its open " + std::to_string(fail) + " failing with " + std::strerror(err));
        m_expect[test].hisOverKilled = false;
        int n = 0;
        SaveFailing(
            test, NewSave(test),
            [&](filecommit::SaveStep, const std::string& path) {
                const std::string at = fs::path(path).lexically_normal().string();
                return (at == link || at == target) && ++n == fail ? err : 0;
            },
            false,
            [&](const std::string& said) {
                EXPECT_TRUE(said.starts_with("Can't open file " + link + ", error = " + std::to_string(cause) + "\n"))
                    << "a save of " << test << " whose open of " << link << " failed with " << std::strerror(err)
                    << " told another cause or file:\n" << said;
            });
    }

    // The user moves the folders of the test's set as users do: the test's folder renamed, or moved a
    // level deeper or back, the links of the tests made anew where they no longer lead where they did;
    // a folder a member's link leads to moved, its links made anew; or one replaced by a copy of it.
    // Where every folder is where a link of the set reaches it, a load finishes or undoes a save a
    // kill left, in silence; a copy is another folder, and the record of a save a kill left then acts
    // in none and tells.
    using FolderMoves = Move<>[3];
    static const FolderMoves& FolderMoveTable()
    {
        static const FolderMoves moves = {
            {2, "the user's move: the test's folder renamed or moved", &Simulation::MoveTestFolder},
            {2, "the user's move: a folder a member's link leads to moved, the links made anew",
             &Simulation::MoveLinkedFolder},
            {1, "the user's move: a folder a member's link leads to replaced by a copy", &Simulation::CopyLinkedFolder},
        };
        return moves;
    }

    // After a kill, now and then, a move of the set's folders.
    void FoldersAfterKill(const std::string& test)
    {
        std::mt19937_64* const draw = m_draw;
        m_draw = &m_moved;
        if (Pick(3) == 0 && !testing::Test::HasFailure()) {
            m_trail.push_back(test + ": then");
            Run(FolderMoveTable(), test);
        }
        m_draw = draw;
    }

    // Whether the user may move folders now: not while they take no changes, nor while another
    // user's watcher lays files at the names of one.
    bool MayMoveFolders()
    {
        if (m_frozen > 0 || m_watcher) {
            Note("(not now)");
            return false;
        }
        return true;
    }

    // The folder `from` is at `to` now: another user's files laid in it, and the links of the tests'
    // members that led into it, follow. A link the user's folder holds leads where it led, made anew
    // from where that folder is (`oldFolder`: where it was).
    void Moved(const fs::path& from, const fs::path& to, const fs::path& oldFolder)
    {
        const auto follow = [&](const fs::path& path) {
            const fs::path normal = path.lexically_normal();
            const fs::path rest = normal.lexically_relative(from);
            return !rest.empty() && *rest.begin() != ".." ? (to / rest).lexically_normal() : normal;
        };
        std::map<std::string, Laid> strangers;
        for (const auto& [name, laid] : m_strangers)
            strangers[follow(oldFolder / name).lexically_relative(m_folder).string()] = laid;
        m_strangers = std::move(strangers);
        std::set<std::string> laid;
        for (const std::string& path : m_laidByHim)
            laid.insert(follow(path).string());
        m_laidByHim = std::move(laid);
        for (const char* test : kTests) {
            for (const char* ext : kExts) {
                const fs::path member = Path(test, ext);
                std::error_code ec;
                const fs::path led = fs::read_symlink(member, ec);
                if (ec || led.is_absolute())
                    continue;
                const fs::path now = follow(oldFolder / led).lexically_relative(m_folder);
                if (now == led)
                    continue;
                fs::remove(member);
                fs::create_symlink(now, member);
            }
        }
    }

    void MoveTestFolder(const std::string&)
    {
        if (!MayMoveFolders())
            return;
        const fs::path from = m_folder;
        const bool up = m_folder.parent_path() != m_disk;
        const std::string name = "t" + std::to_string(++m_moves);
        const fs::path to = up || Pick(2) == 0 ? m_disk / name : m_disk / ("deep" + std::to_string(m_moves)) / name;
        Note("to " + to.lexically_relative(m_disk).string());
        fs::create_directories(to.parent_path());
        fs::rename(from, to);
        std::error_code ec; // the folder it left, where nothing else stands there
        if (up)
            fs::remove(from.parent_path(), ec);
        m_folder = to;
        Moved(from, to, from);
    }

    // The folders a member of `test` leads into, that stand.
    std::vector<fs::path> LinkedInto(const std::string& test) const
    {
        std::vector<fs::path> folders;
        for (const fs::path& folder : {Store(test), Cameras(test)}) {
            for (const char* ext : kExts) {
                std::error_code ec;
                const fs::path led = fs::weakly_canonical(m_folder / fs::read_symlink(Path(test, ext), ec));
                if (!ec && fs::exists(folder) && led.parent_path() == fs::canonical(folder) &&
                    std::find(folders.begin(), folders.end(), folder) == folders.end())
                    folders.push_back(folder);
            }
        }
        return folders;
    }

    // One folder a member of `test` leads into, picked, where there is one and folders may move now.
    std::optional<fs::path> PickLinkedFolder(const std::string& test)
    {
        const std::vector<fs::path> folders = LinkedInto(test);
        if (folders.empty()) {
            Note("(no member leads into one)");
            return std::nullopt;
        }
        if (!MayMoveFolders())
            return std::nullopt;
        return folders[static_cast<size_t>(Pick(static_cast<int>(folders.size())))];
    }

    void MoveLinkedFolder(const std::string& test)
    {
        const std::optional<fs::path> picked = PickLinkedFolder(test);
        if (!picked)
            return;
        const fs::path from = *picked;
        const fs::path to = m_disk / ("moved" + std::to_string(++m_moves)) / from.filename();
        Note(from.filename().string() + " to " + to.lexically_relative(m_disk).string());
        fs::create_directories(to.parent_path());
        fs::rename(from, to);
        std::error_code ec; // the folder it left, where nothing else stands there
        if (from.parent_path() != m_disk)
            fs::remove(from.parent_path(), ec);
        for (auto& [made, place] : m_places) {
            if (m_disk / place == from)
                place = to.lexically_relative(m_disk);
        }
        if (!m_places.contains(from.filename().string()))
            m_places[from.filename().string()] = to.lexically_relative(m_disk);
        Moved(from, to, m_folder);
    }

    // A copy of the folder (cp -a), every file as it is (owner, group, mode, bytes), stands in its place.
    void CopyLinkedFolder(const std::string& test)
    {
        const std::optional<fs::path> picked = PickLinkedFolder(test);
        if (!picked)
            return;
        const fs::path folder = *picked;
        Note(folder.filename().string());
        const fs::path copy = folder.string() + ".copy";
        foldercopies::CopyFolder(folder, copy, false);
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(::chown(copy.c_str(), st.st_uid, st.st_gid), 0);
        EXPECT_EQ(::chmod(copy.c_str(), st.st_mode & 07777), 0);
        fs::remove_all(folder);
        fs::rename(copy, folder);
        // A copy's records act on nothing: a save a kill left is told until the next save.
        for (auto& [name, expect] : m_expect)
            expect.disturbed = true;
    }

    // The extension of the member of `test` a box names by `name` (its own, or the file its link
    // leads to); the name itself where it is none.
    std::string ExtensionOf(const std::string& test, const std::string& name) const
    {
        for (const char* ext : kExts) {
            std::error_code ec;
            if (name == test + "." + ext || fs::read_symlink(Path(test, ext), ec).filename() == name)
                return ext;
        }
        return name;
    }

    void Load(const std::string& test)
    {
        const fs::path folder = Through();
        const auto outside = Outside(test);
        const SetState before = Holding(test);
        const Access access = AccessNow(test);
        const While now = m_frozen > 0 ? While::Refused : While::Calm;
        std::optional<StepHookWhile> refused;
        if (now == While::Refused)
            refused.emplace(&Refused);
        const Loaded loaded = LoadTest(folder, test);
        refused.reset();
        CheckAccess(test, access, "a load", kNoSaver);
        Check(test, loaded.told, Judge(test, loaded.shown), outside,
              std::string("\n  by a load") + (folder != m_folder ? " through the second path" : "") +
                  Describe(test, loaded.shown) + "\n  told: " + loaded.box,
              now, &before);
    }

    // Another program's load, which a kill may end while it finishes a save: the files are checked
    // only where it ended.
    void LoadByOther(const std::string& test)
    {
        const fs::path folder = Through();
        const auto outside = Outside(test);
        const SetState before = Holding(test);
        const Access access = AccessNow(test);
        constexpr int kVerdicts = 8; // the code: what it told, and what it showed times this
        const fs::path told = m_disk.parent_path() / "told";
        fs::remove(told);
        const int code = killstep::KilledAtStep(
            1 + Pick(12),
            [&] {
                const Loaded loaded = LoadTest(folder, test);
                WriteFile(told.string(), loaded.box);
                return static_cast<int>(loaded.told) + kVerdicts * static_cast<int>(Judge(test, loaded.shown));
            },
            Faults());
        CheckAccess(test, access, "another program's load", kNoSaver);
        if (code == killstep::kKilled) {
            EXPECT_EQ(Outside(test), outside) << "a killed load of " << test << " changed files outside its set";
            StrangersAfterKill(test);
            return;
        }
        ASSERT_TRUE(code >= 0 && code % kVerdicts <= static_cast<int>(Told::Other) &&
                    code / kVerdicts <= static_cast<int>(Verdict::Mix))
            << "the other program ended with " << code;
        Check(test, static_cast<Told>(code % kVerdicts), static_cast<Verdict>(code / kVerdicts), outside,
              std::string("\n  by another program's load") + (folder != m_folder ? " through the second path" : "") +
                  Describe(test, Holding(test)) + "\n  told: " + (fs::exists(told) ? ReadFile(told.string()) : ""),
              m_frozen > 0 ? While::Refused : While::Calm, &before);
    }

    // The user's own bytes at a member, by some means: pinned even where they are the bytes the file
    // held, as the write moved its change time (a record a kill left may no longer act on it).
    void Pin(const std::string& test, const std::string& ext, const std::string& bytes)
    {
        m_expect[test].pinned[ext] = bytes;
        m_expect[test].pinnedBy[ext] = m_move;
        m_expect[test].disturbed = true;
    }

    std::string UserBytes(const std::string& test, const std::string& ext)
    {
        return "the user's " + test + "." + ext + " " + std::to_string(++m_edits) + std::string(Pick(4) * 5, '-') + "\r\n";
    }

    void UserChange(const std::string& test)
    {
        if (m_frozen > 0) { // the user's changes wait too
            Note("(the folder takes no changes)");
            return;
        }
        static const Move<const Member&> moves[] = {
            {1, "an editor's rename", &Simulation::EditorRename},
            {1, "an edit in place", &Simulation::EditInPlace},
            {1, "an edit in place at the same size, the time kept", &Simulation::SameSizeEdit},
            {1, "two same-size edits back to the bytes before the killed save", &Simulation::EditBack},
            {1, "an edit at its size mixing the killed save's text and the old", &Simulation::MixedEdit},
            {1, "ln -f to a file of the user's", &Simulation::LinkFromUser},
            {1, "a second link kept elsewhere", &Simulation::SecondLink},
            {1, "a link to a file of another name in another folder", &Simulation::LinkElsewhere},
            {1, "the program's hidden files deleted", &Simulation::HiddenDeleted},
            {1, "a backup taken", &Simulation::TakeBackup},
            {1, "a backup restored with its time", &Simulation::RestoreBackup},
            {2, "the folder copied", &Simulation::CopyFolder},
        };
        Member member;
        member.ext = kExts[Pick(3)];
        member.path = Path(test, member.ext);
        member.stands = fs::is_regular_file(member.path);
        member.was = member.stands ? ReadFile(member.path) : std::string();
        Note(test + "." + member.ext);
        Run(moves, test, member);
    }

    void EditorRename(const std::string& test, const Member& member) // a new file renamed over
    {
        const std::string bytes = UserBytes(test, member.ext);
        WriteFile(member.path + ".edit", bytes);
        ASSERT_EQ(::rename((member.path + ".edit").c_str(), member.path.c_str()), 0);
        Pin(test, member.ext, bytes);
    }

    void EditInPlace(const std::string& test, const Member& member) // at another size, or the same by chance
    {
        if (member.stands) {
            const std::string bytes = UserBytes(test, member.ext);
            WriteFile(member.path, bytes);
            Pin(test, member.ext, bytes);
        }
    }

    void SameSizeEdit(const std::string& test, const Member& member)
    {
        if (member.stands) {
            const std::string bytes = foldercopies::SameSizeEdit(member.was);
            ASSERT_TRUE(foldercopies::EditKeepingTime(member.path, bytes));
            Pin(test, member.ext, bytes);
        }
    }

    // After a kill: an edit, then one that brings back what the file held before the killed save
    // (an undo in the editor), each in place with the time kept. The user wrote those bytes last.
    void EditBack(const std::string& test, const Member& member)
    {
        const auto& killed = m_expect[test].killed;
        if (!member.stands || !killed || !killed->first.contains(member.ext))
            return;
        const std::string& old = killed->first.at(member.ext);
        ASSERT_TRUE(foldercopies::EditKeepingTime(member.path, foldercopies::SameSizeEdit(member.was)));
        ASSERT_TRUE(foldercopies::EditKeepingTime(member.path, old));
        Pin(test, member.ext, old);
    }

    // After a kill: the file made at its size half of the killed save's text and half of the old one,
    // in place with the time kept, as a torn write of the commit's would look.
    void MixedEdit(const std::string& test, const Member& member)
    {
        const auto& killed = m_expect[test].killed;
        if (!member.stands || !killed || !killed->first.contains(member.ext) || !killed->second.contains(member.ext))
            return;
        const std::string &old = killed->first.at(member.ext), &neu = killed->second.at(member.ext);
        std::string bytes = neu.substr(0, member.was.size() / 2);
        bytes += old.substr(std::min(bytes.size(), old.size()));
        bytes.resize(member.was.size(), '.');
        ASSERT_TRUE(foldercopies::EditKeepingTime(member.path, bytes));
        Pin(test, member.ext, bytes);
    }

    void LinkFromUser(const std::string& test, const Member& member) // the member made a second name of the user's file
    {
        const std::string bytes = UserBytes(test, member.ext);
        const std::string own = (m_disk / "user" / (std::to_string(m_edits) + "." + member.ext)).string();
        WriteFile(own, bytes);
        ::unlink(member.path.c_str());
        ASSERT_EQ(::link(own.c_str(), member.path.c_str()), 0);
        Pin(test, member.ext, bytes);
    }

    // A link the user keeps elsewhere (a snapshot): the commit writes the member in place from now.
    void SecondLink(const std::string& test, const Member& member)
    {
        if (fs::is_regular_file(fs::symlink_status(member.path))) {
            // A new name changes the file (its change time): a record a kill left may no longer act.
            m_expect[test].disturbed = true;
            const fs::path keep = m_disk / "user" / ("kept-" + std::to_string(++m_edits) + "." + member.ext);
            ASSERT_EQ(::link(member.path.c_str(), keep.c_str()), 0);
        }
    }

    // The member made the user's link to a file of another name in another folder, holding its bytes
    // (u.hs5 -> ../store/cams.dat).
    void LinkElsewhere(const std::string& test, const Member& member) { LinkInto(test, member, Store(test)); }

    // The member made the user's link to a file of another name in `folder`, holding its bytes.
    void LinkInto(const std::string& test, const Member& member, const fs::path& folder)
    {
        if (!fs::is_regular_file(fs::symlink_status(member.path)))
            return;
        fs::create_directories(folder);
        const std::string name = "cams" + std::to_string(++m_edits) + ".dat";
        WriteFile((folder / name).string(), member.was);
        ASSERT_EQ(::unlink(member.path.c_str()), 0);
        ASSERT_EQ(::symlink((folder / name).lexically_relative(m_folder).c_str(), member.path.c_str()), 0);
        m_expect[test].disturbed = true;
        // A file of another user's half-done save now lies behind her link, in a file of hers: his
        // record no longer sees its save there (it claims no file only she may write), and the mix
        // may be shown in silence until a save comes over it.
        m_expect[test].hisBehindLink = m_expect[test].hisBehindLink || m_expect[test].hisHalfDone;
    }

    // The program's hidden files, its records aside: the user's own (another user's stay, as in a
    // folder open to all).
    void HiddenDeleted(const std::string&, const Member&)
    {
        for (const fs::path& folder : AllFolders()) {
            if (!fs::exists(folder))
                continue;
            for (const std::string& name : testutil::FolderNames(folder)) {
                if (name.starts_with(".mv-") && !filecommit::IsRecordName(name) && Found(folder / name).uid == ::geteuid())
                    fs::remove(folder / name);
            }
        }
        for (auto& [name, expect] : m_expect)
            expect.disturbed = true;
    }

    void TakeBackup(const std::string& test, const Member& member) // for a later restore
    {
        if (member.stands) {
            struct stat st {};
            ASSERT_EQ(::stat(member.path.c_str(), &st), 0);
            m_backups.push_back({test, member.ext, member.was, st.st_mtim});
        }
    }

    void RestoreBackup(const std::string&, const Member&) // a copy of a backup, with its time (cp -p)
    {
        if (m_backups.empty())
            return;
        const Backup& backup = m_backups[static_cast<size_t>(Pick(static_cast<int>(m_backups.size())))];
        const std::string to = Path(backup.test, backup.ext);
        ::unlink(to.c_str());
        WriteFile(to, backup.bytes);
        const timespec times[2] = {{0, UTIME_OMIT}, backup.mtime};
        ASSERT_EQ(::utimensat(AT_FDCWD, to.c_str(), times, 0), 0);
        Pin(backup.test, backup.ext, backup.bytes);
    }

    // The folder copied, by bytes or by hard links (cp -a, cp -al); the work goes on in the copy.
    void CopyFolder(const std::string&, const Member&)
    {
        const fs::path copy = m_folder.parent_path() / ("d" + std::to_string(++m_copies));
        const bool hardLinks = Pick(2) == 1;
        Note(hardLinks ? "(cp -al)" : "(cp -a)");
        foldercopies::CopyFolder(m_folder, copy, hardLinks);
        m_folder = copy;
        // A record a kill left is the old folder's: in the copy its files are other files (or, with
        // hard links, files of two folders), so it changes nothing there and a mix is told.
        for (auto& [name, expect] : m_expect)
            expect.disturbed = true;
    }

    // chmod 666: another user may have written the file, so a record of his may tell of it (as his).
    void OpenToAll(const std::string& test)
    {
        const std::string path = Path(test, kExts[Pick(3)]);
        if (m_frozen > 0 || !fs::is_regular_file(fs::symlink_status(path)))
            return;
        Note(fs::path(path).filename().string());
        EXPECT_EQ(::chmod(path.c_str(), 0666), 0);
        m_expect[test].disturbed = true; // its change time moved: a record a kill left may not act
    }

    // The folder stops taking changes for a few steps: at once, or from a step of the next save on.
    void StopChanges(const std::string&)
    {
        const int span = 2 + Pick(6);
        if (Pick(2) == 0) {
            m_frozen = span;
            Note("at once");
        } else {
            m_stopInSave = 1 + Pick(20);
            m_stopFor = span;
            Note("during the next save");
        }
    }

    // The folder shared with the group of another user, and the folders its files' links lead to:
    // their group's, which may make files in them.
    static constexpr gid_t kGroup = 4242;
    void ShareWithGroup() const
    {
        // The folders above it let others through.
        for (const fs::path& above : {m_disk.parent_path(), m_disk})
            EXPECT_EQ(::chmod(above.c_str(), 0755), 0);
        // The folders its members' links lead to too: there his save makes its files as in the folder.
        for (const fs::path& folder : AllFolders()) {
            if (!fs::exists(folder))
                continue;
            EXPECT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), kGroup), 0);
            EXPECT_EQ(::chmod(folder.c_str(), GroupFolderMode()), 0);
        }
    }
    // A group folder's mode: with the set-group bit (new files take the folder's group), or without
    // (they take their maker's, and files are given the group by hand).
    mode_t GroupFolderMode() const { return m_setGroupBit ? 02775 : 0775; }

    // The group folders' set-group bit taken off (or put back), the test's files given the group by
    // hand and made its alone to read and write (0660): a record of the user's must still be
    // readable by another user of the group, whose load tells of her half-done save (GroupLoad).
    void SetGroupBit(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        m_setGroupBit = !m_setGroupBit;
        Note(m_setGroupBit ? "(put back)" : "(taken off)");
        ShareWithGroup();
        LetGroupWrite(test);
        for (const char* ext : kExts) {
            struct stat st {};
            if (::stat(Path(test, ext).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                EXPECT_EQ(::chmod(Path(test, ext).c_str(), 0660), 0);
            }
        }
    }

    // Whether the other user can reach the folder once it is shared: not where a folder above the
    // run's own (TMPDIR's) lets no other user through. Then his loads and saves read and write
    // nothing of hers, and he cannot watch it; said once, as the run covers less there.
    bool HeReaches()
    {
        if (!m_heReaches) {
            m_heReaches = sharedfolders::AsAnotherUser([&] { return ::access(m_folder.c_str(), R_OK | X_OK) == 0 ? 0 : 1; },
                                                       {kGroup}) == 0;
            if (!*m_heReaches)
                std::cout << "Another user cannot reach " << m_folder.string()
                          << " (a folder above it lets no other user through): his moves find no file of the user's.\n";
        }
        return *m_heReaches;
    }

    // Every plain file of the user's in the folder and the ones her links lead to, by path, with its
    // inode and bytes; the test's own files left out where `members` is false.
    std::map<std::string, std::string> UsersFiles(const std::string& test, bool members) const
    {
        std::map<std::string, std::string> files;
        for (const fs::path& folder : AllFolders()) {
            if (!fs::exists(folder))
                continue;
            for (const std::string& name : testutil::FolderNames(folder)) {
                struct stat st {};
                if (::lstat((folder / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
                    (!members && (name.starts_with(test + ".") || folder != m_folder)))
                    continue;
                files[(folder / name).string()] = std::to_string(st.st_ino) + ":" + ReadFile((folder / name).string());
            }
        }
        return files;
    }

    // Whether a record of the other user's names a file of `test`: his own half-done save, which his
    // load and save finish or put back.
    bool HisRecordNames(const std::string& test) const
    {
        // Each member where it is: in the folder, or in the one her link leads to.
        return std::any_of(std::begin(kExts), std::end(kExts), [&](const char* ext) {
            std::error_code ec;
            const fs::path link = fs::read_symlink(Path(test, ext), ec);
            const fs::path file = ec ? fs::path(Path(test, ext)) : m_folder / link;
            std::vector<filecommit::FoundRecord> records;
            const int dirFd = platform::OpenFolder(file.parent_path().string());
            filecommit::ReadRecords(dirFd, records);
            if (dirFd >= 0)
                ::close(dirFd);
            return std::any_of(records.begin(), records.end(), [&](const filecommit::FoundRecord& record) {
                return record.seen.uid == sharedfolders::kOtherUser && record.Names(file.filename().string());
            });
        });
    }

    // His files laid under the program's names cleared first, as he tidies before he works on the
    // test himself: his own load or save would act on a record of his.
    void HisLaidFilesCleared()
    {
        for (const auto& [name, laid] : m_strangers) {
            std::error_code ec;
            fs::remove_all(m_folder / name, ec);
        }
        m_strangers.clear();
    }

    // Another user of the folder's group loads the test: a box tells him wherever what he read is not
    // one save, and nothing of the user's changes (her records and hidden files, and her files of the
    // test while no record of his names them).
    void GroupLoad(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        ShareWithGroup();
        HisLaidFilesCleared();
        const auto outside = Outside(test);
        const bool his = HisRecordNames(test);
        const auto before = UsersFiles(test, !his);
        const Access access = AccessNow(test);
        // Whatever group the folder gives new files, a record of the user's that names files of the
        // test he may read, all of them, is one he may read.
        std::vector<std::pair<std::string, std::vector<std::string>>> hers;
        {
            std::vector<filecommit::FoundRecord> records;
            const int dirFd = platform::OpenFolder(m_folder.string());
            filecommit::ReadRecords(dirFd, records);
            ::close(dirFd);
            for (const filecommit::FoundRecord& record : records) {
                std::vector<std::string> members;
                for (const filecommit::Entry& entry : record.entries)
                    members.push_back((m_folder / entry.target).string());
                if (record.seen.uid == ::geteuid() && std::any_of(std::begin(kExts), std::end(kExts), [&](const char* ext) {
                        return record.Names(test + "." + ext);
                    }))
                    hers.emplace_back((m_folder / record.name).string(), members);
            }
        }
        const int unread = sharedfolders::AsAnotherUser(
            [&] {
                for (const auto& [record, members] : hers) {
                    if (std::all_of(members.begin(), members.end(),
                                    [](const std::string& member) { return ::access(member.c_str(), R_OK) == 0; }) &&
                        ::access(record.c_str(), R_OK) != 0)
                        return 1;
                }
                return 0;
            },
            {kGroup});
        EXPECT_EQ(unread, 0) << "another user of the group may read the files of " << test
                             << " a record of the user's names, but not the record" << Describe(test, Holding(test));
        constexpr int kVerdicts = 8;
        const int code = sharedfolders::AsAnotherUser(
            [&] {
                const Loaded loaded = LoadTest(m_folder, test);
                return static_cast<int>(loaded.told) + kVerdicts * static_cast<int>(Judge(test, loaded.shown));
            },
            {kGroup});
        CheckAccess(test, access, "another user's load", kNoSaver);
        ASSERT_TRUE(code >= 0 && code % kVerdicts <= static_cast<int>(Told::Other) &&
                    code / kVerdicts <= static_cast<int>(Verdict::Mix))
            << "the other user's load ended with " << code;
        const Told told = static_cast<Told>(code % kVerdicts);
        EXPECT_TRUE(told != Told::Nothing || static_cast<Verdict>(code / kVerdicts) != Verdict::Mix)
            << "another user's load of " << test << " showed files of two saves and said nothing"
            << Describe(test, Holding(test));
        // His load may give her files the text of his own save told failed, saying so: they then hold
        // it whole.
        Expect& expect = m_expect[test];
        EXPECT_TRUE(told != Told::Finished || (expect.hisFailed && Holding(test) == *expect.hisFailed))
            << "another user's load of " << test << " said it finished his save told failed, and the files do not hold it"
            << Describe(test, Holding(test));
        EXPECT_EQ(UsersFiles(test, !his && told != Told::Finished), before)
            << "another user's load of " << test << " changed the user's files";
        EXPECT_EQ(Outside(test), outside) << "another user's load of " << test << " changed files outside its set";
    }

    // The test's files, the user's, made the group's to write (through her links too).
    void LetGroupWrite(const std::string& test)
    {
        for (const char* ext : kExts) {
            struct stat st {};
            const std::string path = Path(test, ext);
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            EXPECT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), kGroup), 0);
            EXPECT_EQ(::chmod(path.c_str(), (st.st_mode | 0060) & 07777), 0);
        }
        m_expect[test].disturbed = true; // their change times moved: a record a kill left may not act
    }

    // His save of `saved` over the test, run in a child, which becomes him: kSaved or kFailed.
    int HisSave(const std::string& test, const SetState& saved) const
    {
        if (::setgroups(1, &kGroup) != 0 || ::setgid(sharedfolders::kOtherUser) != 0 ||
            ::setuid(sharedfolders::kOtherUser) != 0)
            return 100;
        CFileSet set;
        WriteSave(set, m_folder, test, saved);
        return set.Commit() ? kSaved : kFailed;
    }

    // Another user of the folder's group saves the test, which the user let the group write: his
    // save writes her files in place; a kill may leave it half done, which his record tells her of.
    void GroupSave(const std::string& test) { GroupSaveKilledAt(test, Pick(3) == 0 ? 1 + Pick(30) : 0); }

    // His save, killed at its step `killAt` (0: none): whether it put his files in place.
    bool GroupSaveKilledAt(const std::string& test, int killAt)
    {
        if (m_frozen > 0) {
            Note("(the folder takes no changes)");
            return false;
        }
        ShareWithGroup();
        HisLaidFilesCleared();
        Expect& expect = m_expect[test];
        LetGroupWrite(test);
        const SetState before = Holding(test);
        const Access access = AccessNow(test);
        const SetState saved = NewSave(test);
        const auto outside = Outside(test);
        const int code = killstep::KilledAtStep(killAt > 0 ? killAt : 1 << 20, [&] { return HisSave(test, saved); });
        CheckAccess(test, access, "another user's save", sharedfolders::kOtherUser);
        EXPECT_EQ(Outside(test), outside) << "another user's save of " << test << " changed files outside its set";
        if (code != kFailed) { // his text came over the user's, or may have
            expect.pinned.clear();
            expect.pinnedBy.clear();
        }
        if (code == killstep::kKilled) {
            Note("killed at step " + std::to_string(killAt));
            expect.wholes.push_back(before);
            expect.wholes.push_back(saved);
            expect.killed.emplace(before, saved);
            expect.claimed = true;
            expect.hisHalfDone = true;
            return false;
        }
        EXPECT_TRUE(code == kSaved || code == kFailed) << "another user's save of " << test << " ended with " << code;
        if (code != kSaved) {
            // One he may not write (a file of the user's he was not let write, behind her link; a
            // folder he cannot reach): his save changed nothing of hers, and her bytes stand.
            Note("failed");
            EXPECT_EQ(Holding(test), before) << "another user's failed save of " << test << " changed its files";
            return false;
        }
        EXPECT_EQ(Holding(test), saved) << "another user's save of " << test << " did not put its files in place";
        expect.wholes = {saved};
        expect.killed.reset();
        expect.hisHalfDone = expect.hisBehindLink = false;
        return true;
    }

    // After a kill left her save half done: another user of the group loads the test (told of it
    // under her name) and saves it whole over her files. Her record, none of whose files then holds
    // either of its texts, never says they do not all hold one save. From a stream of its own, so
    // that a seed's run without it is the run it was before it.
    static constexpr const char* kHisSaveAfterKill = "another user's whole save after the kill";
    void HisSaveAfterKill(const std::string& test)
    {
        std::mt19937_64* const draw = m_draw;
        m_draw = &m_hisAfterKill;
        if (Pick(3) == 0 && !LeftOut(kHisSaveAfterKill) && !testing::Test::HasFailure() && m_frozen == 0) {
            m_trail.push_back(test + ": then " + kHisSaveAfterKill);
            GroupLoad(test);
            if (!testing::Test::HasFailure() && GroupSaveKilledAt(test, 0))
                m_expect[test].hisOverKilled = true;
        }
        m_draw = draw;
    }

    // The folder made its owner's alone to make files in (2755; or, by its access list, the mode
    // still showing the group's write, refusing the group or the saver a new file), its group's user
    // writes the test's files there over in place (his save leaves no record), held between them,
    // while the user, or a third user of the group, loads the test: a load shows one save whole or
    // says why. One that cannot take the folder's lock within the wait says the files may come from
    // two saves; one that waits until the save goes on reads its text whole. The folder is its
    // group's again after.
    static constexpr uid_t kThirdUser = 4243;
    void LoadWhileWrittenInPlace(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        ShareWithGroup();
        if (!HeReaches())
            return Note("(he cannot reach the folder)");
        if (HisRecordNames(test))
            return Note("(a half-done save of his stands)");
        HisLaidFilesCleared();
        Expect& expect = m_expect[test];
        LetGroupWrite(test);
        const int inPlace = static_cast<int>(std::count_if(std::begin(kExts), std::end(kExts), [&](const char* ext) {
            return fs::is_regular_file(fs::symlink_status(Path(test, ext)));
        })); // the members written over in place: those in the folder
        const bool listed = m_move.find("access list") != std::string::npos;
        if (!listed) {
            EXPECT_EQ(::chmod(m_folder.c_str(), 02755), 0);
        } else if (!SetList(Pick(2) == 0 ? "u::rwx,g::r-x,m::rwx,o::r-x"
                                         : "u::rwx,u:" + std::to_string(sharedfolders::kOtherUser) + ":r-x,g::rwx,m::rwx,o::r-x")) {
            return;
        }
        const SetState before = Holding(test);
        const Access access = AccessNow(test);
        const SetState saved = NewSave(test);
        const auto outside = Outside(test);
        // Held before the in-place writes it picks; the load at the last hold waits for the save.
        std::vector<bool> holds {false};
        for (int k = 1; k <= inPlace; ++k)
            holds.push_back(Pick(2) == 0);
        const int last = static_cast<int>(std::find(holds.rbegin(), holds.rend(), true) - holds.rbegin());
        const bool waitAtLast = Pick(3) == 0;
        Note(std::to_string(inPlace) + " in place");
        const fs::path folder = m_folder;
        sharedfolders::HeldSave save(
            [&, k = 0](filecommit::SaveStep step, const std::string& path) mutable {
                if (step != filecommit::SaveStep::Write || fs::path(path).parent_path() != folder)
                    return false;
                ++k;
                return k < static_cast<int>(holds.size()) && holds[static_cast<size_t>(k)];
            },
            [&] { return HisSave(test, saved); });
        std::optional<SetState> waitedFor; // what the load that waited for the save showed
        // A load's code: what it told, and what it showed times kVerdicts; whether it showed the
        // save's files, and whether it let the save go on as it waited.
        constexpr int kVerdicts = 8, kShowsSaved = 32, kLetGo = 64;
        for (int held = 1; save.Reached(); ++held) {
            while (!holds[static_cast<size_t>(held)])
                ++held;
            const bool third = Pick(2) == 0, waits = waitAtLast && static_cast<int>(holds.size()) - 1 - last == held;
            Note("; a load at its write " + std::to_string(held) + (third ? " by a third user" : "") +
                 (waits ? ", waiting for it" : ""));
            const int tries = 1 + Pick(2);
            const int code = [&] {
                const auto body = [&] {
                    bool letGo = false;
                    const filecommit::LockWait wait = filecommit::SetLockWait(
                        waits ? filecommit::LockWait {100000, std::chrono::milliseconds(1),
                                                      [&save, &letGo] {
                                                          letGo = true;
                                                          save.Go();
                                                      }}
                              : filecommit::LockWait {tries, std::chrono::milliseconds(0)});
                    const Loaded loaded = LoadTest(folder, test);
                    filecommit::SetLockWait(wait);
                    return static_cast<int>(loaded.told) + kVerdicts * static_cast<int>(Judge(test, loaded.shown, &saved)) +
                           (loaded.shown == saved ? kShowsSaved : 0) + (letGo ? kLetGo : 0);
                };
                if (!third)
                    return body();
                return killstep::InChild([&] {
                    if (::setgroups(1, &kGroup) != 0 || ::setgid(kThirdUser) != 0 || ::setuid(kThirdUser) != 0)
                        return 255;
                    return body();
                });
            }();
            if (code >= kLetGo)
                save.LetGoElsewhere();
            save.Go(); // where the load did not
            ASSERT_TRUE(code >= 0 && code < 2 * kLetGo && code % kVerdicts <= static_cast<int>(Told::Other) &&
                        code % kShowsSaved / kVerdicts <= static_cast<int>(Verdict::Mix))
                << "the load ended with " << code;
            const Told told = static_cast<Told>(code % kVerdicts);
            EXPECT_TRUE(told != Told::Nothing || static_cast<Verdict>(code % kShowsSaved / kVerdicts) == Verdict::Whole)
                << "a load of " << test << " while a save wrote in place showed files of two saves and said nothing"
                << Describe(test, Holding(test));
            EXPECT_TRUE(waits || told != Told::Nothing)
                << "a load of " << test << " that could not take the lock of a save writing in place said nothing";
            EXPECT_TRUE(!waits || code >= kLetGo) << "a load of " << test << " did not wait for a save writing in place";
            if (waits)
                waitedFor = code % kLetGo >= kShowsSaved ? saved : SetState {};
        }
        const int code = save.Finish();
        CheckAccess(test, access, "another user's save in place, loaded meanwhile", sharedfolders::kOtherUser);
        if (listed)
            SetList("u::rwx,g::rwx,o::r-x"); // its mode's alone
        EXPECT_EQ(::chmod(m_folder.c_str(), GroupFolderMode()), 0);
        EXPECT_EQ(Outside(test), outside) << "a save of " << test << " in place changed files outside its set";
        ASSERT_TRUE(code == kSaved || code == kFailed) << "a save of " << test << " in place ended with " << code;
        if (code == kFailed) {
            Note("failed");
            EXPECT_EQ(Holding(test), before) << "a failed save of " << test << " in place changed its files";
            return;
        }
        EXPECT_EQ(Holding(test), saved) << "a save of " << test << " in place did not put its files in place";
        EXPECT_TRUE(!waitedFor || *waitedFor == saved) << "the load that waited for the save in place did not read it whole";
        expect.pinned.clear();
        expect.pinnedBy.clear();
        expect.wholes = {saved};
        expect.killed.reset();
        expect.hisHalfDone = expect.hisBehindLink = false;
    }
    // Another user of the folder's group saves the test where the folder (and the one a member's link
    // leads to) takes no new file of his, the files the group may write: his save writes them in
    // place, through the one executor, with a fault from its Nth write of a member on: every write
    // or put-back of a member refused from there (its write bit taken off), or a put-back's sync or
    // truncate failing (after a longer text, a file left torn). His box names exactly the files that
    // hold his text, apart those torn and those whose put-back the disk did not confirm, none that
    // holds the old text; its first line is a cause, never another program's change. No record
    // tells of what it left: the files, as they are, are what the test may hold.
    void SaveInPlace(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        ShareWithGroup();
        if (!HeReaches())
            return Note("(he cannot reach the folder)");
        HisLaidFilesCleared();
        Expect& expect = m_expect[test];
        LetGroupWrite(test);
        const std::string kind = m_move.substr(m_move.rfind(", ") + 2);
        const int fault = kind.starts_with("a member") ? 0 : kind.find("sync") != std::string::npos ? 1 : 2;
        const int first = 1 + Pick(3), putBack = 1 + Pick(2);
        Note("from his write " + std::to_string(first) + (fault ? ", at put-back " + std::to_string(putBack) : ""));
        const SetState before = Holding(test);
        const Access access = AccessNow(test);
        SetState saved = NewSave(test);
        if (fault == 2) { // longer than any text before: a failed truncate leaves the old text's tail
            for (auto& [ext, bytes] : saved)
                bytes.insert(bytes.size() - 2, std::string(200, '+'));
        }
        const auto outside = Outside(test);
        const std::vector<fs::path> folders {m_folder, Store(test), Cameras(test)};
        for (const fs::path& folder : folders) {
            if (fs::exists(folder)) {
                EXPECT_EQ(::chmod(folder.c_str(), 02755), 0);
            }
        }
        const fs::path told = m_disk.parent_path() / "his-failure";
        WriteFile(told.string(), "");
        EXPECT_EQ(::chown(told.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        const int code = sharedfolders::AsAnotherUser(
            [&] {
                int writes = 0, putBacks = 0;
                bool refused = false, armed = false, done = false;
                const auto member = [](const std::string& path) { return path.find("/.mv-") == std::string::npos; };
                filecommit::SetStepHook([&](filecommit::SaveStep step, const std::string& path) {
                    using Step = filecommit::SaveStep;
                    if (step == Step::Write && member(path) && ++writes == first) {
                        refused = true;
                        return fault == 0 ? EACCES : EIO;
                    }
                    if (fault == 0)
                        return refused && (step == Step::Write || step == Step::PutBack) && member(path) ? EACCES : 0;
                    armed = armed || (refused && step == Step::PutBack && member(path) && ++putBacks == putBack);
                    if (armed && !done && step == (fault == 1 ? Step::Sync : Step::Truncate)) {
                        done = true;
                        return EIO;
                    }
                    return 0;
                });
                CFileSet set;
                WriteSave(set, m_folder, test, saved);
                const bool ok = set.Commit();
                filecommit::SetStepHook(nullptr);
                WriteFile(told.string(), set.Failure().GetString());
                return ok ? kSaved : kFailed;
            },
            {kGroup});
        CheckAccess(test, access, "another user's save in place", sharedfolders::kOtherUser);
        for (const fs::path& folder : folders) {
            if (fs::exists(folder)) {
                EXPECT_EQ(::chmod(folder.c_str(), GroupFolderMode()), 0);
            }
        }
        EXPECT_EQ(Outside(test), outside) << "another user's save in place of " << test << " changed files outside its set";
        ASSERT_TRUE(code == kSaved || code == kFailed) << "another user's save in place of " << test << " ended with " << code;
        const SetState held = Holding(test);
        if (code == kSaved) {
            EXPECT_EQ(held, saved) << "another user's save in place of " << test << " did not put its files in place";
            expect.pinned.clear();
            expect.pinnedBy.clear();
            expect.wholes = {saved};
            expect.killed.reset();
            expect.hisHalfDone = expect.hisBehindLink = false;
            return;
        }
        const std::string failure = ReadFile(told.string());
        Note("failed");
        EXPECT_TRUE(failure.starts_with("Can't open file ")) << "his save in place failed for another cause:\n" << failure;
        if (failure.find(kUndoneHead) != std::string::npos)
            expect.hisFailed = saved;
        std::vector<std::string> fresh, torn, unsure, holdsNew, holdsNeither, holdsOld;
        for (const auto& [named, head] : {std::pair {&fresh, kUndoneHead}, {&torn, sharedfolders::kTornHead},
                                          {&unsure, sharedfolders::kUnsureHead}}) {
            const size_t at = failure.find(head);
            for (size_t from = at == std::string::npos ? failure.size() : at + head.size(), end;
                 (end = failure.find('\n', from)) != std::string::npos && failure[end - 1] != ':'; from = end + 1)
                named->push_back(ExtensionOf(test, fs::path(failure.substr(from, end - from)).filename().string()));
            std::sort(named->begin(), named->end());
        }
        for (const char* ext : kExts) {
            const auto now = held.find(ext), was = before.find(ext);
            if (now == held.end())
                continue;
            (now->second == saved.at(ext)                         ? holdsNew
             : was != before.end() && now->second == was->second ? holdsOld
                                                                  : holdsNeither)
                .push_back(ext);
        }
        std::sort(holdsNew.begin(), holdsNew.end());
        std::sort(holdsNeither.begin(), holdsNeither.end());
        EXPECT_EQ(fresh, holdsNew) << "his failed save in place named other files than those that hold its text:\n"
                                   << failure << Describe(test, held);
        EXPECT_EQ(torn, holdsNeither) << "his failed save in place named other files torn than those that are:\n"
                                      << failure << Describe(test, held);
        for (const std::string& ext : unsure)
            EXPECT_TRUE(std::find(holdsOld.begin(), holdsOld.end(), ext) != holdsOld.end())
                << "his failed save in place named unconfirmed a file that does not read as before:\n" << failure;
        // What the user wrote stands where his save left it; what it left is what the test holds now.
        for (auto pin = expect.pinned.begin(); pin != expect.pinned.end();) {
            if (held.contains(pin->first) && held.at(pin->first) == pin->second) {
                ++pin;
                continue;
            }
            expect.pinnedBy.erase(pin->first);
            pin = expect.pinned.erase(pin);
        }
        expect.wholes.push_back(held);
    }

    // Gives the folder the access list `acl`, whole (setfacl --set): whether it has it. A file
    // system that keeps none is said and the move not made (a failure under CI, whose does).
    bool SetList(const std::string& acl)
    {
        bool refused = false;
        const std::string why = testutil::SetAccessList(m_folder.string(), acl, refused, true);
        if (refused && !testutil::UnderCi()) {
            Note("(the file system keeps no access lists)");
            return false;
        }
        EXPECT_EQ(why, "");
        return why.empty();
    }

    // Who may read and write each file of `test` now, through its links.
    Access AccessNow(const std::string& test) const
    {
        Access access;
        for (const char* ext : kExts)
            access[ext] = testutil::AccessOf(Path(test, ext));
        return access;
    }

    // After a save or a load of `test` (`what`), which found its files' permissions `before`: each
    // file that stood lets the same users do the same, whichever save it holds now; one a save of
    // `saver`'s made where none stood has what a file he makes in its folder gets (a load may finish
    // a save that made one when its folder was other than now: not asked).
    void CheckAccess(const std::string& test, const Access& before, const std::string& what, uid_t saver = ::geteuid())
    {
        for (const auto& [ext, was] : before) {
            const std::string path = Path(test, ext), now = testutil::AccessOf(path);
            if (was != "none") {
                EXPECT_EQ(now, was) << what << " of " << test << " changed who may read or write " << path;
                continue;
            }
            if (now == "none" || saver == kNoSaver)
                continue;
            // A file of the saver's made beside it, as any program of his makes one, then taken away.
            const std::string probe = (fs::canonical(path).parent_path() / "probe-access.new").string();
            const auto make = [&] {
                const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
            };
            ASSERT_EQ(saver == ::geteuid() ? make() : sharedfolders::AsAnotherUser(make, {kGroup}), 0) << probe;
            EXPECT_EQ(now, testutil::AccessOf(probe)) << what << " of " << test << " made " << path
                                                      << " other than a new file of its user's there";
            fs::remove(probe);
        }
    }

    // The user gives a file of the test (through her link too) an access list of its own, whole, or
    // takes its list away (the mode bits then say all): named users and groups that none of the
    // other moves' users are, within a mask that leaves the file's group what it had. Its change time
    // moves: a record a kill left may no longer act.
    void GiveList(const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        const std::string ext = kExts[Pick(3)], path = Path(test, ext);
        platform::Permissions now;
        struct stat st {};
        if (platform::ReadPermissions(path, now, &st) != 0 || !S_ISREG(st.st_mode) || !now.known)
            return;
        const auto bits = [](unsigned b) { return std::string(b & 4 ? "r" : "-") + (b & 2 ? "w" : "-") + (b & 1 ? "x" : "-"); };
        const unsigned group = now.groupBits & now.mask;
        std::string list = "u::" + bits(now.ownerBits) + ",g::" + bits(group) + ",o::" + bits(now.otherBits);
        const bool away = Pick(3) == 0;
        if (!away) {
            for (const char* named : {"u:4244:", "u:4245:", "g:4343:", "g:4344:"}) {
                if (Pick(2) == 0)
                    list += std::string(",") + named + bits(static_cast<unsigned>(Pick(8)));
            }
            list += ",u:4246:" + bits(static_cast<unsigned>(Pick(8))) + ",m::" + bits(group | static_cast<unsigned>(Pick(8)));
        }
        Note(test + "." + ext + (away ? " (taken away)" : " " + list));
        bool refused = false;
        const std::string why = testutil::SetAccessList(path, list, refused, true);
        if (refused && !testutil::UnderCi())
            return Note("(the file system keeps no access lists)");
        EXPECT_EQ(why, "");
        m_expect[test].disturbed = true;
    }

    // The folder takes no new file from a step of the next save on (no inode or space left, a quota,
    // made read-only): the save fails, every old file as it was.
    void StopNewFiles(const std::string&)
    {
        static const int kErrs[] = {ENOSPC, EDQUOT, EROFS, EACCES};
        m_noNewFrom = 1 + Pick(24);
        m_noNewErr = kErrs[Pick(4)];
        Note("from its step " + std::to_string(m_noNewFrom) + ", " + std::strerror(m_noNewErr));
    }

    // Another user watches the folder for a few steps and lays an empty file of his at every name a
    // record or mark of the user's could take under the letters of each hidden file that appears
    // there. No save of hers may fail for it, and his files stay as he laid them.
    void WatchNames(const std::string&)
    {
        if (m_watcher || m_frozen > 0)
            return;
        ShareWithGroup();
        if (!HeReaches())
            return Note("(he cannot reach the folder)");
        m_watchLeft = 3 + Pick(8);
        Note("for " + std::to_string(m_watchLeft) + " steps");
        m_watchLog = m_disk.parent_path() / ("watched-" + std::to_string(++m_watches));
        WriteFile(m_watchLog.string(), "");
        EXPECT_EQ(::chown(m_watchLog.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        m_watcher.emplace(m_folder, std::vector<gid_t> {kGroup}, m_watchLog);
        EXPECT_TRUE(m_watcher->Started()) << "the watcher did not start";
    }

    // The watcher stops; each file he laid stands as he laid it, and he clears them away.
    void StopWatching()
    {
        if (!m_watcher)
            return;
        m_watcher.reset();
        m_watchLeft = 0;
        const std::string made = fs::exists(m_watchLog) ? ReadFile(m_watchLog.string()) : "";
        for (size_t at = 0, end; (end = made.find('\n', at)) != std::string::npos; at = end + 1) {
            const fs::path his = made.substr(at, end - at);
            // A name his other moves laid files at too (they are all his): theirs to tell of.
            if (m_laidByHim.contains(his.lexically_normal().string()))
                continue;
            struct stat st {};
            EXPECT_TRUE(::lstat(his.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == sharedfolders::kOtherUser &&
                        st.st_size == 0)
                << "the watcher's " << his << " was changed or removed";
            fs::remove(his);
        }
        fs::remove(m_watchLog);
    }

    // A move of another user's: none while the folder takes no changes.
    template <size_t N> void RunHis(const Move<> (&moves)[N], const std::string& test)
    {
        if (m_frozen > 0)
            return Note("(the folder takes no changes)");
        HisFilesCleared();
        Run(moves, test);
    }

    // He clears his files away once they pile up, as a folder open to all is tidied now and then:
    // left to pile up, a long run's folder holds a thousand of his, every load reads them all, and
    // each step costs as much as the ones before it together. Draws nothing: a run that never piles
    // them up is the run it was.
    static constexpr size_t kHisFilesKept = 150;
    void HisFilesCleared()
    {
        if (m_strangers.size() < kHisFilesKept)
            return;
        Note("(he clears his files away first)");
        for (const auto& [name, laid] : m_strangers) {
            std::error_code ec;
            fs::remove_all(m_folder / name, ec);
            EXPECT_FALSE(ec) << m_folder / name << ": " << ec.message();
        }
        m_strangers.clear();
    }

    // Another user's records, as a user of a folder open to all lays them (root here makes them
    // his): the user's loads and saves never let one act, wait on one, or speak as her own.
    void StrangersRecord(const std::string& test)
    {
        static const Move<> moves[] = {
            {1, "naming a program that runs", &Simulation::StrangerRunning},
            {1, "touched", &Simulation::StrangersTouched},
            {1, "claiming the set", &Simulation::StrangerClaims},
        };
        RunHis(moves, test);
    }

    // A commit of his under way on the test's files (its new text in files of his, the old kept),
    // its record naming a program that runs.
    void StrangerRunning(const std::string& test)
    {
        std::vector<std::string> members;
        for (const char* ext : kExts) {
            if (fs::is_regular_file(fs::symlink_status(Path(test, ext))))
                members.push_back(test + "." + ext);
        }
        const std::string& writer = Sleeper();
        if (members.empty() || testing::Test::HasFailure())
            return;
        const int first = 10 * ++m_strangerRecords;
        const auto entries = sharedfolders::CommitUnderWay(
            m_folder, members, [&](const std::string& member) { return "another user's " + member + "\r\n"; },
            sharedfolders::kOtherUser, first);
        for (const filecommit::Entry& entry : entries) {
            m_strangers[entry.temp] = Found(m_folder / entry.temp);
            m_strangers[entry.old] = Found(m_folder / entry.old);
        }
        LayStrangersRecord(first, filecommit::EncodeRecord(entries, {}, writer));
    }

    // His records touched (as he keeps one looking fresh).
    void StrangersTouched(const std::string&)
    {
        for (const auto& [name, laid] : m_strangers) {
            if (filecommit::IsRecordName(fs::path(name).filename().string())) {
                EXPECT_EQ(::utimensat(AT_FDCWD, (m_folder / name).c_str(), nullptr, AT_SYMLINK_NOFOLLOW), 0) << name;
            }
        }
    }

    // A record of his that claims the bytes of one of the test's files as they are now as his save,
    // and another's as the save before it: as if his commit had left the set holding two saves.
    void StrangerClaims(const std::string& test)
    {
        std::vector<std::string> names;
        for (const char* ext : kExts) {
            if (fs::is_regular_file(fs::symlink_status(Path(test, ext))))
                names.push_back(test + "." + ext);
        }
        if (names.size() < 2)
            return;
        const size_t saved = static_cast<size_t>(Pick(static_cast<int>(names.size())));
        const size_t earlier = (saved + 1 + static_cast<size_t>(Pick(static_cast<int>(names.size()) - 1))) % names.size();
        const int first = 10 * ++m_strangerRecords;
        auto hidden = [](char kind, int n) { return std::string(".mv-") + kind + std::to_string(100000 + n).substr(1); };
        auto other = [](const std::string& bytes) { // a file of his that is gone
            filecommit::FileId id;
            id.known = true;
            id.dev = 1;
            id.ino = 1;
            id.size = static_cast<off_t>(bytes.size());
            id.digest = filecommit::Digest(bytes);
            return id;
        };
        const int dirFd = platform::OpenFolder(m_folder.string());
        filecommit::Entry claim(names[saved], hidden('n', first), hidden('k', first), false);
        claim.targetId = other("his earlier text\r\n");
        claim.tempId = filecommit::IdentifyAt(dirFd, claim.target);
        claim.oldId = claim.targetId;
        filecommit::Entry before(names[earlier], hidden('n', first + 1), hidden('k', first + 1), false);
        before.targetId = filecommit::IdentifyAt(dirFd, before.target);
        before.tempId = other("his text\r\n");
        before.oldId = before.targetId;
        ::close(dirFd);
        Note(names[saved] + " his save, " + names[earlier] + " the one before");
        LayStrangersRecord(first, filecommit::EncodeRecord({claim, before}));
        m_expect[test].claimed = true;
    }

    // His record numbered `n`, his alone or open to all to read.
    void LayStrangersRecord(int n, const std::string& text)
    {
        LayHis(std::string(filecommit::kCommitPrefix) + "s" + std::to_string(100000 + n).substr(1), Kind::Readable, text);
    }

    // What a file of his is: `bytes` his alone or open to all to read, or at mode 000, or over
    // 64 KB (more than any record holds); a pipe; an empty folder; a link to `bytes`.
    enum class Kind { Readable, NoMode, Large, Pipe, Folder, Link };

    // His file `name` (from the folder) of the kind `kind`.
    void LayHis(const fs::path& name, Kind kind, const std::string& bytes)
    {
        const fs::path path = m_folder / name;
        if (kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
        } else if (kind == Kind::Folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
        } else if (kind == Kind::Link) {
            ASSERT_EQ(::symlink(bytes.c_str(), path.c_str()), 0) << path;
        } else {
            WriteFile(path.string(), kind == Kind::Large ? bytes + std::string(64 * 1024, '|') + "\r\n" : bytes);
            EXPECT_EQ(::chmod(path.c_str(), kind == Kind::NoMode ? 0 : Pick(2) == 0 ? 0600 : 0644), 0);
        }
        EXPECT_EQ(::lchown(path.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        m_strangers[name.string()] = Found(path);
        m_laidByHim.insert(path.lexically_normal().string());
    }

    // Another user's files under the program's hidden names, as a user of a folder open to all lays
    // them, in the folder or in the one a member's link leads to (the other folder of the set's
    // commits): none acts, is removed, holds the user back or speaks as hers, and the user's own
    // dead hidden files are swept beside them.
    static constexpr const char* kStrangersFiles = "another user's files under the program's names:";
    void StrangersFiles(const std::string& test)
    {
        static const Move<> moves[] = {
            {2, "marks under the letters of the user's own", &Simulation::StrangersMark},
            {1, "a file named like a hidden one", &Simulation::StrangersHidden},
        };
        RunHis(moves, test);
    }

    // What a kill left meets another user's files more often than chance would bring it; from a
    // stream of their own, so that a seed's run without them is the run it was before them.
    void StrangersAfterKill(const std::string& test)
    {
        static const Move<> moves[] = {{1, kStrangersFiles, &Simulation::StrangersFiles}};
        std::mt19937_64* const draw = m_draw;
        m_draw = &m_afterKill;
        if (Pick(2) == 0 && !LeftOut(kStrangersFiles) && !testing::Test::HasFailure()) {
            m_trail.push_back(test + ": then");
            Run(moves, test);
        }
        m_draw = draw;
    }

    // The folders his files go in, from the folder: itself, and the one a member's link may lead to.
    std::vector<fs::path> StrangersFolders(const std::string& test) const
    {
        std::vector<fs::path> folders {""};
        if (fs::exists(Store(test)))
            folders.push_back(Store(test).lexically_relative(m_folder));
        return folders;
    }

    // Marks of his of one kind in one of the folders, under the letters of the user's records and
    // hidden files there (names only hers may hold), each where no file stands: his bytes, or a copy
    // of a record of hers (which then claims her files as his).
    void StrangersMark(const std::string& test)
    {
        const std::vector<fs::path> folders = StrangersFolders(test);
        const fs::path where = folders[static_cast<size_t>(Pick(static_cast<int>(folders.size())))];
        const std::string_view kind = kHiddenPrefixes[Pick(3)];
        std::vector<std::string> letters, records;
        for (const std::string& name : testutil::FolderNames(m_folder / where)) {
            const auto prefix = std::find_if(std::begin(kHiddenPrefixes), std::end(kHiddenPrefixes),
                                             [&](std::string_view p) { return platform::IsOwnFileName(name, p); });
            if (prefix == std::end(kHiddenPrefixes) || Found(m_folder / where / name).uid != ::geteuid())
                continue;
            letters.push_back(name.substr(prefix->size()));
            if (filecommit::IsRecordName(name))
                records.push_back(name);
        }
        Note((where / kind).string() + "*");
        std::string bytes = "his mark\r\n";
        if (!records.empty() && Pick(2) == 0) {
            const std::string& copied = records[static_cast<size_t>(Pick(static_cast<int>(records.size())))];
            Note("a copy of " + copied);
            bytes = ReadFile((m_folder / where / copied).string());
            std::vector<filecommit::Entry> entries;
            filecommit::DecodeRecord(bytes, entries);
            for (const char* other : kTests) {
                for (const filecommit::Entry& entry : entries)
                    m_expect[other].claimed = m_expect[other].claimed || ExtensionOf(other, entry.target) != entry.target;
            }
        }
        for (const std::string& mine : letters) {
            const fs::path name = where / (std::string(kind) + mine);
            if (Found(m_folder / name).mode == 0)
                LayHis(name, Kind::Readable, bytes);
        }
    }

    // A file of his named like one of the program's hidden files, a save's or a record's, of any
    // kind (a link leads to a file of the user's).
    void StrangersHidden(const std::string& test)
    {
        static const char* const kinds[] = {"readable", "mode 000", "over 64 KB", "a pipe", "a folder", "a link"};
        const std::vector<fs::path> folders = StrangersFolders(test);
        const fs::path where = folders[static_cast<size_t>(Pick(static_cast<int>(folders.size())))];
        const std::string_view prefix = kHiddenPrefixes[Pick(static_cast<int>(std::size(kHiddenPrefixes)))];
        const fs::path name = where / (std::string(prefix) + "h" + std::to_string(100000 + ++m_strangerFiles).substr(1));
        const int kind = Pick(static_cast<int>(std::size(kinds)));
        Note(name.string() + ", " + kinds[kind]);
        LayHis(name, static_cast<Kind>(kind), static_cast<Kind>(kind) == Kind::Link ? test + ".mv5" : "his file\r\n");
    }

    // A program that runs as long as the simulation (a child that sleeps), as another user's record
    // names the program that writes it.
    const std::string& Sleeper()
    {
        if (m_sleeper > 0)
            return m_sleeping;
        int named[2];
        if (::pipe(named) != 0) {
            ADD_FAILURE() << "pipe failed";
            return m_sleeping;
        }
        m_sleeper = ::fork();
        if (m_sleeper == 0) {
            ::close(named[0]);
            const std::string me = platform::ThisProgram();
            if (::write(named[1], me.data(), me.size()) != static_cast<ssize_t>(me.size()))
                ::_exit(1);
            ::close(named[1]);
            for (;;)
                ::pause();
        }
        ::close(named[1]);
        char buffer[256];
        for (ssize_t got; (got = ::read(named[0], buffer, sizeof buffer)) > 0;)
            m_sleeping.append(buffer, static_cast<size_t>(got));
        ::close(named[0]);
        EXPECT_FALSE(m_sleeping.empty()) << "the sleeping child did not say who it is";
        return m_sleeping;
    }

    struct Backup {
        std::string test, ext, bytes;
        timespec mtime;
    };

    // A file of another user's as he laid it, or as it stands: its kind, mode, owner and bytes (a
    // link's: where it leads).
    struct Laid {
        mode_t mode = 0;
        uid_t uid = 0;
        std::string bytes;
        bool operator==(const Laid&) const = default;
    };

    // The file at `path` as it stands (a mode of 0 where none does).
    static Laid Found(const fs::path& path)
    {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return {};
        Laid found {st.st_mode, st.st_uid, {}};
        if (S_ISREG(st.st_mode))
            found.bytes = ReadFile(path.string());
        else if (S_ISLNK(st.st_mode))
            found.bytes = fs::read_symlink(path).string();
        return found;
    }

    std::mt19937_64 m_random;
    std::mt19937_64 m_later; // the moves added since draw from this
    std::mt19937_64 m_afterKill; // and another user's files after a kill
    std::mt19937_64 m_group;     // and another user of the group, new files refused, his watcher
    std::mt19937_64 m_inPlace;   // and his saves in place
    std::mt19937_64 m_loadInPlace; // and loads while a save writes in place
    std::mt19937_64 m_access;      // and group folders without the set-group bit, or whose access list refuses
    bool m_setGroupBit = true;     // whether the group folders have it (GroupFolderMode)
    std::mt19937_64 m_spread;      // and saves of two or three folders, one open failing
    std::mt19937_64 m_hisAfterKill; // and another user's whole save after a kill
    std::mt19937_64 m_moved;        // and the user's moves of the set's folders, more often after a kill
    std::mt19937_64 m_memberOpens;  // and saves whose open of a member through its link fails
    // Where the user moved the folders a member's link may lead to, by the name each was made with
    // under the folders' parent (MovedFolder).
    std::map<std::string, fs::path> m_places;
    int m_moves = 0;
    std::mt19937_64 m_lists;        // and files given access lists of their own
    std::mt19937_64* m_draw = &m_random;
    std::string m_without; // the moves left out
    fs::path m_disk;   // the folders' parent, on the disk
    fs::path m_view;   // the second path to it
    fs::path m_folder; // the folder worked in, on the disk
    std::optional<fusemount::FuseMount> m_fuse;
    std::map<std::string, Expect> m_expect;
    std::vector<Backup> m_backups;
    std::deque<std::string> m_trail;
    std::string m_move; // the move under way
    int m_saves = 0;
    int m_edits = 0;
    int m_copies = 0;
    int m_frozen = 0;     // the steps the folder still takes no changes for, this one included
    int m_stopInSave = 0; // the step of the next save from which it takes none (0: none)
    int m_stopFor = 0;    // and for how many steps
    // Another user's files, by name in the folder (or, in another folder, by a path from it).
    std::map<std::string, Laid> m_strangers;
    int m_strangerRecords = 0;
    int m_strangerFiles = 0;
    pid_t m_sleeper = -1;
    std::string m_sleeping; // the program the sleeping child is
    int m_noNewFrom = 0;    // the step of the next save from which no new file is made (0: none)
    int m_noNewErr = 0;
    std::optional<sharedfolders::NameWatcher> m_watcher; // another user's watcher of the folder's names
    int m_watchLeft = 0;    // the steps it still watches for
    int m_watches = 0;
    fs::path m_watchLog;    // the files it laid, one a line
    std::set<std::string> m_laidByHim; // every path his other moves laid a file at
    std::optional<bool> m_heReaches;   // whether he can reach the folder (HeReaches)
};

std::vector<CiSeed> Seeds()
{
    if (!std::getenv("MORVEL_SIM_SEED"))
        return {std::begin(kCiSeeds), std::end(kCiSeeds)};
    std::vector<CiSeed> seeds;
    const long first = EnvNumber("MORVEL_SIM_SEED", 1);
    const char* without = std::getenv("MORVEL_SIM_WITHOUT");
    for (long seed = first; seed < first + EnvNumber("MORVEL_SIM_SEEDS", 1); ++seed)
        seeds.push_back({seed, without ? without : ""});
    return seeds;
}

} // namespace

// A test a seed, so that ctest runs CI's seeds side by side.
class CommitSimulationTest : public testing::TestWithParam<CiSeed> {};

TEST_P(CommitSimulationTest, KilledSavesAndTheUsersChangesNeverLoseTheUsersBytesNorLoadAMixInSilence)
{
    const long steps = EnvNumber("MORVEL_SIM_STEPS", kSteps);
    const auto& [seed, without] = GetParam();
    testutil::TempDir dir;
    Simulation simulation(static_cast<unsigned long long>(seed), dir.path(), without);
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) +
                     " (MORVEL_SIM_SEED=" + std::to_string(seed) + " MORVEL_SIM_STEPS=" + std::to_string(step) + ")");
        simulation.Step();
        if (testing::Test::HasFailure()) {
            std::cout << "The last moves:\n" << simulation.Trail();
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CommitSimulation, CommitSimulationTest, testing::ValuesIn(Seeds()),
                         [](const testing::TestParamInfo<CiSeed>& info) { return "seed" + std::to_string(info.param.seed); });

} // namespace test_commit_simulation
