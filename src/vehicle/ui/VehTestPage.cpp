/*
 * Builds and runs the "General Test Info" page over one CVehData. A field table binds most edits
 * to the test's string members, each with its rule and, for code fields, a code table and search
 * button; a hand-built layout places them. On entry the page loads the data and marks bad fields.
 * On leaving it marks them again, saves, recounts the vehicles and, when the configuration differs
 * from what it was on entry, raises the configuration-changed flag that the vehicle page reads on
 * its own entry. The test date and the curve count sit outside the table: the date goes through a
 * picker helper and SaveExtra, and the count is shown as read-only text.
 */
#include "vehicle/ui/VehTestPage.h"

#include "common/Convert.h"
#include "common/ui/PageLayout.h"
#include "platform/Messages.h"
#include "platform/ui/DateTimeCtrl.h"

#include <QLocale>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

using D = CVehData;
using P = CVehTestPage;

// Each entry ties an edit to a CVehData member, with its rule. An entry with a codeTable is filled
// from that table through its searchId button; the layout below makes those edits read-only, so
// they are never typed.
const PageField<D> kFields[] = {
    {.id = P::IDC_VERSION, .rule = FieldRule::Text(0, 2, true), .member = &D::m_strVersion,
     .empty = "V5"},
    {.id = P::IDC_PERFORMER, .member = &D::m_strPerformer, .codeTable = "TSTPRF", .searchId = P::IDC_SEARCH_PERFORMER},
    // The Test Date is the page's own: its window text is what is saved.
    {.id = P::IDC_TEST_DATE, .rule = FieldRule::Plain("Date (dd/MMM/yyyy)")},
    {.id = P::IDC_TITLE, .rule = FieldRule::Text(0, 70, true), .member = &D::m_strTitle},
    {.id = P::IDC_OBJECTIVES, .rule = FieldRule::Text(0, 70, true), .member = &D::m_strObjectives},
    {.id = P::IDC_TEST_COMMENTS, .rule = FieldRule::Text(0, 70, true), .member = &D::m_strTestComments},
    {.id = P::IDC_CONTRACT_NO, .rule = FieldRule::Text(0, 17, true), .member = &D::m_strContractNo},
    {.id = P::IDC_TEST_REFERENCE, .rule = FieldRule::Text(0, 16, true), .member = &D::m_strTestReference},
    {.id = P::IDC_TEST_TYPE, .member = &D::m_strTestType, .codeTable = "TSTTYP", .searchId = P::IDC_SEARCH_TEST_TYPE},
    {.id = P::IDC_CONFIGURATION, .member = &D::m_strConfiguration, .codeTable = "TSTCFN",
     .searchId = P::IDC_SEARCH_CONFIGURATION, .empty = "VTB"},
    {.id = P::IDC_RECORDER_TYPE, .member = &D::m_strRecorderType, .codeTable = "RECTYP",
     .searchId = P::IDC_SEARCH_RECORDER_TYPE, .empty = "DDA"},
    {.id = P::IDC_DATA_LINK, .member = &D::m_strDataLinkType, .codeTable = "LINK", .searchId = P::IDC_SEARCH_DATA_LINK, .empty = "UMB"},
    {.id = P::IDC_TRACK_SURFACE, .member = &D::m_strTrackSurface, .codeTable = "TKSURF",
     .searchId = P::IDC_SEARCH_TRACK_SURFACE},
    {.id = P::IDC_TRACK_CONDITION, .member = &D::m_strTrackCondition, .codeTable = "TKCOND",
     .searchId = P::IDC_SEARCH_TRACK_CONDITION},
    {.id = P::IDC_CLOSING_SPEED, .rule = FieldRule::Real(0.0, 200.0, true, "km/hr (000.00->200.00)"),
     .member = &D::m_strClosingSpeed},
    {.id = P::IDC_IMPACT_ANGLE, .rule = FieldRule::Int(0, 359, true, "degrees (0, 359) "), .member = &D::m_strImpactAngle},
    {.id = P::IDC_AMBIENT_TEMP, .rule = FieldRule::Int(-99, 99, true, "Degrees Celsius (-99->99)"),
     .member = &D::m_strAmbientTemp},
    {.id = P::IDC_OFFSET_DISTANCE, .rule = FieldRule::Int(-9999, 9999, true, "mm (-9999->9999)"),
     .member = &D::m_strOffsetDistance},
    {.id = P::IDC_SIDE_IMPACT_POINT, .rule = FieldRule::Int(-9999, 9999, true, "mm (-9999->9999)"),
     .member = &D::m_strSideImpactPoint},
};

// Tooltip for the read-only curve count, which LoadFromData fills from m_nCurveCount and SaveExtra
// reads back.
const PageTip kTips[] = {
    {P::IDC_CURVE_COUNT, "Determined by the No of INST records"},
};

// Label, field, optional "Search..." button: one line of the page.
DlgTemplate TestTemplate()
{
    // Dialog units. The other columns copy this geometry and change only their position and
    // widths, so a change here moves the whole page.
    const ColumnGeometry left {.x = 8, .y = 10, .labelWidth = 88, .editWidth = 30, .rowHeight = 18, .editGap = 2,
                               .buttonGap = 4, .labelHeight = 9, .buttonWidth = 40};
    std::vector<DlgItem> items;
    AddColumn(items, left, {{"Version Number:", P::IDC_VERSION, DS_UPPERCASE}});
    // Shares x 282 with the right column below, so the date lines up over the contract and
    // reference fields.
    ColumnGeometry date = left;
    date.x = 282;
    date.editWidth = 60;
    date.pickerWidth = 66;
    AddColumn(items, date, {{"Test Date:", P::IDC_TEST_DATE, DS_UPPERCASE, 0, P::IDC_DATE_PICKER}});
    ColumnGeometry texts = left;
    // With the 18-unit row height the three text rows sit at y 28, 46 and 64, clear of the code
    // column that starts at 88.
    texts.y = 28;
    texts.editWidth = 404;
    AddColumn(items, texts,
              {{"Title:", P::IDC_TITLE, DS_UPPERCASE},
               {"Test Objectives:", P::IDC_OBJECTIVES, DS_UPPERCASE},
               {"Test Comments:", P::IDC_TEST_COMMENTS, DS_UPPERCASE}});
    ColumnGeometry codes = left;
    codes.y = 88;
    codes.editWidth = 80;
    AddColumn(items, codes,
              {{"Test Performer:", P::IDC_PERFORMER, DS_READONLY, P::IDC_SEARCH_PERFORMER},
               {"Test Type:", P::IDC_TEST_TYPE, DS_READONLY, P::IDC_SEARCH_TEST_TYPE},
               {"Test Configuration:", P::IDC_CONFIGURATION, DS_READONLY, P::IDC_SEARCH_CONFIGURATION},
               {"Type of Recorder:", P::IDC_RECORDER_TYPE, DS_READONLY, P::IDC_SEARCH_RECORDER_TYPE},
               {"Data Link to Recorder:", P::IDC_DATA_LINK, DS_READONLY, P::IDC_SEARCH_DATA_LINK},
               {"Test Track Surface:", P::IDC_TRACK_SURFACE, DS_READONLY, P::IDC_SEARCH_TRACK_SURFACE},
               {"Test Track Condition:", P::IDC_TRACK_CONDITION, DS_READONLY, P::IDC_SEARCH_TRACK_CONDITION}});
    // Copied from codes, so it starts on the same row at y 88. It has eight rows, one more than
    // the seven code rows, the last being the curve count.
    ColumnGeometry right = codes;
    right.x = 282;
    right.editWidth = 90;
    AddColumn(items, right,
              {{"Contract Number:", P::IDC_CONTRACT_NO, DS_UPPERCASE},
               {"Test Reference Number:", P::IDC_TEST_REFERENCE, DS_UPPERCASE},
               {"Closing Speed:", P::IDC_CLOSING_SPEED},
               {"Impact Angle:", P::IDC_IMPACT_ANGLE, DS_NUMBER},
               {"Ambient Temperature:", P::IDC_AMBIENT_TEMP},
               {"Offset Distance:", P::IDC_OFFSET_DISTANCE},
               {"Side Impact Point:", P::IDC_SIDE_IMPACT_POINT},
               {"Total Number of Curves:", P::IDC_CURVE_COUNT, DS_READONLY}});
    return PageTemplate("General Test Info", 509, 232, std::move(items));
}

// Built once at namespace scope. The constructor keeps its address, so it has to outlive every
// page.
const DlgTemplate kTestTemplate = TestTemplate();

} // namespace

CVehTestPage::CVehTestPage()
    : CDataPage<D>(&kTestTemplate, kFields, kTips)
    , m_date(*this, IDC_DATE_PICKER, "TEST")
{
}

CVehTestPage::~CVehTestPage() = default;

BOOL CVehTestPage::OnInitDialog()
{
    CDataPage<D>::OnInitDialog();
    // A date picked in the picker goes straight into the data, not only into the edit; with no
    // data attached it is dropped.
    m_date.Init(*Edit(IDC_TEST_DATE), [this](const CString& date) {
        if (m_pData)
            m_pData->m_strTestDate = date;
    });
    // Lets the vehicle page's next entry pass without the configuration-changed message, because
    // that page's OnSetActive clears this flag instead of showing the notice.
    if (m_pData)
        m_pData->m_bConfigNoticeMuted = true;
    return TRUE;
}

BOOL CVehTestPage::OnSetActive()
{
    SetFieldTypes();
    LoadFromData();
    AllFieldsValid();
    // Taken after loading, so OnKillActive compares the saved configuration with what the page
    // opened with. A search that changes it during the visit (AfterSearch) does not move this
    // baseline.
    m_strConfigOnEntry = Edit(IDC_CONFIGURATION)->GetText();
    return CPropertyPage::OnSetActive();
}

BOOL CVehTestPage::OnKillActive()
{
    // The marks are refreshed, but leaving does not wait on them: the values are saved as shown.
    AllFieldsValid();
    SaveToData();
    if (m_pData) {
        // Recounted from the configuration just saved, so the vehicle page works with the right
        // number of vehicles.
        m_pData->SetVehicleCount();
        if (m_strConfigOnEntry != m_pData->m_strConfiguration)
            m_pData->m_bConfigChanged = true;
    }
    return CPropertyPage::OnKillActive();
}

void CVehTestPage::LoadFromData()
{
    if (!m_pData)
        return;
    D& data = *m_pData;
    UpdateData(TRUE);
    // The table binds plain members rather than per-vehicle arrays, and index 0 is passed for
    // them.
    LoadFields(data, 0);
    if (HasWindow())
        SetDlgItemText(IDC_CURVE_COUNT, IntToCString(data.m_nCurveCount));
    m_date.Load(data.m_strTestDate);
    UpdateData(FALSE);
}

void CVehTestPage::SaveExtra(D& data)
{
    // atoi gives 0 for empty or non-numeric text, so a blank count is stored as 0.
    data.m_nCurveCount = std::atoi(GetDlgItemText(IDC_CURVE_COUNT));
    // The date is read from the edit rather than the picker, so a typed date is stored too, with
    // its surrounding spaces trimmed.
    CString date = GetDlgItemText(IDC_TEST_DATE);
    date.Trim();
    data.m_strTestDate = date;
}

bool CVehTestPage::AllFieldsValid()
{
    // Marks the date field. The page's result comes from the field table alone.
    m_date.Check();
    return CDataPage<D>::AllFieldsValid();
}

void CVehTestPage::ClearPage()
{
    CDataPage<D>::ClearPage();
    if (HasWindow())
        SetDlgItemText(IDC_CURVE_COUNT, "");
    // Clearing also empties the picker, so no old date stays selected.
    m_date.EmptyPicker();
}

void CVehTestPage::AfterSearch(int id)
{
    // Only the configuration search affects other data. Every other search ends here.
    if (id != IDC_CONFIGURATION || !m_pData)
        return;
    const CString configuration = Edit(IDC_CONFIGURATION)->GetText();
    // Stored and recounted at once, and only on a real change, so the vehicle count follows the
    // new configuration before the page is left.
    if (m_pData->m_strConfiguration != configuration) {
        m_pData->m_strConfiguration = configuration;
        m_pData->SetVehicleCount();
    }
}
