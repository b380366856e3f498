/*
 * Property sheets are built as a parentless window holding a menu bar over a tab widget, with one
 * tab per page. Each page builds its controls only when first entered. Programmatic page changes
 * go through SetActivePage and Create, and user clicks on a tab go through OnTabChanged. Each path
 * runs the old page's OnKillActive, then EnsureCreated and OnSetActive on the new one, and
 * m_switching keeps the tab widget's own signal from re-running that sequence. Record pages keep a
 * 1-based shown index and a count, and save the shown record before any move. A process-wide event
 * filter tracks whether Enter is down so record buttons can ignore clicks made while it is.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/CodeDb.h"
#include "platform/Codec.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Follows the Enter key for the whole application: the state the platform's key-state query
// gives, which a widget's own events cannot tell once the focus has moved.
class EnterKeyWatch : public QObject {
public:
    // Set by any Return or Enter press; cleared by a release that is not auto-repeat, or by any
    // change of active window.
    bool m_down = false;

protected:
    // Only observes: every event is handed on to QObject::eventFilter, so nothing is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Holding the key makes Qt send auto-repeat release and press pairs, so skipping
                // auto-repeat releases keeps the flag set for as long as the key is held.
                if (event->type() == QEvent::KeyPress)
                    m_down = true;
                else if (!key->isAutoRepeat())
                    m_down = false;
            }
            break;
        }
        case QEvent::ApplicationDeactivate:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // A release that goes to another program never reaches us, nor one that follows a
            // dialog closed by the press itself (a file dialog confirmed with Enter): the key
            // is taken as up whenever the active window changes.
            m_down = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The filter is made on first call, owned by qApp and installed application-wide; the QPointer
// drops to null if it is deleted, and a later call makes a new one. Before a QApplication exists
// it returns nullptr.
EnterKeyWatch* EnterWatch()
{
    static QPointer<EnterKeyWatch> watch;
    if (!watch && qApp) {
        watch = new EnterKeyWatch;
        watch->setParent(qApp);
        qApp->installEventFilter(watch);
    }
    return watch.data();
}

} // namespace

// False when no watch exists yet, so the Enter state is only known once a QApplication is running.
bool IsEnterHeldDown()
{
    const EnterKeyWatch* watch = EnterWatch();
    return watch && watch->m_down;
}

// A bound list widget is asked first, then a bound combo box; an unbound list gives 0 rows and no
// selection.
int CListBox::GetCount() const { return m_list ? m_list->count() : m_box ? m_box->count() : 0; }

int CListBox::GetCurSel() const { return m_list ? m_list->currentRow() : m_box ? m_box->currentIndex() : -1; }

void CListBox::SetCurSel(int row)
{
    // Setting the selection from the program is no user's choice: no selection-change handler.
    if (m_list) {
        const QSignalBlocker block(m_list);
        // An out-of-range row becomes -1 and selects nothing; for example, row 5 of a 5-row list
        // clears the selection.
        m_list->setCurrentRow(row >= 0 && row < m_list->count() ? row : -1);
    } else if (m_box) {
        const QSignalBlocker block(m_box);
        m_box->setCurrentIndex(row >= 0 && row < m_box->count() ? row : -1);
        // With no current index, an editable box would keep showing the old entry, so its text is
        // emptied as well.
        if (m_box->currentIndex() < 0)
            m_box->setEditText(QString());
    }
}

void CListBox::ResetContent()
{
    if (m_list) {
        const QSignalBlocker block(m_list);
        m_list->clear();
    } else if (m_box) {
        const QSignalBlocker block(m_box);
        m_box->clear();
    }
}

// Returns the new item's row, which is always the last one, or -1 when nothing is bound.
int CListBox::AddString(const CString& text)
{
    if (m_list) {
        const QSignalBlocker block(m_list);
        m_list->addItem(ToQString(text));
        return m_list->count() - 1;
    }
    if (m_box) {
        const QSignalBlocker block(m_box);
        m_box->addItem(ToQString(text));
        return m_box->count() - 1;
    }
    return -1;
}

// A count of 0 or below leaves the list empty; std::max keeps reserve from getting a negative
// size.
void CListBox::SetNumberRows(int count)
{
    QStringList rows;
    rows.reserve(std::max(count, 0));
    for (int n = 1; n <= count; ++n)
        rows.append(QString::number(n));
    if (m_list) {
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->setUniformItemSizes(true);
        m_list->addItems(rows);
    } else if (m_box) {
        const QSignalBlocker block(m_box);
        m_box->clear();
        m_box->addItems(rows);
    }
}

CString CListBox::GetText(int row) const
{
    if (m_list && row >= 0 && row < m_list->count())
        return FromQString(m_list->item(row)->text());
    if (m_box && row >= 0 && row < m_box->count())
        return FromQString(m_box->itemText(row));
    return CString();
}

void CButton::EnableWindow(bool enable)
{
    if (m_button)
        m_button->setEnabled(enable);
}

// A list that is already bound is left alone. Otherwise a combo box with the id is preferred, and
// a list widget is used only when none exists.
void DDX_Control(CDataExchange* pDX, int id, CListBox& list)
{
    if (list.GetWindow())
        return;
    if (auto* box = pDX->m_pDlgWnd->Item<QComboBox>(id))
        list.Attach(box);
    else
        list.Attach(pDX->m_pDlgWnd->Item<QListWidget>(id));
}

void DDX_Control(CDataExchange* pDX, int id, CButton& button)
{
    if (!button.GetWindow())
        button.Attach(pDX->m_pDlgWnd->Item<QPushButton>(id));
}

// Calling EnterWatch here installs the Enter filter before any page can ask IsEnterHeldDown. The
// caption comes from the argument, else from the template, else it stays empty.
CPropertyPage::CPropertyPage(const DlgTemplate* tmpl, const char* caption)
    : m_template(tmpl)
{
    EnterWatch();
    if (caption)
        m_caption = ToQString(CString(caption));
    else if (tmpl && tmpl->caption)
        m_caption = ToQString(CString(tmpl->caption));
}

QString CPropertyPage::Caption() const { return m_caption; }

// The flag is set before the controls are built, so a re-entrant call from CreateControls or
// OnInitDialog returns at once. The minimum size is applied only when the template gives both
// dimensions.
void CPropertyPage::EnsureCreated()
{
    if (m_initialised)
        return;
    m_initialised = true;
    if (m_template) {
        CreateControls(this, *m_template);
        setWindowTitle(m_caption);
        if (m_template->cx > 0 && m_template->cy > 0)
            setMinimumSize(Units().x(m_template->cx), Units().y(m_template->cy));
    }
    OnInitDialog();
}

BOOL CPropertyPage::OnInitDialog()
{
    // FALSE moves the member values into the freshly made controls.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

// Leaving the page requires UpdateData(TRUE) to succeed; FALSE here keeps the page in front.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }


int CPropertyPage::MessageBox(const char* text, const char* caption, UINT type)
{
    // No parent window; kAppTitle is used when no caption is given.
    return MessageBoxA(nullptr, text, caption ? caption : kAppTitle, type);
}

// ---------------------------------------------------------------------------------------------

CPropertySheet::CPropertySheet(const char* caption, QWidget* /*parentWnd*/, int selectPage)
    : QWidget(nullptr, Qt::Window)
    , m_firstPage(selectPage)
{
    setWindowTitle(ToQString(CString(caption)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    // currentChanged carries the user's tab picks; programmatic changes set m_switching so that
    // OnTabChanged ignores them.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
}

// Before Create, pages are only collected. After it, the tab is added at once under m_switching,
// because adding the first tab makes the tab widget emit currentChanged.
void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_created) {
        m_switching = true;
        m_tabs->addTab(page, page->Caption());
        m_switching = false;
    }
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[i] == page)
            return i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return (index >= 0 && index < GetPageCount()) ? m_pages[index] : nullptr;
}

int CPropertySheet::GetActiveIndex() const { return m_current; }

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    const int index = GetPageIndex(page);
    return index >= 0 ? SetActivePage(index) : FALSE;
}

// Before Create, only the index for Create is remembered. After it, the old page (only if its
// controls exist) may refuse; m_current is updated before the tab moves, and the new page is built
// before OnSetActive.
BOOL CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return FALSE;
    if (!m_created) {
        m_firstPage = index;
        return TRUE;
    }
    if (index == m_current)
        return TRUE;
    platform::CodeDbCommandScope action; // the page left and the page entered are one action
    if (CPropertyPage* old = GetPage(m_current); old && old->HasWindow() && !old->OnKillActive())
        return FALSE;
    m_current = index;
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    m_pages[index]->EnsureCreated();
    m_pages[index]->OnSetActive();
    return TRUE;
}

// On refusal the tab is put back under m_switching so this handler does not run again, then
// OnLeaveRefused lets the sheet explain. GetPage yields nullptr for m_current -1, so nothing is
// refused before a first page.
void CPropertySheet::OnTabChanged(int index)
{
    if (m_switching || index == m_current)
        return;
    platform::CodeDbCommandScope action; // the page left and the page entered are one action
    // The user picked another tab: the page being left may refuse.
    CPropertyPage* old = GetPage(m_current);
    if (old && old->HasWindow() && !old->OnKillActive()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_current);
        m_switching = false;
        OnLeaveRefused(m_current);
        return;
    }
    m_current = index;
    if (CPropertyPage* page = GetPage(index)) {
        page->EnsureCreated();
        page->OnSetActive();
    }
}

// A second call does nothing. Page minimum sizes use each template's own font units, so sizeHint
// in OnInitDialog already covers the largest page.
BOOL CPropertySheet::Create(QWidget* /*parentWnd*/, DWORD /*style*/, DWORD /*exStyle*/)
{
    if (m_created)
        return TRUE;
    platform::CodeDbCommandScope action; // opening a sheet is one action, whoever opens it
    m_created = true;
    m_switching = true;
    for (CPropertyPage* page : m_pages) {
        // The sheet is as large as its largest page from the start: a page made later must
        // neither be cut off nor make the window jump.
        if (const DlgTemplate* tmpl = page->m_template; tmpl && tmpl->cx > 0 && tmpl->cy > 0) {
            const DialogUnits units(TemplateFont(*tmpl));
            page->setMinimumSize(units.x(tmpl->cx), units.y(tmpl->cy));
        }
        m_tabs->addTab(page, page->Caption());
    }
    m_switching = false;
    OnInitDialog();
    // An out-of-range selectPage falls back to page 0; for example, 3 with two pages enters page
    // 0. With no pages, nothing is entered and m_current stays -1.
    const int first = GetPage(m_firstPage) ? m_firstPage : 0;
    if (CPropertyPage* page = GetPage(first)) {
        m_current = first;
        m_switching = true;
        m_tabs->setCurrentIndex(first);
        m_switching = false;
        page->EnsureCreated();
        page->OnSetActive();
    }
    show();
    return TRUE;
}

// Only hides: the pages, m_current and m_created stay as they were.
BOOL CPropertySheet::DestroyWindow()
{
    hide();
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    // As large as the largest page, as far as the screen allows.
    platform::FitOnDesktop(this, sizeHint());
    return TRUE;
}

void CPropertySheet::OnClose() { DestroyWindow(); }

// The close is ignored so Qt never closes the window itself; OnClose decides, and by default it
// hides the sheet.
void CPropertySheet::closeEvent(QCloseEvent* event)
{
    // The close box asks first; whatever follows is the sheet's own decision.
    event->ignore();
    OnClose();
}

// ---------------------------------------------------------------------------------------------

void CRecordPage::NextRecord(const char* saveError)
{
    // When the last record is shown (index equals count, including 0 of 0), the record is appended
    // rather than moved; AfterNext runs only when something changed.
    if (IsEnterHeldDown())
        return;
    const bool moved = m_nRecordIndex == m_nRecordCount ? AddRecord(saveError) : MoveToRecord(m_nRecordIndex + 1, saveError);
    if (moved)
        AfterNext();
}

bool CRecordPage::PreviousRecord(const char* saveError)
{
    // On the first record or on none there is nothing to do, which is reported as success.
    if (IsEnterHeldDown() || m_nRecordIndex <= 1)
        return true;
    return MoveToRecord(m_nRecordIndex - 1, saveError);
}

bool CRecordPage::MoveToRecord(int record, const char* saveError)
{
    // With no record shown nothing is saved. The clamp keeps the index in 1..count, or 0 when
    // empty; for example, record 7 of 5 shows 5.
    if (m_nRecordIndex != 0 && !SaveRecord()) {
        if (saveError)
            MessageBox(saveError);
        return false;
    }
    m_nRecordIndex = std::clamp(record, m_nRecordCount > 0 ? 1 : 0, m_nRecordCount);
    LoadRecord();
    return true;
}

bool CRecordPage::AddRecord(const char* saveError)
{
    // With nothing typed on an empty page, it falls through and appends without saving.
    if (m_nRecordIndex == 0) {
        // Typing on a page without records is record 1: it is shown rather than left behind.
        if (TakeTypingAsFirstRecord()) {
            SaveRecord();
            LoadRecord();
            return true;
        }
    } else if (!SaveRecord()) {
        if (saveError)
            MessageBox(saveError);
        return false;
    }
    AppendRecord();
    LoadRecord();
    return true;
}

// The count rises first, so the new record's number is the new count; it is not loaded here.
int CRecordPage::AppendRecord()
{
    ++m_nRecordCount;
    m_nRecordIndex = m_nRecordCount;
    NewRecord();
    return m_nRecordCount;
}

bool CRecordPage::TakeTypingAsFirstRecord()
{
    if (!HasWindow() || m_nRecordIndex != 0 || m_nRecordCount != 0 || !FieldsTyped())
        return false;
    m_nRecordCount = 1;
    m_nRecordIndex = 1;
    NewRecord();
    return true;
}

// Example: with 3 records, deleting 3 leaves a count of 2 and shows 2. Deleting 2 with
// m_bDeleteShowsNext shows the former record 3, now 2. Deleting the only record leaves 0 and 0.
void CRecordPage::DeleteRecord()
{
    if (IsEnterHeldDown() || m_nRecordIndex == 0)
        return;
    const int removed = m_nRecordIndex;
    --m_nRecordCount;
    RemoveRecord(removed);
    m_nRecordIndex = m_bDeleteShowsNext && removed <= m_nRecordCount ? removed : removed - 1;
    // Deleting record 1 without m_bDeleteShowsNext gives index 0; record 1 is shown instead while
    // any remain.
    if (m_nRecordIndex == 0 && m_nRecordCount > 0)
        m_nRecordIndex = 1;
    LoadRecord();
}

// Row n-1 shows record n; with no records, row 0 is out of range, and SetCurSel then clears the
// selection.
void CRecordPage::RefreshRecordList(CListBox& list)
{
    if (list.GetCount() != m_nRecordCount)
        list.SetNumberRows(m_nRecordCount);
    list.SetCurSel(m_nRecordIndex > 0 ? m_nRecordIndex - 1 : 0);
}

// Row -1 (no selection) moves nothing; it only stores the shown fields.
void CRecordPage::OnRecordListSelChange(CListBox& list)
{
    const int row = list.GetCurSel();
    if (row < 0) {
        if (m_nRecordIndex != 0)
            SaveRecord();
        return;
    }
    ShowListedRecord(list, row + 1);
}

bool CRecordPage::ShowListedRecord(CListBox& list, int record)
{
    if (MoveToRecord(record))
        return true;
    // Record 1 and no record both map to row 0.
    list.SetCurSel(m_nRecordIndex > 1 ? m_nRecordIndex - 1 : 0);
    return false;
}

// Example: 3 records with record 2 shown, and skipShown, comeBack and judgeStored all set. Records
// 1 and 3 are loaded only if StoredRecordValid rejects them, then record 2 is reloaded. Without
// comeBack the last record is always loaded, so the page ends on it.
bool CRecordPage::CheckRecords(const std::function<bool(int record)>& check, bool skipShown, bool comeBack,
                               bool judgeStored)
{
    const int shown = m_nRecordIndex;
    for (int n = 1; n <= m_nRecordCount; ++n) {
        if (skipShown && n == shown)
            continue;
        if (judgeStored && (comeBack || n < m_nRecordCount) && StoredRecordValid(n))
            continue;
        m_nRecordIndex = n;
        LoadRecord();
        if (!check(n))
            return false;
    }
    if (comeBack) {
        m_nRecordIndex = shown;
        LoadRecord();
    }
    return true;
}

bool CRecordPage::SaveAndValidateAll()
{
    // A record that cannot be stored as shown is not left: showing another would put the stored
    // text over what was typed.
    if (!IsPageValid() || !SaveRecord())
        return false;
    // The other records were just judged, so the shown record (already checked above) is simply
    // reloaded from storage.
    if (m_bRecordsJustJudged) {
        LoadRecord();
        return true;
    }
    // The shown record was checked and stored above, so it is skipped; the walk returns to it
    // afterwards.
    return CheckRecords([this](int) { return IsPageValid() != FALSE; }, true, true, true);
}

bool CRecordPage::ValidateAllRecords()
{
    // Every record is shown and checked, and the last one stays shown when all pass.
    return CheckRecords([this](int) { return IsPageValid() != FALSE; }, false, false);
}
