#pragma once
// The pages of every sheet: a page is its dialog template, its field table (CFieldPage,
// FieldPage.h, on the protocol of PageProtocol.h) and only its departures:
//
// - CDataPage: a single-record page (SaveToData / LoadFromData / AllFieldsValid).
// - CDataRecordPage: a record page on CRecordPage (">" "x", record list, retain check box),
//   whose record arrays are the table's arrays plus any the page adds.

#include "common/ui/FieldPage.h"

#include <algorithm>
#include <vector>

// A single-record page: its fields are members of the data object.
template <class Data, class Record = Data> class CDataPage : public CFieldPage<Data, CPropertyPage, Record> {
public:
    using CFieldPage<Data, CPropertyPage, Record>::CFieldPage;

    // TRUE without a window (nothing shown, nothing to save), FALSE without data.
    virtual BOOL SaveToData()
    {
        if (!this->HasWindow())
            return TRUE;
        if (!this->m_pData)
            return FALSE;
        // What every control shows, a check box a page exchanges included, before it is stored.
        this->UpdateData(TRUE);
        this->SaveFields(*this->m_pData, 0);
        SaveExtra(*this->m_pData);
        return TRUE;
    }

    // Nothing without a window or data.
    virtual void LoadFromData()
    {
        if (!this->HasWindow() || !this->m_pData)
            return;
        this->UpdateData(TRUE);
        this->LoadFields(*this->m_pData, 0);
        LoadExtra(*this->m_pData);
        this->UpdateData(FALSE);
    }

    BOOL OnSetActive() override
    {
        platform::CodeDbCommandScope codeTableFaults; // showing a page is one action of the user
        this->SetFieldTypes();
        LoadFromData();
        this->AllFieldsValid();
        return CPropertyPage::OnSetActive();
    }

    BOOL SavePage() override { return SaveToData(); }
    bool ValidatePage() override { return this->AllFieldsValid() || Blocked(); }
    void LoadPage() override { LoadFromData(); }
    void ShowChangedFields() override
    {
        if (this->HasWindow() && this->m_pData)
            this->LoadChangedFields(*this->m_pData, 0);
    }
    void ClearPage() override
    {
        this->ClearFields();
        if (this->HasWindow())
            this->UpdateData(FALSE);
    }

    // A blocking page stays in front while a field is invalid; the others save whatever is shown.
    BOOL OnKillActive() override
    {
        if (!this->AllFieldsValid() && m_bBlocking)
            return Blocked();
        SaveToData();
        return CPropertyPage::OnKillActive();
    }

protected:
    // A failed check: the field that holds the page is shown; always false.
    bool Blocked()
    {
        this->ShowBlockingField();
        return false;
    }

    // The page's departures: what its table cannot say.
    virtual void LoadExtra(const Data& /*data*/) {}
    virtual void SaveExtra(Data& /*data*/) {}

    bool m_bBlocking = false;
};

// The controls of a record page.
struct RecordControls {
    int list;   // the record number list
    int next;   // ">"
    int remove; // "x"
    int retain; // "Retain the Last Record for the New" (0: none)
    int prev = 0; // "<" (0: none)
};

// A record page: its fields are arrays of the data object, element = record number.
template <class Data, class Record = Data> class CDataRecordPage : public CFieldPage<Data, CRecordPage, Record> {
public:
    using Row = PageField<Data, Record>;
    using FieldPage = CFieldPage<Data, CRecordPage, Record>;

    CDataRecordPage(const DlgTemplate* tmpl, std::span<const Row> fields, RecordControls controls,
                    const char* className, std::span<const PageTip> tips = {})
        : FieldPage(tmpl, fields, tips)
        , m_controls(controls)
        , m_className(className)
    {
    }

    BOOL m_bRetainLast = FALSE;
    CListBox m_listRecords;
    // "<", ">" and the list refuse without a word while the shown record cannot be stored: the
    // page's fields already show what is wrong, and what was typed stays in front. A field
    // showing what its file cannot hold is named in a box on every page: nothing on the page
    // shows a line break pasted into one line, nor says why a character is not taken.
    bool m_bSilentRefusal = false;
    static constexpr const char* kRecordNotChanged = "The record was not changed.";

    BOOL OnInitDialog() override
    {
        FieldPage::OnInitDialog();
        if (m_controls.prev)
            this->OnClicked(m_controls.prev, [this] { OnPrevcurveButton(); });
        this->OnClicked(m_controls.next, [this] { OnNextcurveButton(); });
        this->OnClicked(m_controls.remove, [this] { OnDeleteRecordButton(); });
        this->OnSelChange(m_controls.list, [this] { OnListSelChange(); });
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldPage::DoDataExchange(pDX);
        DDX_Control(pDX, m_controls.list, m_listRecords);
        if (m_controls.retain)
            DDX_Check(pDX, m_controls.retain, m_bRetainLast);
    }

    void LoadRecord() override
    {
        if (!this->HasWindow() || !this->m_pData)
            return;
        this->RefreshRecordList(m_listRecords);
        this->UpdateData(TRUE);
        this->LoadFields(*this->m_pData, this->m_nRecordIndex);
        LoadExtra(*this->m_pData, this->m_nRecordIndex);
        this->UpdateData(FALSE);
    }

    // A page without records saves what was typed on it as record 1 (its fields that were not
    // typed into take the new record's values).
    BOOL SaveRecord() override
    {
        if (!this->HasWindow())
            return TRUE;
        if (!this->m_pData)
            return FALSE;
        // What every control shows, a check box a page exchanges included, before it is stored.
        this->UpdateData(TRUE);
        std::vector<bool> typed;
        if (this->m_nRecordIndex == 0) {
            for (size_t i = 0; i < this->m_fields.size(); ++i)
                typed.push_back(this->FieldTyped(i));
        }
        if (this->TakeTypingAsFirstRecord()) {
            for (size_t i = 0; i < this->m_fields.size(); ++i) {
                if (!typed[i] && this->m_fields[i].array)
                    this->m_edits[i]->SetText((this->m_pData->*this->m_fields[i].array)[1]);
            }
            this->RefreshRecordList(m_listRecords);
        }
        this->SaveFields(*this->m_pData, this->m_nRecordIndex);
        SaveExtra(*this->m_pData, this->m_nRecordIndex);
        // A field showing what its file cannot hold has stored its last storable text; it is
        // shown for its correction, and the record is not left: what it shows would be lost.
        return this->ShowUnstorableField() ? FALSE : TRUE;
    }

    // Every check that keeps the user on a record shows the field that does.
    BOOL IsPageValid() override
    {
        if (this->AllFieldsValid())
            return TRUE;
        this->ShowBlockingField();
        return FALSE;
    }

    BOOL OnSetActive() override
    {
        platform::CodeDbCommandScope codeTableFaults; // showing a page is one action of the user
        TakeRecordCount();
        this->SetFieldTypes();
        LoadRecord();
        this->AllFieldsValid();
        return CRecordPage::OnSetActive();
    }

    // The records the command brought (the list, and the record to show as the sheet set it);
    // of the shown record only what differs from the fields, whose other typing stays.
    void ShowChangedFields() override
    {
        if (!this->HasWindow() || !this->m_pData)
            return;
        TakeRecordCount();
        this->RefreshRecordList(m_listRecords);
        if (this->LoadChangedFields(*this->m_pData, this->m_nRecordIndex)) {
            LoadExtra(*this->m_pData, this->m_nRecordIndex);
            this->AllFieldsValid();
        }
    }

    // The blocking form: every record valid before the page may be left.
    BOOL OnKillActive() override
    {
        if (!this->SaveAndValidateAll())
            return FALSE;
        return CRecordPage::OnKillActive();
    }

    void OnPrevcurveButton()
    {
        if (this->m_nRecordIndex > 1 && !IsEnterHeldDown() && this->TellUnstorableField(kRecordNotChanged))
            return;
        const CString error = CString("Error: see ") + m_className + "::OnPrevcurveButton()";
        if (!this->PreviousRecord(m_bSilentRefusal ? nullptr : error.GetString()))
            m_listRecords.SetCurSel(this->m_nRecordIndex - 1);
    }
    void OnNextcurveButton()
    {
        if (!IsEnterHeldDown() && this->TellUnstorableField(kRecordNotChanged))
            return;
        if (m_bSilentRefusal) {
            if (IsEnterHeldDown())
                return;
            // Stored before anything else is decided: with no record shown, what was typed
            // becomes record 1 only when it can be stored, and is then what ">" shows.
            const bool none = this->m_nRecordIndex == 0;
            if (!SaveRecord())
                return;
            if (none && this->m_nRecordIndex != 0) {
                LoadRecord();
                return;
            }
        }
        if (!NextAllowed())
            return;
        if (this->m_nRecordIndex == this->m_nRecordCount && this->m_nRecordCount >= m_maxRecords &&
            !IsEnterHeldDown()) {
            this->MessageBox(m_tooManyMessage);
            return;
        }
        const CString error = CString("Error: see ") + m_className + "::OnNextcurveButton()";
        this->NextRecord(m_bSilentRefusal ? nullptr : error.GetString());
    }
    void OnDeleteRecordButton() { this->DeleteRecord(); }
    // Another record picked in the list: refused with a box while a field cannot be stored, the
    // shown record's row selected again.
    void OnListSelChange()
    {
        if (m_bListGoingBack)
            return;
        const int row = m_listRecords.GetCurSel();
        if (row >= 0 && row != this->m_nRecordIndex - 1 && this->m_nRecordIndex > 0 &&
            this->TellUnstorableField(kRecordNotChanged)) {
            m_bListGoingBack = true;
            m_listRecords.SetCurSel(this->m_nRecordIndex - 1);
            m_bListGoingBack = false;
            return;
        }
        this->OnRecordListSelChange(m_listRecords);
    }

    BOOL SavePage() override { return SaveRecord(); }
    // Every record as the fields judge it, stopping at the first that fails, shown. A record the
    // page can judge from its stored values (StoredRecordValid) is passed without being shown;
    // the others, and the last, are shown and judged by the fields, so the page ends where a
    // walk through every record ends and a failing record is told as the fields tell it.
    bool ValidatePage() override
    {
        return this->CheckRecords([this](int) { return this->IsPageValid() != FALSE; }, false, false, true);
    }
    void LoadPage() override { LoadRecord(); }
    void ShowRecord(int index) override
    {
        this->m_nRecordIndex = std::max(0, index);
        this->m_nRecordCount = std::max(this->m_nRecordCount, this->m_nRecordIndex);
    }

    // Empties the list, the fields and the record position.
    void ClearPage() override
    {
        m_listRecords.ResetContent();
        m_bRetainLast = FALSE;
        this->m_nRecordCount = 0;
        this->m_nRecordIndex = 0;
        this->ClearFields();
        if (this->HasWindow())
            this->UpdateData(FALSE);
    }

protected:
    bool FieldsTyped() const override { return this->AnyFieldTyped(); }

    // The record count of the data, and a shown record within it.
    void TakeRecordCount()
    {
        if (!this->m_pData)
            return;
        const int count = DataRecordCount(*this->m_pData);
        if (count >= 0)
            this->m_nRecordCount = count;
        // The data may have been emptied while the page had no window to be cleared: an
        // index behind the last record would make the next save invent empty records. A
        // page that has records but none shown (its index was never set because it had no
        // window when a test came) shows the last, as the sheets set it after a load:
        // otherwise its fields would stand for no record and what is typed would be lost.
        if (this->m_nRecordIndex > this->m_nRecordCount || this->m_nRecordIndex == 0)
            this->m_nRecordIndex = this->m_nRecordCount;
    }

    // ">" does nothing while this says no (a page with a fixed number of records).
    virtual bool NextAllowed() const { return true; }
    // The records of a page whose fields are texts of a record struct, one struct per record in
    // record order; null for a page of arrays.
    virtual std::vector<Record>* RecordStructs(Data& /*data*/) const { return nullptr; }
    Record* RecordAt(Data& data, int index) const override
    {
        if (std::vector<Record>* records = RecordStructs(data))
            return index >= 1 && index <= static_cast<int>(records->size()) ? &(*records)[index - 1] : nullptr;
        return FieldPage::RecordAt(data, index);
    }
    // The record count the data holds; -1: the page keeps its own.
    virtual int DataRecordCount(const Data& data) const
    {
        const std::vector<Record>* records = RecordStructs(const_cast<Data&>(data));
        return records ? static_cast<int>(records->size()) : -1;
    }
    // Arrays of the record group that no field shows (a record number column).
    virtual std::vector<CStringArray Data::*> ExtraArrays() const { return {}; }
    virtual void LoadExtra(const Data& /*data*/, int /*index*/) {}
    virtual void SaveExtra(Data& /*data*/, int /*index*/) {}

    std::vector<CStringArray Data::*> RecordArrays() const
    {
        std::vector<CStringArray Data::*> arrays;
        for (const Row& field : this->m_fields) {
            if (field.array)
                arrays.push_back(field.array);
        }
        for (CStringArray Data::*extra : ExtraArrays())
            arrays.push_back(extra);
        return arrays;
    }

    void NewRecord() override
    {
        if (!this->m_pData)
            return;
        Data& data = *this->m_pData;
        const int index = this->m_nRecordIndex;
        if (this->HasWindow() && m_controls.retain)
            m_bRetainLast = this->IsDlgButtonChecked(m_controls.retain) ? TRUE : FALSE;
        if (std::vector<Record>* records = RecordStructs(data)) {
            const auto at = records->begin() + std::clamp(index - 1, 0, static_cast<int>(records->size()));
            if (m_bRetainLast && at != records->begin()) {
                const Record last = *(at - 1);
                records->insert(at, last);
            } else {
                records->insert(at, Record());
            }
        }
        if (m_bRetainLast) {
            for (CStringArray Data::*values : RecordArrays()) {
                CStringArray& a = data.*values;
                const CString last = a[index - 1]; // a copy: growing the array moves its elements
                a.SetAtGrow(index, last);
            }
            return;
        }
        for (const Row& field : this->m_fields) {
            if (field.array)
                (data.*field.array).SetAtGrow(index, field.empty);
        }
        for (CStringArray Data::*extra : ExtraArrays())
            (data.*extra).SetAtGrow(index, CString());
    }

    void AfterNext() override
    {
        this->SetFieldTypes();
        this->AllFieldsValid();
    }

    void RemoveRecord(int index) override
    {
        if (!this->m_pData)
            return;
        if (std::vector<Record>* records = RecordStructs(*this->m_pData);
            records && index >= 1 && index <= static_cast<int>(records->size()))
            records->erase(records->begin() + (index - 1));
        for (CStringArray Data::*values : RecordArrays()) {
            CStringArray& a = this->m_pData->*values;
            if (index >= 0 && index < a.GetSize())
                a.RemoveAt(index);
        }
    }

    RecordControls m_controls;
    const char* m_className;
    bool m_bListGoingBack = false;
    int m_maxRecords = 999;
    const char* m_tooManyMessage = "A test holds at most 999 records.";
};
