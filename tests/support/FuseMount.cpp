/*
 * Mounts a folder a second time through bindfs under FUSE, so tests reach the same files by two
 * paths, and takes the mount away afterwards. Mount picks the unmount tool, first clears FUSE
 * mounts whose owning process has ended, writes this process's id to an owner file beside the new
 * view, then runs bindfs with the attribute, entry and negative-lookup timeouts at zero. When a
 * tool is missing or bindfs fails, m_why keeps the reason and no mount is made. The destructor
 * expects no file left open through the view, unmounts, and only then removes the owner file and
 * any scratch folder.
 */
#include "FuseMount.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fusemount {

namespace fs = std::filesystem;

namespace {

// Runs the program found on PATH and waits for it; `quiet` sends its stderr to /dev/null. Gives
// the exit code, or -1 when the spawn fails or the child did not exit normally.
int Run(const std::vector<std::string>& args, bool quiet)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // Each pass tries the folder before the first ':' and erases it with its colon; the last
    // folder (no colon, end is npos) is erased whole, which ends the loop.
    for (size_t end; !dirs.empty(); dirs.erase(0, end == std::string::npos ? end : end + 1)) {
        end = dirs.find(':');
        if (::access((fs::path(dirs.substr(0, end)) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool Mounted(const fs::path& view)
{
    struct statfs st {};
    return ::statfs(view.c_str(), &st) == 0 && st.f_type == FUSE_SUPER_MAGIC;
}

// The mount points of FUSE mounts with an owner file beside them, from the system's table.
std::vector<fs::path> OwnedMounts()
{
    std::vector<fs::path> points;
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, options, field, type;
        fields >> id >> parent >> device >> root >> point >> options;
        // A mountinfo line has optional fields ended by a lone "-"; the file system type is the
        // field after it.
        while (fields >> field && field != "-") {
        }
        fields >> type;
        if (type.starts_with("fuse") && fs::exists(point + ".owner"))
            points.emplace_back(point);
    }
    return points;
}

fs::path OwnerFile(const fs::path& point) { return point.string() + ".owner"; }

// Whether the process that made the mount at `point` still runs.
bool OwnerRuns(const fs::path& point)
{
    std::ifstream owner(OwnerFile(point));
    pid_t pid = 0;
    // kill with signal 0 only checks the process; EPERM means it runs under another user, so only
    // ESRCH counts as gone.
    return owner >> pid && pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

// The mount taken away: tried again while the FUSE daemon keeps it busy (files closed by children
// just ended are let go by the daemon a moment later), then detached lazily. Whether it is gone.
bool Unmount(const std::string& unmount, const fs::path& view)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Retries every 50 ms for up to 20 s, and stops early once the view is no longer a FUSE mount.
    while (Run({unmount, "-u", view.string()}, true) != 0 && Mounted(view) &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Mounted(view))
        Run({unmount, "-uz", view.string()}, false);
    return !Mounted(view);
}

// A file this process holds open through `view`.
std::string OpenThrough(const fs::path& view)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec && target.string().starts_with(view.string() + "/"))
            return target.string();
    }
    return {};
}

} // namespace

int RunProgram(const std::vector<std::string>& args) { return Run(args, false); }

FuseMount::FuseMount(const fs::path& real, const fs::path& at, bool hardRemove)
    : m_disk(real)
    , m_view(at)
{
    Mount(hardRemove);
}

FuseMount::FuseMount(const std::vector<std::string>& options)
{
    // mkdtemp replaces the XXXXXX in place, so the string's own buffer must be passed.
    std::string tmpl = (testutil::ScratchBase() / "morvel-fuse-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_scratch = tmpl;
    m_disk = m_scratch / "disk";
    m_view = m_scratch / "view";
    fs::create_directory(m_disk);
    fs::create_directory(m_view);
    Mount(false, options);
}

void FuseMount::Mount(bool hardRemove, const std::vector<std::string>& extra)
{
    // The first tool found wins, so fusermount3 is taken over fusermount.
    for (const char* program : {"fusermount3", "fusermount"})
        if (m_unmount.empty() && OnPath(program))
            m_unmount = program;
    if (!OnPath("bindfs") || m_unmount.empty() || !fs::exists("/dev/fuse")) {
        m_why = "bindfs, fusermount or /dev/fuse is missing";
        return;
    }
    for (const fs::path& point : OwnedMounts()) {
        if (!OwnerRuns(point) && Unmount(m_unmount, point))
            fs::remove(OwnerFile(point));
    }
    // The owner file is written before bindfs runs, so a mount left by a killed process can be
    // found and cleared by the next one.
    std::ofstream(OwnerFile(m_view)) << ::getpid() << "\n";
    const std::string options =
        std::string("attr_timeout=0,entry_timeout=0,negative_timeout=0") + (hardRemove ? ",hard_remove" : "");
    std::vector<std::string> args {"bindfs", "-o", options};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {m_disk.string(), m_view.string()});
    if (Run(args, false) != 0) {
        m_why = "bindfs could not mount a folder here";
        return;
    }
    // Set whenever bindfs exits 0, even if the check below fails, so the destructor still tries to
    // unmount.
    m_mounted = true;
    if (!Mounted(m_view))
        m_why = "the bindfs mount is not there";
}

FuseMount::~FuseMount()
{
    if (m_mounted) {
        EXPECT_EQ(OpenThrough(m_view), "") << "a file left open through the second path";
        EXPECT_TRUE(Unmount(m_unmount, m_view)) << "the FUSE mount stays: " << m_view;
    }
    std::error_code ec;
    // Files are removed only once the view is gone, so remove_all never walks into a mount that
    // stays.
    if (!Mounted(m_view)) {
        fs::remove(OwnerFile(m_view), ec);
        if (!m_scratch.empty())
            fs::remove_all(m_scratch, ec);
    }
}

} // namespace fusemount
