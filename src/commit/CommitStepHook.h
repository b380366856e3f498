#pragma once
// The steps of a save as tests see them: the platform's own (a write, a sync, a folder sync) and
// the commit's (its record, the old files kept, renames, puts back, cleanups, and the write, truncate
// and sync of a text copied over a member's own bytes), a new file made
// (told the folder and the prefix of its name) and a member's permissions read or given to the file
// that stands in for it (told the member), through one hook,
// so that a test fails a step or kills the program at one, counting steps of every kind alike. The
// opens of a file or a folder that stands (a file read or written through its folder, a folder
// looked into) go to a hook of their own, so that a test fails one: they change nothing on the
// disk, and the hooks that count or refuse the steps that do would count or refuse them too.

#include <functional>
#include <string>

namespace filecommit {

enum class SaveStep { Write, Sync, Rename, FolderSync, Record, KeepOld, Cleanup, PutBack, Make, Truncate, Open, Permissions };
// Called before each step with the file it is about to touch; a non-zero errno fails the step as
// the system would. None outside tests.
using StepHook = std::function<int(SaveStep step, const std::string& path)>;
// Sets the hook for the commit's steps and the platform's alike (nullptr: none), opens aside.
void SetStepHook(StepHook hook);
// Sets the hook asked at each open (SaveStep::Open), the platform's and the commit's (nullptr: none).
void SetOpenHook(StepHook hook);
// 0 to go on with the step, or the errno the hook fails it with.
int StepFault(SaveStep step, const std::string& path);

} // namespace filecommit
