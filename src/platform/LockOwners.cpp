#include "platform/LockOwners.h"

#include <cstdio>
#include <fstream>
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
