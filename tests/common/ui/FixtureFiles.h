#pragma once
// The test files of every kind's folder, of both versions, their lines, and a load and a save of
// one on a new sheet of its kind: what the suites over stored files offer the sheets.

#include "SheetHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fixturefiles {

using sheettest::Kind;
using sheettest::Kinds;
using sheettest::KindSheet;
using testutil::ReadFile;
using testutil::WriteFile;

// A fixture of a kind, of version 4 or 5.
struct Fixture {
    const Kind* kind;
    std::string name; // under tests/data
    int version;
    std::string text;
};

// Every test file of every kind's folder (and the folders in it), of both versions.
inline const std::vector<Fixture>& Fixtures()
{
    static const std::vector<Fixture> fixtures = [] {
        std::vector<Fixture> all;
        const std::filesystem::path data = testutil::DataPath("");
        for (const Kind& kind : Kinds()) {
            std::set<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(kind.Fixture("")))
                files.insert(entry.path());
            for (const std::filesystem::path& file : files) {
                const std::string ext = file.extension().string();
                if (ext == ".mv5" || ext == ".mv4")
                    all.push_back({&kind, std::filesystem::relative(file, data).string(), ext == ".mv5" ? 5 : 4,
                                   ReadFile(file.string())});
            }
        }
        return all;
    }();
    return fixtures;
}

// A line of a file with its line end kept apart.
struct Line {
    std::string text;
    std::string end;
};

inline std::vector<Line> Lines(const std::string& bytes)
{
    std::vector<Line> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string line = bytes.substr(at, end - at);
        std::string ending;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            ending.insert(ending.begin(), line.back());
            line.pop_back();
        }
        lines.push_back({line, ending});
        at = end;
    }
    return lines;
}

inline std::string Joined(const std::vector<Line>& lines)
{
    std::string bytes;
    for (const Line& line : lines)
        bytes += line.text + line.end;
    return bytes;
}

// "----- NAME -----" of a section, the file's version and end lines not counted.
inline bool IsSectionMarker(const std::string& line)
{
    return line.starts_with("----- ") && line.ends_with(" -----") && line.size() > 12 && line != "----- END -----" &&
           line != "----- MV5 -----" && line != "----- MV4 -----";
}

// Boxes told, the clear question left out.
inline std::vector<std::string> Told(KindSheet& s)
{
    std::vector<std::string> told = s.messages.texts();
    std::erase(told, std::string("Really clear all entries?"));
    return told;
}

// Load Test of `text` written at `path`: the boxes told, the clear question answered and left out.
inline std::vector<std::string> Offer(KindSheet& s, const std::string& path, const std::string& text)
{
    WriteFile(path, text);
    s.messages.clear();
    s.messages.setNextAnswer(IDYES);
    s.Run(ID_LOAD_TEST, path);
    return Told(s);
}

// Load Test of `text` at `path` on a new sheet of the fixture's kind (`afterLoad` then looks at
// the sheet), Save Test and Save Report: what they write, the test held as its kind writes it,
// and every box of the load and the saves.
inline std::vector<std::string> LoadedAndSaved(const Fixture& fixture, const std::string& path, const std::string& text,
                                        const std::function<void(KindSheet&)>& afterLoad = {})
{
    KindSheet s(*fixture.kind);
    EXPECT_TRUE(s.db.open());
    Offer(s, path, text);
    if (afterLoad)
        afterLoad(s);
    std::vector<std::string> seen = sheettest::SaveAll(s, "saved");
    s.Data().WriteTest(s.dir.file("held.mv5").c_str());
    seen.push_back(s.Written("held.mv5"));
    for (const std::string& box : s.messages.texts())
        seen.push_back(box);
    return seen;
}

inline const Fixture& FixtureNamed(const std::string& name)
{
    for (const Fixture& fixture : Fixtures()) {
        if (fixture.name == name)
            return fixture;
    }
    throw std::logic_error("no such fixture: " + name);
}

} // namespace fixturefiles
