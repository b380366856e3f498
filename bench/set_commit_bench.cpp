// Times a Save Test's commit of a vehicle set (test, cameras, intrusion points: three files of
// about 100 KB) and a Load Test's read of it, each against the plainest way of doing the same in
// the same run: writing each file under a temporary name, syncing and renaming it over the old one
// for the save, reading each file whole for the load. A folder may hold records of other sets and
// of other users; the load reads its own set's alone, so they are there too.

// The script builds this file in earlier revisions too, some from before the commit had a folder
// of its own.
#if __has_include("commit/SetCommit.h")
#include "commit/SetCommit.h"
#include "commit/SetLoad.h"
#else
#include "common/SetCommit.h"
#include "common/SetLoad.h"
#endif
#include "platform/StdioFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 2000;

std::string Text(int member, int generation)
{
    std::string text;
    for (int n = 0; n < kLines; ++n)
        text += "M" + std::to_string(member) + "|" + std::to_string(generation) + "|" + std::to_string(n) +
                "|FRONT|ACCEL|SEC|G'S|1650|ENDEVCO\r\n";
    return text;
}

struct Folder {
    QTemporaryDir dir;
    std::vector<std::string> paths;
    Folder()
    {
        for (const char* ext : {"mv5", "hs5", "ip5"})
            paths.push_back(dir.filePath(QStringLiteral("u.") + ext).toStdString());
    }
};

bool WritePlain(const std::string& path, const std::string& bytes)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

bool SaveSet(const Folder& folder, int generation)
{
    CFileSet set;
    for (size_t i = 0; i < folder.paths.size(); ++i) {
        const std::string text = Text(static_cast<int>(i), generation);
        set.Write(CString(folder.paths[i].c_str()), [&](CStdioFile& file) { file.WriteString(text.c_str()); });
    }
    return set.Commit();
}

void BM_BaselineWriteSyncRename(benchmark::State& state)
{
    Folder folder;
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        for (size_t i = 0; i < folder.paths.size(); ++i)
            if (!WritePlain(folder.paths[i], Text(static_cast<int>(i), generation)))
                state.SkipWithError("a plain write failed");
    }
}

void BM_SaveTestCommit(benchmark::State& state)
{
    Folder folder;
    int generation = 0;
    SaveSet(folder, generation);
    for (auto _ : state)
        if (!SaveSet(folder, ++generation))
            state.SkipWithError("the commit failed");
}

void BM_BaselineReadWhole(benchmark::State& state)
{
    Folder folder;
    SaveSet(folder, 1);
    for (auto _ : state) {
        for (const std::string& path : folder.paths) {
            std::string bytes;
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            char buffer[65536];
            ssize_t n = 0;
            while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, static_cast<size_t>(n));
            if (fd >= 0)
                ::close(fd);
            benchmark::DoNotOptimize(bytes);
        }
    }
}

void BM_LoadTestRead(benchmark::State& state)
{
    Folder folder;
    SaveSet(folder, 1);
    std::vector<CString> paths;
    for (const std::string& path : folder.paths)
        paths.emplace_back(path.c_str());
    for (auto _ : state) {
        filecommit::LoadedSet load;
        if (!load.Read(paths))
            state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(load.Files().size());
    }
}

} // namespace

BENCHMARK(BM_BaselineWriteSyncRename)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SaveTestCommit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_BaselineReadWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LoadTestRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();
