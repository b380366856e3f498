/*
 * Keeps two hooks for the whole process, one asked at opens and one at every other step of a save.
 * Setting either hook reinstalls or clears a single bridge into the platform's file-step hook. The
 * bridge maps each platform step to its SaveStep and passes it through StepFault, so platform
 * steps and commit steps reach the same hook.
 */
#include "commit/CommitStepHook.h"

#include "platform/FolderFiles.h"

namespace {

// Made on first call and shared by every caller; OpenHook below is its twin for opens.
filecommit::StepHook& Hook()
{
    static filecommit::StepHook hook;
    return hook;
}

filecommit::StepHook& OpenHook()
{
    static filecommit::StepHook hook;
    return hook;
}

filecommit::SaveStep StepOf(platform::FileStep step)
{
    switch (step) {
    case platform::FileStep::Make:
        return filecommit::SaveStep::Make;
    case platform::FileStep::Write:
        return filecommit::SaveStep::Write;
    case platform::FileStep::Sync:
        return filecommit::SaveStep::Sync;
    case platform::FileStep::Truncate:
        return filecommit::SaveStep::Truncate;
    case platform::FileStep::Open:
        return filecommit::SaveStep::Open;
    case platform::FileStep::Permissions:
        return filecommit::SaveStep::Permissions;
    case platform::FileStep::FolderSync:
        // FolderSync leaves the switch here, so the return after it serves that step and any value
        // no case names.
        break;
    }
    return filecommit::SaveStep::FolderSync;
}

// The platform's hook, while either of ours is set.
void Bridge()
{
    // The platform hook goes only when both of ours are empty.
    if (!Hook() && !OpenHook()) {
        platform::SetFileStepHook(nullptr);
        return;
    }
    platform::SetFileStepHook(
        [](platform::FileStep step, const std::string& path) { return filecommit::StepFault(StepOf(step), path); });
}

} // namespace

void filecommit::SetStepHook(StepHook hook)
{
    Hook() = std::move(hook);
    Bridge();
}

void filecommit::SetOpenHook(StepHook hook)
{
    OpenHook() = std::move(hook);
    Bridge();
}

int filecommit::StepFault(SaveStep step, const std::string& path)
{
    // Open steps ask only the open hook, and every other step asks only the step hook; an unset
    // hook gives 0, so the step goes on.
    const StepHook& hook = step == SaveStep::Open ? OpenHook() : Hook();
    return hook ? hook(step, path) : 0;
}
