// The commit record reader and the recovery that acts on a record: the input, its first byte
// choosing a record to finish or one to put back and whether the files it names are stamped with
// what they are now, down to their bytes (so that the recovery finds them as the record says and
// acts), lies as a record in a scratch folder that holds a set, temporary files, a link and a
// second name of files outside; victim files lie beside the folder. Loading each member must
// change nothing outside the folder, make no member a link, and leave no name there but the set's
// own (its hidden files, and names of a test's or report's files).
#include "commit/CommitRecord.h"
#include "commit/SetLoad.h"
#include "common/WholeFile.h"
#include "common/HighSpeedVideoData.h"
#include "common/TestFile.h"
#include "vehicle/IntrusionData.h"

#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ::chmod(path.c_str(), 0600);
}

// Each name under `root` outside `skip`, with its kind and bytes (a link by where it points).
std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skip)
{
    std::map<std::string, std::string> seen;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::file_status st = fs::symlink_status(it->path());
        seen[it->path().string()] = fs::is_symlink(st)        ? "link " + fs::read_symlink(it->path()).string()
                                    : fs::is_regular_file(st) ? "file " + fuzz::ReadAll(it->path().string())
                                                              : "other";
    }
    return seen;
}

// The record with each file it names stamped as it stands in `folder`, when it reads as one.
std::string Stamped(const fs::path& folder, const std::string& text)
{
    std::vector<filecommit::Entry> entries;
    if (!filecommit::DecodeRecord(text, entries))
        return text;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto id = [&](const std::string& name) {
        return name.empty() ? filecommit::FileId {} : filecommit::IdentifyAt(dirFd, name);
    };
    for (filecommit::Entry& entry : entries) {
        entry.targetId = entry.old.empty() ? filecommit::FileId {} : id(entry.target);
        entry.tempId = id(entry.temp);
        entry.oldId = id(entry.old);
    }
    ::close(dirFd);
    return filecommit::EncodeRecord(entries);
}

[[noreturn]] void Failed(const char* what)
{
    std::fprintf(stderr, "commit record: %s\n", what);
    std::abort();
}

// This target writes through no kind: it calls a writer of each kind of file a set holds, so that
// the linker keeps their declarations (commit/SetFiles.h) and a record of them reads as one.
bool SetFilesLinked()
{
    return CHighSpeedVideoData::Format().declared && CIntrusionData::Format().declared &&
           !NotOfKindText("", "").IsEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    for (const char* member : {"t.mv5", "t.hs5", "t.ip5", "t.mvr"})
        if (!SetFilesLinked() || !filecommit::IsMemberName(member))
            Failed("the files of a set are not declared");
    fuzz::QuietMessages();
    static const fs::path root = fs::temp_directory_path() / ("morvel-fuzz-commit-" + std::to_string(::getpid()));
    const fs::path set = root / "set", victims = root / "victims";
    fs::remove_all(root);
    fs::create_directories(set);
    fs::create_directories(victims);
    Write(root / "beside.mv5", "beside\r\n");
    Write(victims / "v1", "victim one\r\n");
    Write(victims / "v2", "victim two\r\n");
    for (const char* member : {"t.mv5", "t.hs5", "t.ip5"})
        Write(set / member, std::string("old ") + member + "\r\n");
    for (const char* temp : {".mv-aaaaaa", ".mv-bbbbbb", ".mv-cccccc"})
        Write(set / temp, std::string("new ") + temp + "\r\n");
    fs::create_symlink("../victims/v1", set / ".mv-link00");
    fs::create_hard_link(victims / "v2", set / ".mv-hard00");
    const bool undo = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Write(set / (undo ? ".mv-undo-fuzz00" : ".mv-commit-fuzz00"), data[0] & 2 ? Stamped(set, text) : text);
    const auto before = Snapshot(root, set);

    for (const char* member : {"t.mv5", "t.hs5", "t.ip5", "t.mvr", "u.mv5"})
        TellLoaded(filecommit::LoadedSet().Read({(set / member).c_str()}, false));

    if (Snapshot(root, set) != before)
        Failed("a file outside the set's folder changed");
    for (const auto& entry : fs::directory_iterator(set)) {
        const std::string name = entry.path().filename().string();
        const bool link = fs::is_symlink(fs::symlink_status(entry.path()));
        if (link && name != ".mv-link00")
            Failed("a link under a name of the set");
        if (name.rfind(".mv-", 0) != 0 && !filecommit::IsMemberName(name))
            Failed("a name that is not the set's own");
    }
    fs::remove_all(root);
    return 0;
}
