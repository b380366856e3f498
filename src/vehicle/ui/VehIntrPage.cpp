/*
 * Edits the intrusion points of a vehicle test on a record page. Each record is one point, with
 * its vehicle number, its point code split into number and location, and its before and after X,
 * Y, Z coordinates, all held in the CIntrusionData inside CVehData that SetVehData points the page
 * at. The test reference is shared: it is copied from the vehicle data whenever the page shows its
 * fields and copied back on every record save. Number and location are judged together as one code
 * of the VEHIP table, and a point that repeats another's vehicle number and code is marked
 * invalid. Saving and leaving the page both check every record, and CheckBeforeSave stops the save
 * on the first bad one, showing it on this page.
 */
#include "vehicle/ui/VehIntrPage.h"

#include "codes/CodeCheck.h"
#include "codes/ui/Search.h"
#include "common/ui/PageLayout.h"
#include "platform/Messages.h"
#include "vehicle/VehData.h"
#include "vehicle/ui/VehPageSupport.h"

#include <map>
#include <tuple>

namespace {

using P = CVehIntrPage;
using I = CIntrusionData;

const char* const kPointTip = "determined by intrusion point";
const FieldRule kCoordinate = FieldRule::Int(-10000, 10000, true, "integer");

// Each row binds a control to its rule and to either the single test reference string or an array
// indexed by record number. Point number and location are read-only in the template and are filled
// by the point search, so their rules are Plain.
const PageField<I> kFields[] = {
    {P::IDC_TEST_REFERENCE, FieldRule::Plain("string (maximum 16 characters)"), &I::m_strTestReference},
    {P::IDC_VEHICLE_NO, FieldRule::Int(0, 1, true, kVehicleNumberTip), nullptr, &I::m_arrVehicleNumber},
    {P::IDC_POINT_NUMBER, FieldRule::Plain(kPointTip), nullptr, &I::m_arrPointNumber},
    {P::IDC_POINT_LOCATION, FieldRule::Plain(kPointTip), nullptr, &I::m_arrPointLocation},
    {P::IDC_BEFORE_X, kCoordinate, nullptr, &I::m_arrBeforeX},
    {P::IDC_BEFORE_Y, kCoordinate, nullptr, &I::m_arrBeforeY},
    {P::IDC_BEFORE_Z, kCoordinate, nullptr, &I::m_arrBeforeZ},
    {P::IDC_AFTER_X, kCoordinate, nullptr, &I::m_arrAfterX},
    {P::IDC_AFTER_Y, kCoordinate, nullptr, &I::m_arrAfterY},
    {P::IDC_AFTER_Z, kCoordinate, nullptr, &I::m_arrAfterZ},
};

const PageTip kTips[] = {
    {P::IDC_RECORD_LIST, "Intrusion number list"},
    {P::IDC_NEXTCURVE_BUTTON, "Move to the next intrusion"},
    {P::IDC_DELETE_RECORD, "Delete the current record"},
    {P::IDC_RETAIN_LAST, "Retain data for the record of next number"},
};

// The page base and the record box that AddVehicleRecordBox adds to the template both use these
// controls, so both name the same list and buttons.
constexpr RecordControls kControls {P::IDC_RECORD_LIST, P::IDC_NEXTCURVE_BUTTON, P::IDC_DELETE_RECORD,
                                    P::IDC_RETAIN_LAST};

DlgTemplate IntrTemplate()
{
    std::vector<DlgItem> items {
        {-1, DlgKind::Static, "Test Reference Number", 10, 12, 100, 10},
        {P::IDC_TEST_REFERENCE, DlgKind::Edit, "", 115, 10, 90, 13, DS_UPPERCASE},
        {-1, DlgKind::Static, "Vehicle Number", 10, 32, 100, 10},
        {P::IDC_VEHICLE_NO, DlgKind::Edit, "", 115, 30, 30, 13, DS_READONLY},
        {P::IDC_SEARCH_VEHICLE_NO, DlgKind::Button, "search", 150, 30, 40, 13},
        {-1, DlgKind::Static, "Intrusion Point Number", 10, 52, 100, 10},
        {P::IDC_POINT_NUMBER, DlgKind::Edit, "", 115, 50, 30, 13, DS_READONLY},
        {P::IDC_SEARCH_POINT, DlgKind::Button, "search", 150, 50, 40, 13},
        {-1, DlgKind::Static, "Intrusion Location", 10, 72, 100, 10},
        {P::IDC_POINT_LOCATION, DlgKind::Edit, "", 115, 70, 75, 13, DS_READONLY},
        {-1, DlgKind::Static, "X", 115, 96, 50, 10},
        {-1, DlgKind::Static, "Y", 170, 96, 50, 10},
        {-1, DlgKind::Static, "Z", 225, 96, 50, 10},
        {-1, DlgKind::Static, "Before Intrusion:", 10, 110, 100, 10},
        {P::IDC_BEFORE_X, DlgKind::Edit, "", 115, 108, 50, 13},
        {P::IDC_BEFORE_Y, DlgKind::Edit, "", 170, 108, 50, 13},
        {P::IDC_BEFORE_Z, DlgKind::Edit, "", 225, 108, 50, 13},
        {-1, DlgKind::Static, "After Intrusion:", 10, 130, 100, 10},
        {P::IDC_AFTER_X, DlgKind::Edit, "", 115, 128, 50, 13},
        {P::IDC_AFTER_Y, DlgKind::Edit, "", 170, 128, 50, 13},
        {P::IDC_AFTER_Z, DlgKind::Edit, "", 225, 128, 50, 13},
    };
    AddVehicleRecordBox(items, "Intrusion Number", kControls);
    return PageTemplate("Intrusion Info", 500, 200, std::move(items));
}

const DlgTemplate kIntrTemplate = IntrTemplate();

// The fields a repeated point shares with another.
using PointKey = std::tuple<std::string, std::string, std::string>;

// Keys are compared as the stored text, so differently written but equal numbers do not match.
PointKey KeyOf(const I& data, int i)
{
    return {data.m_arrVehicleNumber[i].str(), data.m_arrPointNumber[i].str(), data.m_arrPointLocation[i].str()};
}

} // namespace

CVehIntrPage::CVehIntrPage()
    : CDataRecordPage<CIntrusionData>(&kIntrTemplate, kFields, kControls, "CVehIntrPage", kTips)
{
}

CVehIntrPage::~CVehIntrPage() = default;

void CVehIntrPage::SetVehData(CVehData* data)
{
    m_pVehData = data;
    // Null vehicle data leaves the page without intrusion data, and the checks below then treat
    // the page as having nothing to judge.
    m_pData = data ? &data->m_IntrusionData : nullptr;
}

BOOL CVehIntrPage::OnInitDialog()
{
    CDataRecordPage<CIntrusionData>::OnInitDialog();
    OnClicked(IDC_SEARCH_POINT, [this] { OnSearchPoint(); });
    OnClicked(IDC_SEARCH_VEHICLE_NO, [this] { OnSearchVehicleNumber(); });
    return TRUE;
}

BOOL CVehIntrPage::OnSetActive()
{
    // The test reference is one for the test, its intrusion points and its cameras.
    if (m_pVehData && m_pData)
        m_pData->m_strTestReference = m_pVehData->m_strTestReference;
    return CDataRecordPage<CIntrusionData>::OnSetActive();
}

void CVehIntrPage::ShowChangedFields()
{
    // Refreshes the shared reference before the base redraws the fields, so a change made on
    // another page of the test shows here.
    if (m_pVehData && m_pData)
        m_pData->m_strTestReference = m_pVehData->m_strTestReference;
    CDataRecordPage<CIntrusionData>::ShowChangedFields();
}

void CVehIntrPage::LoadExtra(const CIntrusionData& /*data*/, int /*index*/)
{
    CNEdit& number = *Edit(IDC_POINT_NUMBER);
    CNEdit& location = *Edit(IDC_POINT_LOCATION);
    // The trimmed number and location are joined into the code, so '12' and 'ABC' give '12ABC'.
    // Both blank give Blank, which counts as valid.
    CString code = number.GetText();
    CString place = location.GetText();
    code.Trim();
    place.Trim();
    // The point is one code of the table: number and location are valid or invalid together.
    switch (CCodeCheck::CheckText(code + place, "VEHIP", "INTRUSIONDB")) {
    case CCodeCheck::Outcome::Blank:
    case CCodeCheck::Outcome::Found:
        number.SetValidFlag(true);
        location.SetValidFlag(true);
        break;
    case CCodeCheck::Outcome::NotFound:
        number.SetValidFlag(false);
        location.SetValidFlag(false);
        break;
    // Any other outcome of the check leaves both flags as they were.
    default:
        break;
    }
    // This runs after the code check, so a repeated point ends up invalid even when its code is
    // found.
    MarkDuplicate();
    if (m_pVehData) {
        ApplyVehicleNumberRule(*Edit(IDC_VEHICLE_NO), m_pVehData);
        Edit(IDC_VEHICLE_NO)->SetValid(Edit(IDC_VEHICLE_NO)->IsValid());
    }
}

void CVehIntrPage::SaveExtra(CIntrusionData& data, int index)
{
    // The record index array takes the record's own number as text, so record 3 stores "3". An
    // edited test reference goes back to the vehicle data at once.
    data.m_arrRecordIndex.SetAtGrow(index, CString(std::to_string(index)));
    if (m_pVehData)
        m_pVehData->m_strTestReference = data.m_strTestReference;
}

void CVehIntrPage::MarkDuplicate()
{
    if (!m_pData)
        return;
    CNEdit& number = *Edit(IDC_POINT_NUMBER);
    CNEdit& location = *Edit(IDC_POINT_LOCATION);
    // An empty point number means no point has been chosen, so nothing is compared.
    if (number.GetText().IsEmpty())
        return;
    const PointKey shown {Edit(IDC_VEHICLE_NO)->GetStdText(), number.GetStdText(), location.GetStdText()};
    // Compares the shown vehicle number, point number and location with every other stored record,
    // and the first match marks both point fields invalid. It never marks them valid; that is left
    // to LoadExtra or the search, which run before it.
    for (int k = 1; k <= m_nRecordCount; ++k) {
        if (k != m_nRecordIndex && KeyOf(*m_pData, k) == shown) {
            number.SetValid(false);
            location.SetValid(false);
            return;
        }
    }
}

bool CVehIntrPage::FieldsValid()
{
    bool valid = true;
    for (const auto& edit : m_edits) {
        // The test reference never blocks a record.
        if (edit.get() != Edit(IDC_TEST_REFERENCE))
            valid = edit->IsValid() && valid;
    }
    return valid;
}

bool CVehIntrPage::ShowDuplicate()
{
    if (!m_pData)
        return false;
    // For each key its first and second point; the pair shown is the one whose first point
    // comes first, as a walk over all pairs in order would find it.
    std::map<PointKey, std::pair<int, int>> seen;
    const int count = m_pData->PointCount();
    int bestFirst = 0, bestSecond = 0;
    for (int i = 1; i <= count; ++i) {
        // try_emplace keeps the first index at which a key is seen; the second sighting fills in
        // the pair, and any later one is ignored. For example, with key A at 1 and 5 and key B at
        // 2 and 3, the best pair at 3 is (2,3), at 5 it becomes (1,5), and record 5 is shown.
        auto [it, added] = seen.try_emplace(KeyOf(*m_pData, i), i, 0);
        if (!added && it->second.second == 0) {
            it->second.second = i;
            if (bestFirst == 0 || it->second.first < bestFirst) {
                bestFirst = it->second.first;
                bestSecond = i;
            }
        }
    }
    // No key appeared twice, so the current record stays shown.
    if (bestSecond == 0)
        return false;
    // Moves the page to the later point of the pair, so the repeat itself is shown.
    m_nRecordIndex = bestSecond;
    LoadRecord();
    return true;
}

bool CVehIntrPage::CheckRecord(bool duplicates)
{
    // A page with no intrusion data, or with no intrusion at all, passes.
    if (!m_pData || !m_pData->HasIntrusion())
        return true;
    // The duplicate search runs only when the fields are valid and duplicates are asked for. When
    // it finds one, it has already moved the page to that record.
    if (!FieldsValid() || (duplicates && ShowDuplicate())) {
        // A point code is judged without colours when it is shown: a failure shows it.
        ShowBlockingField();
        return false;
    }
    return true;
}

bool CVehIntrPage::CheckAllRecordsForSave()
{
    // The shown record is checked against the stored points first, then stored, so the walk over
    // all records sees its current values.
    if (!CheckRecord(true))
        return false;
    SaveRecord();
    // Nothing changes the points while they are checked: one look for repeated points will do.
    return CheckRecords([this](int i) { return CheckRecord(i == 1); });
}

bool CVehIntrPage::ValidateAllRecords()
{
    // The points the data holds, also when a load came while the page had no window.
    m_nRecordCount = m_pData ? m_pData->PointCount() : 0;
    // As in CheckAllRecordsForSave, repeated points are looked for only on the first record.
    return CheckRecords([this](int i) { return CheckRecord(i == 1); }, false, false);
}

bool CVehIntrPage::CheckBeforeSave()
{
    // Without a window nothing was typed: the points are as the load's check found them.
    if (!HasWindow())
        return true;
    SaveRecord();
    if (CheckAllRecordsForSave())
        return true;
    // On failure the page is brought to the front and the blocking field shown, then the user is
    // told that no intrusion file is written.
    if (CPropertySheet* sheet = GetParentSheet())
        sheet->SetActivePage(this);
    ShowBlockingField();
    AfxMessageBox("Illegal data found. No intrusion file output.");
    return false;
}

BOOL CVehIntrPage::OnKillActive()
{
    // The shown point is kept as typed; Save Test's check stops at it when it is bad.
    SaveRecord();
    // The check's result is not used here; it only marks the bad fields, and
    // CRecordPage::OnKillActive decides whether the page may be left.
    CheckAllRecordsForSave();
    return CRecordPage::OnKillActive();
}

void CVehIntrPage::NewRecord()
{
    CDataRecordPage<CIntrusionData>::NewRecord();
    // A new point gets a fresh vehicle number unless Retain Last keeps the previous record's
    // values.
    if (m_pData && m_pVehData && !m_bRetainLast)
        m_pData->m_arrVehicleNumber.SetAtGrow(m_nRecordIndex, NewVehicleNumber(*m_pVehData));
}

void CVehIntrPage::AfterNext()
{
    SetFieldTypes();
    ApplyVehicleNumberRule(*Edit(IDC_VEHICLE_NO), m_pVehData);
}

void CVehIntrPage::OnSearchPoint()
{
    if (IsEnterHeldDown())
        return;
    UpdateData(TRUE);
    CSearch search(nullptr, "VEHIP", "INTRUSIONDB", "", FALSE);
    if (search.DoModal() == IDOK) {
        m_strLastCode = search.GetCode();
        m_strLastCode.Trim();
        // The leading digits are the point number, the rest its location.
        int digits = 0;
        while (digits < m_strLastCode.GetLength() && m_strLastCode[digits] >= '0' && m_strLastCode[digits] <= '9')
            ++digits;
        // For example, '12ABC' gives number '12' and location 'ABC'. A code without leading digits
        // leaves the number empty, and MarkDuplicate then compares nothing.
        Edit(IDC_POINT_NUMBER)->SetText(m_strLastCode.Left(digits));
        Edit(IDC_POINT_LOCATION)->SetText(m_strLastCode.Mid(digits));
        // A code picked from the table counts as valid as chosen, though MarkDuplicate may still
        // mark it as a repeat.
        Edit(IDC_POINT_NUMBER)->SetValid(true);
        Edit(IDC_POINT_LOCATION)->SetValid(true);
        MarkDuplicate();
    }
    UpdateData(FALSE);
}

void CVehIntrPage::OnSearchVehicleNumber()
{
    UpdateData(TRUE);
    PickVehicleNumber(m_pVehData, *Edit(IDC_VEHICLE_NO));
    UpdateData(FALSE);
}
