#include "common/ui/HsvdTestSheet.h"

#include "common/WholeFile.h"
#include "platform/Messages.h"
#include "platform/ui/WaitCursor.h"

namespace {

using S = CHsvdTestSheet;

// The rows every sheet with cameras has; the handlers are the kind's through the virtual calls.
const SheetCommandRow<S> kCommands[] = {
    {ID_LOAD_TEST, &S::OnLoadTest},
    {ID_SAVE_TEST, &S::OnSaveTest},
    {ID_SAVE_REPORT, &S::OnSaveReport},
    {ID_LOAD_HSVD_ONLY, &S::OnLoadHsvdOnly},
    {ID_SAVE_HSVD_ONLY, &S::OnSaveHsvdOnly},
    {ID_SAVE_HSVD_REPORT_ONLY, &S::OnSaveHsvdReportOnly},
    {ID_FILE_PRINT, &S::PrintFileCommand},
    {ID_CLEAR_ALL_PAGES, &S::OnClearAllPages},
};

// Commands only some kinds have (intrusion points, whole-test undo): grayed where the kind has
// no handler for them.
const int kKindOnlyCommands[] = {
    ID_LOAD_INTRUSION_ONLY, ID_SAVE_INTRUSION_ONLY, ID_SAVE_INTRUSION_REPORT_ONLY, ID_UNDO_ALL_PAGES, ID_REDO_ALL_PAGES,
};

} // namespace

CHsvdTestSheet::CHsvdTestSheet(const char* caption, ISheetOwner* owner, int selectPage, TestKind kind,
                               const char* question)
    : CTestSheet(caption, owner, selectPage, kind, question)
{
    OnCommands<S>(this, kCommands);
    std::vector<MenuRule> rules = {
        {ID_SAVE_TEST, [this] { return !m_bUntouched; }},
        {ID_SAVE_HSVD_ONLY, [this] { return m_bHsvdValid; }},
        {ID_SAVE_HSVD_REPORT_ONLY, [this] { return m_bHsvdValid; }},
    };
    for (int id : kKindOnlyCommands)
        rules.push_back({id, [this, id] { return HasCommand(id); }});
    AddMenuRules(std::move(rules));
    // The camera commands write the cameras alone, and nothing without a camera.
    const auto cameraPage = [this](int page) { return page == HsvdIndex(); };
    const auto anyCamera = [this] { return HsvdData().HasHsvd(); };
    DeclareWriting({ID_SAVE_HSVD_ONLY, "hs5", kHsvdNotSaved, cameraPage, anyCamera});
    DeclareWriting({ID_SAVE_HSVD_REPORT_ONLY, "hsr", kHsvdReportNotSaved, cameraPage, anyCamera});
    AddCompanion({
        CHighSpeedVideoData::Format().dataExt,
        CHighSpeedVideoData::Format().reportExt,
        [](ITestFile& read, const CString& path, const filecommit::LoadedSet& load) {
            read.Cameras()->ReplaceHsvdFromFile(path, false, &load);
        },
        [this](const CString& path, CFileSet& set, std::string* bytes) { return SaveCameras(path, set, bytes); },
        [this](const CString& path, CFileSet& set) {
            if (!HsvdData().HasHsvd() || !CamerasForReport())
                return CompanionWrite::Done;
            return HsvdData().SaveHsvdReport(path, &set) ? CompanionWrite::Done : CompanionWrite::Failed;
        },
        [this] { return HsvdData().HasHsvd(); },
    });
}

CHsvdTestSheet::~CHsvdTestSheet() = default;

BOOL CHsvdTestSheet::OnInitDialog()
{
    const BOOL result = CTestSheet::OnInitDialog();
    if (int* option = CurveCheckOption())
        *option = m_nCheckCurves;
    return result;
}

void CHsvdTestSheet::OfferEmptyUndoRedo()
{
    for (int id : {ID_UNDO_ALL_PAGES, ID_REDO_ALL_PAGES})
        OnCommand(id, [] {});
}

void CHsvdTestSheet::ShowLoaded(const CString& ext)
{
    ShowPages(ext);
    if (ext == "mv5" || ext == "mv4")
        ShowCameras();
    else
        RefreshPage(HsvdIndex()); // the test reference an import may have brought
}

void CHsvdTestSheet::CheckLoaded()
{
    // The camera check after a load sets the menu state only: a camera page it had to make for
    // the check does not stay in front of the page the user was on.
    const int active = GetActiveIndex();
    CheckHsvd();
    SetActivePage(active);
    CheckPagesLoaded();
}

void CHsvdTestSheet::ShowCameras()
{
    m_HsvdPage.m_nRecordCount = m_HsvdPage.m_nRecordIndex = HsvdData().CameraCount();
    Page(0)->OnSetActive();
    RefreshPage(HsvdIndex());
}

bool CHsvdTestSheet::CheckHsvd()
{
    m_bHsvdValid = HsvdData().HasHsvd() && CheckPage(HsvdIndex());
    return m_bHsvdValid;
}

bool CHsvdTestSheet::CheckCamerasBeforeSave(const char* illegal)
{
    if (m_HsvdPage.HasWindow())
        m_HsvdPage.SaveRecord();
    if (CheckPage(HsvdIndex()))
        return true;
    m_HsvdPage.ShowBlockingField();
    AfxMessageBox(illegal);
    return false;
}

CTestSheet::CompanionWrite CHsvdTestSheet::SaveCameras(const CString& path, CFileSet& set, std::string* bytes)
{
    CHighSpeedVideoData& data = HsvdData();
    if (data.HasHsvd() && !CheckCamerasBeforeSave(m_camerasIllegal))
        return CompanionWrite::Stop;
    return data.SaveHsvdCompanion(path, &set, bytes) ? CompanionWrite::Done : CompanionWrite::Failed;
}

void CHsvdTestSheet::OnLoadHsvdOnly()
{
    const auto path = AskOpenFile("Open High-Speed Video File", m_hsvdOpenFilter);
    if (!path)
        return;
    ReadPartAlone(
        [this, &path] {
            // Read as a set of one here, not by the reader, so that the sheet knows the bytes it
            // showed.
            filecommit::LoadedSet load;
            TellLoaded(load.Read({*path}, false));
            const TestFileResult read = HsvdData().ReplaceHsvdFromFile(*path, true, &load);
            if (!read) {
                Tell(read);
                return false;
            }
            NoteShownFile(*path, load.Files().front().bytes);
            m_HsvdPage.m_nRecordCount = m_HsvdPage.m_nRecordIndex = HsvdData().CameraCount();
            return true;
        },
        {0, HsvdIndex()});
    CheckHsvd();
}

std::optional<CString> CHsvdTestSheet::AskHsvdDataPath()
{
    return AskSaveFile("Export File", "MV5 HSVD (*.hs5)|*.hs5||", "hs5");
}

std::optional<CString> CHsvdTestSheet::AskHsvdReportPath()
{
    return AskSaveFile("Report File", "MV5 HSVD (*.hsr)|*.hsr||", "hsr");
}

void CHsvdTestSheet::OnSaveHsvdOnly()
{
    if (!HsvdData().HasHsvd() || !CheckCamerasBeforeSave(kIllegalCameras))
        return;
    if (const auto path = AskHsvdDataPath()) {
        CWaitCursor wait; // for another program's commit in the folder
        std::string bytes;
        if (HsvdData().SaveHsvdData(*path, nullptr, &bytes))
            NoteShownFile(*path, bytes);
    }
}

bool CHsvdTestSheet::CamerasForReport()
{
    if (m_bReportChecksCameras)
        return CheckCamerasBeforeSave(kIllegalCameras);
    m_HsvdPage.SaveRecord();
    return true;
}

void CHsvdTestSheet::OnSaveHsvdReportOnly()
{
    if (!HsvdData().HasHsvd() || !CamerasForReport())
        return;
    if (const auto path = AskHsvdReportPath()) {
        CWaitCursor wait;
        HsvdData().SaveHsvdReport(*path);
    }
}
