#include "commit/CommitTexts.h"

#include "platform/LockOwners.h"
#include "platform/Path.h"

#include <algorithm>

namespace {

// More names than a box shows with its buttons on the screen.
constexpr size_t kMaxNamesShown = 20;

constexpr const char* kCheckThem = "Check them before you save the test again.";
constexpr const char* kChangedWhileSaved = "These files were changed by another program while they were saved";

} // namespace

CString filecommit::BusyFolderText(const std::string& folder)
{
    return "Another program is saving files in the folder " + PathForMessage(folder) + ".\n";
}

CString filecommit::NoFreeNameText(const std::string& folder)
{
    return "No new file could be made in the folder " + PathForMessage(folder) +
           ": every name tried there was taken by another program.\n";
}

CString filecommit::HeldFolderText(const std::string& folder)
{
    return "Another user holds the folder " + PathForMessage(folder) + ".\n";
}

namespace {

// One line each, the first ones only past what a box can show.
CString Lines(const std::vector<CString>& lines)
{
    CString text;
    for (size_t i = 0; i < lines.size() && i < kMaxNamesShown; ++i)
        text += lines[i] + "\n";
    if (lines.size() > kMaxNamesShown)
        text += "... and " + std::to_string(lines.size() - kMaxNamesShown) + " more\n";
    return text;
}

CString HeldText(const filecommit::ToldMember& member)
{
    using filecommit::Held;
    if (member.lost)
        return "a folder the save wrote in, not found as it was";
    if (member.stranger)
        return "not a file of the test, left as it is";
    switch (member.held) {
    case Held::Saved:
        return "the interrupted save";
    case Held::Earlier:
        return member.made ? "none, as before the save" : "the save before it";
    case Held::Both:
        return "the same in both saves";
    case Held::Neither:
        break;
    }
    return "neither save";
}

} // namespace

CString filecommit::NamesText(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        if (std::find(names.begin(), names.end(), path) == names.end())
            names.push_back(path);
    }
    std::vector<CString> lines;
    for (const std::string& name : names)
        lines.push_back(PathForMessage(name));
    return Lines(lines);
}

CString filecommit::ChangedWhileSavedText(const std::vector<std::string>& paths)
{
    return CString(kChangedWhileSaved) + ":\n" + NamesText(paths);
}

CString filecommit::ChangedOnceSavedText(const std::vector<std::string>& paths)
{
    return CString(kChangedWhileSaved) + ", so they may come from two saves:\n" + NamesText(paths) + kCheckThem;
}

CString filecommit::NotUndoneText(const std::vector<std::string>& paths, const std::vector<std::string>& torn,
                                  const std::vector<std::string>& unsure)
{
    CString text;
    if (!paths.empty())
        text += "The save could not be undone: these files hold the new text, the others the old one:\n" + NamesText(paths);
    if (!torn.empty())
        text += "These files hold part of the new text and part of the old one:\n" + NamesText(torn);
    if (!unsure.empty())
        text += "These files were put back, but the disk did not confirm it:\n" + NamesText(unsure);
    return text;
}

CString filecommit::FinishedText(const std::vector<std::string>& paths)
{
    return "A save that failed and could not be undone was finished: these files now hold its new text too:\n" +
           NamesText(paths);
}

CString filecommit::NotLoadedText(const std::string& folder) { return BusyFolderText(folder) + "The test was not loaded."; }

CString filecommit::MayBeMixedText(const std::string& folder, const CString& path)
{
    return BusyFolderText(folder) + "The file " + PathForMessage(path) + " may come from two saves.";
}

CString filecommit::ReadWhileWrittenText(const CString& held, const std::vector<std::string>& paths)
{
    return held + "These files were read while a save may have been writing over them, so they may come from two saves:\n" +
           NamesText(paths) + kCheckThem;
}

CString filecommit::UnreadTail() { return "These files could not be read: the test was loaded without what they hold."; }

namespace {

// The one box's lines for the files of one owner's records.
CString InterruptedLines(const std::vector<filecommit::ToldMember>& members)
{
    std::vector<std::string> paths;
    std::vector<CString> lines;
    for (const filecommit::ToldMember& member : members) {
        if (std::find(paths.begin(), paths.end(), member.path) != paths.end())
            continue;
        paths.push_back(member.path);
        CString line = PathForMessage(member.path) + ": " + HeldText(member);
        const bool savedElsewhere = !member.savedIn.empty() && member.held != filecommit::Held::Saved &&
                                    member.held != filecommit::Held::Both;
        const bool earlierElsewhere = !member.earlierIn.empty() && member.held != filecommit::Held::Earlier &&
                                      member.held != filecommit::Held::Both;
        if (savedElsewhere)
            line += " (the interrupted save's text is kept in " + PathForMessage(member.savedIn);
        if (earlierElsewhere)
            line += CString(savedElsewhere ? ", the earlier one's in " : " (the earlier save's text is kept in ") +
                    PathForMessage(member.earlierIn);
        if (savedElsewhere || earlierElsewhere)
            line += ")";
        lines.push_back(line);
    }
    if (lines.empty())
        return {};
    // Where none of the files holds either text of the records (read through a link too, where one
    // is no longer a file of the test), they may well hold one save, another's: what is known is that
    // each was changed since, or torn by the kill (a file it wrote in place).
    const bool noneHolds = std::all_of(members.begin(), members.end(), [](const filecommit::ToldMember& m) {
        return m.lost || m.held == filecommit::Held::Neither;
    });
    // Where a folder of the save was not found as it was, what the others hold may well be one save;
    // what is known is that nothing could be settled.
    const bool lost = std::any_of(members.begin(), members.end(), [](const filecommit::ToldMember& m) { return m.lost; });
    return (lost        ? "A save of these files was interrupted, and a folder it wrote in was not found as it was, so "
                          "nothing was finished or put back:\n"
            : noneHolds ? "A save of these files was interrupted, and none of them holds its text or the one before "
                          "it: they were changed since by another save or program, or left part written:\n"
                        : "A save of these files was interrupted, and they do not all hold one save:\n") +
           Lines(lines) + kCheckThem;
}

// Whose records a told member is of: the user's alone, or an owner's.
bool SameOwner(const filecommit::ToldMember& a, const filecommit::ToldMember& b)
{
    return a.hers == b.hers && (a.hers || a.owner == b.owner);
}

} // namespace

CString filecommit::InterruptedText(const std::vector<ToldMember>& members)
{
    // The user's own records first, in her words; then each other owner's, headed by his name.
    std::vector<ToldMember> order;
    std::copy_if(members.begin(), members.end(), std::back_inserter(order), [](const ToldMember& m) { return m.hers; });
    std::copy_if(members.begin(), members.end(), std::back_inserter(order), [](const ToldMember& m) { return !m.hers; });
    CString text;
    for (size_t from = 0; from < order.size();) {
        size_t to = from;
        while (to < order.size() && SameOwner(order[to], order[from]))
            ++to;
        const CString lines = InterruptedLines({order.begin() + static_cast<std::ptrdiff_t>(from),
                                                order.begin() + static_cast<std::ptrdiff_t>(to)});
        if (!lines.IsEmpty()) {
            if (!text.IsEmpty())
                text += "\n\n";
            if (!order[from].hers)
                text += order[from].usersUid
                            ? CString("A record of yours that other users may write says:\n")
                            : "A record of the user " + CString(platform::UserName(order[from].owner)) + " says:\n";
            text += lines;
        }
        from = to;
    }
    return text;
}
