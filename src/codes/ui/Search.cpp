/*
 * A modal code-search dialog with a quick-search edit, a results list over rows that the
 * CCodeSearchList base supplies, and OK, Cancel and Clear Entry buttons. Each constructor picks
 * the base's row source, and OnInitDialog wires the controls to handlers, fills and shows the
 * rows, and may end at once. Typing selects the row QuickSearch returns, clicking a row copies one
 * of its cells into the edit, and OK or a double-click hands every cell of the selected row to
 * Choose.
 */
#include "codes/ui/Search.h"

#include "codes/ui/LookupList.h"
#include "common/ui/ListCtrlEx.h"
#include "platform/Codec.h"

#include <QLineEdit>

namespace {

// Title, width 302 and height 174, then the font and its size; the results list is a custom item
// built through CListCtrlEx::Create.
const DlgTemplate kSearchTemplate {
    "Code Search",
    302,
    174,
    "DejaVu Sans",
    8,
    false,
    {
        {IDOK, DlgKind::DefButton, "OK", 136, 8, 40, 14},
        {IDCANCEL, DlgKind::Button, "Cancel", 195, 8, 39, 14},
        // Two units wider to the left than drawn for its first font: "Clear Entry" in ours
        // needs them between the button's margins. It still ends with the list.
        {CSearch::IDC_CLEAR_ENTRY, DlgKind::Button, "Clear Entry", 254, 8, 41, 14},
        {-1, DlgKind::Static, "Quick Search:", 7, 8, 46, 8},
        {CSearch::IDC_QUICK_SEARCH, DlgKind::Edit, "", 53, 8, 81, 14},
        {CSearch::IDC_RESULTS, DlgKind::Custom, "", 7, 22, 288, 145, 0, &CListCtrlEx::Create},
    },
};

} // namespace

// The BOOL flag becomes a bool by comparing with FALSE, so any nonzero value counts as true.
CSearch::CSearch(QWidget* parent, const CString& codeName, const CString& reference, const CString& lookupKind,
                 BOOL extraKeyMode)
    : CDialog(&kSearchTemplate, parent)
    , CCodeSearchList(codeName, reference, lookupKind, extraKeyMode != FALSE)
{
}

CSearch::CSearch(QWidget* parent, const CString& codeName, const CString& reference, const CStringArray* externalCodes)
    : CDialog(&kSearchTemplate, parent)
    , CCodeSearchList(codeName, reference, externalCodes)
{
}

CSearch::CSearch(QWidget* parent, const CString& lookupKind, const CStringArray* array1, const CStringArray* array2,
                 const CStringArray* array3, const CStringArray* array4)
    : CDialog(&kSearchTemplate, parent)
    , CCodeSearchList(lookupKind, array1, array2, array3, array4)
{
}

void CSearch::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CLEAR_ENTRY, m_btnClearEntry);
    m_listResults = Item<CListCtrlEx>(IDC_RESULTS);
    m_editQuickSearch = Item<QLineEdit>(IDC_QUICK_SEARCH);
}

void CSearch::Tell(const CString& text) { MessageBox(text); }

// Handlers are connected before Fill, and a double-click on a row takes the OK path. FALSE is
// returned because focus may already have been placed on the quick-search edit. When EndsAtOnce
// holds, the dialog closes with IDOK straight away.
BOOL CSearch::OnInitDialog()
{
    CDialog::OnInitDialog();
    OnClicked(IDOK, [this] { OnOK(); });
    OnClicked(IDCANCEL, [this] { OnCancel(); });
    OnClicked(IDC_CLEAR_ENTRY, [this] { OnClearEntry(); });
    OnChanged(IDC_QUICK_SEARCH, [this] { OnChangeQuickSearch(); });
    CListCtrlEx* list = GetList();
    QObject::connect(list, &QAbstractItemView::clicked, list, [this] { OnClickList(); });
    QObject::connect(list, &CListCtrlEx::ItemDoubleClicked, list, [this] { OnOK(); });

    Fill();
    if (!Caption().IsEmpty())
        setWindowTitle(ToQString(Caption()));
    if (FocusOnQuickSearch())
        GetQuickSearchEdit()->setFocus();

    ShowLookupRows(list, 5, Columns(), Rows());
    if (EndsAtOnce())
        EndDialog(IDOK);
    return FALSE;
}

void CSearch::OnChangeQuickSearch()
{
    // The flag set by OnClickList swallows exactly one change notification, the one its own
    // SetDlgItemText causes, and is cleared here.
    if (m_bIgnoreEditChange) {
        m_bIgnoreEditChange = false;
        return;
    }
    CListCtrlEx* list = GetList();
    std::vector<CString> column0;
    const int count = list->GetItemCount();
    column0.reserve(count);
    for (int i = 0; i < count; ++i)
        column0.push_back(list->GetItemText(i, 0));
    // Matching runs over column 0 of every list row; a negative result leaves the selection as it
    // was.
    const int row = QuickSearch(GetDlgItemText(IDC_QUICK_SEARCH), column0);
    if (row >= 0) {
        list->EnsureVisible(row);
        list->SelectItem(row);
    }
}

void CSearch::OnClickList()
{
    CListCtrlEx* list = GetList();
    const int row = list->GetSelectedItem();
    m_strCode = row >= 0 ? list->GetItemText(row, ClickColumn()) : CString();
    // Writing the code must not start a search; an unchanged text sends no change to skip.
    if (GetDlgItemText(IDC_QUICK_SEARCH) != m_strCode)
        m_bIgnoreEditChange = true;
    SetDlgItemText(IDC_QUICK_SEARCH, m_strCode);
}

// With no selected row, OK ends the dialog as if cancelled; otherwise every cell of the selected
// row goes to Choose.
void CSearch::OnOK()
{
    CListCtrlEx* list = GetList();
    const int row = list->GetSelectedItem();
    if (row < 0) {
        EndDialog(IDCANCEL);
        return;
    }
    SearchRow cells;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        cells.push_back(list->GetItemText(row, c));
    Choose(cells);
    EndDialog(IDOK);
}

// Ends with IDOK, not IDCANCEL, so the caller receives the cleared entry as a result.
void CSearch::OnClearEntry()
{
    ClearEntry();
    EndDialog(IDOK);
}
