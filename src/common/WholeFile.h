#pragma once
// A file of the test-file family read or written whole, and the date line in the head of every
// file written.

#include "commit/SetCommit.h"
#include "commit/SetLoad.h"

#include "platform/CString.h"
#include "platform/StdioFile.h"

#include <functional>

// Creates `path` and lets `body` write it; the file is put in place only when all of it was
// written, by `set` (CFileSet::Write, whose owner tells its failure once), or where none is given
// by a set of one committed at once (CommitAlone). False when it was not written (alone: not put
// in place), leaving an older file of that name untouched.
bool WriteWholeFile(const CString& path, const std::function<void(CStdioFile&)>& body, CFileSet* set = nullptr);
// Commits a set of one written file, `path`, and tells its own failure in one "Error" box ("Can't
// open file %s, error = %u\n" with the cause code, or that another program holds or changed the
// folder and the file was not saved), or its warning: whether the file was put in place.
bool CommitAlone(CFileSet& alone, const CString& path);

// Lets `body` read `path` whole. Where the load `load` read it (its set read as one), from the
// bytes the load holds; else the file is read as a set of one first (LoadedSet::Read, which
// finishes what an interrupted commit of its set left). A file that could not be read shows
// "Can't open file %s, error = %u\n" with the cause code when `showError` is set, gives the cause
// in `error` when one is asked for, and gives false.
bool ReadWholeFile(const CString& path, bool showError, const std::function<void(CStdioFile&)>& body,
                   CFileException* error = nullptr, const filecommit::LoadedSet* load = nullptr);

// "Can't open file %s, error = %u\n" (CantOpenFileText) under "Error": the message of every reader
// of the test-file family that cannot open its file.
void ShowCantOpenFile(const char* path, const CFileException& error);

// Shows what a commit or a load handed back to tell, in order; no lock may be held (the commit's
// files let theirs go before they return). TellLoaded gives whether the test was loaded.
void ShowNotice(const filecommit::Notice& notice);
bool TellLoaded(const filecommit::LoadOutcome& outcome);

// "# Date: <month/day/year>\n" of the local date now, without leading zeros: the second head
// line of every written file of the test-file family.
CString DateCommentLine();
