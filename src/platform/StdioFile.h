#pragma once
// Text files as the program's files are stored: written lines end in CR LF. Reading drops each
// line end: an LF with the CRs right before it, and, only in a file that holds no LF at all, a
// lone CR too; in every other file a lone CR stays in its line. A written file replaces the old
// one whole or not at all, also when the program is killed or the machine stops: the text goes to
// a temporary file beside it (".mv-" and six letters, locked while its save lives), synced, which
// Close() renames into place only when every byte was written; the folder is synced after. Every
// save removes from its folder the temporary files of saves that died (their lock is free).
//
// A symbolic link is followed: the file it names is replaced, in its own folder, and keeps its
// mode, owner and group. Where a new file could not keep them (another user's file) or where the
// file has other names (hard links, which a replacement would part from it), the file is written
// in place instead: within a set its new text waits in the temporary file, for the set to copy
// over the file's own bytes as it commits (the set keeps the old text meanwhile). Where the folder
// lets no new file be made, there is no temporary file and no copy: the file is written over, its
// old text put back if the new one cannot all be written, unguarded against a crash. A pipe,
// device or folder at the path is refused.
//
// A file opened to be held (OpenToHold, for a set of files, common/SetCommit.h) is not put in place
// at Close(): it stays synced and still locked under its temporary name, and TakeHeld() hands it to
// the set, which puts it in place with the others and sweeps its folders as it commits. A file
// written otherwise sweeps nothing.

#include "platform/CString.h"
#include "platform/FolderFiles.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stat;
namespace platform {
class MessageCap;
}

using UINT = unsigned int;
using BOOL = int;

namespace platform {
// A file written and synced under its temporary name, waiting to be put in place with the other
// files of its set (common/SetCommit.h).
struct WrittenFile {
    std::FILE* out;     // open: its lock holds until it is put in place
    std::string temp;   // the temporary file, beside the target
    std::string target; // the file to replace, links followed
    CString path;       // as the caller named it
    bool inPlace;       // its bytes go over the target's own (other names or another owner)
};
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
    // they were read already) or for writing (modeCreate | modeWrite). On failure fills `error`
    // with the cause code and returns FALSE. While a file is open for reading, the problems shown
    // about it are capped (platform::MessageCap).
    BOOL Open(const char* path, UINT flags, CFileException* error = nullptr, const std::string* content = nullptr);
    // Opens `path` for writing, to be held by a set once closed (TakeHeld) rather than put in place.
    BOOL OpenToHold(const char* path, CFileException* error = nullptr);

    // Next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void SeekToBegin() { m_pos = 0; }

    // Writes the text, each "\n" as CR LF. The CString form writes every byte of the value, a
    // NUL included, so that no byte of a value can cut a line short.
    void WriteString(const char* text);
    void WriteString(const CString& text);

    // Ends the file. For a written file: true only when all text reached the disk and the file
    // stands under its name; on false the previous file, if any, is untouched.
    bool Close();
    // Drops a written file without touching the previous one.
    void Abort();
    // After a Close() that gave true of a file opened to be held: the file, for its set to put in
    // place; it is the set's from now on.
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
    BOOL OpenFor(const char* path, UINT flags, CFileException* error, const std::string* content, bool toHold);
    bool OpenInPlace(const struct stat& st);
    bool CloseInPlace();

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
    int m_inPlaceFd = -1;
    std::string m_newBytes; // in place: what the file is to hold
    bool m_writeFailed = false;
    bool m_toHold = false;      // opened to be held by a set: not put in place at Close()
    bool m_heldInPlace = false; // for a set: its temporary file is to be copied over the target
    std::FILE* m_held = nullptr; // closed and held: waiting for TakeHeld()
    int m_lastCause = CFileException::none;
};

namespace platform {
// The whole of the plain file `path` (links followed) as a reader takes it: 0, or the errno
// (ENODEV for a folder, pipe or device; EFBIG past CStdioFile::kMaxReadSize).
int ReadFileBytes(const std::string& path, std::string& bytes);

// The mode of a new file: read and write for all less the umask.
unsigned NewFileMode();
} // namespace platform

// "Can't open file %s, error = %u\n": what every reader and writer of the test-file family tells
// of a file it cannot open. A file refused for its size, or not a plain file, says so instead.
CString CantOpenFileText(const char* path, const CFileException& error);
