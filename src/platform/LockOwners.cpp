#include "platform/LockOwners.h"

#include <cstdio>
#include <fstream>
#include <pwd.h>
#include <vector>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

bool platform::FlockHeldByAnotherUser(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // A line reads "1: FLOCK  ADVISORY  WRITE 8681 fe:00:10970608 0 EOF"; a waiter's has "->" first.
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, file;
        if (!(fields >> number >> kind) || kind != "FLOCK" || !(fields >> mode >> access >> pid >> file) || file != id)
            continue;
        struct stat process {};
        if (::stat(("/proc/" + pid).c_str(), &process) == 0 && process.st_uid != ::geteuid())
            return true;
    }
    return false;
}

namespace {

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The state and the start of process `pid` from its stat line, whose name (in parentheses) may
// hold any character: the fields are counted from its last ')'.
bool StateOf(long pid, char& state, std::string& start)
{
    const std::string line = FirstLine(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const size_t name = line.rfind(')');
    if (name == std::string::npos)
        return false;
    std::istringstream fields(line.substr(name + 1));
    std::string field;
    if (!(fields >> state))
        return false;
    // After the state, the start is the 19th field (the 22nd of the line).
    for (int i = 0; i < 19; ++i) {
        if (!(fields >> field))
            return false;
    }
    start = field;
    return !start.empty();
}

} // namespace

std::string platform::ThisProgram()
{
    const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
    char state = 0;
    std::string start;
    const long pid = static_cast<long>(::getpid());
    if (boot.empty() || boot.find(' ') != std::string::npos || !StateOf(pid, state, start))
        return {};
    return boot + " " + std::to_string(pid) + " " + start;
}

bool platform::RunsElsewhere(const std::string& program)
{
    std::istringstream fields(program);
    std::string boot, start, extra;
    long pid = 0;
    if (!(fields >> boot >> pid >> start) || (fields >> extra) || pid <= 0 || pid == static_cast<long>(::getpid()) ||
        boot != FirstLine("/proc/sys/kernel/random/boot_id"))
        return false;
    char state = 0;
    std::string now;
    // A process that ended but is not yet reaped ('Z') runs no more.
    return StateOf(pid, state, now) && state != 'Z' && state != 'X' && state != 'x' && now == start;
}

std::string platform::UserName(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}
