#pragma once
// A folder on a disk reached also through a second path: a FUSE mount of it (bindfs), where the
// commit lock taken through one path does not hold the other. Nothing is cached: what one path
// changes the other sees at once, in every build alike.
//
// The mount lives in a scratch folder of its own (morvel-fuse-XXXXXX: the folder `disk`, its view
// `view` and `owner`, the id of the process that mounted it) and goes with the object whatever
// happens: where the unmount finds it busy (the FUSE daemon still letting go of files closed by
// children just ended) it tries again until it is not, and at last detaches it lazily. A mount of
// this kind whose owner no longer runs (a run killed before its end) is taken away first.

#include <filesystem>
#include <string>
#include <vector>

namespace fusemount {

class FuseMount {
public:
    FuseMount();
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    // Why there is no mount (the test is skipped); empty where there is one.
    const std::string& Why() const { return m_why; }
    const std::filesystem::path& Disk() const { return m_disk; }
    const std::filesystem::path& Via() const { return m_view; }

private:
    std::filesystem::path m_folder, m_disk, m_view;
    std::string m_unmount;
    std::string m_why;
    bool m_mounted = false;
};

// The exit code of a program run from PATH, -1 where it could not run.
int RunProgram(const std::vector<std::string>& args);

} // namespace fusemount
