/*
 * Builds the General Test Information page of the SWG test, a single record bound to scalar
 * members of CSWGData. kFields gives each control its member along with a length or range rule, or
 * a code table. The two dates get no member there; kDates instead pairs each date edit with a date
 * picker field of the page and a data member. OnInitDialog attaches the pickers so a picked date
 * goes straight to the data. LoadExtra and SaveExtra move the dates and the total curve count
 * between data and controls, and AllFieldsValid and ClearPage extend the base's checks and
 * clearing to the dates.
 */
#include "swg/ui/SWGTestPage.h"

#include "common/Convert.h"
#include "common/ui/PageLayout.h"
#include "platform/ui/DateTimeCtrl.h"
#include "swg/SWGSections.h"

#include <cstdlib>

namespace {

using D = CSWGData;
using P = CSWGTestPage;

constexpr const char* kDateTip = "Date (dd/MMM/yyyy)";

// The dates have a rule but no member, so the base validates them while SaveExtra stores them from
// the window text.
const PageField<D> kFields[] = {
    {.id = P::IDC_CONTRACT_NO, .rule = FieldRule::Text(0, 17, true), .member = &D::m_strContractNo},
    {.id = P::IDC_SERIAL_NO, .rule = FieldRule::Text(0, 6, true), .member = &D::m_strWaveGenSerialNo},
    {.id = P::IDC_TITLE, .rule = FieldRule::Text(0, 70, true), .member = &D::m_strTitle},
    {.id = P::IDC_COMMENTS, .rule = FieldRule::Text(0, 70, true), .member = &D::m_strTestComments},
    {.id = P::IDC_OBJECTIVES, .rule = FieldRule::Text(0, 70, true), .member = &D::m_strObjectives},
    {.id = P::IDC_TEST_REFERENCE, .rule = FieldRule::Text(0, 16, true), .member = &D::m_strTestReference},
    {.id = P::IDC_VERSION, .rule = FieldRule::Text(0, 2, true).Holding(&WrittenSwgVersion), .member = &D::m_strVersion,
     .empty = "S5"},
    {.id = P::IDC_AMBIENT_TEMP, .rule = FieldRule::Int(-99, 99, true, "Degrees Celsius (-99->99)"),
     .member = &D::m_strAmbientTemp},
    // The dates are the page's own: their window texts are what is saved.
    {.id = P::IDC_TEST_DATE, .rule = FieldRule::Plain(kDateTip)},
    {.id = P::IDC_CERT_DATE, .rule = FieldRule::Plain(kDateTip)},
    {.id = P::IDC_TEST_TYPE, .member = &D::m_strTestType, .codeTable = "TSTTYP", .searchId = P::IDC_SEARCH_TEST_TYPE},
    {.id = P::IDC_PERFORMER, .member = &D::m_strPerformer, .codeTable = "TSTPRF", .searchId = P::IDC_SEARCH_PERFORMER},
    {.id = P::IDC_RECORDER_TYPE, .member = &D::m_strRecorderType, .codeTable = "RECTYP",
     .searchId = P::IDC_SEARCH_RECORDER_TYPE},
    {.id = P::IDC_DATA_LINK, .member = &D::m_strDataLinkType, .codeTable = "LINK", .searchId = P::IDC_SEARCH_DATA_LINK},
};

// The two dates: their field, the page's date field over it and the data member.
struct DateRow {
    int edit;
    CDateField P::*field;
    CString D::*member;
};

const DateRow kDates[] = {
    {P::IDC_CERT_DATE, &P::m_certDate, &D::m_strCertificationDate},
    {P::IDC_TEST_DATE, &P::m_testDate, &D::m_strTestDate},
};

// Each block copies `left` and moves it. The three text rows sit at y 28, 46 and 64, the dates at
// 88 and 106, and the codes from 126 = 88 + 2 * 18 + 2.
DlgTemplate TestTemplate()
{
    const ColumnGeometry left {.x = 8, .y = 10, .labelWidth = 110, .editWidth = 30, .rowHeight = 18, .editGap = 2,
                               .buttonGap = 4, .labelHeight = 9, .buttonWidth = 44};
    std::vector<DlgItem> items;
    AddColumn(items, left, {{"Version Number:", P::IDC_VERSION, DS_UPPERCASE}});
    ColumnGeometry serial = left;
    serial.x = 250;
    serial.labelWidth = 140;
    serial.editWidth = 50;
    AddColumn(items, serial, {{"Wave Generator Serial Number:", P::IDC_SERIAL_NO, DS_UPPERCASE}});
    ColumnGeometry texts = left;
    texts.y = 28;
    texts.editWidth = 382;
    AddColumn(items, texts,
              {{"Test Title:", P::IDC_TITLE, DS_UPPERCASE},
               {"Test Objectives:", P::IDC_OBJECTIVES, DS_UPPERCASE},
               {"Test Comments:", P::IDC_COMMENTS, DS_UPPERCASE}});
    ColumnGeometry dates = left;
    dates.y = 88;
    dates.editWidth = 70;
    dates.pickerWidth = 76;
    AddColumn(items, dates,
              {{"Test Date:", P::IDC_TEST_DATE, DS_UPPERCASE, 0, P::IDC_TEST_DATE_PICKER},
               {"Certification Date:", P::IDC_CERT_DATE, DS_UPPERCASE, 0, P::IDC_CERT_DATE_PICKER}});
    ColumnGeometry codes = left;
    codes.y = 126;
    codes.editWidth = 60;
    AddColumn(items, codes,
              {{"Test Performer:", P::IDC_PERFORMER, DS_READONLY, P::IDC_SEARCH_PERFORMER},
               {"Test Type:", P::IDC_TEST_TYPE, DS_READONLY, P::IDC_SEARCH_TEST_TYPE},
               {"Recorder Type:", P::IDC_RECORDER_TYPE, DS_READONLY, P::IDC_SEARCH_RECORDER_TYPE},
               {"Data Link Type:", P::IDC_DATA_LINK, DS_READONLY, P::IDC_SEARCH_DATA_LINK}});
    ColumnGeometry right = left;
    right.x = 290;
    right.y = 88;
    right.labelWidth = 100;
    right.editWidth = 110;
    AddColumn(items, right,
              {{"Contract Number:", P::IDC_CONTRACT_NO, DS_UPPERCASE},
               {"Test Reference Number:", P::IDC_TEST_REFERENCE, DS_UPPERCASE}});
    // The second right-hand block lines up with the code rows at y 126.
    right.y = 126;
    right.editWidth = 40;
    // Total Curves is read only: LoadExtra fills it, and SaveExtra reads the count back from it.
    AddColumn(items, right,
              {{"Ambient Temperature:", P::IDC_AMBIENT_TEMP},
               {"Total Curves:", P::IDC_TOTAL_CURVES, DS_READONLY}});
    return PageTemplate("General Test Information", 509, 214, std::move(items));
}

const DlgTemplate kTestTemplate = TestTemplate();

} // namespace

CSWGTestPage::CSWGTestPage()
    : CDataPage<D>(&kTestTemplate, kFields)
    , m_certDate(*this, IDC_CERT_DATE_PICKER, "TEST")
    , m_testDate(*this, IDC_TEST_DATE_PICKER, "TEST")
{
    m_bBlocking = true;
}

CSWGTestPage::~CSWGTestPage() = default;

BOOL CSWGTestPage::OnInitDialog()
{
    CDataPage<D>::OnInitDialog();
    // Opening the window zeroes the bound test's curve count, which LoadExtra then shows in Total
    // Curves.
    if (m_pData)
        m_pData->m_nCurveCount = 0;
    for (const DateRow& row : kDates) {
        if (CNEdit* edit = Edit(row.edit)) {
            (this->*row.field).Init(*edit, [this, member = row.member](const CString& date) {
                if (m_pData)
                    m_pData->*member = date;
            });
        }
    }
    // Pushes the data into the controls now that the pickers are attached.
    UpdateData(FALSE);
    return TRUE;
}

void CSWGTestPage::LoadExtra(const CSWGData&)
{
    // Loading normalises the stored dates in place (trimmed, upper-cased).
    D& data = *m_pData;
    // Requires m_pData to be set; the parameter is not used.
    SetDlgItemText(IDC_TOTAL_CURVES, IntToCString(data.m_nCurveCount));
    for (const DateRow& row : kDates)
        (this->*row.field).Load(data.*row.member);
}

void CSWGTestPage::SaveExtra(CSWGData& data)
{
    // atoi gives 0 for text that is not a number, so 12 reads as 12 and an empty box as 0.
    data.m_nCurveCount = std::atoi(GetDlgItemText(IDC_TOTAL_CURVES));
    for (const DateRow& row : kDates) {
        // Dates are saved from the window text, trimmed but not upper-cased here.
        CString date = GetDlgItemText(row.edit);
        date.Trim();
        data.*row.member = date;
    }
}

bool CSWGTestPage::AllFieldsValid()
{
    // The pickers' checks run only when the window exists; the base then decides the result.
    if (HasWindow()) {
        for (const DateRow& row : kDates)
            (this->*row.field).Check();
    }
    return CDataPage<D>::AllFieldsValid();
}

void CSWGTestPage::ClearPage()
{
    CDataPage<D>::ClearPage();
    // Total Curves is reset only when the window exists; the pickers are emptied either way.
    if (HasWindow())
        SetDlgItemText(IDC_TOTAL_CURVES, "0");
    for (const DateRow& row : kDates)
        (this->*row.field).EmptyPicker();
}
