#pragma once
// The fields of a page (typed edits found by control id), each described once by a PageField row:
// control, type and limits with tooltip (FieldRule), the data member it edits (a CString for
// single-record pages, a CStringArray for record pages, or a standard string of a record struct:
// one struct per record, or the page's one struct), its code table and "Search..." button and its
// empty value. Field types, load, save, validity, clear, tooltips, the search buttons and the
// words naming a field that stops the user all run over the table; upper-case and digits-only
// typing and read-only fields are the template's edit styles (DS_UPPERCASE, DS_NUMBER,
// DS_READONLY).

#include "common/ui/FieldRefusal.h"
#include "common/ui/NEdit.h"
#include "common/ui/PageProtocol.h"
#include "platform/CodeDb.h"
#include "platform/Codec.h"
#include "platform/ui/PropertySheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

template <class Data, class Base, class Record = Data> class CFieldPage : public Base, public ISheetPage {
public:
    using Row = PageField<Data, Record>;

    CFieldPage(const DlgTemplate* tmpl, std::span<const Row> fields, std::span<const PageTip> tips = {})
        : Base(tmpl)
        , m_fields(fields)
        , m_tips(tips)
    {
        for (size_t i = 0; i < fields.size(); ++i) {
            m_edits.push_back(std::make_unique<CNEdit>());
            m_edits.back()->SetText(fields[i].empty);
        }
    }

    Data* m_pData = nullptr;

    // The code-table checks and searches, with the sheet's database tag ("VEHDB").
    void SetCodeFields(const ICodeFields* codes, const char* tag)
    {
        m_pCodes = codes;
        m_tag = tag;
    }

    // The field of a control; null for an id the table does not hold.
    CNEdit* Edit(int id) const
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].id == id)
                return m_edits[i].get();
        }
        return nullptr;
    }
    std::span<const Row> Fields() const { return m_fields; }

    // A reference field's range follows the counts of the moment; its row's tooltip stays.
    void ApplyIntRange(int id, int min, int max)
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].id == id)
                m_edits[i]->Apply(FieldRule::Int(min, max, true, m_fields[i].rule.tooltip));
        }
    }

    void SetFieldTypes()
    {
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_edits[i]->Apply(m_fields[i].rule);
    }

    // Every field asked, the AND of their valid flags.
    virtual bool AllFieldsValid()
    {
        bool valid = true;
        for (const auto& edit : m_edits)
            valid = edit->IsValid() && valid;
        return valid;
    }

    // Every field back to its empty value (whether or not the page has a window).
    void ClearFields()
    {
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_edits[i]->SetText(m_fields[i].empty);
    }

    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].searchId)
                this->OnClicked(m_fields[i].searchId, [this, i] { OnSearch(i); });
        }
        for (const PageTip& tip : m_tips) {
            if (QWidget* w = this->GetDlgItem(tip.id))
                w->setToolTip(ToQString(TooltipText(tip.text)));
        }
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            CNEdit& edit = *m_edits[i];
            if (edit.HasWindow())
                continue;
            // A drop-down box whose text may be typed is a field through its edit part.
            if (auto* multi = this->template Item<QPlainTextEdit>(m_fields[i].id))
                edit.Attach(multi);
            else if (auto* combo = this->template Item<QComboBox>(m_fields[i].id); combo && combo->lineEdit())
                edit.Attach(combo->lineEdit());
            else
                DDX_Control(pDX, m_fields[i].id, edit);
        }
    }

    // Whether an invalid value in the field of `id` keeps the page from being left or saved; a
    // field that only shows its check (a code unknown to the tables on some pages) does not.
    virtual bool Blocks(int /*id*/) const { return true; }

    // The first field whose value keeps the page from being left or saved: coloured invalid,
    // enabled where it was greyed, and focused, so nothing unseen holds the user. A field marked
    // invalid that holds nothing is passed over for the one that does.
    void ShowBlockingField() override { ShowFirstField(Blocking()); }
    bool ShowUnstorableField(const FieldFilter& held = {}) override { return ShowFirstField(ShowingUnstorable(held)); }
    CString ProblemWords(bool invalid, const FieldFilter& held = {}) const override
    {
        if (!this->HasWindow())
            return {};
        if (const int i = FirstField(ShowingUnstorable(held)); i >= 0)
            return Problem(static_cast<size_t>(i), UnstorableCause(m_edits[i]->WhyUnstorable()));
        const int i = invalid ? FirstField(Blocking()) : -1;
        return i >= 0 ? Problem(static_cast<size_t>(i), kNotValidCause) : CString();
    }
    bool TellUnstorableField(const char* notDone) override
    {
        const CString words = ProblemWords(false);
        if (words.IsEmpty())
            return false;
        ShowUnstorableField();
        TellRefusal(notDone, words);
        return true;
    }
    void ShowStoredWhiteSpace(const FieldFilter& held = {}) override
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (!held || held(m_fields[i].id))
                m_edits[i]->ShowStoredWhiteSpace();
        }
    }
    CNEdit* FieldOf(int id) override { return Edit(id); }
    void StoreField(int id) override
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].id == id && m_fields[i].member && m_pData)
                m_pData->*m_fields[i].member = m_edits[i]->GetText();
        }
    }

    // Whether a field the user can type into holds something other than what the page shows
    // without a record: its row's empty value (a record field: nor what element 0 holds). A field
    // of the test itself is saved whatever the records and never counts. A record page without
    // records takes such typing as its record 1.
    bool AnyFieldTyped() const
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (FieldTyped(i))
                return true;
        }
        return false;
    }
    bool FieldTyped(size_t i) const
    {
        if (!TakesTyping(*m_edits[i]))
            return false;
        const Row& field = m_fields[i];
        const CString text = Trimmed(m_edits[i]->GetText());
        if (field.member) // the test's own value, saved whatever the records
            return false;
        if (text == Trimmed(field.empty))
            return false;
        return !(field.array && m_pData && text == Trimmed((m_pData->*field.array)[0]));
    }

protected:
    using Chooser = std::function<bool(size_t)>;
    // The fields that keep the page from being left or saved, and those showing what their file
    // cannot hold (of the held ones).
    Chooser Blocking() const
    {
        return [this](size_t i) { return !m_edits[i]->IsValid() && Blocks(m_fields[i].id); };
    }
    Chooser ShowingUnstorable(const FieldFilter& held) const
    {
        return [this, held](size_t i) { return (!held || held(m_fields[i].id)) && m_edits[i]->ShowsUnstorableText(); };
    }
    // The first field `chosen` picks; -1 when none.
    int FirstField(const Chooser& chosen) const
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (chosen(i))
                return static_cast<int>(i);
        }
        return -1;
    }
    // The first field `chosen` picks, coloured invalid, enabled and focused; false when none.
    bool ShowFirstField(const Chooser& chosen)
    {
        const int i = this->HasWindow() ? FirstField(chosen) : -1;
        if (i < 0)
            return false;
        this->EnableDlgItem(m_fields[i].id, true);
        m_edits[i]->ShowInvalidColors();
        if (QWidget* w = m_edits[i]->GetWidget())
            w->setFocus();
        return true;
    }
    // The words naming field `i` of the page and its `cause`.
    CString Problem(size_t i, const CString& cause) const
    {
        std::vector<int> ids;
        for (const Row& field : m_fields)
            ids.push_back(field.id);
        const CString label = this->Template() ? FieldLabel(*this->Template(), m_fields[i].id, ids) : CString();
        return FieldProblem(FromQString(this->Caption()), label, cause);
    }

    // The record struct of record `index` (0: the page's one); null when there is none, and
    // then its fields show their empty values and store nowhere.
    virtual Record* RecordAt(Data& data, int /*index*/) const
    {
        if constexpr (std::is_same_v<Data, Record>)
            return &data;
        else
            return nullptr;
    }

    // The fields from the data (record fields from element `index`), then the code check.
    void LoadFields(const Data& data, int index)
    {
        const Record* record = RecordAt(const_cast<Data&>(data), index);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const Row& field = m_fields[i];
            if (field.member)
                m_edits[i]->SetText(CNEdit::StoredText(data.*field.member));
            else if (field.array)
                m_edits[i]->SetText(CNEdit::StoredText((data.*field.array)[index]));
            else if (field.text || field.list)
                m_edits[i]->SetText(CNEdit::StoredText(record ? TextOf(*record, field) : std::string(field.empty)));
        }
        CheckCodeFields();
    }

    void SaveFields(Data& data, int index) const
    {
        Record* record = RecordAt(data, index);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const Row& field = m_fields[i];
            if (field.member)
                data.*field.member = m_edits[i]->GetText();
            else if (field.array)
                (data.*field.array).SetAtGrow(index, m_edits[i]->GetText());
            else if (field.text && record)
                (*record).*field.text = m_edits[i]->GetStdText();
            else if (field.list && record) {
                std::vector<std::string>& list = (*record).*field.list;
                if (field.item >= static_cast<int>(list.size()))
                    list.resize(static_cast<size_t>(field.item) + 1);
                list[static_cast<size_t>(field.item)] = m_edits[i]->GetStdText();
            }
        }
    }

    // The table's fields whose stored value (a record field's of record `index`, in its array or
    // its record struct) is not the text they hold take it, their codes checked again; the others
    // are not touched, so that what the page was stored from stays as shown. True when a field
    // changed.
    bool LoadChangedFields(const Data& data, int index)
    {
        bool changed = false, codes = false;
        const Record* record = RecordAt(const_cast<Data&>(data), index);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const Row& field = m_fields[i];
            CString stored;
            if (field.member)
                stored = data.*field.member;
            else if (field.array)
                stored = (data.*field.array)[index];
            else if (field.text || field.list)
                stored = CString(record ? TextOf(*record, field) : std::string(field.empty));
            else
                continue;
            stored = CNEdit::StoredText(stored);
            if (stored == m_edits[i]->GetText())
                continue;
            m_edits[i]->SetText(stored);
            changed = true;
            codes = codes || field.codeTable;
        }
        if (codes)
            CheckCodeFields();
        return changed;
    }

    static std::string TextOf(const Record& record, const Row& field)
    {
        if (field.text)
            return record.*field.text;
        const std::vector<std::string>& list = record.*field.list;
        return field.item < static_cast<int>(list.size()) ? list[static_cast<size_t>(field.item)] : std::string();
    }

    // The tag a field's code is checked under, and the tag its search lists.
    virtual CString CodeTag(const Row& field) const { return field.tag ? field.tag : m_tag; }
    CString SearchTag(const Row& field) const { return field.searchTag ? CString(field.searchTag) : CodeTag(field); }

    // A code is valid under the field's tag, or under the tag its search lists codes of.
    void CheckCodeFields()
    {
        if (!m_pCodes)
            return;
        platform::CodeDbCommandScope codeTableFaults; // within a menu command, that command's
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const Row& field = m_fields[i];
            if (!field.codeTable)
                continue;
            const CString tag = CodeTag(field);
            m_pCodes->Check(*m_edits[i], field.codeTable, tag.GetString());
            if (!m_edits[i]->IsValid() && SearchTag(field) != tag)
                m_pCodes->Check(*m_edits[i], field.codeTable, SearchTag(field).GetString());
        }
    }

    // The code search of a field, every "Search..." button's: nothing while Enter is held; else
    // the page's values read, the search opened, a chosen code put into `field` as valid and
    // `after` told of it, and the page shown again. True when a code was chosen.
    bool SearchInto(CNEdit& field, const CodeSearchRequest& request,
                    const std::function<void(const CString& code, const CString& second)>& after = {})
    {
        if (IsEnterHeldDown() || !m_pCodes)
            return false;
        this->UpdateData(TRUE);
        CString code, second;
        const bool chosen = m_pCodes->Search(request, code, &second);
        if (chosen) {
            field.SetText(code);
            field.SetValid(true);
            if (after)
                after(code, second);
        }
        this->UpdateData(FALSE);
        return chosen;
    }
    // The same over the field of a control.
    bool SearchInto(int id, const CodeSearchRequest& request,
                    const std::function<void(const CString& code, const CString& second)>& after = {})
    {
        return SearchInto(*Edit(id), request, after);
    }

    // The Vehicle Model's "Search...": the models of the make in the field of `makeId` (their
    // codes under `tag`), the user told to enter the make first when it is empty; the model
    // chosen goes into the field of `modelId`.
    void SearchModelOfMake(int makeId, int modelId, const char* tag)
    {
        if (IsEnterHeldDown() || !m_pCodes)
            return;
        this->UpdateData(TRUE);
        const CString make = Edit(makeId)->GetText();
        if (make.IsEmpty()) {
            this->MessageBox("Please enter 'Vehicle Make' prior to searching 'Vehicle Model'.");
            return;
        }
        CString model;
        if (m_pCodes->SearchModel(make, tag, model)) {
            Edit(modelId)->SetText(model);
            Edit(modelId)->SetValid(true);
        }
        this->UpdateData(FALSE);
    }

    // A row's "Search..." button.
    void OnSearch(size_t i)
    {
        SearchInto(*m_edits[i], {m_fields[i].codeTable, SearchTag(m_fields[i])},
                   [this, i](const CString&, const CString&) { AfterSearch(m_fields[i].id); });
    }
    // A code has just been chosen for the field of `id`.
    virtual void AfterSearch(int /*id*/) {}

    // A time step that applies only to curves over seconds: enabled, taking `stored` again when
    // given (white when valid, yellow when not); or disabled on grey, "0" when `stored` is given.
    // A value that stops the page being left or saved is never hidden behind the grey: the field
    // stays enabled for its correction, in the invalid colours. A field already open keeps its
    // text: it is what the user typed, or the record's own.
    void EnableTimeField(int id, bool enable, const CString* stored)
    {
        CNEdit& step = *Edit(id);
        if (enable) {
            const QWidget* field = this->GetDlgItem(id);
            const bool open = field && field->isEnabled();
            this->EnableDlgItem(id, true);
            if (stored) {
                if (!open)
                    step.SetText(*stored);
                step.OnChange();
                step.SetColors(CNEdit::kBlack, step.IsValid() ? CNEdit::kWhite : CNEdit::kYellow);
            }
            return;
        }
        if (stored)
            step.SetText("0");
        if (!step.IsValid()) {
            this->EnableDlgItem(id, true);
            step.ShowInvalidColors();
            return;
        }
        step.SetColors(CNEdit::kBlack, RGB(192, 192, 192));
        this->EnableDlgItem(id, false);
    }

    static bool TakesTyping(const CNEdit& edit)
    {
        if (const QLineEdit* line = edit.GetWindow())
            return line->isEnabled() && !line->isReadOnly();
        if (const QPlainTextEdit* multi = edit.GetMultiLineWindow())
            return multi->isEnabled() && !multi->isReadOnly();
        return false;
    }
    static CString Trimmed(CString text) { return text.Trim(); }

    std::span<const Row> m_fields;
    std::span<const PageTip> m_tips;
    std::vector<std::unique_ptr<CNEdit>> m_edits;
    const ICodeFields* m_pCodes = nullptr;
    const char* m_tag = "";
};
