#include "common/ui/TestSheet.h"

#include "platform/Codec.h"
#include "platform/Messages.h"

#include <algorithm>

// What the sheet checks before a command writes, and the values several of its pages show.

namespace {

bool EveryPage(int) { return true; }

// Whether a command's files hold a value several pages show: where they hold one of its pages.
bool HoldsAny(const WritingCommand& command, const std::vector<SheetField>& fields)
{
    return std::any_of(fields.begin(), fields.end(), [&command](const SheetField& f) { return command.holds(f.page); });
}

} // namespace

const char* CTestSheet::NotSaved(bool report)
{
    return report ? "The report was not saved." : "The test was not saved.";
}

void CTestSheet::DeclareTestWrites()
{
    DeclareWriting({ID_SAVE_TEST, "mv5", NotSaved(false), EveryPage,
                    [this] { return !(m_bUntouched && m_saveCheck.untouchedFails); }});
    DeclareWriting({ID_SAVE_REPORT, "mvr", NotSaved(true), EveryPage, nullptr});
}

bool CTestSheet::WritingChecked(int id)
{
    const auto writing =
        std::find_if(m_writing.begin(), m_writing.end(), [id](const WritingCommand& c) { return c.id == id; });
    if (writing == m_writing.end() || (writing->writes && !writing->writes()))
        return true;
    const WritingCommand command = *writing;
    if (!FieldsStorable(command))
        return false;
    StoreSharedFields(command);
    for (int index = 0; index < PageCount(); ++index) {
        if (const FieldFilter held = HeldFields(command, index))
            PageProtocol(index)->ShowStoredWhiteSpace(held);
    }
    return true;
}

void CTestSheet::DeclareWriting(WritingCommand command)
{
    std::erase_if(m_writing, [&command](const WritingCommand& c) { return c.id == command.id; });
    m_writing.push_back(std::move(command));
}

std::vector<WritingCommand> CTestSheet::WritingCommands() const
{
    std::vector<WritingCommand> commands;
    for (const WritingCommand& command : m_writing) {
        if (HasCommand(command.id))
            commands.push_back(command);
    }
    return commands;
}

CNEdit* CTestSheet::Field(const SheetField& field) const
{
    ISheetPage* page = field.page >= 0 && field.page < PageCount() ? PageProtocol(field.page) : nullptr;
    return page ? page->FieldOf(field.id) : nullptr;
}

void CTestSheet::ShareField(std::vector<SheetField> fields)
{
    for (const SheetField& field : fields) {
        if (CNEdit* source = Field(field))
            connect(source, &CNEdit::Changed, this, [this, source, fields] { MirrorField(*source, fields); });
    }
    m_shared.push_back(std::move(fields));
}

void CTestSheet::MirrorField(const CNEdit& source, const std::vector<SheetField>& fields)
{
    // A field shown takes what another shows, typed or put in; one without a window takes what
    // it stores, which its page shows when it is made.
    if (m_bMirroring || !source.HasWindow())
        return;
    m_bMirroring = true;
    for (const SheetField& field : fields) {
        if (CNEdit* mirror = Field(field); mirror && mirror != &source)
            mirror->ShowSame(source);
    }
    m_bMirroring = false;
}

FieldFilter CTestSheet::HeldFields(const WritingCommand& command, int index) const
{
    if (!PageProtocol(index))
        return nullptr;
    if (command.holds(index))
        return EveryPage;
    std::vector<int> shared;
    for (const std::vector<SheetField>& fields : m_shared) {
        for (const SheetField& field : fields) {
            if (field.page == index && HoldsAny(command, fields))
                shared.push_back(field.id);
        }
    }
    if (shared.empty())
        return nullptr;
    return [shared](int id) { return std::find(shared.begin(), shared.end(), id) != shared.end(); };
}

void CTestSheet::StoreSharedFields(const WritingCommand& command)
{
    const int front = GetActiveIndex();
    for (const std::vector<SheetField>& fields : m_shared) {
        if (!HoldsAny(command, fields))
            continue;
        // The field shown on the page in front is the one the user sees last; every shown one
        // shows the same.
        const CNEdit* shown = nullptr;
        for (const SheetField& field : fields) {
            const CNEdit* edit = Field(field);
            if (edit && edit->HasWindow() && (!shown || field.page == front))
                shown = edit;
        }
        if (!shown)
            continue; // no page shows it yet: the test holds it as loaded
        const CString value = shown->GetText();
        for (const SheetField& field : fields) {
            if (CNEdit* edit = Field(field)) {
                edit->SetText(value);
                PageProtocol(field.page)->StoreField(field.id);
            }
        }
    }
}

void CTestSheet::OnLeaveRefused(int index)
{
    if (index >= 0 && index < PageCount() && PageProtocol(index))
        PageProtocol(index)->TellUnstorableField("The page was not changed.");
}

bool CTestSheet::FieldsStorable(const WritingCommand& command)
{
    // The page in front first: a page holding the user on an entry not valid is not left.
    const int front = GetActiveIndex();
    for (int n = -1; n < PageCount(); ++n) {
        const int index = n < 0 ? front : n;
        if (index < 0 || (n >= 0 && index == front) || !Page(index)->HasWindow())
            continue;
        const FieldFilter held = HeldFields(command, index);
        const CString words = held ? PageProtocol(index)->ProblemWords(false, held) : CString();
        if (words.IsEmpty())
            continue;
        if (index != front)
            SetActivePage(index);
        PageProtocol(index)->ShowUnstorableField(held);
        TellRefusal(command.notSaved, words);
        return false;
    }
    return true;
}

void CTestSheet::TellNotSaved(bool report, unsigned long asked)
{
    if (platform::MessagesAsked() != asked)
        return;
    // The page whose check failed, which a kind may have put behind the user's page again; one
    // whose failing value is no field of its table (a detail dialog's) is named alone.
    const int page = m_failedPage >= 0 ? m_failedPage : GetActiveIndex();
    CString words = "The page shown holds an entry that is missing or not valid.";
    if (page >= 0 && page < PageCount() && PageProtocol(page)) {
        words = PageProtocol(page)->ProblemWords(true);
        if (words.IsEmpty())
            words = "The page '" + FromQString(Page(page)->Caption()) +
                    "' holds an entry that is missing or not valid.";
    }
    TellRefusal(NotSaved(report), words);
}
