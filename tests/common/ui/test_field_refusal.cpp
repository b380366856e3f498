// The words of a refusal: what of a field's text its file cannot hold, and the label the field is
// named by, read off its page as the user reads it.

#include "common/ui/FieldRefusal.h"

#include "SheetHarness.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_field_refusal {

using U = CNEdit::Unstorable;

// What a field shows, and what of it its file cannot hold: the first fault in the text, the
// white space around it aside (a save trims it).
TEST(FieldRefusalTest, AShownTextsFirstFaultIsNamedWithItsCause)
{
    struct Case {
        const char* shown; // UTF-8
        bool multiLine;
        U::Kind kind;
        const char* cause;
    };
    const Case cases[] = {
        {"A|B", false, U::Separator, "holds a '|', which the file uses to separate its fields."},
        {"A\nB", false, U::LineBreak, "holds a line break, which the file cannot hold in this field."},
        {"A\rB", true, U::LineBreak, "holds a line break, which the file cannot hold in this field."},
        {"A\xe4\xb8\xad|", false, U::OutsideCodePage, "holds a character the file cannot hold (U+4E2D)."},
        {"A|\xe4\xb8\xad", false, U::Separator, "holds a '|', which the file uses to separate its fields."},
        {"----- X", false, U::BlankAfterDashes, "holds a blank after five dashes, which the file cannot hold."},
        {"\n A \r\n", true, U::None, "is missing or not valid."},
        {"----", false, U::None, "is missing or not valid."},
        {"\xc3\xa9t\xc3\xa9", false, U::None, "is missing or not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CNEdit field;
        field.Apply(FieldRule::Text(0, 70, true));
        QLineEdit line;
        QPlainTextEdit multi;
        if (c.multiLine) {
            field.Attach(&multi);
            multi.setPlainText(QString::fromUtf8(c.shown));
        } else {
            field.Attach(&line);
            line.setText(QString::fromUtf8(c.shown));
        }
        EXPECT_EQ(field.WhyUnstorable().kind, c.kind);
        EXPECT_EQ(field.ShowsUnstorableText(), c.kind != U::None);
        EXPECT_EQ(UnstorableCause(field.WhyUnstorable()), c.cause);
    }
}

// A row's label, one of two lines, a table's column captions, a label over its field, and a
// button that ends what a label names.
TEST(FieldRefusalTest, AFieldIsNamedByTheLabelTheUserReadsForIt)
{
    const DlgTemplate page {"Page", 300, 200, "DejaVu Sans", 8, false,
                            {
                                {-1, DlgKind::Static, "&Title:", 10, 10, 60, 10},
                                {1, DlgKind::Edit, "", 75, 8, 100, 13},
                                {-1, DlgKind::Static, "Test Reference\nNumber:", 10, 26, 60, 20},
                                {2, DlgKind::Edit, "", 75, 30, 100, 13},
                                {-1, DlgKind::Static, "X", 75, 50, 40, 10},
                                {-1, DlgKind::Static, "Y", 120, 50, 40, 10},
                                {-1, DlgKind::Static, "Before:", 10, 62, 60, 10},
                                {3, DlgKind::Edit, "", 75, 60, 40, 13},
                                {4, DlgKind::Edit, "", 120, 60, 40, 13},
                                {-1, DlgKind::Static, "Status:", 10, 82, 60, 10},
                                {5, DlgKind::Edit, "", 75, 80, 40, 13},
                                {-1, DlgKind::Button, "Find", 120, 80, 30, 13},
                                {-1, DlgKind::Static, "Commentary:", 160, 70, 80, 8},
                                {6, DlgKind::MultiEdit, "", 160, 80, 100, 30},
                                {7, DlgKind::Edit, "", 75, 150, 40, 13},
                            }};
    const std::vector<int> fields {1, 2, 3, 4, 5, 6, 7};
    const std::pair<int, const char*> labels[] = {
        {1, "Title"}, {2, "Test Reference Number"}, {3, "Before, X"}, {4, "Before, Y"},
        {5, "Status"}, {6, "Commentary"},           {7, ""},
    };
    for (const auto& [id, label] : labels)
        EXPECT_EQ(FieldLabel(page, id, fields), label) << id;
    EXPECT_EQ(FieldProblem("Page", "Title", kNotValidCause),
              "The field 'Title' on the page 'Page' is missing or not valid.");
    EXPECT_EQ(FieldProblem("Page", "", kNotValidCause), "A field on the page 'Page' is missing or not valid.");
}

// Every field a user can type into, on every page of every sheet, is named by a label of its page.
TEST(FieldRefusalTest, EveryFieldOfEveryPageHasALabel)
{
    for (const sheettest::Kind& kind : sheettest::Kinds()) {
        sheettest::KindSheet s(kind);
        for (int p = 0; p < s.sheet->PageCount(); ++p) {
            CPropertyPage& page = *s.sheet->Page(p);
            std::vector<int> ids;
            for (const DlgItem& item : page.Template()->items) {
                if (s.sheet->PageProtocol(p)->FieldOf(item.id))
                    ids.push_back(item.id);
            }
            for (const DlgItem& item : page.Template()->items) {
                if (!s.sheet->PageProtocol(p)->FieldOf(item.id) || (item.style & (DS_HIDDEN | DS_READONLY)))
                    continue;
                EXPECT_FALSE(FieldLabel(*page.Template(), item.id, ids).IsEmpty())
                    << kind.caseName << ", " << page.Caption().toStdString() << ": " << item.id;
            }
        }
    }
}

} // namespace test_field_refusal
