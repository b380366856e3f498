/*
 * Runs the chooser dialog, which opens one test kind's property sheet at a time. A single table of
 * kinds pairs each chooser button with a caption, a flag for copying the curve-check choice, and
 * two functions that create or destroy that kind's sheet through its global pointer. OnInitDialog
 * binds every button from this table, and OpenKind, PrepareForSheet and CloseAllSheets walk the
 * same table. Opening a kind first hides the chooser and destroys every sheet, so after OpenKind
 * at most one of the global pointers is non-null. CloseAllSheets ends the chooser's modal run with
 * IDOK.
 */
#include "app/ChooseDB.h"

#include "biomech/ui/BioMechPropertySheet.h"
#include "app/MorvelApp.h"
#include "codes/DatabaseVersion.h"
#include "component/ui/ComponentPropertySheet.h"
#include "crashavoid/ui/TcaPropertySheet.h"
#include "platform/Version.h"
#include "swg/ui/SWGPropertySheet.h"
#include "vehicle/ui/VehiclePropertySheet.h"

#include <QRadioButton>

// Each kind's open sheet, or null. OpenKindSheet sets it here and DestroySheet clears it, so
// destroying a kind that is not open does nothing.
CVehiclePropertySheet* g_pVehicleSheet = nullptr;
CBioMechPropertySheet* g_pBioMechSheet = nullptr;
CComponentPropertySheet* g_pComponentSheet = nullptr;
CTcaPropertySheet* g_pTcaSheet = nullptr;
CSWGPropertySheet* g_pSwgSheet = nullptr;

namespace {

// The chooser's layout. Controls with id -1 are never addressed. The SWG and X buttons are created
// hidden, and the curve-check radio is hidden again in OnInitDialog.
const DlgTemplate kChooserTemplate {
    "Morvel v5 -- KAVRO R&D Test Data Entries with Automatic Validations",
    191,
    128,
    "DejaVu Sans",
    12,
    true,
    {
        {-1, DlgKind::GroupBox, "", 9, 1, 174, 116},
        {-1, DlgKind::Picture, "", 15, 12, 32, 27},
        {-1, DlgKind::Static, "KAVRO Crash Test Data Group", 48, 12, 133, 8},
        {-1, DlgKind::Static, "Product Version:", 53, 21, 55, 9},
        {IDC_PRODUCT_VERSION, DlgKind::Static, "", 108, 21, 51, 9},
        {-1, DlgKind::Static, "Database Version:", 48, 30, 60, 8},
        {IDC_DB_VERSION, DlgKind::Static, "", 108, 30, 51, 8},
        {IDC_VEHICLE_DATABASE, DlgKind::Button, "Vehicle\nDatabase", 15, 48, 69, 25},
        {IDC_BIOMECHANICS_DATABASE, DlgKind::Button, "Biomechanics\nDatabase", 108, 48, 69, 25},
        {IDC_COMPONENT_DATABASE, DlgKind::Button, "Component\nDatabase", 15, 84, 69, 25},
        {IDC_CRASH_AVOIDANCE_DATABASE, DlgKind::Button, "Crash Avoidance\nDatabase", 108, 84, 69, 24},
        {IDC_CURVE_CHECK, DlgKind::Radio, "No curve check, may do it in Instrumentation page", 14, 119, 174, 8},
        {IDC_SWG_DATABASE, DlgKind::Button, "SWG", -1, 121, 10, 6, DS_HIDDEN},
        {IDCANCEL, DlgKind::Button, "X", 185, 0, 6, 6, DS_HIDDEN | DS_FLAT},
    },
};

// Destroys and deletes one sheet. Deletion is deferred: the sheet may be the one whose handler
// is running this very call.
template <class Sheet> void DestroySheet(Sheet*& sheet)
{
    // Lets PrepareForSheet and CloseAllSheets call the destroy function of every kind, open or
    // not.
    if (!sheet)
        return;
    sheet->DestroyWindow();
    sheet->deleteLater();
    // Clearing the pointer keeps a later pass from destroying the same sheet twice.
    sheet = nullptr;
}

// One kind: its chooser button, its sheet's caption and pointer, and whether the sheet takes
// the chooser's curve-check choice.
struct KindRow {
    TestKind kind;
    int button;
    const char* caption;
    bool copyCurveCheck;
    // open stores the new sheet in the kind's global pointer, and destroy tears it down through
    // that same pointer.
    CTestSheet* (*open)(const char* caption, CChooseDB* chooser);
    void (*destroy)();
};

// The global is a template argument, so each row gets its own capture-free function that fits the
// plain function pointers of KindRow.
template <class Sheet, Sheet** Pointer> CTestSheet* OpenKindSheet(const char* caption, CChooseDB* chooser)
{
    *Pointer = new Sheet(caption, chooser, 0);
    return *Pointer;
}

template <class Sheet, Sheet** Pointer> void DestroyKindSheet() { DestroySheet(*Pointer); }

// Expands to the open and destroy pointers of one row.
#define KIND_SHEET(Sheet, pointer) &OpenKindSheet<Sheet, &pointer>, &DestroyKindSheet<Sheet, &pointer>

// In the order CloseAllSheets deletes them.
const KindRow kKinds[] = {
    {TestKind::Biomechanics, IDC_BIOMECHANICS_DATABASE, "Biomechanics Data", true,
     KIND_SHEET(CBioMechPropertySheet, g_pBioMechSheet)},
    {TestKind::Swg, IDC_SWG_DATABASE, "SWG Data", false, KIND_SHEET(CSWGPropertySheet, g_pSwgSheet)},
    {TestKind::Component, IDC_COMPONENT_DATABASE, "Component Data", true,
     KIND_SHEET(CComponentPropertySheet, g_pComponentSheet)},
    {TestKind::Vehicle, IDC_VEHICLE_DATABASE, "Vehicle Data", true, KIND_SHEET(CVehiclePropertySheet, g_pVehicleSheet)},
    {TestKind::CrashAvoidance, IDC_CRASH_AVOIDANCE_DATABASE, "Crash Avoidance Data", true,
     KIND_SHEET(CTcaPropertySheet, g_pTcaSheet)},
};

#undef KIND_SHEET

} // namespace

CChooseDB::CChooseDB(QWidget* parent)
    : CDialog(&kChooserTemplate, parent)
{
}

CChooseDB::~CChooseDB() = default;

void CChooseDB::DoDataExchange(CDataExchange* pDX)
{
    // Moves both version strings between the members and their static controls.
    DDX_Text(pDX, IDC_DB_VERSION, m_strDbVersion);
    DDX_Text(pDX, IDC_PRODUCT_VERSION, m_strProductVersion);
}

BOOL CChooseDB::OnInitDialog()
{
    // The base set-up runs first so the controls exist before their text is set.
    CDialog::OnInitDialog();

    QueryDatabaseVersion(m_strDbVersion);
    SetDlgItemText(IDC_DB_VERSION, m_strDbVersion);

    // An empty product version keeps whatever m_strProductVersion already held.
    const CString version = GetProductVersionText();
    if (!version.IsEmpty())
        m_strProductVersion = version;
    SetDlgItemText(IDC_PRODUCT_VERSION, m_strProductVersion);

    // The radio starts from m_nCheckCurves and is then hidden, so sheets receive the member's
    // value unless OnCurveCheckBox runs.
    CheckDlgButton(IDC_CURVE_CHECK, m_nCheckCurves);
    ShowDlgItem(IDC_CURVE_CHECK, false);

    for (const KindRow& row : kKinds)
        OnClicked(row.button, [this, kind = row.kind] { OpenKind(kind); });
    OnClicked(IDC_CURVE_CHECK, [this] { OnCurveCheckBox(); });
    OnClicked(IDCANCEL, [this] { OnCancel(); });
    return TRUE;
}

std::vector<TestKind> CChooseDB::Kinds()
{
    std::vector<TestKind> kinds;
    for (const KindRow& row : kKinds)
        kinds.push_back(row.kind);
    return kinds;
}

void CChooseDB::PrepareForSheet()
{
    hide();
    // This may destroy the sheet whose handler called OpenKind. Its deletion is deferred until
    // that handler returns.
    for (const KindRow& row : kKinds)
        row.destroy();
}

void CChooseDB::OpenKind(TestKind kind)
{
    for (const KindRow& row : kKinds) {
        // A kind missing from the table does nothing, and the chooser stays shown.
        if (row.kind != kind)
            continue;
        // Clearing first leaves the new sheet as the only open one.
        PrepareForSheet();
        CTestSheet* sheet = row.open(row.caption, this);
        // Only the SWG row is false, so the SWG sheet keeps its own m_nCheckCurves.
        if (row.copyCurveCheck)
            sheet->m_nCheckCurves = m_nCheckCurves;
        sheet->Create(nullptr, 0x90CE0080, 0);
        return;
    }
}

void CChooseDB::CloseAllSheets()
{
    for (const KindRow& row : kKinds)
        row.destroy();
    // Ends the chooser's DoModal in InitInstance, after which the program exits.
    EndDialog(IDOK);
}

void CChooseDB::ShowAbout() { CMorvelV5App::OnAppAbout(); }

void CChooseDB::OnCurveCheckBox()
{
    // Sets the opposite state and reads it back, so m_nCheckCurves is exactly 0 or 1 as shown. For
    // example, 0 becomes checked, giving 1 and the "Take longer time" label.
    CheckDlgButton(IDC_CURVE_CHECK, m_nCheckCurves ? 0 : 1);
    m_nCheckCurves = static_cast<int>(IsDlgButtonChecked(IDC_CURVE_CHECK));
    SetDlgItemText(IDC_CURVE_CHECK, m_nCheckCurves == 1 ? "Take longer time to check curves"
                                                        : "No curve check, may do it in Instrumentation page");
}
