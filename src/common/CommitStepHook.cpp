/*
 * Keeps one process-wide step hook and feeds it the platform's file steps, each mapped to its save
 * step; setting an empty hook detaches the platform hook, and StepFault returns 0 while none is
 * set.
 */
#include "common/CommitStepHook.h"

#include "platform/FolderFiles.h"

namespace {

filecommit::StepHook& Hook()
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
    case platform::FileStep::FolderSync:
        break;
    }
    // FolderSync, and any step value not listed above, ends here as FolderSync.
    return filecommit::SaveStep::FolderSync;
}

} // namespace

void filecommit::SetStepHook(StepHook hook)
{
    Hook() = std::move(hook);
    // An empty hook also clears the platform's, so platform file steps stop calling back.
    if (!Hook()) {
        platform::SetFileStepHook(nullptr);
        return;
    }
    platform::SetFileStepHook([](platform::FileStep step, const std::string& path) { return StepFault(StepOf(step), path); });
}

int filecommit::StepFault(SaveStep step, const std::string& path)
{
    const StepHook& hook = Hook();
    return hook ? hook(step, path) : 0;
}
