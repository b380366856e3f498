/*
 * A curve-check panel for a record page: it wires the check, view and find-next buttons and the
 * first point, last point and time step edits to handlers. Each handler builds a CCurveReview from
 * the host's state, then runs the check or walks its findings, and paints the hint and point edits
 * by what each finding record says. The Host bundles callbacks for the check state, the shown
 * channel, showing a channel, saving the shown typing, readiness and writing the controls. Connect
 * must run before clicks reach the handlers, and OnInitDialog puts the panel in check mode with
 * the checked flag cleared.
 */
#include "common/ui/CurveCheckPanel.h"

#include "common/ui/CurveInfoError.h"
#include "platform/Codec.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WaitCursor.h"

// The host keeps pointers to `page` and `ready`, so both must outlive it.
CCurveCheckPanel::Host CCurveCheckPanel::RecordPageHost(CRecordPage& page, std::function<CurveCheckState()> state,
                                                        const bool& ready)
{
    CRecordPage* p = &page;
    const bool* isReady = &ready;
    return {std::move(state), [p] { return p->m_nRecordIndex; },
            [p](int channel) {
                // A finding may name a channel deleted since the check.
                if (channel >= 1 && channel <= p->m_nRecordCount)
                    p->m_nRecordIndex = channel;
                // Reloads the record even when `channel` is out of range, so the shown record is
                // shown again.
                p->LoadRecord();
            },
            [p] { p->SaveRecord(); }, [isReady] { return *isReady; }, [p] { p->UpdateData(FALSE); }};
}

CCurveCheckPanel::CCurveCheckPanel(CDlgControls& page, Controls controls, Host host, Style style)
    : m_page(page), m_controls(controls), m_host(std::move(host)), m_style(style)
{
}

void CCurveCheckPanel::SetHint(const char* text)
{
    if (m_controls.hint)
        m_controls.hint->SetText(text);
}

// A disabled edit keeps its colors. An agreeing edit is set back to normal only when its own
// validity holds, so an invalid-field color is not cleared here.
void CCurveCheckPanel::PaintPoint(CNEdit* edit, bool agrees)
{
    if (!edit)
        return;
    QWidget* w = edit->GetWidget();
    if (w && !w->isEnabled())
        return;
    if (!agrees)
        edit->ShowInvalidColors();
    else if (edit->IsValid())
        edit->ShowNormalColors();
}

void CCurveCheckPanel::Connect()
{
    m_page.OnClicked(m_controls.checkButton, [this] { OnCheckCurve(); });
    m_page.OnClicked(m_controls.viewButton, [this] { OnViewCurve(); });
    m_page.OnClicked(m_controls.findNextButton, [this] { OnFindNextError(); });
    for (CNEdit* edit : {m_controls.firstPoint, m_controls.lastPoint, m_controls.timeStep}) {
        if (edit)
            QObject::connect(edit, &CNEdit::Changed, edit, [this] { RecheckChannelCurve(); });
    }
    if (CNEdit* hint = m_controls.hint) {
        QObject::connect(hint, &CNEdit::Changed, hint, [hint] {
            if (QWidget* line = hint->GetWidget())
                line->setToolTip(ToQString(hint->GetText()));
        });
    }
}

void CCurveCheckPanel::OnInitDialog()
{
    m_page.ShowDlgItem(m_controls.findNextButton, false);
    ShowCurveButtons(true);
    // Without a state callback the default state is used, and its checked pointer may be null.
    CurveCheckState state = m_host.state ? m_host.state() : CurveCheckState {};
    if (state.checked)
        *state.checked = false;
}

void CCurveCheckPanel::ShowCurveButtons(bool checkMode)
{
    m_page.ShowDlgItem(m_controls.checkButton, checkMode);
    m_page.ShowDlgItem(m_controls.viewButton, !checkMode);
    SetHint(checkMode ? kCheckModeHint : kViewModeHint);
    if (m_controls.hint)
        m_controls.hint->ShowAltColors();
}

void CCurveCheckPanel::OnCheckCurve()
{
    const CurveCheckState state = m_host.state ? m_host.state() : CurveCheckState {};
    // An unbound state has nothing to check, so the click does nothing.
    if (!state.IsBound())
        return;
    // What is typed on the shown channel is the channel's: the check compares it with its curve,
    // and a finding shown on another channel, or this one reloaded, does not lose it.
    if (m_host.saveShown)
        m_host.saveShown();
    *state.option = 1;
    CCurveReview review(state);
    // The check runs only when the state is not yet checked; otherwise the existing findings are
    // reviewed again.
    if (!*state.checked) {
        bool found;
        {
            CWaitCursor wait;
            found = review.RunCheck();
        }
        // A check that found something switches to view mode and shows the finding of the channel
        // on screen.
        if (found) {
            m_page.ShowDlgItem(m_controls.findNextButton, false);
            ShowCurveButtons(false);
            ShowRecordCurveError(m_host.shownChannel());
        }
    }
    // FindNextCurveError(0) gives true only when a result exists but no finding is found from the
    // start, which is what the "all match" hint reports.
    if (!review.HasFindings()) {
        SetHint(kNoCurveFound);
        if (m_controls.hint)
            m_controls.hint->ShowNormalColors();
    } else if (FindNextCurveError(0)) {
        SetHint(kAllMatch);
        if (m_controls.hint)
            m_controls.hint->ShowNormalColors();
    }
}

void CCurveCheckPanel::OnViewCurve()
{
    const CurveCheckState state = m_host.state ? m_host.state() : CurveCheckState {};
    CCurveReview review(state);
    if (!review.HasResult())
        return;
    if (!review.HasFindings()) {
        m_page.ShowDlgItem(m_controls.viewButton, false);
        return;
    }
    CCurveInfoError dlg;
    dlg.SetErrorList(state.errors);
    dlg.DoModal();
}

// Gives false when there is no result or when a finding was shown; true when the search from
// `start` finds none.
bool CCurveCheckPanel::FindNextCurveError(int start)
{
    const CCurveReview review = Review();
    if (!review.HasResult())
        return false;
    const int position = review.FindNext(start);
    if (position < 0)
        return true;
    // A finding that names no channel is shown over the channel on screen.
    if (const int channel = review.ChannelOf(position); channel > 0)
        m_host.showChannel(channel);
    const CurveErrorRecord& record = *review.RecordAt(position);
    ShowCurveErrorText(position);
    PaintPoint(m_controls.firstPoint, record.m_bNfpOk);
    PaintPoint(m_controls.lastPoint, record.m_bNlpOk);
    PaintPoint(m_controls.timeStep, record.m_bDelOk);
    return false;
}

void CCurveCheckPanel::OnFindNextError()
{
    const CCurveReview review = Review();
    const int shown = m_host.shownChannel();
    if (m_host.saveShown)
        m_host.saveShown();
    // The search starts where FindNextStart puts it for the shown channel; true means no finding
    // is left.
    if (review.IsOn() && FindNextCurveError(review.FindNextStart(shown))) {
        if (m_style.noErrorsOnNormal && m_controls.hint)
            m_controls.hint->ShowNormalColors();
        SetHint(kNoErrorsInRecords);
    }
    // Shows again whatever channel is now shown, which may have changed during the search.
    m_host.showChannel(m_host.shownChannel());
    m_page.ShowDlgItem(m_controls.findNextButton, false);
}

// Gives false only when the shown channel's finding is a mismatch; true when the review is off,
// has no findings, or this channel has none.
bool CCurveCheckPanel::ShowRecordCurveError(int channel)
{
    const CCurveReview review = Review();
    if (!review.IsOn())
        return true;
    if (!review.HasFindings()) {
        SetHint(kNoErrorInRecord);
        if (m_controls.hint)
            m_controls.hint->SetColors(m_style.noErrorText, m_style.noErrorBack);
        return true;
    }
    const int position = review.PositionOf(channel);
    const CurveErrorRecord* record = review.RecordAt(position);
    if (record && CCurveReview::HasFinding(*record)) {
        ShowCurveErrorText(position);
        PaintPoint(m_controls.firstPoint, record->m_bNfpOk);
        PaintPoint(m_controls.lastPoint, record->m_bNlpOk);
        PaintPoint(m_controls.timeStep, record->m_bDelOk);
        return !CCurveReview::IsMismatch(*record);
    }
    // A channel without a finding clears the hint and paints all three point edits as agreeing.
    SetHint("");
    if (m_controls.hint)
        m_controls.hint->ShowNormalColors();
    PaintPoint(m_controls.firstPoint, true);
    PaintPoint(m_controls.lastPoint, true);
    PaintPoint(m_controls.timeStep, true);
    return true;
}

void CCurveCheckPanel::ShowCurveErrorText(int position)
{
    const CCurveReview review = Review();
    const CurveErrorRecord* record = review.RecordAt(position);
    const std::string text = record ? CCurveReview::FindingText(*record) : std::string();
    SetHint(text.c_str());
    if (!m_controls.hint)
        return;
    // An empty finding text paints the hint in valid colors, and any text paints it invalid.
    if (text.empty())
        m_controls.hint->ShowValidColors();
    else
        m_controls.hint->ShowInvalidColors();
}

void CCurveCheckPanel::RecheckChannelCurve()
{
    CCurveReview review = Review();
    // Runs on each change of a point edit, but only when the review is on, the host is ready and
    // findings exist.
    if (!review.IsOn() || !m_host.ready() || !review.HasFindings())
        return;
    const int channel = m_host.shownChannel();
    auto text = [](const CNEdit* edit) { return edit ? edit->GetText() : CString(); };
    const int position =
        review.Recheck(channel, text(m_controls.firstPoint), text(m_controls.lastPoint), text(m_controls.timeStep));
    // A channel without a curve file has nothing to be compared with.
    if (position < 0)
        return;
    const CurveErrorRecord& record = *review.RecordAt(position);
    CNEdit* hint = m_controls.hint;
    // Once the record no longer mismatches, find-next is offered again.
    if (!CCurveReview::IsMismatch(record)) {
        PaintPoint(m_controls.firstPoint, true);
        PaintPoint(m_controls.lastPoint, true);
        if (hint)
            hint->ShowNormalColors();
        m_page.ShowDlgItem(m_controls.findNextButton, true);
    } else if (hint) {
        // A hint that asks for a click keeps its alternate colors rather than turning invalid.
        if (hint->GetText().Find("Please click") >= 0)
            hint->ShowAltColors();
        else
            hint->ShowInvalidColors();
    }
    PaintPoint(m_controls.firstPoint, record.m_bNfpOk);
    PaintPoint(m_controls.lastPoint, record.m_bNlpOk);
    PaintPoint(m_controls.timeStep, record.m_bDelOk);
    // Taken from the rechecked record before the controls are written and saved.
    const bool stillFaulty = !record.m_bNfpOk || !record.m_bNlpOk || !record.m_bDelOk;

    ShowCurveErrorText(position);
    // An empty finding text while the channel number is below the finding count invites a click on
    // find-next.
    if (hint && hint->GetText().IsEmpty() && channel < review.FindingCount()) {
        SetHint(kClickFindNext);
        hint->ShowAltColors();
    }
    if (m_host.writeControls)
        m_host.writeControls();
    if (m_host.saveShown)
        m_host.saveShown();
    // A record still wrong in any of the three values moves on to the next finding from its
    // position.
    if (stillFaulty)
        FindNextCurveError(position);
    m_host.showChannel(m_host.shownChannel());
}
