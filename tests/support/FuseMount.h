#pragma once
// A folder on a disk reached also through a second path: a FUSE mount of it (bindfs), where the
// commit lock taken through one path does not hold the other. Nothing is cached: what one path
// changes the other sees at once, in every build alike.
//
// The mount goes with the object whatever happens: where the unmount finds it busy (the FUSE
// daemon still letting go of files that children just ended had open) it is tried again until it
// is not, and at last detached lazily. Beside the mount point, `<point>.owner` names the process
// that mounted it; a mount of a process that no longer runs (a run killed before its end) is taken
// away by the next FuseMount made.

#include <filesystem>
#include <string>
#include <vector>

namespace fusemount {

class FuseMount {
public:
    // `real` mounted at the empty folder `at`. `hardRemove`: a file removed while open there goes
    // at once (else FUSE keeps it as a hidden file of its own in the folder until it is closed,
    // which, after a kill, is a moment later).
    FuseMount(const std::filesystem::path& real, const std::filesystem::path& at, bool hardRemove = false);
    // A scratch folder of its own (morvel-fuse-XXXXXX) holding the folder `disk` and its view `view`,
    // which go with the object; `options` are bindfs's besides ("--xattr-ro": a view that shows
    // extended attributes, access lists too, and refuses to set them).
    explicit FuseMount(const std::vector<std::string>& options = {});
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    // Why there is no mount (the test is skipped); empty where there is one.
    const std::string& Why() const { return m_why; }
    const std::filesystem::path& Disk() const { return m_disk; }
    const std::filesystem::path& Via() const { return m_view; }

private:
    void Mount(bool hardRemove, const std::vector<std::string>& options = {});

    std::filesystem::path m_scratch; // where the object made its own folders
    std::filesystem::path m_disk, m_view;
    std::string m_unmount;
    std::string m_why;
    bool m_mounted = false;
};

// The exit code of a program run from PATH, -1 where it could not run.
int RunProgram(const std::vector<std::string>& args);

} // namespace fusemount
