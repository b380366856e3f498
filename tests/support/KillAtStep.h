#pragma once
// A save cut short as a crash or a power cut would cut it: the save runs in a forked child (as
// another program) whose step hook kills it at a chosen step of any kind (a write, a sync, a
// rename...). The loop of the kill tests kills a save at its step 1, 2, ... until one runs to its
// end.

#include "commit/CommitStepHook.h"
#include "platform/FolderFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace killstep {

// The code of a child killed at its step.
inline constexpr int kKilled = 77;
// What the hook of KilledWhere returns at the step where the child dies (no error is negative).
inline constexpr int kKill = -1;

// The code `body` gives in a forked child, its boxes recorded, not shown; -1 where it did not end
// by itself.
int InChild(const std::function<int()>& body);

// `save` in a forked child whose step hook is `hook`: an error fails the step, kKill kills the
// child there. The code `save` gave, or kKilled.
int KilledWhere(const filecommit::StepHook& hook, const std::function<int()>& save);

// `save` killed at its `n`th step of any kind (`fault` asked at the steps before it): the code it
// gave, or kKilled where the kill came first.
int KilledAtStep(int n, const std::function<int()>& save, const filecommit::StepHook& fault = nullptr);

// A save killed at each of its steps in turn:
//     for (killstep::EveryStep kill; kill.Next();) {
//         lay out the old files;
//         const int code = kill.Save([&] { ...; return 0; });
//         if (code != killstep::kKilled) { the save's own end; } else { what the kill left; }
//     }
// Next() gives step 1, 2, ... with a trace naming it, until a save runs to its end before its
// kill; a save that never ends is a failure.
class EveryStep {
public:
    // `fault` is asked at each step not killed (an error fails it); where `countFromFault`, the
    // steps are counted from the first that `fault` failed.
    explicit EveryStep(filecommit::StepHook fault = nullptr, bool countFromFault = false);

    bool Next();
    int Step() const { return m_n; }
    // `save` in a forked child killed at the step: the code it gave, or kKilled.
    int Save(const std::function<int()>& save);
    // How many saves were killed.
    int Kills() const { return m_kills; }

private:
    filecommit::StepHook m_fault;
    bool m_countFromFault;
    int m_n = 0;
    int m_kills = 0;
    bool m_ended = false;
    std::optional<testing::ScopedTrace> m_trace;
};

} // namespace killstep
