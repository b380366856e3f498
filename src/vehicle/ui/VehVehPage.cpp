/*
 * Builds and runs the "Vehicle Info" page, which shows one vehicle of the test at a time, number 1
 * or 2. Each vehicle's values are held at that number in the CStringArray members of CVehData. One
 * table, kControls, drives both the field list handed to the base page (rules, code tables, search
 * buttons) and the hand-placed layout, so a row added there gets its label, edit, button and
 * validation together. The spin and the read-only vehicle-number edit choose the shown vehicle;
 * stepping the spin or leaving the page saves the shown vehicle, then loads and checks the other
 * one. Three measurement buttons open CMeasureDialog for the shown vehicle, and each has a hidden
 * label that shows "Error Inside ^" while that vehicle's stored measurements fail.
 */
#include "vehicle/ui/VehVehPage.h"

#include "codes/CodeCheck.h"
#include "common/KavroNo.h"
#include "common/ui/EditKavroNo.h"
#include "platform/ui/SpinButton.h"

#include <QLineEdit>

#include <cstring>
#include <vector>

namespace {

// One data field of the page: its label, edit, VEHICLE field, rule, code table, the button
// beside it, its styles and its place (column 0 or 1 and row; column 2 spans the page).
struct VehControl {
    const char* label;
    int id;
    // The per-vehicle member: vehicle n's value is at index n, as LoadRecord reads it.
    CStringArray CVehData::*array;
    FieldRule rule;
    // Null for typed fields. When set, it names the code table and turns the row's button into a
    // "Search..." button.
    const char* codeTable;
    // 0 means no button. A button on a row with no codeTable is labelled "Edit".
    int buttonId;
    UINT style; // the edit's: digits only, upper case, read-only
    int column;
    // Columns 0 and 1 use rows 0 to 16 and 0 to 13; the two column-2 rows, 18 and 19, lie below
    // both of them.
    int row;
};

// Code fields are filled only by searches, so their edits are read-only and upper case.
constexpr unsigned kCode = DS_READONLY | DS_UPPERCASE;

const FieldRule kNone = FieldRule::Plain();
// Shared by the crabbed angle, the principal direction of force and the cart angle.
const FieldRule kAngle = FieldRule::Int(0, 359, true, "degrees (0->359)");

const VehControl kControls[] = {
    {"Vehicle Make:", 1129, &CVehData::m_saVehMake, kNone, "MAKE", 1194, kCode, 0, 1},
    {"Vehicle Model:", 1130, &CVehData::m_saVehModel, kNone, "MODEL", 1109, kCode, 0, 2},
    {"Vehicle Model Year:", 1131, &CVehData::m_saVehYear, FieldRule::Int(1900, 9999, true, "1900 to 9999"), nullptr, 0,
     DS_NUMBER, 0, 3},
    {"KAVRO Number:", 1132, &CVehData::m_saVehKavroNo,
     FieldRule::Text(6, 9, true, "9 chars: 1st - purchasing office; 2nd-5th - year; 6th-9th manufacturer code"),
     nullptr, 1710, DS_UPPERCASE, 0, 4},
    {"Body Type:", 1133, &CVehData::m_saVehBodyType, kNone, "BODY", 1110, kCode, 0, 5},
    {"Manufacturer VIN:", 1134, &CVehData::m_saVehVin, FieldRule::Text(0, 17, true), nullptr, 0, DS_UPPERCASE, 0, 6},
    {"Engine Type:", 1135, &CVehData::m_saVehEngineType, kNone, "ENGINE", 1111, kCode, 0, 7},
    // The tooltip names a smaller range than the rule takes; both are the page's.
    {"Engine Displacement:", 1136, &CVehData::m_saVehEngineDisplacement,
     FieldRule::Real(0, 9999.9, true, "liters (00.0->99.9)"), nullptr, 0, DS_UPPERCASE, 0, 8},
    {"Transmission Type:", 1137, &CVehData::m_saVehTransmission, kNone, "TRANSM", 1112, kCode, 0, 9},
    {"Vehicle Test Weight:", 1138, &CVehData::m_saVehTestWeight, FieldRule::Int(0, 99999, true, "kg (0->99999)"),
     nullptr, 0, DS_NUMBER, 0, 10},
    {"Vehicle Curb Weight:", 1160, &CVehData::m_saVehCurbWeight, FieldRule::Int(0, 99999, true, "kg (0->99999)"),
     nullptr, 0, DS_NUMBER, 0, 11},
    {"Wheelbase:", 1139, &CVehData::m_saVehWheelbase, FieldRule::Int(0, 99999, true, "mm (0->99999)"), nullptr, 0,
     DS_NUMBER, 0, 12},
    {"Vehicle Length:", 1140, &CVehData::m_saVehLength, FieldRule::Int(0, 99999, true, "mm (0->99999)"), nullptr, 0,
     DS_NUMBER, 0, 13},
    {"Vehicle Width:", 1141, &CVehData::m_saVehWidth, FieldRule::Int(0, 9999, true, "mm (0->9999)"), nullptr, 0,
     DS_NUMBER, 0, 14},
    {"Vehicle Center of Gravity:", 1142, &CVehData::m_saVehCgBehindFrontAxle,
     FieldRule::Int(0, 9999, true, "mm (0->9999)"), nullptr, 0, DS_NUMBER, 0, 15},
    {"Damage Distance\nto Center of Gravity:", 1158, &CVehData::m_saVehDamageToCg,
     FieldRule::Int(-9999, 99999, true, "mm (-9999->99999)"), nullptr, 0, 0, 0, 16},
    {"Maximum Crush Distance:", 1159, &CVehData::m_saVehMaxCrush, FieldRule::Int(0, 9999, true, "mm (0->9999)"),
     nullptr, 0, DS_NUMBER, 1, 0},
    {"Steering Column Shear Capsule Separation:", 1143, &CVehData::m_saVehShearCapsule, kNone, "STRSEP", 1118, kCode,
     1, 1},
    {"Steering Column Collapse Mechanism:", 1144, &CVehData::m_saVehCollapseMechanism, kNone, "COLMEC", 1116, kCode,
     1, 2},
    {"Vehicle Modification Indicator:", 1145, &CVehData::m_saVehModIndicator, kNone, "MODIND", 1117, kCode, 1, 3},
    {"Vehicle Speed:", 1147, &CVehData::m_saVehSpeed, FieldRule::Real(0, 999.99, true, "km/hr (000.00->999.99)"),
     nullptr, 0, 0, 1, 4},
    {"Crabbed Angle:", 1148, &CVehData::m_saVehCrabbedAngle, kAngle, nullptr, 0, DS_NUMBER, 1, 5},
    {"Principal Direction of Force:", 1149, &CVehData::m_saVehPdof, kAngle, nullptr, 0, DS_NUMBER, 1, 6},
    {"Bumper Engagement:", 1150, &CVehData::m_saVehBumperEngagement, kNone, "BMPENG", 1113, kCode, 1, 7},
    {"Sill Engagement:", 1151, &CVehData::m_saVehSillEngagement, kNone, "SILENG", 1115, kCode, 1, 8},
    {"A-Pillar Engagement:", 1152, &CVehData::m_saVehAPillarEngagement, kNone, "APLENG", 1114, kCode, 1, 9},
    {"Vehicle Damage Index:", 1154, &CVehData::m_saVehDamageIndex, FieldRule::Text(0, 7, true, "see SAE J224a"),
     nullptr, 0, DS_UPPERCASE, 1, 10},
    {"Angle of Moving Test Cart:", 1153, &CVehData::m_saVehCartAngle, kAngle, nullptr, 0, DS_NUMBER, 1, 11},
    {"Vehicle Orientation\non Moving Cart:", 1155, &CVehData::m_saVehCartOrientation,
     FieldRule::Int(0, 90, true, "degrees (0-90)"), nullptr, 0, DS_NUMBER, 1, 12},
    {"Total Length of Indentation:", 1156, &CVehData::m_saVehIndentationLength,
     FieldRule::Int(0, 99999, true, "mm (0->99999)"), nullptr, 0, DS_NUMBER, 1, 13},
    {"Description of\nVehicle Modification:", 1146, &CVehData::m_saVehModDescription, FieldRule::Text(0, 70, true),
     nullptr, 0, DS_UPPERCASE, 2, 18},
    {"Vehicle Comments:", 1157, &CVehData::m_saVehComments, FieldRule::Text(0, 70, true), nullptr, 0, DS_UPPERCASE, 2,
     19},
};

// The measurement buttons: dialog, button, label and tooltip.
struct MeasureButton {
    MeasureKind kind;
    int id;
    const char* text;
    int label;
    const char* tooltip;
};
// The order sets each button's left-to-right place in the group box. PageTemplate's loop reads
// exactly three entries.
const MeasureButton kMeasureButtons[] = {
    {MeasureKind::PreTest, CVehVehPage::IDC_PRETEST, "Pretest Vehicle Measurement Data",
     CVehVehPage::IDC_PRETEST_ERROR, "Set Pretest Measurement Values"},
    {MeasureKind::PostTest, CVehVehPage::IDC_POSTTEST, "Post-test Vehicle Measurement Data",
     CVehVehPage::IDC_POSTTEST_ERROR, "Set Posttest Measurement Values"},
    {MeasureKind::Damage, CVehVehPage::IDC_DAMAGE, "Damage Profile Distances", CVehVehPage::IDC_DAMAGE_ERROR,
     "Set Damage Profile Distance Values"},
};
// Registered with the base page. PageTemplate also sets the same texts on the buttons from
// kMeasureButtons.
const PageTip kTips[] = {
    {CVehVehPage::IDC_PRETEST, "Set Pretest Measurement Values"},
    {CVehVehPage::IDC_POSTTEST, "Set Posttest Measurement Values"},
    {CVehVehPage::IDC_DAMAGE, "Set Damage Profile Distance Values"},
};

const char* const kErrorInside = "Error Inside ^";

// The code fields in the order their codes are checked when a vehicle is loaded.
const char* const kCodeCheckOrder[] = {"MAKE",   "MODEL",  "BODY",   "ENGINE", "TRANSM", "COLMEC",
                                       "MODIND", "SILENG", "APLENG", "BMPENG", "STRSEP"};

// Built once from kControls on the first call. The constructor keeps a reference, so the static
// vector has to live as long as the pages.
const std::vector<PageField<CVehData>>& VehFields()
{
    static const std::vector<PageField<CVehData>> fields = [] {
        std::vector<PageField<CVehData>> rows;
        for (const VehControl& c : kControls) {
            PageField<CVehData> row;
            row.id = c.id;
            row.rule = c.rule;
            row.array = c.array;
            row.codeTable = c.codeTable;
            // The make and model searches are the page's own; the other code fields' are the
            // protocol's.
            row.searchId = c.codeTable && c.id != CVehVehPage::IDC_MAKE && c.id != CVehVehPage::IDC_MODEL ? c.buttonId : 0;
            rows.push_back(row);
        }
        return rows;
    }();
    return fields;
}

// Dialog units of the page.
constexpr int kTop = 8;
// Row pitch: row r sits at y = 8 + 16r. For example, row 16 is at 264 and the two full-width rows
// are at 296 and 312.
constexpr int kPitch = 16;
struct ColumnPlace {
    int label, labelWidth, edit, editWidth, button;
};
// Per column: label x, label width, edit x, edit width and button x. Each button starts 4 units
// after the 80-wide edit (127 + 80 + 4 = 211, 402 + 80 + 4 = 486).
constexpr ColumnPlace kColumns[] = {{7, 118, 127, 80, 211}, {272, 128, 402, 80, 486}};
constexpr int kButtonWidth = 44;

const DlgTemplate& PageTemplate()
{
    static const DlgTemplate tmpl = [] {
        DlgTemplate t;
        t.caption = "Vehicle Info";
        t.cx = 536;
        t.cy = 395;
        std::vector<DlgItem>& items = t.items;
        const ColumnPlace& left = kColumns[0];
        items.push_back({-1, DlgKind::Static, "Test Vehicle Number:", left.label, kTop + 2, left.labelWidth, 8});
        // The vehicle number is read-only text; only the spin beside it, placed at edit + 25,
        // changes it.
        items.push_back({CVehVehPage::IDC_VEHICLE_NO, DlgKind::Edit, "", left.edit, kTop, 24, 12, DS_READONLY});
        items.push_back({CVehVehPage::IDC_SPIN, DlgKind::Custom, "", left.edit + 25, kTop, 10, 12, 0,
                         [](QWidget* parent) -> QWidget* { return new CSpinButtonCtrl(parent); }});
        for (const VehControl& c : kControls) {
            const int y = kTop + c.row * kPitch;
            const bool twoLines = std::strchr(c.label, '\n') != nullptr;
            // A two-line label starts 3 units higher and is 16 tall so it stays level with the
            // 12-tall edit; a one-line label sits 2 units lower.
            const int labelY = twoLines ? y - 3 : y + 2;
            const int labelHeight = twoLines ? 16 : 8;
            if (c.column == 2) {
                items.push_back({-1, DlgKind::Static, c.label, left.label, labelY, left.labelWidth, labelHeight});
                // The full-width edit runs from the left edit's x to the end of the right column's
                // edit, 402 + 80 − 127 = 355 units wide.
                DlgItem edit {c.id, DlgKind::Edit, "", left.edit, y, kColumns[1].edit + 80 - left.edit, 12, c.style};
                edit.tooltip = c.rule.tooltip;
                items.push_back(edit);
                continue;
            }
            const ColumnPlace& col = kColumns[c.column];
            // A label too long for one line wraps onto a second.
            const bool wraps = twoLines || std::strlen(c.label) * 4 > size_t(col.labelWidth);
            items.push_back({-1, DlgKind::Static, c.label, col.label, wraps ? y - 3 : y + 2, col.labelWidth,
                             wraps ? 16 : 8});
            DlgItem edit {c.id, DlgKind::Edit, "", col.edit, y, col.editWidth, 12, c.style};
            edit.tooltip = c.rule.tooltip;
            items.push_back(edit);
            // Only rows with a buttonId get a button, at the column's button x.
            if (c.buttonId)
                items.push_back({c.buttonId, DlgKind::Button, c.codeTable ? "Search..." : "Edit", col.button, y,
                                 kButtonWidth, 12});
        }
        // The measurement buttons, each with its error label under it.
        const int groupY = kTop + 20 * kPitch + 6;
        // groupY is 8 + 320 + 6 = 334, below the last full-width row at 312. The box is 395 − 334
        // − 4 = 57 tall, ending 4 units above the page bottom.
        items.push_back({-1, DlgKind::GroupBox, "Vehicle Measurements", 7, groupY, 522, 395 - groupY - 4});
        const int buttonWidth = 150;
        for (int i = 0; i < 3; ++i) {
            const MeasureButton& b = kMeasureButtons[i];
            // The buttons sit at x 20, 191 and 362; the last ends at 512, inside the box's right
            // edge at 529.
            const int x = 20 + i * (buttonWidth + 21);
            DlgItem button {b.id, DlgKind::Button, b.text, x, groupY + 14, buttonWidth, 14};
            button.tooltip = b.tooltip;
            items.push_back(button);
            // The error label sits 25 units in from each side of its button and stays hidden until
            // ShowErrorLabel shows it.
            items.push_back({b.label, DlgKind::Edit, "", x + 25, groupY + 31, buttonWidth - 50, 12,
                             DS_HIDDEN | DS_READONLY});
        }
        return t;
    }();
    return tmpl;
}

} // namespace

CVehVehPage::CVehVehPage()
    : CFieldPage<CVehData, CPropertyPage>(&PageTemplate(), VehFields(), kTips)
{
}

CVehVehPage::~CVehVehPage() = default;

// Null when there is no spin widget, and each caller checks for that.
CSpinButtonCtrl* CVehVehPage::Spin() const { return Item<CSpinButtonCtrl>(IDC_SPIN); }

void CVehVehPage::DoDataExchange(CDataExchange* pDX)
{
    CFieldPage::DoDataExchange(pDX);
    // Binds the three error labels and the vehicle number to members, so the page sets them
    // directly rather than through the field table.
    DDX_Control(pDX, IDC_POSTTEST_ERROR, m_editPosttestError);
    DDX_Control(pDX, IDC_PRETEST_ERROR, m_editPretestError);
    DDX_Control(pDX, IDC_DAMAGE_ERROR, m_editDamageError);
    DDX_Control(pDX, IDC_VEHICLE_NO, m_editVehicleNo);
}

BOOL CVehVehPage::OnInitDialog()
{
    CFieldPage::OnInitDialog();
    UpdateData(FALSE);
    for (const MeasureButton& b : kMeasureButtons) {
        // The kind is captured by value, so each button opens its own measurement set.
        OnClicked(b.id, [this, kind = b.kind] { OnMeasurement(kind); });
        if (auto* label = Item<QLineEdit>(b.label))
            label->setAlignment(Qt::AlignCenter);
    }
    OnClicked(IDC_SEARCH_MAKE, [this] { OnSearchMake(); });
    // The model search is handed the make field along with the model field.
    OnClicked(IDC_SEARCH_MODEL, [this] { SearchModelOfMake(IDC_MAKE, IDC_MODEL, m_tag); });
    OnClicked(IDC_EDIT_KAVRO, [this] { OnEditKavroNo(); });
    // After the field's own check of a change.
    connect(Edit(IDC_KAVRO_NO), &CNEdit::Changed, this, [this] { CheckKavroNumber(); });
    // Vehicle 1 is shown first. The spin range of 1 to 2 matches the two vehicles that SaveRecord
    // and OnKillActive handle.
    m_editVehicleNo.SetText("1");
    if (CSpinButtonCtrl* spin = Spin()) {
        spin->SetRange(1, 2);
        // OnDeltaPosSpin moves the number itself and returns 0, so this handler yields false.
        spin->OnDeltaPos = [this](int delta) { return OnDeltaPosSpin(delta) != 0; };
    }
    return TRUE;
}

BOOL CVehVehPage::SaveRecord()
{
    // Without a window there are no controls to read, so success is reported and callers carry on.
    if (!HasWindow())
        return TRUE;
    if (!m_pData)
        return FALSE;
    const int vehicle = ShownVehicle();
    // The shown number has to lie between 1 and m_nVehicleCount. With one vehicle, for example, a
    // shown 2 is refused and nothing is stored.
    if (vehicle < 1 || vehicle > m_pData->m_nVehicleCount)
        return FALSE;
    // What every control shows before it is stored, as every page's save reads it.
    UpdateData(TRUE);
    CNEdit* year = Edit(IDC_MODEL_YEAR);
    // A model year typed as "0" is stored as empty.
    if (year->GetText() == "0")
        year->SetText("");
    SaveFields(*m_pData, vehicle);
    return TRUE;
}

void CVehVehPage::LoadRecord()
{
    if (!m_pData)
        return;
    UpdateData(TRUE);
    // With a single vehicle, the display is forced to vehicle 1 before loading.
    if (m_pData->m_nVehicleCount == 1)
        m_editVehicleNo.SetText("1");
    const int vehicle = ShownVehicle();
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_edits[i]->SetText(CNEdit::StoredText((m_pData->*m_fields[i].array)[vehicle]));
    UpdateData(FALSE);
    // Without a code checker the codes are loaded but not checked.
    if (!m_pCodes)
        return;
    // Codes are checked in kCodeCheckOrder's order, not the order of kControls. A table that
    // matches no field is skipped.
    for (const char* table : kCodeCheckOrder) {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].codeTable && std::strcmp(m_fields[i].codeTable, table) == 0)
                m_pCodes->Check(*m_edits[i], table, m_tag);
        }
    }
}

BOOL CVehVehPage::ValidateAllRecords()
{
    if (!m_pData)
        return FALSE;
    // Shows each vehicle in turn and stops at the first one that fails, leaving it on screen with
    // its fault marked. With a count of 0 the loop does not run and the result is TRUE.
    for (int vehicle = 1; vehicle <= m_pData->m_nVehicleCount; ++vehicle) {
        if (!SelectVehicle(vehicle))
            return FALSE;
    }
    return TRUE;
}

BYTE& CVehVehPage::MeasurementFlag(MeasureKind kind)
{
    if (kind == MeasureKind::PreTest)
        return m_bPretestValid;
    // Any kind other than PreTest and PostTest maps to the damage flag, as it does in ErrorLabel.
    return kind == MeasureKind::PostTest ? m_bPosttestValid : m_bDamageValid;
}

CNEdit& CVehVehPage::ErrorLabel(MeasureKind kind)
{
    if (kind == MeasureKind::PreTest)
        return m_editPretestError;
    return kind == MeasureKind::PostTest ? m_editPosttestError : m_editDamageError;
}

BOOL CVehVehPage::CheckMeasurement(MeasureKind kind)
{
    BYTE& flag = MeasurementFlag(kind);
    // Checks the values stored for the shown vehicle, not anything typed in an open dialog.
    flag = CMeasureDialog::CheckStored(kind, m_pData, ShownVehicle()) ? TRUE : FALSE;
    ShowErrorLabel(flag, ErrorLabel(kind), kErrorInside);
    return flag;
}

BOOL CVehVehPage::CheckPretest() { return CheckMeasurement(MeasureKind::PreTest); }
BOOL CVehVehPage::CheckPosttest() { return CheckMeasurement(MeasureKind::PostTest); }
BOOL CVehVehPage::CheckDamage() { return CheckMeasurement(MeasureKind::Damage); }

void CVehVehPage::ShowErrorLabel(BYTE valid, CNEdit& label, const char* text)
{
    QWidget* window = label.GetWidget();
    // A valid set only hides the label; its text is left as it was.
    if (valid) {
        if (window)
            window->hide();
        return;
    }
    label.SetText(text);
    // The fault shows as the given text in red and cyan colours.
    label.SetColors(RGB(255, 0, 0), RGB(0, 255, 255));
    if (window)
        window->show();
}

void CVehVehPage::ClearPage()
{
    ClearFields();
    m_editVehicleNo.SetText("1");
    if (!HasWindow())
        return;
    // Recomputed for vehicle 1 after clearing, so the labels match the emptied data.
    CheckPretest();
    CheckPosttest();
    CheckDamage();
    UpdateData(FALSE);
}

bool CVehVehPage::AllFieldsValid()
{
    // Both checks run before their results are combined, so the KAVRO field is marked even when
    // another field fails.
    const bool fields = CFieldPage::AllFieldsValid();
    const bool kavro = CheckKavroNumber() != FALSE;
    return fields && kavro;
}

BOOL CVehVehPage::CheckKavroNumber()
{
    CNEdit* field = Edit(IDC_KAVRO_NO);
    CString number = field->GetText();
    number.Trim();
    // An empty number passes, and the field's mark is left unchanged.
    if (number.IsEmpty())
        return TRUE;
    // The trimmed text is judged by kavro::CheckNumber, and the field is marked valid or invalid
    // to match.
    const bool valid = kavro::CheckNumber(number);
    field->SetValid(valid);
    return valid ? TRUE : FALSE;
}

BOOL CVehVehPage::SelectVehicle(int vehicle)
{
    // Reads the controls first so that data exchange is current, then writes the new number and
    // pushes it to the screen before loading.
    UpdateData(TRUE);
    m_editVehicleNo.SetLong(vehicle);
    UpdateData(FALSE);
    return ShowAndCheckVehicle();
}

BOOL CVehVehPage::ShowAndCheckVehicle()
{
    LoadRecord();
    // The first failure ends the checks: the labels after it keep their state.
    const bool labels = CheckPretest() && CheckPosttest() && CheckDamage();
    if (!labels)
        return FALSE;
    // The field rules are checked only after all three measurement sets pass. A failing field is
    // brought into view by ShowBlockingField.
    if (AllFieldsValid())
        return TRUE;
    ShowBlockingField();
    return FALSE;
}

BOOL CVehVehPage::OnSetActive()
{
    SetFieldTypes();
    if (m_pData && m_pData->m_strConfiguration == "PTV") {
        // A pole test: vehicle 1 is the pole, described in the barrier information.
        m_pData->m_saVehMake.SetAtGrow(1, "32");
        m_pData->m_saVehModel.SetAtGrow(1, "05");
        m_pData->m_saVehComments.SetAtGrow(1, "The pole information also described in the barrier information");
        m_pData->m_saVehComments.SetAtGrow(2, "");
    }
    LoadRecord();
    if (CSpinButtonCtrl* spin = Spin()) {
        const int vehicle = ShownVehicle();
        // If the shown number lies outside the spin's range, the display goes back to vehicle 1.
        if (vehicle >= spin->GetLower() && vehicle <= spin->GetUpper()) {
            spin->SetPos(vehicle);
        } else {
            m_editVehicleNo.SetText("1");
            spin->SetPos(1);
        }
        // Disabled only when the test has exactly one vehicle; it stays enabled when no data is
        // attached.
        spin->EnableWindow(!m_pData || m_pData->m_nVehicleCount != 1);
    }
    CheckPretest();
    CheckPosttest();
    CheckDamage();
    AllFieldsValid();
    if (m_pData) {
        // The mute set by the test page's OnInitDialog swallows one entry's notice.
        // m_bConfigChanged is left set, so a later entry can still show the message, which then
        // clears the flag.
        if (m_pData->m_bConfigNoticeMuted) {
            m_pData->m_bConfigNoticeMuted = false;
        } else if (m_pData->m_bConfigChanged) {
            MessageBox("The test configuration has been changed,\n\rPlease check the Vehicle Information carefully.");
            m_pData->m_bConfigChanged = false;
        }
    }
    return CPropertyPage::OnSetActive();
}

BOOL CVehVehPage::OnKillActive()
{
    const int vehicle = ShownVehicle();
    // With a number other than 1 or 2, nothing is checked or saved.
    if (vehicle != 1 && vehicle != 2)
        return CPropertyPage::OnKillActive();
    CheckPretest();
    CheckPosttest();
    CheckDamage();
    AllFieldsValid();
    // The marks above do not hold the page: the shown vehicle is saved as typed.
    SaveRecord();
    if (!m_pData || m_pData->m_nVehicleCount == 1)
        return TRUE;
    // Leaving moves the display to the other vehicle, and is refused when that one fails.
    const int other = vehicle == 1 ? 2 : 1;
    if (CSpinButtonCtrl* spin = Spin())
        spin->SetPos(other);
    // For example, leaving from vehicle 1 of 2 saves 1, shows 2, and keeps the page open if
    // vehicle 2 fails its checks.
    if (!SelectVehicle(other))
        return FALSE;
    return CPropertyPage::OnKillActive();
}

int CVehVehPage::OnDeltaPosSpin(int delta)
{
    // When the save is refused, the shown vehicle stays.
    if (!SaveRecord())
        return 0;
    UpdateData(TRUE);
    const CString shown = m_editVehicleNo.GetText();
    // Only a downward step from 2 and an upward step from 1 change the number. Any other step
    // reloads and rechecks the same vehicle.
    if (shown == "2" && delta == -1)
        m_editVehicleNo.SetText("1");
    else if (shown == "1" && delta == 1)
        m_editVehicleNo.SetText("2");
    UpdateData(FALSE);
    ShowAndCheckVehicle();
    return 0;
}

void CVehVehPage::OnMeasurement(MeasureKind kind)
{
    const int vehicle = ShownVehicle();
    CMeasureDialog dialog(kind, m_pData, vehicle);
    // Only OK writes the dialog's values to the data. Its validity flag is taken either way.
    if (dialog.DoModal() == IDOK)
        dialog.SaveToData();
    BYTE& flag = MeasurementFlag(kind);
    flag = dialog.m_bValidFlag;
    ShowErrorLabel(flag, ErrorLabel(kind), kErrorInside);
}

void CVehVehPage::OnSearchMake()
{
    // The make before the search, so the callback can tell whether the chosen code differs.
    const CString before = Edit(IDC_MAKE)->GetText();
    SearchInto(IDC_MAKE, {"MAKE", m_tag}, [this, before](const CString& code, const CString&) {
        // Another make: the model of the old one no longer applies.
        if (code != before) {
            // An empty model is no wrong code: it holds nothing up, and shows so.
            Edit(IDC_MODEL)->SetText("");
            Edit(IDC_MODEL)->SetValid(true);
        }
    });
}

void CVehVehPage::OnEditKavroNo()
{
    CEditKavroNo editor(nullptr);
    editor.m_strYear = Edit(IDC_MODEL_YEAR)->GetText();
    // The editor gets the current number only when CheckKavroNumber passes, which includes an
    // empty field; otherwise it gets empty text.
    editor.m_strNumber = CheckKavroNumber() ? Edit(IDC_KAVRO_NO)->GetText() : CString();
    if (editor.DoModal() == IDOK)
        Edit(IDC_KAVRO_NO)->SetText(editor.m_strNumber);
}
