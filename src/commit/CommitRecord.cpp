/*
 * Writes and reads a commit's record, a text of length-prefixed values: a form tag, the state,
 * each entry's names and file identities, the other folders' records, the writer and the record's
 * own scratch names, then "END". DecodeRecord still accepts every earlier form and rebuilds the
 * missing parts, e.g. no siblings or no digests. ReadRecord stats a record's name once and reads
 * it through a descriptor checked to be that same file. It then decodes the text, finds a second
 * name the record still carries, and lets the writer's ended-note override the stated state.
 * FileId pins a file by device, inode, size, mtime and a SHA-256 hex digest of its bytes. Record
 * names are one of three prefixes plus random letters, and FreeRecordLetters picks letters that
 * are unused under all three.
 */
#include "commit/CommitRecord.h"

#include "commit/SetFiles.h"

#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Entry;
using filecommit::FileId;

namespace {

// Far more than a record of any set: a larger file of a record's name is not one of ours.
constexpr off_t kMaxRecordSize = 64 << 10;
// The form that says its state, the name it was first written under and which folder each other
// folder's record stands in; the earlier ones knew those folders by their place alone, or were named
// by their state, and recorded each file down to its bytes, or which file and its size and time, or
// named the files only.
constexpr char kRecordMagic[] = "MVSET8";
constexpr char kUnkeyedMagic[] = "MVSET7";  // its other folders known by their place alone
constexpr char kNamedMagic[] = "MVSET6";    // its state told by its name
constexpr char kUnsignedMagic[] = "MVSET5"; // without the program that wrote it
constexpr char kUnlinkedMagic[] = "MVSET4"; // digested, of one folder only
constexpr char kUndigestedMagic[] = "MVSET3";
constexpr char kUnidentifiedMagic[] = "MVSET2";

// How much of each file an entry records: Unidentified entries carry names only, Undigested ones
// carry ids of five numbers, and Digested ones add a trailing digest to each id.
enum class Form { Unidentified, Undigested, Digested };

// Length of the lowercase hex SHA-256 that Digest returns: 32 bytes give 64 characters.
constexpr size_t kDigestLength = 64;

} // namespace

bool filecommit::IsPlainName(std::string_view name)
{
    // A name of the program's own temporary prefix is never plain, so it can never be a member or
    // a target; longer than 255 bytes is rejected too.
    return !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           !name.starts_with(platform::kTempPrefix);
}

bool filecommit::IsMemberName(std::string_view name) { return setfiles::HasDeclaredExtension(name) && IsPlainName(name); }

namespace {

bool IsDigest(std::string_view text)
{
    // Only lowercase hex passes, as toHex produces it, so an uppercase digest makes the id
    // undecodable.
    return text.size() == kDigestLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A count of entries or siblings: one or two digits.
bool IsCount(const std::string& count)
{
    // At most 99. "0" passes here: DecodeRecord rejects zero entries itself but allows zero
    // siblings.
    return !count.empty() && count.size() <= 2 && std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A file without its digest is written as unknown: a record acts only on bytes it knows.
std::string EncodeId(const FileId& id)
{
    // Written as "-", which DecodeId turns back into an id with known false.
    if (!id.known || !IsDigest(id.digest))
        return "-";
    // E.g. dev 2049, ino 131, size 10, mtime 12 s 500 ns gives "2049.131.10.12.500." followed by
    // the 64 hex digits.
    return std::to_string(id.dev) + "." + std::to_string(id.ino) + "." + std::to_string(id.size) + "." +
           std::to_string(id.mtime.tv_sec) + "." + std::to_string(id.mtime.tv_nsec) + "." + id.digest;
}

// Five decimal numbers apart by dots, each within its type, then in the digested form a dot and
// the digest; or "-".
bool DecodeId(std::string text, Form form, FileId& id)
{
    // Reset first, so a failed decode never leaves a half-filled id marked known.
    id = FileId {};
    if (text == "-")
        return true;
    std::string digest;
    if (form == Form::Digested) {
        // Needs at least one character, a dot and the 64 digits, hence the size of at least 66;
        // the digest is cut off before the numbers are parsed.
        if (text.size() < kDigestLength + 2 || text[text.size() - kDigestLength - 1] != '.' ||
            !IsDigest(std::string_view(text).substr(text.size() - kDigestLength)))
            return false;
        digest = text.substr(text.size() - kDigestLength);
        text.resize(text.size() - kDigestLength - 1);
    }
    unsigned long long parts[5] = {};
    size_t part = 0, digits = 0;
    for (const char c : text) {
        // A dot counts only after a digit and before a sixth part, so leading, doubled or trailing
        // dots and extra parts fail.
        if (c == '.' && digits > 0 && part < 4) {
            ++part;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 19) {
            parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
            ++digits;
        } else {
            return false;
        }
    }
    // Size and seconds go into signed types and must fit; nanoseconds must be under one second.
    if (part != 4 || digits == 0 || parts[2] > static_cast<unsigned long long>(INT64_MAX) ||
        parts[3] > static_cast<unsigned long long>(INT64_MAX) || parts[4] >= 1000000000ull)
        return false;
    id.known = true;
    id.dev = static_cast<dev_t>(parts[0]);
    id.ino = static_cast<ino_t>(parts[1]);
    id.size = static_cast<off_t>(parts[2]);
    id.mtime.tv_sec = static_cast<time_t>(parts[3]);
    id.mtime.tv_nsec = static_cast<long>(parts[4]);
    id.digest = std::move(digest);
    // Fails where dev or inode did not fit their narrower types and the cast dropped bits.
    return id.dev == parts[0] && id.ino == parts[1];
}

// Which folder another folder's record stands in: its device and inode, and the device of the
// record's own folder, as three numbers apart by dots; or "-" where unknown.
std::string EncodeFolder(const filecommit::Sibling& sibling)
{
    // E.g. dev 45, inode 900, record's folder on device 45 gives "45.900.45"; equal first and last
    // numbers mean both folders lay on one file system.
    return sibling.known ? std::to_string(sibling.dev) + "." + std::to_string(sibling.ino) + "." +
                               std::to_string(sibling.hereDev)
                         : "-";
}

bool DecodeFolder(const std::string& text, filecommit::Sibling& sibling)
{
    sibling.known = false;
    if (text == "-")
        return true;
    unsigned long long parts[3] = {};
    size_t part = 0, digits = 0;
    for (const char c : text) {
        // Evaluated for every character but used only once c is known to be a digit, since the &&
        // stops first.
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (c == '.' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else if (c >= '0' && c <= '9' && parts[part] <= (ULLONG_MAX - digit) / 10) {
            parts[part] = parts[part] * 10 + digit;
            ++digits;
        } else {
            return false;
        }
    }
    if (part != 2 || digits == 0)
        return false;
    sibling.known = true;
    sibling.dev = static_cast<dev_t>(parts[0]);
    sibling.ino = static_cast<ino_t>(parts[1]);
    sibling.hereDev = static_cast<dev_t>(parts[2]);
    return sibling.dev == parts[0] && sibling.ino == parts[1] && sibling.hereDev == parts[2];
}

// Reads the values of a record one by one: each its length, ':', its bytes and a line end.
class Values {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit Values(const std::string& text) : m_text(text) {}
    bool Get(std::string& value)
    {
        const size_t colon = m_text.find(':', m_pos);
        // The length must be 1 to 5 digits right at the current position.
        if (colon == std::string::npos || colon == m_pos || colon - m_pos > 5)
            return false;
        size_t length = 0;
        for (size_t i = m_pos; i < colon; ++i) {
            if (m_text[i] < '0' || m_text[i] > '9')
                return false;
            length = length * 10 + static_cast<size_t>(m_text[i] - '0');
        }
        // The first test keeps the newline index inside the text. E.g. "3:abc\n" has its colon at
        // 1 and size 6: 3 < 4, text[5] is '\n', and the position moves to 6.
        if (length >= m_text.size() - colon - 1 || m_text[colon + 1 + length] != '\n')
            return false;
        value = m_text.substr(colon + 1, length);
        m_pos = colon + 2 + length;
        return true;
    }
    // DecodeRecord requires this after "END", so trailing bytes make a record unreadable.
    bool AtEnd() const { return m_pos == m_text.size(); }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

bool DecodeEntry(Values& values, Form form, Entry& entry)
{
    std::string how, target, temp, old;
    // Every form has the three names and how; only forms after Unidentified follow with three ids.
    if (!values.Get(entry.target) || !values.Get(entry.temp) || !values.Get(entry.old) || !values.Get(how))
        return false;
    if (form != Form::Unidentified &&
        (!values.Get(target) || !values.Get(temp) || !values.Get(old) || !DecodeId(target, form, entry.targetId) ||
         !DecodeId(temp, form, entry.tempId) || !DecodeId(old, form, entry.oldId)))
        return false;
    entry.inPlace = how == "P";
    // The temporary name must be one of the program's own files, and the old name empty or one
    // too. An in-place entry must keep an old name, and how must be exactly "P" or "R".
    return filecommit::IsPlainName(entry.target) && platform::IsOwnFileName(entry.temp, platform::kTempPrefix) &&
           (entry.old.empty() || platform::IsOwnFileName(entry.old, platform::kTempPrefix)) &&
           (how == "P" || how == "R") && !(entry.inPlace && entry.old.empty());
}

} // namespace

// Known by stat alone, with no digest; such an id never passes HeldIn.
FileId FileId::Of(const struct stat& st) { return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, {}}; }

FileId FileId::Of(const struct stat& st, std::string_view bytes)
{
    // Bytes that differ in size from the stat, e.g. a file that changed while it was read, give an
    // unknown id.
    if (static_cast<off_t>(bytes.size()) != st.st_size)
        return {};
    FileId id = Of(st);
    id.digest = filecommit::Digest(bytes);
    return id;
}

bool FileId::HeldIn(std::string_view bytes) const
{
    // Holds only where the length matches the recorded size and the digest is recomputed equal.
    return known && IsDigest(digest) && static_cast<off_t>(bytes.size()) == size && filecommit::Digest(bytes) == digest;
}

std::string filecommit::Digest(std::string_view bytes)
{
    // SHA-256 of the exact bytes, returned as 64 lowercase hex characters.
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                     QCryptographicHash::Sha256);
    return hash.toHex().toStdString();
}

FileId filecommit::IdentifyFile(int fd)
{
    struct stat st {};
    std::string bytes;
    // Unknown for a non-regular file, a file over the read limit, or a failed read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > CStdioFile::kMaxReadSize || !platform::ReadWhole(fd, bytes))
        return {};
    return FileId::Of(st, bytes);
}

FileId filecommit::IdentifyAt(int dirFd, const std::string& name)
{
    FileId id;
    // The lambda's result reports to WithFileAt whether the file could be identified; id stays
    // unknown if the open fails.
    platform::WithFileAt(dirFd, name, O_RDONLY, CStdioFile::kMaxReadSize, [&](int fd, const struct stat&) {
        id = IdentifyFile(fd);
        return id.known;
    });
    return id;
}

// Compares device and inode only: changed bytes in the same file still count as the same.
bool FileId::SameFile(const struct stat& st) const { return known && platform::FileKey {dev, ino}.SameFile(st); }

// Each value is written as its length, ':', its bytes and a line end, so that no name can break
// the record.
namespace {

const char* StateText(filecommit::RecordState state)
{
    switch (state) {
    case filecommit::RecordState::Undo:
        return "U";
    case filecommit::RecordState::Done:
        return "D";
    case filecommit::RecordState::Told:
        return "T";
    case filecommit::RecordState::Named:
    case filecommit::RecordState::Forward:
        break;
    }
    // Named and Forward are both written as "C", so a record written in the Named state reads back
    // as Forward.
    return "C";
}

// A state as a record's text gives it; Named for none.
filecommit::RecordState StateOf(const std::string& text)
{
    using filecommit::RecordState;
    // Any other text gives Named, which DecodeRecord refuses from a form that states its state.
    return text == "C" ? RecordState::Forward : text == "U" ? RecordState::Undo : text == "D" ? RecordState::Done
           : text == "T"                                                                     ? RecordState::Told
                                                                                             : RecordState::Named;
}

} // namespace

std::string filecommit::EndedNoteText(RecordState state) { return StateText(state); }

std::string filecommit::EncodeRecord(const std::vector<Entry>& entries, const std::vector<Sibling>& siblings,
                                     const std::string& writer, RecordState state, const OwnNames& own)
{
    std::string out;
    auto put = [&out](std::string_view value) {
        out += std::to_string(value.size()) + ":";
        out += value;
        out += "\n";
    };
    // Always written in the newest form. The order of values here must match DecodeRecord step for
    // step.
    put(kRecordMagic);
    put(StateText(state));
    put(std::to_string(entries.size()));
    for (const Entry& entry : entries) {
        put(entry.target);
        put(entry.temp);
        put(entry.old);
        put(entry.inPlace ? "P" : "R");
        put(EncodeId(entry.targetId));
        put(EncodeId(entry.tempId));
        put(EncodeId(entry.oldId));
    }
    put(std::to_string(siblings.size()));
    for (const Sibling& sibling : siblings) {
        put(sibling.folder);
        put(sibling.letters);
        put(EncodeFolder(sibling));
    }
    // Empty strings are written as "-", since DecodeRecord rejects an empty writer and reads "-"
    // back as empty.
    put(writer.empty() ? "-" : writer);
    put(own.first.empty() ? "-" : own.first);
    put(own.prepared.empty() ? "-" : own.prepared);
    put("END");
    return out;
}

bool filecommit::DecodeRecord(const std::string& text, std::vector<Entry>& entries, std::vector<Sibling>* siblings,
                              std::string* writer, RecordState* state, OwnNames* own)
{
    // Outputs are filled only after the whole text has decoded, so on failure the caller's vectors
    // and fields are left untouched.
    Values values(text);
    std::string magic, count;
    if (!values.Get(magic) ||
        (magic != kRecordMagic && magic != kUnkeyedMagic && magic != kNamedMagic && magic != kUnsignedMagic &&
         magic != kUnlinkedMagic && magic != kUndigestedMagic && magic != kUnidentifiedMagic))
        return false;
    // Only the newest form records which folder each sibling stands in; the two newest state their
    // state.
    const bool keyed = magic == kRecordMagic;
    const bool statedForm = keyed || magic == kUnkeyedMagic;
    RecordState said = RecordState::Named;
    if (statedForm) {
        std::string how;
        if (!values.Get(how))
            return false;
        said = StateOf(how);
        if (said == RecordState::Named)
            return false;
    }
    if (!values.Get(count) || !IsCount(count))
        return false;
    // Safe from stoul exceptions: IsCount allowed only one or two digits.
    const size_t n = std::stoul(count);
    if (n == 0)
        return false;
    // The three newest forms carry the writer.
    const bool signedForm = statedForm || magic == kNamedMagic;
    std::vector<Entry> read(n);
    std::vector<std::string> names;
    for (Entry& entry : read) {
        // The form is the same for every entry; only the oldest two tags give ids without digests
        // or no ids.
        const Form form = signedForm || magic == kUnsignedMagic || magic == kUnlinkedMagic ? Form::Digested
                          : magic == kUndigestedMagic                                     ? Form::Undigested
                                                                                          : Form::Unidentified;
        if (!DecodeEntry(values, form, entry))
            return false;
        // Collected across all entries for the duplicate test below.
        for (const std::string* name : {&entry.target, &entry.temp, &entry.old})
            if (!name->empty())
                names.push_back(*name);
    }
    std::vector<Sibling> others;
    // The two oldest forms have no siblings, so others stays empty for them.
    if (signedForm || magic == kUnsignedMagic) {
        std::string many;
        if (!values.Get(many) || !IsCount(many))
            return false;
        others.resize(std::stoul(many));
        for (Sibling& sibling : others) {
            std::string folder;
            // The folder path must be non-empty, at most 4096 bytes and free of NUL. The letters
            // must make a valid commit record name, and keyed forms add the folder key.
            if (!values.Get(sibling.folder) || !values.Get(sibling.letters) || sibling.folder.empty() ||
                sibling.folder.size() > 4096 || sibling.folder.find('\0') != std::string::npos ||
                !IsRecordName(std::string(kCommitPrefix) + sibling.letters) ||
                (keyed && (!values.Get(folder) || !DecodeFolder(folder, sibling))))
                return false;
        }
    }
    std::string by, firstName = "-", prepared = "-";
    // The writer must be 1 to 128 bytes without NUL; "-" stands for none.
    if (signedForm && (!values.Get(by) || by.empty() || by.size() > 128 || by.find('\0') != std::string::npos))
        return false;
    const auto hidden = [](const std::string& name) {
        // Own names are "-" or one of the program's own temporary file names.
        return name == "-" || platform::IsOwnFileName(name, platform::kTempPrefix);
    };
    // The first and prepared names may only be equal when both are "-".
    if (statedForm && (!values.Get(firstName) || !hidden(firstName) || !values.Get(prepared) ||
                                  !hidden(prepared) || (prepared != "-" && prepared == firstName)))
        return false;
    // No name twice: one file is one step of the commit.
    std::sort(names.begin(), names.end());
    std::string end;
    // One name in two places, e.g. a temporary name reused as another entry's old name, makes the
    // record unreadable.
    if (std::adjacent_find(names.begin(), names.end()) != names.end() || !values.Get(end) || end != "END" ||
        !values.AtEnd())
        return false;
    entries = std::move(read);
    if (siblings)
        *siblings = std::move(others);
    if (writer)
        *writer = by == "-" ? std::string() : by;
    if (state)
        *state = said;
    if (own)
        *own = {firstName == "-" ? std::string() : firstName, prepared == "-" ? std::string() : prepared};
    return true;
}

bool filecommit::IsRecordName(std::string_view name)
{
    return platform::IsOwnFileName(name, kCommitPrefix) || platform::IsOwnFileName(name, kUndoPrefix) ||
           platform::IsOwnFileName(name, kDonePrefix);
}

bool filecommit::FreeRecordLetters(int dirFd, std::string& letters)
{
    // At most 100 draws. Each checks existence only, and on failure letters holds the last draw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        letters = platform::RandomLetters();
        if (!platform::ExistsAt(dirFd, std::string(kCommitPrefix) + letters) &&
            !platform::ExistsAt(dirFd, std::string(kUndoPrefix) + letters) &&
            !platform::ExistsAt(dirFd, std::string(kDonePrefix) + letters))
            return true;
    }
    return false;
}

std::vector<std::string> filecommit::RecordNames(int dirFd)
{
    std::vector<std::string> names;
    platform::NamesInFolder(dirFd, names);
    std::erase_if(names, [](const std::string& name) { return !IsRecordName(name); });
    // Sorted so records are read in a stable order.
    std::sort(names.begin(), names.end());
    return names;
}

bool filecommit::ReadRecords(int dirFd, std::vector<FoundRecord>& records, std::vector<FoundRecord>* unread)
{
    // False if any record name failed to read. Only unread names that still stand go to unread;
    // one gone since the listing is dropped.
    bool all = true;
    for (const std::string& name : RecordNames(dirFd)) {
        FoundRecord record;
        if (ReadRecord(dirFd, name, record)) {
            records.push_back(std::move(record));
            continue;
        }
        all = false;
        if (unread && record.stands)
            unread->push_back(std::move(record));
    }
    return all;
}

bool filecommit::FoundRecord::Names(const std::string& member) const
{
    // Any entry's target counts here, while Leads checks only the first entry.
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.target == member; });
}

bool filecommit::FoundRecord::Leads(const std::string& member) const
{
    return !entries.empty() && entries.front().target == member;
}

std::string filecommit::EndedNote(int dirFd, std::string_view record)
{
    struct stat folder {};
    if (record.size() < 6 || ::fstat(dirFd, &folder) != 0)
        return {};
    // The folder's inode, a dash and the last six characters of the record name. E.g. inode 5123
    // and a name ending "abcdef" give "5123-abcdef"; names shorter than six or a failed fstat give
    // empty.
    return std::to_string(folder.st_ino) + "-" + std::string(record.substr(record.size() - 6));
}

filecommit::Whose filecommit::WhoseIs(uid_t owner, mode_t mode, nlink_t links, bool alias, uid_t user)
{
    if (owner != user)
        return Whose::Anothers;
    // Writable by group or others: e.g. mode 0664 & 022 is 020, so shared, while 0644 & 022 is 0.
    if ((mode & 022) != 0)
        return Whose::HersShared;
    // A second name it was written under allows one more link; any further link makes it not hers
    // alone.
    return links <= (alias ? 2u : 1u) ? Whose::HersOwn : Whose::HersAlone;
}

bool filecommit::ReadRecord(int dirFd, const std::string& name, FoundRecord& record)
{
    record.name = name;
    // Whose it is, seen once at its name, whether it can be read or not: a pipe, a folder or a link
    // of another user's there is his, and judged so.
    struct stat named {};
    // Stat'ed without following a link, so a link at the name is judged as itself.
    record.stands = ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    if (!record.stands)
        named.st_uid = static_cast<uid_t>(-1); // nothing there: no one's
    std::string text;
    struct stat st = named;
    // The bytes are read through the opened descriptor, and the size limit rejects a large file
    // standing at a record's name.
    const int err = platform::WithFileAt(dirFd, name, O_RDONLY, kMaxRecordSize, [&](int fd, const struct stat& found) {
        st = found;
        if (!platform::SameFile(found, named)) {
            errno = ESTALE; // another file there since the look
            return false;
        }
        return platform::ReadWhole(fd, text) && text.size() <= static_cast<size_t>(kMaxRecordSize);
    });
    // Nothing there is not a failure: err is kept only for a name that stood.
    record.err = record.stands ? err : 0;
    RecordState state = RecordState::Named;
    OwnNames own;
    const bool read = err == 0 && DecodeRecord(text, record.entries, &record.siblings, &record.writer, &state, &own);
    // Records of earlier forms were first written under ".mv-" and the letters of their name.
    std::string firstName = own.first;
    // Earlier forms did not record their first name; it is rebuilt from the temporary prefix and
    // the name's last six characters.
    if (read && state == RecordState::Named && name.size() >= 6)
        firstName = std::string(platform::kTempPrefix) + name.substr(name.size() - 6);
    record.prepared = own.prepared;
    // A second name it was written under (a kill between the link and the unlink that stand for a
    // rename on some file systems) goes with it.
    struct stat aliasSt {};
    // Only a regular file with at least two links whose first name stats as the very same file
    // counts as aliased.
    const bool aliased = read && !firstName.empty() && S_ISREG(st.st_mode) && st.st_nlink >= 2 &&
                         ::fstatat(dirFd, firstName.c_str(), &aliasSt, AT_SYMLINK_NOFOLLOW) == 0 &&
                         platform::SameFile(aliasSt, st);
    record.alias = aliased ? firstName : std::string();
    // Only a record that could run is worth the look for its writer, and for the note that its
    // commit ended: the note then says what the record could not.
    const bool hersOwn = read && !record.writer.empty() &&
                         WhoseIs(st.st_uid, st.st_mode, st.st_nlink, aliased, ::geteuid()) == Whose::HersOwn;
    std::string said;
    const bool noted = hersOwn && platform::IsNotedEnded(record.writer, EndedNote(dirFd, name), &said);
    const RecordState saidState = StateOf(said);
    // A note overrides only a stated state, and only with Forward, Undo or Told; a "D" note, an
    // empty one or one of another text is ignored.
    const bool endedByNote = noted && state != RecordState::Named &&
                             (saidState == RecordState::Forward || saidState == RecordState::Undo || saidState == RecordState::Told);
    if (endedByNote)
        state = saidState;
    // Forms without a stated state take it from their name's prefix.
    const bool undo = state == RecordState::Undo || (state == RecordState::Named && name.starts_with(kUndoPrefix));
    const bool done = state == RecordState::Done || (state == RecordState::Named && name.starts_with(kDonePrefix));
    // Filled even when the text could not be read, so callers can judge whose the file at the name
    // is.
    record.seen = {undo,     done,     state == RecordState::Told, false,      st.st_dev, st.st_ino,
                   st.st_uid, st.st_mode, st.st_nlink,                st.st_ctim, aliased};
    record.seen.gid = st.st_gid;
    if (!read)
        return false;
    // A record of a form that states its state counts as ended either when it has no writer or
    // when its writer's note said it ended.
    record.seen.ended = state != RecordState::Named && (record.writer.empty() || endedByNote);
    // Looked for only when no note was found, since a noted end already settles the record.
    record.seen.writerRuns = hersOwn && !noted && platform::RunsElsewhere(record.writer);
    ::clock_gettime(CLOCK_REALTIME, &record.seen.now);
    return true;
}
