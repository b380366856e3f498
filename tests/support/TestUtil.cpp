/*
 * Test helpers for picking scratch folders, owning temporary folders, overriding XDG_CACHE_HOME
 * for a scope, reading and writing files, setting and printing POSIX access lists, and picking
 * apart reports split into CRLF sections marked by "-----". When running as root, the scratch
 * helpers only hand out folders whose whole chain of parents lets other users pass through.
 * TempDir deletes its folder on destruction. ScopedCacheHome points the variable at its m_dir,
 * which exists before the constructor body runs, and puts the old value back when it is destroyed.
 */
#include "TestUtil.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <spawn.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

extern char** environ;

namespace testutil {

namespace {

// Whether every user may pass through `folder` and every folder above it.
bool AllMayPass(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The canonical path resolves symlinks, so the bits checked belong to the real ancestors; a
    // missing folder fails here.
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    if (ec)
        return false;
    for (std::filesystem::path at = real;; at = at.parent_path()) {
        struct stat st {};
        if (::stat(at.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        // Only the root is its own parent, so the walk checks every level from the folder up to
        // "/" inclusive.
        if (at == at.parent_path())
            return true;
    }
}

} // namespace

std::filesystem::path ScratchBase(const std::filesystem::path& preferred)
{
    // Non-root callers always get the preferred folder; for root it is kept only if others can
    // reach it, else /var/tmp, then /tmp, then the preferred folder after all.
    if (::geteuid() != 0 || AllMayPass(preferred))
        return preferred;
    for (const char* shared : {"/var/tmp", "/tmp"}) {
        if (AllMayPass(shared))
            return shared;
    }
    return preferred;
}

std::filesystem::path MemoryScratchBase()
{
    constexpr const char* kShared = "/dev/shm";
    struct statfs fs {};
    // /dev/shm is used only if it is a tmpfs that every user can reach; otherwise the call behaves
    // like ScratchBase().
    return ::statfs(kShared, &fs) == 0 && fs.f_type == TMPFS_MAGIC && AllMayPass(kShared) ? kShared : ScratchBase();
}

TempDir::TempDir() : TempDir(ScratchBase()) {}

TempDir::TempDir(const std::filesystem::path& base)
{
    std::string tmpl = (base / "morvel-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why tmpl holds the final path
    // afterwards.
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Owner rights are restored first so a test that locked the folder does not stop its removal;
    // failures are ignored rather than thrown from a destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

ScopedCacheHome::ScopedCacheHome()
{
    if (const char* old = std::getenv("XDG_CACHE_HOME")) {
        m_had = true;
        m_old = old;
    }
    ::setenv("XDG_CACHE_HOME", m_dir.path().c_str(), 1);
}

ScopedCacheHome::~ScopedCacheHome()
{
    if (m_had)
        ::setenv("XDG_CACHE_HOME", m_old.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    // Assumes roughly one line per 16 bytes. Example: "a\nb" becomes "a\r\nb", and the last piece
    // is copied unchanged when no newline ends it.
    out.reserve(text.size() + text.size() / 16);
    for (size_t at = 0; at < text.size();) {
        const size_t line = text.find('\n', at);
        if (line == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, line - at).append("\r\n");
        at = line + 1;
    }
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // Throws if the folder cannot be opened; sorting makes the result independent of directory
    // order.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string DataPath(const std::string& name) { return std::string(MORVEL_TEST_DATA_DIR) + "/" + name; }
std::string FixturePath(const std::string& name) { return std::string(MORVEL_FIXTURES_DIR) + "/" + name; }

std::string SetAccessList(const std::string& path, const std::string& acl, bool& refused, bool whole)
{
    // Only an unsupported-attribute error counts as refusal; a file that merely has no access list
    // still goes on to setfacl.
    refused = ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) < 0 &&
              (errno == ENOTSUP || errno == EOPNOTSUPP);
    if (refused)
        return "the file system keeps no access lists";
    // whole picks --set, which replaces the list, instead of -m, which modifies entries. An empty
    // return means success.
    const char* argv[] = {"setfacl", whole ? "--set" : "-m", acl.c_str(), path.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "setfacl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return "setfacl could not be run (package acl)";
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : std::string("setfacl ") + argv[1] + " " + acl + " " + path + " failed";
}

std::string AccessOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "none";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    std::string text = "owner " + std::to_string(st.st_uid) + ", group " + std::to_string(st.st_gid) + ", mode " + mode;
    // The kernel's own form: a header of 4 bytes, then tag, bits and id of each entry, little-endian.
    unsigned char list[4096];
    const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", list, sizeof list);
    // Bytes are read from highest to lowest, so the first byte ends up least significant. Example:
    // E8 03 gives 1000.
    const auto little = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size; i-- > 0;)
            value = value << 8 | list[at + static_cast<size_t>(i)];
        return value;
    };
    for (size_t at = 4; n > 0 && at + 8 <= static_cast<size_t>(n); at += 8) {
        const uint32_t tag = little(at, 2), bits = little(at + 2, 2), id = little(at + 4, 4);
        text += at == 4 ? ", list " : ",";
        // Tags up to 2 print as u:, up to 8 as g:, 0x10 as m:, and any other as o:. Only tags 2
        // and 8 print their id. Example: tag 2, bits 6, id 1000 gives "u:1000:rw-".
        text += tag <= 2 ? "u:" : tag <= 8 ? "g:" : tag == 0x10 ? "m:" : "o:";
        text += (tag == 2 || tag == 8 ? std::to_string(id) : "") + ":";
        text += std::string(bits & 4 ? "r" : "-") + (bits & 2 ? "w" : "-") + (bits & 1 ? "x" : "-");
    }
    return text;
}

bool UnderCi()
{
    const char* ci = std::getenv("CI");
    // CI counts only when it is set and not empty.
    return ci && *ci;
}

std::vector<std::string> SectionLines(const std::string& bytes, const std::string& section)
{
    std::vector<std::string> lines;
    const std::string marker = "----- " + section + " -----\r\n";
    size_t at = bytes.find(marker);
    if (at == std::string::npos)
        return lines;
    at += marker.size();
    while (at < bytes.size() && bytes.compare(at, 5, "-----") != 0) {
        // A last line without CRLF runs to the end; at then passes the size and the loop stops.
        // Lines are collected until one starts with "-----".
        const size_t end = std::min(bytes.find("\r\n", at), bytes.size());
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> Cells(const std::string& line)
{
    // An empty line gives one empty cell; "a||b" gives "a", "" and "b".
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == '|')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

std::string WithoutSection(std::string bytes, const std::string& section)
{
    const std::string marker = "----- " + section + " -----";
    const size_t start = bytes.find(marker);
    if (start == std::string::npos)
        return bytes;
    const size_t end = bytes.find("-----", start + marker.size());
    // The text from the marker up to the next "-----" is erased, or to the end when none follows.
    // The following marker itself is kept.
    bytes.erase(start, end - start);
    return bytes;
}

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

} // namespace testutil
