#include "vehicle/ui/VehiclePropertySheet.h"

#include "codes/ui/CodeFields.h"
#include "platform/Messages.h"
#include "platform/ui/WaitCursor.h"

namespace {

using S = CVehiclePropertySheet;

const SheetCommandRow<S> kCommands[] = {
    {ID_LOAD_INTRUSION_ONLY, &S::OnLoadIntrusionOnly},
    {ID_SAVE_INTRUSION_ONLY, &S::OnSaveIntrusionOnly},
    {ID_SAVE_INTRUSION_REPORT_ONLY, &S::OnSaveIntrusionReportOnly},
};

constexpr const char* kTag = "VEHDB";

const ImportedGrFile kImportedGrFiles[] = {{"gr1", '1'}, {"gr2", '2'}, {"gr3", '3'}, {"gr4", '4'}, {"gr5", '5'}};

} // namespace

CVehiclePropertySheet::CVehiclePropertySheet(const char* caption, ISheetOwner* owner, int selectPage)
    : CHsvdTestSheet(caption, owner, selectPage, TestKind::Vehicle, "Exit Vehicle Data Screens?")
{
    AddPages({
        {&m_TestPage, &m_TestPage},
        {&m_VehPage, &m_VehPage},
        {&m_OccPage, &m_OccPage},
        {&m_RestPage, &m_RestPage},
        {&m_BarPage, &m_BarPage},
        {&m_InstPage, &m_InstPage},
        {&m_HsvdPage, &m_HsvdPage},
        {&m_IntrPage, &m_IntrPage},
    });
    BindDataPages(m_VehData, &DbCodeFields(), kTag, m_TestPage, m_VehPage, m_BarPage, m_OccPage, m_RestPage,
                  m_InstPage);
    m_IntrPage.SetVehData(&m_VehData);
    m_IntrPage.SetCodeFields(&DbCodeFields(), kTag);
    m_HsvdPage.m_pData = &m_VehData;
    // The test page, the camera page and the intrusion page show the one test reference.
    ShareField({{kTest, CVehTestPage::IDC_TEST_REFERENCE},
                {kHsvd, CHsvdPage::IDC_TEST_REFERENCE},
                {kIntrusion, CVehIntrPage::IDC_TEST_REFERENCE}});
    m_loadFilter = "MV5 Tests (*.mv5)|*.mv5|MV4 Tests (*.mv4)|*.mv4|"
                   "MV3 Test Data (*.gr1)|*.gr1|MV3 Vehicle Data (*.gr2)|*.gr2|"
                   "MV3 Barrier Data (*.gr3)|*.gr3|MV3 Occupant Data (*.gr4)|*.gr4|"
                   "MV3 Instrumentation Data (*.gr5)|*.gr5|All (*.*)|*.*||";
    m_importedGrFiles = kImportedGrFiles;
    m_saveCheck.front = kInstrumentation;

    OnCommands<S>(this, kCommands);
    const auto intrusionPage = [](int page) { return page == kIntrusion; };
    const auto anyPoint = [this] { return m_VehData.m_IntrusionData.HasIntrusion(); };
    DeclareWriting({ID_SAVE_INTRUSION_ONLY, "ip5", "The intrusion file was not saved.", intrusionPage, anyPoint});
    DeclareWriting(
        {ID_SAVE_INTRUSION_REPORT_ONLY, "ipr", "The intrusion report was not saved.", intrusionPage, anyPoint});
    AddMenuRules({
        {ID_SAVE_INTRUSION_ONLY, [this] { return m_bIntrusionValid; }},
        {ID_SAVE_INTRUSION_REPORT_ONLY, [this] { return m_bIntrusionValid; }},
    });
    const auto written = [](bool done) { return done ? CompanionWrite::Done : CompanionWrite::Failed; };
    AddCompanion({
        CIntrusionData::Format().dataExt,
        CIntrusionData::Format().reportExt,
        [](ITestFile& read, const CString& path, const filecommit::LoadedSet& load) {
            static_cast<CVehData&>(read).ReadIntrusionCompanion(path, false, &load);
        },
        [this, written](const CString& path, CFileSet& set, std::string* bytes) {
            CIntrusionData& intrusion = m_VehData.m_IntrusionData;
            if (intrusion.HasIntrusion() && !m_IntrPage.CheckBeforeSave())
                return CompanionWrite::Stop;
            return written(intrusion.SaveIntrusionCompanion(path, &set, bytes));
        },
        [this, written](const CString& path, CFileSet& set) {
            if (!m_VehData.m_IntrusionData.HasIntrusion())
                return CompanionWrite::Done;
            return written(m_VehData.m_IntrusionData.SaveIntrusionReport(path, &set));
        },
        [this] { return m_VehData.m_IntrusionData.HasIntrusion(); },
    });
    // A vehicle test's camera and intrusion files are written also without records.
    m_bWritesEmptyCompanions = true;
    // Its report tells what the test holds, cameras and points as they are: only the files a
    // save writes for a later load are checked.
    m_bReportChecksCameras = false;
}

CVehiclePropertySheet::~CVehiclePropertySheet() { ReleasePages(); }

bool CVehiclePropertySheet::CheckMainPages()
{
    if (m_bUntouched)
        return false;
    return CheckPages({kTest, kVehicle, kOccupant, kRestraint, kBarrier, kInstrumentation}, kInstrumentation);
}

void CVehiclePropertySheet::CheckIntrusion()
{
    m_bIntrusionValid = m_VehData.m_IntrusionData.HasIntrusion() && CheckPage(kIntrusion);
}

void CVehiclePropertySheet::CheckCompanionsForSave()
{
    CHsvdTestSheet::CheckCompanionsForSave();
    CheckIntrusion();
}

bool CVehiclePropertySheet::CheckPagesForSave()
{
    m_bAllPagesValid = CheckMainPages();
    return m_bAllPagesValid;
}

void CVehiclePropertySheet::ShowIntrusion()
{
    PageProtocol(kIntrusion)->ShowRecord(m_VehData.m_IntrusionData.PointCount());
    m_TestPage.OnSetActive();
    RefreshPage(kIntrusion);
}

void CVehiclePropertySheet::ShowPages(const CString& ext)
{
    // A new test shows the record pages at their last records, a GR file the page it fills; a
    // version-5 test also sets the vehicles of its configuration.
    const bool newTest = ext == "mv5" || ext == "mv4";
    if (newTest || ext == "gr4")
        PageProtocol(kOccupant)->ShowRecord(m_VehData.m_nOccupantCount);
    if (newTest)
        PageProtocol(kRestraint)->ShowRecord(m_VehData.m_nRestraintCount);
    if (newTest || ext == "gr5")
        PageProtocol(kInstrumentation)->ShowRecord(m_VehData.m_nCurveCount);
    if (ext == "mv5" && Page(kVehicle)->HasWindow())
        m_VehData.SetVehicleCount();
    m_TestPage.OnSetActive();
    for (int index : {kVehicle, kBarrier, kOccupant, kRestraint, kInstrumentation})
        RefreshPage(index);
    if (newTest)
        ShowIntrusion();
}

void CVehiclePropertySheet::CheckPagesLoaded()
{
    CheckIntrusion();
    m_bAllPagesValid = CheckMainPages();
    if (m_bAllPagesValid)
        SetActivePage(kInstrumentation);
}

bool CVehiclePropertySheet::SavePagesForReport()
{
    // The camera and point shown are kept as typed, unchecked, so that their reports hold what
    // the pages show.
    return SavePages({kTest, kVehicle, kRestraint, kOccupant, kBarrier, kInstrumentation, kHsvd, kIntrusion});
}

void CVehiclePropertySheet::OnLoadIntrusionOnly()
{
    const auto path = AskOpenFile("Open High-Speed Video File", "MV5 Intrusion (*.ip5)|*.ip5|All Files (*.*)|*.*||");
    if (!path)
        return;
    ReadPartAlone(
        [this, &path] {
            if (!m_VehData.ReadIntrusionCompanion(*path, true))
                return false;
            PageProtocol(kIntrusion)->ShowRecord(m_VehData.m_IntrusionData.PointCount());
            return true;
        },
        {kTest, kIntrusion});
    CheckIntrusion();
}

void CVehiclePropertySheet::OnSaveIntrusionOnly() { SaveIntrusionAlone(false); }

void CVehiclePropertySheet::OnSaveIntrusionReportOnly() { SaveIntrusionAlone(true); }

void CVehiclePropertySheet::SaveIntrusionAlone(bool report)
{
    CIntrusionData& points = m_VehData.m_IntrusionData;
    if (!points.HasIntrusion())
        return;
    // The points as the page shows them, checked or not, as Save Report writes them: the data
    // file takes any point back in, and its page then shows what is wrong with it.
    m_IntrPage.SaveRecord();
    const auto path = report ? AskSaveFile("Report File", "MV5 Intrusion (*.ipr)|*.ipr||", "ipr")
                             : AskSaveFile("Export File", "MV5 Intrusion (*.ip5)|*.ip5||", "ip5");
    if (!path)
        return;
    CWaitCursor wait; // for another program's commit in the folder
    if (report)
        points.SaveIntrusionReport(*path);
    else
        points.SaveIntrusionData(*path);
}
