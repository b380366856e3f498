#include "platform/LockOwners.h"

#include "platform/FolderFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// This boot's id: read once, as it cannot change while the program runs (a load asks it of every
// record it reads).
const std::string& BootId()
{
    static const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
    return boot;
}

// The process and its start of a program as ThisProgram() gave it, where it is one of this boot.
bool ProcessOf(const std::string& program, long& pid, std::string& start)
{
    std::istringstream fields(program);
    std::string boot, extra;
    return (fields >> boot >> pid >> start) && !(fields >> extra) && pid > 0 && boot == BootId();
}

bool Runs(long pid, const std::string& start)
{
    char state = 0;
    std::string now;
    // A process that ended but is not yet reaped ('Z') runs no more.
    return StateOf(pid, state, now) && state != 'Z' && state != 'X' && state != 'x' && now == start;
}

// A folder only this user can write, hers alone and no link to one elsewhere: its descriptor, or -1.
int OpenOwnFolder(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The user's runtime folder; else one of hers in /tmp, made where `make` and it is absent: its
// descriptor, or -1 where neither is hers alone.
int OpenRuntimeFolder(bool make)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const int fd = runtime ? OpenOwnFolder(runtime) : -1;
    if (fd >= 0)
        return fd;
    const std::string own = "/tmp/morvel-" + std::to_string(::geteuid());
    if (make)
        ::mkdir(own.c_str(), 0700);
    return OpenOwnFolder(own);
}

constexpr char kEndedPrefix[] = "morvel-ended-";

std::string EndedName(long pid, const std::string& start, const std::string& what)
{
    return kEndedPrefix + std::to_string(pid) + "-" + start + "-" + what;
}

bool IsNoteName(const std::string& what)
{
    return !what.empty() && what.size() <= 128 &&
           what.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") == std::string::npos;
}

// A note's bytes: the path of the file it speaks of, a line end, and what it says; false where it
// cannot be read.
bool ReadNote(int dirFd, const std::string& name, std::string& path, std::string& said)
{
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    std::string bytes;
    const bool read = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      st.st_size <= 8192 && platform::ReadWhole(fd, bytes);
    if (fd >= 0)
        ::close(fd);
    const size_t end = bytes.find('\n');
    if (!read || end == std::string::npos)
        return false;
    path = bytes.substr(0, end);
    said = bytes.substr(end + 1);
    return true;
}

// Drops the notes of programs that no longer run, but those whose file still stands.
void DropEndedNotes(int dirFd)
{
    std::vector<std::string> names;
    platform::NamesInFolder(dirFd, names);
    for (const std::string& name : names) {
        if (!name.starts_with(kEndedPrefix))
            continue;
        std::istringstream fields(name.substr(sizeof kEndedPrefix - 1));
        std::string pid, start, path, said;
        struct stat file {};
        if (std::getline(fields, pid, '-') && std::getline(fields, start, '-') && !pid.empty() && pid.size() < 10 &&
            pid.find_first_not_of("0123456789") == std::string::npos && !Runs(std::stol(pid), start) &&
            !(ReadNote(dirFd, name, path, said) && !path.empty() && path[0] == '/' &&
              ::lstat(path.c_str(), &file) == 0))
            ::unlinkat(dirFd, name.c_str(), 0);
    }
}

} // namespace

std::string platform::ThisProgram()
{
    const std::string& boot = BootId();
    char state = 0;
    std::string start;
    const long pid = static_cast<long>(::getpid());
    if (boot.empty() || boot.find(' ') != std::string::npos || !StateOf(pid, state, start))
        return {};
    return boot + " " + std::to_string(pid) + " " + start;
}

bool platform::RunsElsewhere(const std::string& program)
{
    long pid = 0;
    std::string start;
    return ProcessOf(program, pid, start) && pid != static_cast<long>(::getpid()) && Runs(pid, start);
}

bool platform::NoteEnded(const std::string& what, const std::string& path, const std::string& said)
{
    long pid = 0;
    std::string start;
    if (!IsNoteName(what) || path.find('\n') != std::string::npos || said.find('\n') != std::string::npos ||
        !ProcessOf(ThisProgram(), pid, start))
        return false;
    const int dirFd = OpenRuntimeFolder(true);
    if (dirFd < 0)
        return false;
    DropEndedNotes(dirFd);
    const int fd = ::openat(dirFd, EndedName(pid, start, what).c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dirFd);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, path + "\n" + said) && ::fsync(fd) == 0;
    ::close(fd);
    return written;
}

bool platform::IsNotedEnded(const std::string& program, const std::string& what, std::string* said)
{
    long pid = 0;
    std::string start;
    if (!IsNoteName(what) || !ProcessOf(program, pid, start))
        return false;
    const int dirFd = OpenRuntimeFolder(false);
    if (dirFd < 0)
        return false;
    std::string path, text;
    struct stat st {};
    const std::string name = EndedName(pid, start, what);
    const bool noted = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                       st.st_uid == ::geteuid();
    if (noted && said && ReadNote(dirFd, name, path, text))
        *said = text;
    ::close(dirFd);
    return noted;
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
