#pragma once
// Text files as the program's files are stored: written lines end in CR LF. Reading drops each
// line end: an LF with the CRs right before it, and, only in a file that holds no LF at all, a
// lone CR too; in every other file a lone CR stays in its line. A written file's text goes to a
// temporary file beside the file it is for (".mv-" and six letters, the user's alone and locked
// while it lives), synced at Close(), which leaves it there, still locked: TakeHeld() hands it to
// whoever puts it in place; or, where the caller asks (HoldInMemory), its new text is held in memory
// instead, to be written over the file's own bytes by whoever puts it in place. The platform says
// what a folder allows (Allows: where its permissions refuse the user a new file there but let her
// write the file itself, by the rule a load asks too, platform::WrittenInPlace in
// platform/FileAccess.h, only that); which way a set's files take is the set's to decide
// (commit/SetCommit.h).
//
// A symbolic link is followed to the file it names, in its own folder. A pipe, device or folder at
// the path is refused.

#include "platform/CString.h"
#include "platform/FolderFiles.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageCap;
}

using UINT = unsigned int;
using BOOL = int;

namespace platform {
// A file written and synced under its temporary name, waiting to be put in place; or, held in
// memory (HoldInMemory, in a folder that takes no new file), its new text, to be written over the
// target's own bytes.
struct WrittenFile {
    // The temporary file, open, and locked (flock) for as long as it stays open, so that no sweep
    // takes it for a dead save's: whoever takes it closes it once its commit is over (put in place,
    // dropped, or left to a record that stays). None where the text is held in memory.
    std::FILE* out;
    std::string temp;   // the temporary file's path, beside the target; none where held in memory
    std::string target; // the file to replace, links followed
    CString path;       // as the caller named it
    bool existed;       // whether the target stood when the file was opened
    struct stat was;    // the target then, where it stood
    std::string bytes;  // held in memory: what the target is to hold
};

// What a folder allows a file written into it, as an open for writing found it: a new file beside
// the old (the text written under a temporary name, put in place by a rename), or, where the
// folder's permissions refuse the user a new file while the file itself stands and she may write
// it (platform::WrittenInPlace), only the file's own bytes written over. Which way a file takes is
// its caller's choice (HoldInMemory).
enum class FolderAllows { Unknown, NewFiles, OnlyOverwrite };

// The file a write of `path` writes (links followed as a write follows them, Follow::TrustedLinks)
// and its folder: 0, or the errno.
int WriteTarget(const std::string& path, std::string& target, struct stat& folder);
} // namespace platform

class CFileException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    int m_cause = none;
    long m_lOsError = 0;
    CString m_strFileName;

    // The framework's cause code for an errno value.
    static int CauseFromErrno(int err, const std::string& path);
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
};

class CStdioFile : public CFile {
public:
    // Out of line, as the destructor: the message cap is complete only in StdioFile.cpp.
    CStdioFile();
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Opens for reading (the whole file is taken in at once, or `content` taken as its bytes where
    // they were read already) or for writing (modeCreate | modeWrite: to be held once closed,
    // TakeHeld; under a temporary name, or, as HoldInMemory says, in memory). On failure fills
    // `error` with the cause code and returns FALSE. While a file is open for reading, the problems
    // shown about it are capped (platform::MessageCap).
    BOOL Open(const char* path, UINT flags, CFileException* error = nullptr, const std::string* content = nullptr);
    // For the next Open to write: its new text held in memory, to be written over the file's own
    // bytes by whoever puts it in place (in a folder that takes no new file), instead of a temporary
    // file.
    void HoldInMemory(bool held) { m_holdInMemory = held; }
    // What the folder of the file the last Open for writing wrote or refused was found to allow.
    platform::FolderAllows Allows() const { return m_allows; }

    // Next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void SeekToBegin() { m_pos = 0; }

    // Writes the text, each "\n" as CR LF. The CString form writes every byte of the value, a
    // NUL included, so that no byte of a value can cut a line short.
    void WriteString(const char* text);
    void WriteString(const CString& text);
    // While writing: every byte written from now on, as written (CR LF), is also added to `copy`
    // (none: not kept), for a caller that must know the file it left by its bytes.
    void CopyWrittenTo(std::string* copy) { m_copy = copy; }

    // Ends the file. For a written file: true only when all text reached the disk under its
    // temporary name (or, in a folder that takes no new file, was all held for the file); the
    // previous file, if any, is untouched either way.
    bool Close();
    // Drops a written file without touching the previous one.
    void Abort();
    // After a Close() that gave true of a written file: the file, for the caller to put in place
    // (no `out` where its bytes are to be written over the file's own); it is the caller's from
    // now on.
    platform::WrittenFile TakeHeld();

    bool IsOpen() const { return m_reading || m_out != nullptr || m_inPlace || m_held != nullptr; }
    // The cause code of the last failure (open, write or close).
    int GetLastCause() const { return m_lastCause; }

    // The whole content of a file opened for reading.
    const std::string& Content() const { return m_content; }

    // Larger than any test, report or GR file can be: refused rather than read, so that a huge
    // file given by mistake cannot take the program's memory.
    static constexpr unsigned long long kMaxReadSize = 256ull << 20;

private:
    void WriteBytes(std::string_view text);
    // 0, or the errno of the failure.
    int OpenForRead(UINT flags, const std::string* content);
    int OpenForWrite();

    CString m_path;
    bool m_reading = false;
    std::string m_content;
    size_t m_pos = 0;
    bool m_crAlone = false; // read: the file holds no LF, so a lone CR ends every line
    std::unique_ptr<platform::MessageCap> m_cap; // while reading: the file's boxes are capped

    std::FILE* m_out = nullptr;
    std::string m_tempPath;
    std::string m_target; // the file written: the path with its links followed
    bool m_inPlace = false;
    std::string m_newBytes; // in place: what the file is to hold
    bool m_holdInMemory = false;
    platform::FolderAllows m_allows = platform::FolderAllows::Unknown;
    bool m_writeFailed = false;
    std::string* m_copy = nullptr;
    bool m_existed = false;
    struct stat m_was {};
    std::FILE* m_held = nullptr; // closed and held: waiting for TakeHeld()
    int m_lastCause = CFileException::none;
};

namespace platform {
// The whole of the plain file `path` (links followed) as a reader takes it: 0, or the errno
// (ENODEV for a folder, pipe or device; EFBIG past CStdioFile::kMaxReadSize).
int ReadFileBytes(const std::string& path, std::string& bytes);
} // namespace platform

// "Can't open file %s, error = %u\n": what every reader and writer of the test-file family tells
// of a file it cannot open. A file refused for its size, or not a plain file, says so instead.
CString CantOpenFileText(const char* path, const CFileException& error);
