#pragma once
// The words of a refusal that names a field: its page by the tab's caption, the field by its label
// on the page, and why it stops what the user asked ("The test was not saved." and the field). A
// user told only that something is wrong somewhere cannot find what to mend.

#include "common/ui/NEdit.h"
#include "platform/CString.h"
#include "platform/ui/Dialog.h"

#include <span>

// The label the user reads for the field of control `id` on a page of `page`: the text to its
// left on its row (or just above it, where nothing is left of it), and in a row of several of the
// page's `fields` the caption of its column too. Line breaks become blanks, a closing ':' goes.
// Empty where the page shows none.
CString FieldLabel(const DlgTemplate& page, int id, std::span<const int> fields);

// Why a field holding `what` cannot be written as shown: "holds a '|', ...".
CString UnstorableCause(const CNEdit::Unstorable& what);
// Why a field whose value is missing or not valid keeps a page from being stored.
inline constexpr const char* kNotValidCause = "is missing or not valid.";

// "The field '<label>' on the page '<caption>' <cause>"; without a label, "A field on ...".
CString FieldProblem(const CString& caption, const CString& label, const CString& cause);

// The box of a refusal: what was not done ("The test was not saved."), then why.
void TellRefusal(const CString& notDone, const CString& why);
