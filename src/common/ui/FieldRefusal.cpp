/*
 * Builds the words of a message that refuses a user's request because of one field on a dialog
 * page. FieldLabel finds the text the user reads for a control by where the template's items sit:
 * a static text to its left on the same row, or else one just above it. For a row label that names
 * several fields, it also adds the column caption above. UnstorableCause, or kNotValidCause, gives
 * the reason; FieldProblem joins the page caption, label and reason, and TellRefusal shows that
 * under the line saying what was not done.
 */
#include "common/ui/FieldRefusal.h"

#include "platform/Messages.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsField(std::span<const int> fields, int id)
{
    return std::find(fields.begin(), fields.end(), id) != fields.end();
}

// A label is a static item whose text is present and not empty.
bool IsLabel(const DlgItem& item) { return item.kind == DlgKind::Static && item.text && *item.text; }

// Vertical spans must overlap strictly: an item at y=10, cy=8 and one at y=18 only touch, so they
// are not on the same row.
bool SameRow(const DlgItem& a, const DlgItem& b) { return a.y < b.y + b.cy && b.y < a.y + a.cy; }

bool SameColumn(const DlgItem& a, const DlgItem& b) { return a.x < b.x + b.cx && b.x < a.x + a.cx; }

// What the user reads of a label: one line, no mnemonic, no closing ':'.
CString LabelText(const char* text)
{
    CString words;
    for (const char* c = text; *c; ++c) {
        if (*c == '&')
            continue;
        const char shown = *c == '\n' || *c == '\r' ? ' ' : *c;
        // Drops leading blanks and collapses runs of them: "&Name\n :" becomes "Name :", then the
        // trims leave "Name".
        if (shown == ' ' && (words.IsEmpty() || words.Right(1) == " "))
            continue;
        words += CString(shown);
    }
    words.TrimRight();
    words.TrimRight(':');
    words.TrimRight();
    return words;
}

} // namespace

CString FieldLabel(const DlgTemplate& page, int id, std::span<const int> fields)
{
    const auto field =
        std::find_if(page.items.begin(), page.items.end(), [id](const DlgItem& item) { return item.id == id; });
    if (field == page.items.end())
        return {};
    // A row's label names the fields to its right up to anything else (a button ends them).
    const auto names = [&](const DlgItem& label, const DlgItem& target) {
        // The label must end at most 2 units past the field's left edge. Any other item on that
        // row between them blocks it, unless it is a group box or another of the fields, so a
        // button breaks the chain.
        return SameRow(label, target) && label.x + label.cx <= target.x + 2 &&
               std::none_of(page.items.begin(), page.items.end(), [&](const DlgItem& other) {
                   return &other != &label && other.kind != DlgKind::GroupBox && !IsField(fields, other.id) &&
                          SameRow(other, target) && other.x >= label.x + label.cx && other.x + other.cx <= target.x + 2;
               });
    };
    // Its row's label: the nearest text to its left that names it.
    const DlgItem* label = nullptr;
    for (const DlgItem& item : page.items) {
        // Of the labels that name the field, the one whose right edge lies furthest right wins,
        // which is the nearest one.
        if (IsLabel(item) && names(item, *field) && (!label || item.x + item.cx > label->x + label->cx))
            label = &item;
    }
    if (!label) {
        // A label over its field, just above it.
        const DlgItem* above = nullptr;
        for (const DlgItem& item : page.items) {
            // The label above must overlap the field's column and end no lower than 2 units below
            // the field's top, with a gap of at most 6. The lowest such label wins.
            if (IsLabel(item) && SameColumn(item, *field) && item.y + item.cy <= field->y + 2 &&
                field->y - (item.y + item.cy) <= 6 && (!above || item.y > above->y))
                above = &item;
        }
        return above ? LabelText(above->text) : CString();
    }
    // A label of several fields heads a table: the caption over the field's column, above the
    // row's label, tells them apart.
    const auto named = std::count_if(page.items.begin(), page.items.end(), [&](const DlgItem& item) {
        // A field counts for this label only if no label further right also names it; a caption is
        // looked for only when more than one field counts.
        return IsField(fields, item.id) && names(*label, item) &&
               std::none_of(page.items.begin(), page.items.end(), [&](const DlgItem& other) {
                   return IsLabel(other) && &other != label && names(other, item) && other.x > label->x;
               });
    });
    CString words = LabelText(label->text);
    const DlgItem* caption = nullptr;
    for (const DlgItem& item : page.items) {
        // The caption must lie within the field's horizontal span widened by 4 on each side, for
        // example 96 to 144 for x=100, cx=40. It must also end no lower than 2 below the row
        // label's top, and the lowest such caption wins.
        if (named > 1 && IsLabel(item) && item.x >= field->x - 4 && item.x + item.cx <= field->x + field->cx + 4 &&
            item.y + item.cy <= label->y + 2 && (!caption || item.y > caption->y))
            caption = &item;
    }
    if (caption)
        words += ", " + LabelText(caption->text);
    return words;
}

CString UnstorableCause(const CNEdit::Unstorable& what)
{
    switch (what.kind) {
    case CNEdit::Unstorable::Separator:
        return "holds a '|', which the file uses to separate its fields.";
    case CNEdit::Unstorable::LineBreak:
        return "holds a line break, which the file cannot hold in this field.";
    case CNEdit::Unstorable::BlankAfterDashes:
        return "holds a blank after five dashes, which the file cannot hold.";
    case CNEdit::Unstorable::OutsideCodePage: {
        char code[16];
        // "%04X" gives at least four hex digits; 16 bytes holds "U+" and any 32-bit value.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(what.character));
        return CString("holds a character the file cannot hold (") + code + ").";
    }
    case CNEdit::Unstorable::None:
        break;
    }
    // None, and any kind without its own case, gives the generic cause.
    return kNotValidCause;
}

CString FieldProblem(const CString& caption, const CString& label, const CString& cause)
{
    const CString page = "the page '" + caption + "' ";
    if (label.IsEmpty())
        return "A field on " + page + cause;
    return "The field '" + label + "' on " + page + cause;
}

void TellRefusal(const CString& notDone, const CString& why) { AfxMessageBox(notDone + "\n" + why); }
