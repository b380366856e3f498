#pragma once
// A file of the test-file family read or written whole, and the date line in the head of every
// file written.

#include "common/SetLoad.h"

#include "platform/CString.h"
#include "platform/StdioFile.h"

#include <functional>

// Creates `path` and lets `body` write it; the file is put in place only when all of it was
// written, by the set this thread writes into (CFileSet), or else by a set of one committed at
// once. A failed open, write or close is kept by the set, whose owner tells it once; a set of one
// tells its own failure in one "Error" box ("Can't open file %s, error = %u\n" with the cause
// code, or that another program holds or changed the folder and the file was not saved). False
// then, leaving an older file of that name untouched.
bool WriteWholeFile(const CString& path, const std::function<void(CStdioFile&)>& body);

// Lets `body` read `path` whole. Within a load (filecommit::LoadedSet) that read it, from the
// bytes the load holds; else the file is read as a set of one first (LoadedSet::Read, which
// finishes what an interrupted commit of its set left). A file that could not be read shows
// "Can't open file %s, error = %u\n" with the cause code when `showError` is set, gives the cause
// in `error` when one is asked for, and gives false.
bool ReadWholeFile(const CString& path, bool showError, const std::function<void(CStdioFile&)>& body,
                   CFileException* error = nullptr);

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
