/*
 * Builds Qt dialogs from DlgTemplate descriptions and gives them a Win32-style control interface.
 * CreateControls makes one widget per template item, places it in dialog units measured from the
 * template's font, and records it by id. The item functions then find a widget by id and act
 * according to its widget type. The DDX_ functions move values between fields and variables in the
 * direction UpdateData picks, and a numeric field that fails stops the exchanges after it. CDialog
 * creates its controls once, then either hands itself to an installed DialogRunner or runs its own
 * loop until EndDialog.
 */
#include "platform/ui/Dialog.h"

#include "platform/CodeDb.h"
#include "platform/Codec.h"
#include "platform/ui/Screen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52-letter sample's advance divided by 26 is twice the mean letter width, and adding 1
    // before halving rounds it: an advance of 377 px gives 377 / 26 = 14, then (14 + 1) / 2 = 7.
    // Both units are at least 1, so no computed size is ever zero.
    m_avgWidth = std::max(1, (fm.horizontalAdvance(sample) / 26 + 1) / 2);
    m_height = std::max(1, fm.height());
}

QFont TemplateFont(const DlgTemplate& tmpl)
{
    // The fonts the templates were drawn with are not on Linux; the layout is computed from the
    // metrics of the font actually used, so the proportions hold.
    QFont font(QString::fromLatin1(tmpl.fontFamily ? tmpl.fontFamily : "DejaVu Sans"));
    // A template with no size, or a size of zero or less, falls back to 8 points.
    font.setPointSize(tmpl.fontPointSize > 0 ? tmpl.fontPointSize : 8);
    font.setBold(tmpl.bold);
    return font;
}

namespace {

// The typing styles of an edit. Digits only: a typed character that is not a digit is refused.
// Upper case: a typed letter arrives as its capital. Only typing is changed: what the program
// sets and what is pasted stay as they are (a lower-case comment read from a file is not
// rewritten by the next key), and the field's own check judges them.
class EditStyleFilter : public QObject {
public:
    EditStyleFilter(QObject* parent, UINT style)
        : QObject(parent)
        , m_style(style)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Shortcuts, keys with no text or with several characters, and non-printing keys such as
        // Backspace or the arrows pass untouched, so editing and Ctrl+V still work.
        if (shortcut || text.size() != 1 || !text[0].isPrint())
            return QObject::eventFilter(watched, event);
        // Returning true swallows the key. This check runs before the upper-case one, so a field
        // with both styles refuses letters outright.
        if ((m_style & DS_NUMBER) && !text[0].isDigit())
            return true;
        const QChar upper = text[0].toUpper();
        if ((m_style & DS_UPPERCASE) && upper != text[0]) {
            QKeyEvent capital(QEvent::KeyPress, key->key(), key->modifiers(), QString(upper), key->isAutoRepeat(),
                              static_cast<ushort>(key->count()));
            // The capital goes back through this filter, but it already equals its own upper case,
            // so it passes straight to the edit and does not loop.
            QCoreApplication::sendEvent(watched, &capital);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    UINT m_style;
};

// A button whose text breaks into lines to fit its width. Its text stays the template's, as
// GetDlgItemText reads it; only the drawing wraps.
class MultiLineButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = platform::ButtonLines(this).join('\n');
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

void ApplyEditStyle(QLineEdit* edit, UINT style)
{
    // The filter is parented to the edit, so Qt deletes it along with the edit.
    if (style & (DS_NUMBER | DS_UPPERCASE))
        edit->installEventFilter(new EditStyleFilter(edit, style));
}

} // namespace

// ---------------------------------------------------------------------------------------------

int platform::ButtonTextRoom(const QPushButton* button)
{
    const QStyle* style = button->style();
    // The text's room is the width less the style's button margin, a frame on each side, and, for
    // a default or auto-default button, the default indicator on each side.
    int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                  2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (button->isDefault() || button->autoDefault())
        margins += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, button);
    return button->width() - margins;
}

QStringList platform::ButtonLines(const QPushButton* button)
{
    const QStringList lines = button->text().split('\n');
    // Plain buttons only split at explicit newlines. Multi-line buttons also wrap each line
    // greedily by words.
    if (!dynamic_cast<const MultiLineButton*>(button))
        return lines;
    const QFontMetrics fm = button->fontMetrics();
    const int room = ButtonTextRoom(button);
    QStringList shown;
    for (const QString& line : lines) {
        QString current;
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
            const QString longer = current.isEmpty() ? word : current + ' ' + word;
            // A word is moved to a new line only when the line already holds a word, so a single
            // word wider than the room still gets a line of its own. With a room of 60 px, "Save
            // all files", where "Save all" is 50 px and the whole is 85 px, becomes "Save all" and
            // "files".
            if (!current.isEmpty() && fm.horizontalAdvance(longer) > room) {
                shown << current;
                current = word;
            } else {
                current = longer;
            }
        }
        // An empty source line still adds an empty entry, so blank lines keep their place.
        shown << current;
    }
    return shown;
}

QWidget* CDlgControls::GetDlgItem(int id) const
{
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

void CDlgControls::CreateControls(QWidget* host, const DlgTemplate& tmpl)
{
    // Controls are made once only. A second call would make duplicate widgets and overwrite the
    // ids.
    if (m_created)
        return;
    m_created = true;
    const QFont font = TemplateFont(tmpl);
    host->setFont(font);
    // The units are set from the font before any item is placed, since every geometry below is
    // converted through them.
    m_units = DialogUnits(font);
    if (tmpl.caption && *tmpl.caption)
        host->setWindowTitle(ToQString(CString(tmpl.caption)));
    if (tmpl.cx > 0 && tmpl.cy > 0)
        host->resize(m_units.x(tmpl.cx), m_units.y(tmpl.cy));

    for (const DlgItem& item : tmpl.items) {
        const QString text = ToQString(CString(item.text));
        QWidget* w = nullptr;
        switch (item.kind) {
        case DlgKind::Static:
        case DlgKind::Picture: {
            auto* label = new QLabel(text, host);
            // Only labels taller than 12 dialog units wrap their text.
            label->setWordWrap(item.cy > 12);
            w = label;
            break;
        }
        case DlgKind::Edit: {
            auto* edit = new QLineEdit(text, host);
            edit->setReadOnly(item.style & DS_READONLY);
            ApplyEditStyle(edit, item.style);
            w = edit;
            break;
        }
        case DlgKind::MultiEdit: {
            auto* edit = new QPlainTextEdit(text, host);
            edit->setReadOnly(item.style & DS_READONLY);
            // In a dialog Tab goes to the next control from a box of several lines too: a user
            // working by keyboard is never held in it, and no file field holds a typed tab.
            edit->setTabChangesFocus(true);
            w = edit;
            break;
        }
        case DlgKind::Button:
        case DlgKind::DefButton: {
            auto* button = (item.style & DS_MULTILINE) ? new MultiLineButton(text, host) : new QPushButton(text, host);
            // With auto-default off, focusing a button does not make it the one Enter presses:
            // only a DefButton is default. This also keeps the indicator margins out of
            // ButtonTextRoom for ordinary buttons.
            button->setAutoDefault(false);
            button->setDefault(item.kind == DlgKind::DefButton);
            button->setFlat(item.style & DS_FLAT);
            w = button;
            break;
        }
        case DlgKind::CheckBox:
            w = new QCheckBox(text, host);
            break;
        case DlgKind::Radio:
            w = new QRadioButton(text, host);
            break;
        case DlgKind::GroupBox:
            w = new QGroupBox(text, host);
            break;
        case DlgKind::ListBox:
            w = new QListWidget(host);
            break;
        case DlgKind::ComboBox:
        case DlgKind::DropList: {
            auto* combo = new QComboBox(host);
            combo->setEditable(item.kind == DlgKind::ComboBox);
            w = combo;
            break;
        }
        case DlgKind::Custom:
            // A custom item uses its factory, or an empty QWidget if it has none. A factory widget
            // with another parent is moved under the host, so it is placed and deleted with the
            // dialog.
            w = item.create ? item.create(host) : new QWidget(host);
            if (w->parentWidget() != host)
                w->setParent(host);
            break;
        }
        w->setGeometry(m_units.x(item.x), m_units.y(item.y), m_units.x(item.cx), m_units.y(item.cy));
        // The group box goes to the bottom of the stacking order, so controls inside its frame
        // stay drawn and clickable whatever their order in the template.
        if (item.kind == DlgKind::GroupBox)
            w->lower();
        if (item.tooltip)
            w->setToolTip(ToQString(CString(item.tooltip)));
        // A page's controls are made when the page is first shown: a child made inside a
        // visible window stays hidden unless it is shown itself.
        w->setVisible(!(item.style & DS_HIDDEN));
        if (item.style & DS_DISABLED)
            w->setEnabled(false);
        // Items with id -1 are made but cannot be looked up. A repeated id maps to the last item
        // made with it.
        if (item.id != -1)
            m_items[item.id] = w;
    }
}

void CDlgControls::SetDlgItemText(int id, const CString& text)
{
    QWidget* w = GetDlgItem(id);
    const QString q = ToQString(text);
    // The casts are tried in this order, and an unknown id yields a null widget that matches none,
    // so nothing is set.
    if (auto* e = dynamic_cast<QLineEdit*>(w))
        e->setText(q);
    else if (auto* p = dynamic_cast<QPlainTextEdit*>(w))
        p->setPlainText(q);
    else if (auto* l = dynamic_cast<QLabel*>(w))
        l->setText(q);
    else if (auto* b = dynamic_cast<QAbstractButton*>(w))
        b->setText(q);
    else if (auto* c = dynamic_cast<QComboBox*>(w)) {
        // A drop list selects the entry whose text equals the value exactly. When none does,
        // findText gives -1 and the selection is cleared.
        if (c->isEditable())
            c->setEditText(q);
        else
            c->setCurrentIndex(c->findText(q));
    } else if (auto* g = dynamic_cast<QGroupBox*>(w))
        g->setTitle(q);
    else if (w)
        w->setWindowTitle(q);
}

CString CDlgControls::GetDlgItemText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* e = dynamic_cast<QLineEdit*>(w))
        return FromQString(e->text());
    if (auto* p = dynamic_cast<QPlainTextEdit*>(w))
        return FromQString(p->toPlainText());
    if (auto* l = dynamic_cast<QLabel*>(w))
        return FromQString(l->text());
    if (auto* b = dynamic_cast<QAbstractButton*>(w))
        return FromQString(b->text());
    if (auto* c = dynamic_cast<QComboBox*>(w))
        return FromQString(c->currentText());
    if (auto* g = dynamic_cast<QGroupBox*>(w))
        return FromQString(g->title());
    // An unknown id reads as an empty string.
    return w ? FromQString(w->windowTitle()) : CString();
}

void CDlgControls::CheckDlgButton(int id, UINT check)
{
    if (auto* b = dynamic_cast<QAbstractButton*>(GetDlgItem(id))) {
        // The button is made checkable first, so even a push button can hold the state. Any
        // nonzero `check` counts as checked.
        b->setCheckable(true);
        b->setChecked(check != 0);
    }
}

UINT CDlgControls::IsDlgButtonChecked(int id) const
{
    auto* b = dynamic_cast<QAbstractButton*>(GetDlgItem(id));
    // An unknown id, or a widget that is not a button, reads as 0.
    return (b && b->isChecked()) ? 1 : 0;
}

void CDlgControls::ShowDlgItem(int id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

void CDlgControls::EnableDlgItem(int id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

std::function<void()> platform::AsUserAction(std::function<void()> handler)
{
    // Each call of the returned function opens a CodeDbCommandScope around the handler, and the
    // scope closes when the handler returns or throws.
    return [h = std::move(handler)] {
        platform::CodeDbCommandScope action;
        h();
    };
}

void CDlgControls::OnClicked(int id, std::function<void()> handler)
{
    // The button is the connection's context, so the connection goes with it. An id that is not a
    // button drops the handler silently.
    if (auto* b = dynamic_cast<QAbstractButton*>(GetDlgItem(id)))
        QObject::connect(b, &QAbstractButton::clicked, b, [h = platform::AsUserAction(std::move(handler))] { h(); });
}

void CDlgControls::OnChanged(int id, std::function<void()> handler)
{
    QWidget* w = GetDlgItem(id);
    // textChanged also fires when code sets the text, including through SetDlgItemText and
    // DDX_Text, so handlers run on program changes as well as typing.
    if (auto* e = dynamic_cast<QLineEdit*>(w))
        QObject::connect(e, &QLineEdit::textChanged, e, [h = platform::AsUserAction(std::move(handler))] { h(); });
    else if (auto* p = dynamic_cast<QPlainTextEdit*>(w))
        QObject::connect(p, &QPlainTextEdit::textChanged, p, [h = platform::AsUserAction(std::move(handler))] { h(); });
    else if (auto* c = dynamic_cast<QComboBox*>(w))
        QObject::connect(c, &QComboBox::editTextChanged, c, [h = platform::AsUserAction(std::move(handler))] { h(); });
}

void CDlgControls::OnSelChange(int id, std::function<void()> handler)
{
    QWidget* w = GetDlgItem(id);
    // currentIndexChanged also fires on setCurrentIndex from code, such as DDX_CBString selecting
    // an entry.
    if (auto* c = dynamic_cast<QComboBox*>(w))
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [h = platform::AsUserAction(std::move(handler))] { h(); });
    else if (auto* l = dynamic_cast<QListWidget*>(w))
        QObject::connect(l, &QListWidget::currentRowChanged, l, [h = platform::AsUserAction(std::move(handler))] { h(); });
}

// ---------------------------------------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    // Once one field has failed, later text exchanges are skipped, so only the first bad field
    // shows a box and takes focus.
    if (pDX->m_failed)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

namespace {

void FailNumber(CDataExchange* pDX, int id, const char* message)
{
    // The box is shown first, then the cursor goes to the bad field so the user can correct it,
    // and the exchange is marked failed.
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    if (QWidget* field = pDX->m_pDlgWnd->GetDlgItem(id))
        field->setFocus();
    pDX->Fail();
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    if (pDX->m_failed)
        return;
    if (pDX->m_bSaveAndValidate) {
        CString text = pDX->m_pDlgWnd->GetDlgItemText(id);
        text.Trim();
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(text, &end, 10);
        // Refuses empty text, trailing characters ("12a" leaves `end` at 'a'), overflow of long
        // (ERANGE), and values that fit a long but not an int, such as 3000000000 where long is
        // 64-bit. Surrounding spaces were trimmed, and a leading sign is accepted.
        if (text.IsEmpty() || (end && *end) || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
            FailNumber(pDX, id, "Please enter an integer.");
            return;
        }
        value = static_cast<int>(v);
    } else {
        CString text;
        text.Format("%d", value);
        pDX->m_pDlgWnd->SetDlgItemText(id, text);
    }
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    if (pDX->m_failed)
        return;
    if (pDX->m_bSaveAndValidate) {
        CString text = pDX->m_pDlgWnd->GetDlgItemText(id);
        text.Trim();
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        // isfinite refuses "inf" and "nan", which strtod accepts, and overflow such as "1e999",
        // which strtod returns as infinity.
        if (text.IsEmpty() || (end && *end) || !std::isfinite(v)) {
            FailNumber(pDX, id, "Please enter a number.");
            return;
        }
        value = v;
    } else {
        CString text;
        // %.15g shows 0.1 as "0.1" rather than its 17-digit form. A non-finite value is shown as
        // 0.
        text.Format("%.15g", std::isfinite(value) ? value : 0.0);
        pDX->m_pDlgWnd->SetDlgItemText(id, text);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    // Any nonzero value checks the box. Reading gives 0 or 1.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(pDX->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        pDX->m_pDlgWnd->CheckDlgButton(id, value ? 1 : 0);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value)
{
    auto* c = pDX->m_pDlgWnd->Item<QComboBox>(id);
    // If the id is not a combo box, nothing is exchanged either way.
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = FromQString(c->currentText());
    } else if (c->isEditable()) {
        c->setEditText(ToQString(value));
    } else {
        // Select the first entry that begins with the text, as a drop list does.
        const QString q = ToQString(value);
        int found = -1;
        for (int i = 0; i < c->count() && found < 0; ++i) {
            // Matching is by prefix and ignores case: the value "ab" among "Abc" and "abd" selects
            // index 0. An empty value selects the first entry, and no match gives -1, which clears
            // the selection.
            if (c->itemText(i).startsWith(q, Qt::CaseInsensitive))
                found = i;
        }
        c->setCurrentIndex(found);
    }
}

// ---------------------------------------------------------------------------------------------

namespace platform {
namespace {
DialogRunner& CurrentRunner()
{
    // A function-local static that starts empty, meaning dialogs run their own loop.
    // SetDialogRunner swaps in a new runner and returns the old one, so a caller can restore it.
    static DialogRunner runner;
    return runner;
}
} // namespace

DialogRunner SetDialogRunner(DialogRunner runner) { return std::exchange(CurrentRunner(), std::move(runner)); }

} // namespace platform

CDialog::CDialog(const DlgTemplate* tmpl, QWidget* parent)
    : QDialog(parent)
    , m_template(tmpl)
{
}

void CDialog::EnsureCreated()
{
    if (m_initialised)
        return;
    // The flag is set before OnInitDialog, so a second DoModal or CreateModeless neither remakes
    // the controls nor runs OnInitDialog again. The controls exist before OnInitDialog, whose
    // UpdateData needs them.
    m_initialised = true;
    if (m_template)
        CreateControls(this, *m_template);
    OnInitDialog();
}

INT_PTR CDialog::DoModal()
{
    // Clearing the result first keeps an earlier run's EndDialog from ending this one. An
    // EndDialog made in OnInitDialog sets it to 0 or more.
    m_modalResult = -1;
    EnsureCreated();
    platform::WidenForCaption(this);
    const platform::DialogRunner& runner = platform::CurrentRunner();
    // A dialog that ended itself while it was being set up is never shown.
    if (!runner && m_modalResult >= 0)
        return m_modalResult;
    // Declared before the runner or the loop, so pending untold text for the current action is
    // shown before the dialog. While it lives, repeated OK boxes are neither dropped nor recorded.
    const platform::ActionBoxes::Waiting waiting;
    if (runner)
        return runner(*this);
    // Our own loop rather than exec(): a dialog may hide itself and go on running (the chooser
    // hides while a sheet is open), and only EndDialog ends the loop.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // The check below covers an EndDialog made while show() ran: finished was emitted before
    // anything could quit the loop, so exec would never return.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    if (m_modalResult < 0)
        loop.exec(QEventLoop::DialogExec);
    // A dialog finished without EndDialog, by a plain done() or reject(), leaves the result at -1
    // and counts as IDCANCEL.
    return m_modalResult >= 0 ? m_modalResult : IDCANCEL;
}

BOOL CDialog::CreateModeless()
{
    EnsureCreated();
    platform::WidenForCaption(this);
    show();
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    // The result is stored before done(), which emits finished and quits DoModal's loop, so
    // DoModal reads it right afterwards.
    m_modalResult = result;
    done(result);
}

BOOL CDialog::OnInitDialog()
{
    // By default this fills the fields from the variables through DoDataExchange.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgControls::DoDataExchange(CDataExchange*) {}

// TRUE reads and checks the fields into variables, and FALSE writes the variables into the fields.
// The result is FALSE when any exchange failed.
BOOL CDlgControls::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx;
    dx.m_pDlgWnd = this;
    dx.m_bSaveAndValidate = bSaveAndValidate;
    DoDataExchange(&dx);
    return dx.m_failed ? FALSE : TRUE;
}

void CDialog::OnOK()
{
    // A failed check leaves the dialog open, with focus on the bad field.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

int CDialog::MessageBox(const char* text, const char* caption, UINT type)
{
    // This goes through MessageBoxA, so quiet scopes, caps, repeat dropping and the installed
    // handler all apply. A null caption becomes the application title.
    return MessageBoxA(nullptr, text, caption ? caption : kAppTitle, type);
}
