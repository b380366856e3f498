/*
 * Runs a save in a forked child and reports its exit code, so a kill ends only the child while the
 * test checks the files it left. KilledWhere installs a step hook in the child that ends it with
 * kKilled wherever the given hook returns kKill. KilledAtStep counts steps to kill at the nth.
 * EveryStep drives a loop in which Next raises the kill step by one and Save runs the save killed
 * there, until a save ends by itself.
 */
#include "KillAtStep.h"

#include "doubles/MessageRecorder.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace killstep {

namespace {

// A child: nothing buffered now may be written twice, once by each process.
pid_t Fork()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    return pid;
}

[[noreturn]] void EndChild(const std::function<int()>& body)
{
    // The recorder takes the child's boxes; _exit ends the child without running destructors.
    platform::MessageRecorder quiet;
    ::_exit(body());
}

int Reaped(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int InChild(const std::function<int()>& body)
{
    const pid_t pid = Fork();
    if (pid == 0)
        EndChild(body);
    return Reaped(pid);
}

int KilledWhere(const filecommit::StepHook& hook, const std::function<int()>& save)
{
    return InChild([&] {
        filecommit::SetStepHook([&](filecommit::SaveStep step, const std::string& path) {
            const int err = hook(step, path);
            if (err == kKill)
                ::_exit(kKilled);
            return err;
        });
        return save();
    });
}

int KilledAtStep(int n, const std::function<int()>& save, const filecommit::StepHook& fault)
{
    int steps = 0;
    return KilledWhere(
        [&](filecommit::SaveStep step, const std::string& path) {
            // With n = 3, steps 1 and 2 go to `fault` (or pass), and step 3 kills.
            return ++steps == n ? kKill : fault ? fault(step, path) : 0;
        },
        save);
}

EveryStep::EveryStep(filecommit::StepHook fault, bool countFromFault)
    : m_fault(std::move(fault))
    , m_countFromFault(countFromFault)
{
}

bool EveryStep::Next()
{
    m_trace.reset();
    if (m_ended)
        return false;
    // A save still being killed at step 500 is taken as one that never ends.
    if (++m_n >= 500) {
        ADD_FAILURE() << "the save never ended";
        return false;
    }
    m_trace.emplace(__FILE__, __LINE__, "killed at step " + std::to_string(m_n));
    return true;
}

int EveryStep::Save(const std::function<int()>& save)
{
    bool counting = !m_countFromFault;
    int steps = 0;
    const int code = KilledWhere(
        [&](filecommit::SaveStep step, const std::string& path) {
            // Where counting starts at a fault, the step `fault` fails is not counted: the step
            // after it is step 1.
            if (counting && ++steps == m_n)
                return kKill;
            const int err = m_fault ? m_fault(step, path) : 0;
            counting = counting || err != 0;
            return err;
        },
        save);
    // Any code but kKilled means the save reached its end, so the next Next() returns false.
    m_ended = code != kKilled;
    m_kills += !m_ended;
    return code;
}

} // namespace killstep
