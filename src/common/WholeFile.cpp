#include "common/WholeFile.h"

#include "commit/SetCommit.h"
#include "commit/SetLoad.h"

#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Time.h"

#include <optional>

void ShowCantOpenFile(const char* path, const CFileException& error)
{
    MessageBoxA(nullptr, CantOpenFileText(path, error), "Error", MB_OK);
}

void ShowNotice(const filecommit::Notice& notice)
{
    if (notice.box == filecommit::Notice::Box::Error)
        MessageBoxA(nullptr, notice.text, "Error", MB_OK);
    else
        MessageBoxA(nullptr, notice.text, "Warning", MB_OK | MB_ICONWARNING);
}

bool TellLoaded(const filecommit::LoadOutcome& outcome)
{
    for (const filecommit::Notice& notice : outcome.told)
        ShowNotice(notice);
    if (const CString warning = outcome.Warning(); !warning.IsEmpty())
        ShowNotice({filecommit::Notice::Box::Warning, warning});
    return outcome.loaded;
}

CString DateCommentLine()
{
    const CTime now = CTime::GetCurrentTime();
    CString line;
    line.Format("# Date: <%d/%d/%d>\n", now.GetMonth(), now.GetDay(), now.GetYear());
    return line;
}

bool WriteWholeFile(const CString& path, const std::function<void(CStdioFile&)>& body, CFileSet* set)
{
    if (set)
        return set->Write(path, body);
    // A file written alone is a set of one, committed at once: one commit, one record and one
    // judge for every write.
    CFileSet alone;
    alone.Write(path, body);
    return CommitAlone(alone, path);
}

bool CommitAlone(CFileSet& alone, const CString& path)
{
    if (alone.Commit()) {
        if (!alone.Warning().IsEmpty())
            MessageBoxA(nullptr, alone.Warning(), "Warning", MB_OK | MB_ICONWARNING);
        return true;
    }
    // A file saved alone tells its own failure; one that does not name the file (a busy folder,
    // files changed by another program) says which file was not saved.
    CString text = alone.Failure();
    if (!alone.FailureNamesAFile())
        text += "The file " + PathForMessage(path) + " was not saved.";
    MessageBoxA(nullptr, text, "Error", MB_OK);
    return false;
}

bool ReadWholeFile(const CString& path, bool showError, const std::function<void(CStdioFile&)>& body,
                   CFileException* error, const filecommit::LoadedSet* load)
{
    // Within a load its set was read already; any other file is read as a set of one.
    std::optional<filecommit::LoadedSet> alone;
    const filecommit::LoadedFile* loaded = load ? load->Find(path) : nullptr;
    if (!loaded) {
        alone.emplace();
        TellLoaded(alone->Read({path}, false));
        loaded = &alone->Files().front();
    }
    CStdioFile file;
    CFileException cause;
    bool opened = loaded->err == 0 && file.Open(path, CFile::modeRead | CFile::typeText, &cause, &loaded->bytes);
    if (loaded->err) {
        cause.m_lOsError = loaded->err;
        cause.m_cause = CFileException::CauseFromErrno(loaded->err, path.str());
        cause.m_strFileName = path;
    }
    if (!opened) {
        if (showError)
            ShowCantOpenFile(path, cause);
        if (error)
            *error = cause;
        return false;
    }
    body(file);
    file.Close();
    return true;
}
