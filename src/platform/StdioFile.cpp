#include "platform/StdioFile.h"

#include "platform/FileAccess.h"
#include "platform/FolderFiles.h"
#include "platform/Links.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileStep;

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int CFileException::CauseFromErrno(int err, const std::string& path)
{
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        // A missing folder on the way is a bad path; a missing file in an existing folder is
        // a file not found.
        return IsDirectory(platform::ParentFolder(path)) ? fileNotFound : badPath;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENODEV: // not a plain file (a folder, pipe or device): see Open
        return accessDenied;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EIO:
        return hardIO;
    default:
        return genericException;
    }
}

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile()
{
    if (IsOpen())
        Abort();
}

BOOL CStdioFile::Open(const char* path, UINT flags, CFileException* error, const std::string* content)
{
    if (IsOpen())
        Abort();
    m_path = path ? path : "";
    m_reading = false;
    m_content.clear();
    m_pos = 0;
    m_writeFailed = false;
    m_copy = nullptr;
    m_existed = false;
    m_lastCause = CFileException::none;
    const int err = m_path.IsEmpty() ? ENOENT
                    : (flags & (modeWrite | modeReadWrite)) != 0 ? OpenForWrite()
                                                                 : OpenForRead(flags, content);
    if (err == 0)
        return TRUE;
    m_lastCause = CFileException::CauseFromErrno(err, m_path.str());
    if (m_lastCause == CFileException::none)
        m_lastCause = CFileException::genericException;
    if (error) {
        error->m_cause = m_lastCause;
        error->m_lOsError = err;
        error->m_strFileName = m_path;
    }
    return FALSE;
}

int platform::ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // Only plain files: a pipe or a device named like a test file would block the program.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return ENODEV;
    if (static_cast<unsigned long long>(st.st_size) > CStdioFile::kMaxReadSize)
        return EFBIG;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return errno;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0 && bytes.size() <= CStdioFile::kMaxReadSize)
        bytes.append(buffer, n);
    const bool bad = std::ferror(in);
    std::fclose(in);
    // A file that grew past the limit while it was read is refused as one that was that large.
    const int err = bad ? EIO : bytes.size() > CStdioFile::kMaxReadSize ? EFBIG : 0;
    if (err)
        bytes.clear();
    return err;
}

int CStdioFile::OpenForRead(UINT flags, const std::string* content)
{
    const std::string p = m_path.str();
    if (content)
        m_content = *content;
    else if (const int err = platform::ReadFileBytes(p, m_content))
        return err;
    // Text mode ends the text at a Ctrl-Z, as older files written on DOS and Windows expect.
    if (!(flags & typeBinary)) {
        const size_t eof = m_content.find('\x1a');
        if (eof != std::string::npos)
            m_content.resize(eof);
    }
    // A file of CR line ends holds no LF at all: one LF anywhere makes every lone CR a byte of
    // its line, also in the first one (a CR typed into a comment or a field), which would
    // otherwise cut the whole file at each CR.
    m_crAlone = m_content.find('\n') == std::string::npos;
    m_reading = true;
    m_cap = std::make_unique<platform::MessageCap>(p);
    return 0;
}

int platform::WriteTarget(const std::string& path, std::string& target, struct stat& folder)
{
    // A link is followed to the file it names, which is replaced in its own folder; another user's
    // link is not, or the user's save would write wherever that user chose.
    if (const int linkErr = platform::LinkTarget(path, target, platform::Follow::TrustedLinks))
        return linkErr;
    return ::stat(platform::ParentFolder(target).c_str(), &folder) == 0 ? 0 : errno;
}

int CStdioFile::OpenForWrite()
{
    const std::string p = m_path.str();
    m_allows = platform::FolderAllows::Unknown;
    std::string target;
    struct stat folderSt {};
    if (const int err = platform::WriteTarget(p, target, folderSt))
        return err;
    const std::string folder = platform::ParentFolder(target);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // A folder, a pipe or a device is not a test file: writing to it would hang or go nowhere.
    if (exists && !S_ISREG(st.st_mode))
        return ENODEV;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return EACCES;
    m_target = target;
    m_inPlace = false;
    m_existed = exists;
    m_was = st;

    if (!m_holdInMemory) {
        // A short temporary name, so that a name near the length limit can still be saved.
        std::string temp;
        const int fd = platform::MakeLockedTemp(folder, temp);
        if (fd < 0) {
            const int err = errno;
            // Only a folder whose permissions refuse the user every new file, by the rule a load
            // asks too, allows a file that stands to be written over; any other refusal (no space,
            // no inode, made read-only, a refusal the rule does not see) allows nothing.
            platform::Permissions folderPerms, filePerms;
            if (exists && (err == EACCES || err == EPERM) && platform::ReadPermissions(folder, folderPerms) == 0 &&
                platform::ReadPermissions(target, filePerms) == 0 &&
                platform::WrittenInPlace(folderPerms, filePerms, platform::Writer::ThisUser))
                m_allows = platform::FolderAllows::OnlyOverwrite;
            return err;
        }
        m_out = ::fdopen(fd, "wb");
        if (!m_out) {
            const int err = errno;
            ::unlink(temp.c_str());
            ::close(fd);
            return err;
        }
        m_allows = platform::FolderAllows::NewFiles;
        m_tempPath = temp;
        return 0;
    }
    // In place: a file that is not there cannot be made.
    if (!exists)
        return EACCES;
    // Its old text is read when its new one is written, to be put back should that fail; a file
    // too large to be held is refused now.
    if (static_cast<unsigned long long>(st.st_size) > kMaxReadSize)
        return EFBIG;
    m_inPlace = true;
    m_newBytes.clear();
    return 0;
}

BOOL CStdioFile::ReadString(CString& line)
{
    if (!m_reading || m_pos >= m_content.size())
        return FALSE;
    // Only a file that ends its lines in CR alone has a lone CR end a line: in any other file a
    // CR inside a field is part of the value, as text mode keeps it. CRs before an LF belong to
    // its line end, as CR CR LF is CR LF converted once more.
    const size_t end = m_content.find_first_of(m_crAlone ? "\r\n" : "\n", m_pos);
    size_t cut = end == std::string::npos ? m_content.size() : end;
    if (end != std::string::npos) {
        while (cut > m_pos && m_content[cut - 1] == '\r')
            --cut;
    }
    line = CString(std::string_view(m_content).substr(m_pos, cut - m_pos));
    if (end == std::string::npos) {
        m_pos = m_content.size();
    } else if (m_content[end] == '\n') {
        m_pos = end + 1;
    } else {
        const size_t afterCrs = m_content.find_first_not_of('\r', end);
        m_pos = afterCrs != std::string::npos && m_content[afterCrs] == '\n' ? afterCrs + 1 : end + 1;
    }
    return TRUE;
}

void CStdioFile::WriteString(const char* text)
{
    if (text)
        WriteBytes(text);
}

void CStdioFile::WriteString(const CString& text) { WriteBytes(text.str()); }

void CStdioFile::WriteBytes(std::string_view text)
{
    if (!m_inPlace && (!m_out || m_writeFailed))
        return;
    auto put = [&](const char* bytes, size_t len) {
        if (m_copy)
            m_copy->append(bytes, len);
        if (m_inPlace)
            m_newBytes.append(bytes, len);
        else if (len && std::fwrite(bytes, 1, len, m_out) != len)
            m_writeFailed = true;
    };
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        put(text.data() + start, (nl == std::string_view::npos ? text.size() : nl) - start);
        if (nl == std::string_view::npos)
            break;
        put("\r\n", 2);
        start = nl + 1;
    }
    if (m_writeFailed)
        m_lastCause = CFileException::CauseFromErrno(errno, m_path.str());
}

bool CStdioFile::Close()
{
    if (m_reading) {
        m_reading = false;
        m_content.clear();
        m_pos = 0;
        m_cap.reset();
        return true;
    }
    if (m_inPlace) {
        // The new text waits, whole, for its set to write it over the file's own bytes.
        if (!m_writeFailed)
            return true;
        Abort();
        return false;
    }
    if (!m_out)
        return true;
    bool ok = !m_writeFailed;
    int err = 0;
    if (ok && (err = platform::FileStepFault(FileStep::Write, m_target)) != 0)
        ok = false;
    if (ok && std::fflush(m_out) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && (err = platform::FileStepFault(FileStep::Sync, m_target)) != 0)
        ok = false;
    if (ok && ::fsync(::fileno(m_out)) != 0) {
        ok = false;
        err = errno;
    }
    // The file waits, synced and locked, until it is put in place with the rest of its set.
    if (ok) {
        m_held = m_out;
        m_out = nullptr;
        return true;
    }
    ::unlink(m_tempPath.c_str());
    std::fclose(m_out);
    m_out = nullptr;
    if (err)
        m_lastCause = CFileException::CauseFromErrno(err, m_path.str());
    if (m_lastCause == CFileException::none)
        m_lastCause = CFileException::hardIO;
    m_tempPath.clear();
    return false;
}

void CStdioFile::Abort()
{
    if (m_inPlace) {
        // Nothing has been written to the file: the new text waited for its set.
        m_inPlace = false;
        std::string().swap(m_newBytes);
    }
    for (std::FILE** out : {&m_out, &m_held}) {
        if (*out) {
            ::unlink(m_tempPath.c_str());
            std::fclose(*out);
            *out = nullptr;
            m_tempPath.clear();
        }
    }
    m_reading = false;
    m_content.clear();
    m_pos = 0;
    m_cap.reset();
}

CString CantOpenFileText(const char* path, const CFileException& error)
{
    const CString name = PathForMessage(path ? path : "");
    CString text;
    if (error.m_lOsError == EFBIG)
        text.Format("Can't open file %s: it is larger than %llu MB, more than any test file holds.\n", name.GetString(),
                    CStdioFile::kMaxReadSize >> 20);
    else if (error.m_lOsError == ENODEV)
        text.Format("Can't open file %s: it is a folder, pipe or device, not a plain file.\n", name.GetString());
    else
        text.Format("Can't open file %s, error = %u\n", name.GetString(), static_cast<unsigned>(error.m_cause));
    return text;
}

platform::WrittenFile CStdioFile::TakeHeld()
{
    platform::WrittenFile held {m_held, m_tempPath, m_target, m_path, m_existed, m_was, {}};
    if (m_inPlace) {
        held.bytes = std::move(m_newBytes);
        m_newBytes.clear();
        m_inPlace = false;
    }
    m_held = nullptr;
    m_tempPath.clear();
    return held;
}
