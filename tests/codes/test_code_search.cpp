/*
 * Checks CCodeSearchList, which fills columns and rows from the code database in one of four ways:
 * by table and group, by a statement the caller hands in, by a list of codes, or from record
 * arrays given by pointer. A test opens the sample database where it needs one, constructs a list,
 * calls Fill, and reads Caption, Columns and Rows. Choose then decides what GetCode,
 * GetSecondColumn and ChosenRow return, and ClearEntry empties the code. Messages meant for the
 * user land in the fixture's MessageRecorder, so boxes.count() tells whether Fill spoke and how
 * often. QuickSearch is checked on its own against a fixed list of shown codes.
 */
#include "codes/CodeCheck.h"
#include "codes/CodeSearch.h"

#include "CodesTestUtil.h"
#include "doubles/MessageRecorder.h"

namespace test_code_search {

using codetest::Connection;

namespace {

// Cell c of every row, in row order. A row with no cell c gives an empty text, so the result
// always has one entry per row: a three-cell row asked for c = 3 yields "".
std::vector<CString> Column(const std::vector<SearchRow>& rows, size_t c)
{
    std::vector<CString> out;
    for (const SearchRow& row : rows)
        out.push_back(c < row.size() ? row[c] : CString());
    return out;
}

// The headings in column order, so one comparison checks both the names and how many columns Fill
// set up.
std::vector<CString> Headings(const CCodeSearchList& list)
{
    std::vector<CString> out;
    for (const SearchColumn& column : list.Columns())
        out.push_back(column.heading);
    return out;
}

// The first row whose code cell equals code, skipping empty rows, or nullptr when none does.
// Callers ASSERT_NE on the result before dereferencing it.
const SearchRow* RowOf(const CCodeSearchList& list, const char* code)
{
    for (const SearchRow& row : list.Rows())
        if (!row.empty() && row[0] == code)
            return &row;
    return nullptr;
}

// gtest builds the fixture anew for each test, so each test has its own connection and its own
// recorder of messages.
class CodeSearchTest : public ::testing::Test {
protected:
    Connection db;
    platform::MessageRecorder boxes;
};

} // namespace

// A group search with no statement. The caption is the table name plus " Search", and the rows
// come back sorted by code text, so "05F" precedes "12M" and "CAD" precedes "NA".
TEST_F(CodeSearchTest, CodeTableListsTheGroupInCodeOrder)
{
    ASSERT_TRUE(db.open());
    CCodeSearchList list("DUMSIZ", "BIODB", "", false);
    list.Fill();
    EXPECT_EQ(list.Caption(), "DUMSIZ Search");
    EXPECT_EQ(Headings(list), (std::vector<CString> {"Code", "Description", "Comments", "Code Name"}));
    EXPECT_EQ(list.Columns()[1].width, 300);
    EXPECT_EQ(Column(list.Rows(), 0),
              (std::vector<CString> {"05F", "12M", "3YR", "50M", "6YR", "95M", "CAD", "NA", "OT"}));
    EXPECT_EQ(list.Rows()[0], (SearchRow {"05F", "5th percentile female", "", "DUMSIZ"}));
    EXPECT_EQ(boxes.count(), 0);

    // Row 3 is "50M". Choose makes GetCode its first cell and GetSecondColumn its second, and
    // ChosenRow keeps all four cells.
    list.Choose(list.Rows()[3]);
    EXPECT_EQ(list.GetCode(), "50M");
    EXPECT_EQ(list.GetSecondColumn(), "50th percentile male");
    EXPECT_EQ(list.ChosenRow().GetAt(3), "DUMSIZ");
    EXPECT_EQ(list.ChosenRow().GetSize(), 4) << "no fifth column";
    // ClearEntry leaves the code empty even after a row was chosen.
    list.ClearEntry();
    EXPECT_EQ(list.GetCode(), "");
}

// A group with no rows still sets up the four columns, and Fill tells the user exactly once.
TEST_F(CodeSearchTest, EmptyGroupSaysNoDataFetched)
{
    ASSERT_TRUE(db.open());
    CCodeSearchList list("DUMSIZ", "NOGROUP", "", false);
    list.Fill();
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(list.Columns().size(), 4u);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No Data Fetched.\n\r");
}

TEST_F(CodeSearchTest, CallersStatementRunsUnchanged)
{
    ASSERT_TRUE(db.open());
    // The group is empty here, so the rows come only from the statement. A make holding an
    // apostrophe still finds its one model, with the table name filled into the fourth cell.
    CCodeSearchList models("MODEL", "", codesql::ModelsOfMake("D'AR", "VEHDB", true), false);
    models.Fill();
    EXPECT_EQ(models.Rows(), (std::vector<SearchRow> {{"01", "Landau", "", "MODEL"}}));
    // The same helper, called with false and "HON" in COMDB, finds two models, "01" and "02".
    CCodeSearchList byPrefix("MODEL", "", codesql::ModelsOfMake("HON", "COMDB", false), false);
    byPrefix.Fill();
    EXPECT_EQ(Column(byPrefix.Rows(), 0), (std::vector<CString> {"01", "02"}));

    // A literal statement of the three usual columns fills without any message.
    CCodeSearchList attachments("SENATT", "",
                                "SELECT DISTINCT SENATT,SENATTD,SENATT_COMMENT FROM SENATTCODE1 ORDER BY SENATT", false);
    attachments.Fill();
    EXPECT_EQ(Column(attachments.Rows(), 0).front(), "CM");
    EXPECT_EQ(boxes.count(), 0);

    // A statement without the comment column: told once, not once per row; the cells stay empty.
    CCodeSearchList lacking("MODEL", "", "SELECT MODEL, MODELD FROM KAVRODB_MODEL ORDER BY MODEL", false);
    // All 5000 rows are filled even though each one lacks the third column, and the third cell of
    // every row stays empty.
    lacking.Fill();
    EXPECT_EQ(lacking.Rows().size(), 5000u);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(lacking.Rows()[0][2], "");
}

// A statement on a missing table fills nothing, and the single message quotes the table's name
// from the failing statement.
TEST_F(CodeSearchTest, FailedQueryIsToldAndListsNothing)
{
    ASSERT_TRUE(db.open());
    CCodeSearchList list("X", "", "SELECT X, XD, X_COMMENT FROM KAVRODB_NOSUCH", false);
    list.Fill();
    EXPECT_TRUE(list.Rows().empty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_NE(boxes.last().text.find("KAVRODB_NOSUCH"), std::string::npos);
}

// The channel-type table adds two columns of its own, "ISO IS" and "UNITS", after the usual three.
TEST_F(CodeSearchTest, ChannelTypesShowFiveColumns)
{
    ASSERT_TRUE(db.open());
    CCodeSearchList list("CHANTYP", "TCADB", "", false);
    list.Fill();
    EXPECT_EQ(Headings(list), (std::vector<CString> {"Code", "Description", "Comments", "ISO IS", "UNITS"}));
    const SearchRow* row = RowOf(list, "AC");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(*row, (SearchRow {"AC", "Acceleration", "", "SI", "G'S"}));
    // Choose trims the cells it is given: " AC " becomes "AC" and " G'S" becomes "G'S", so the
    // chosen row matches the filled one.
    list.Choose({" AC ", "Acceleration ", "", "SI", " G'S"});
    EXPECT_EQ(list.GetCode(), "AC");
    EXPECT_EQ(list.ChosenRow().GetAt(3), "SI");
    EXPECT_EQ(list.ChosenRow().GetAt(4), "G'S");

    // The same table in a group it has no rows for gives the "No Data Fetched." message.
    CCodeSearchList none("CHANTYP", "BIODB", "", false);
    none.Fill();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No Data Fetched.\n\r");
}

// With the BIO_YUNITS keyword and an attachment code as group, the headings are the column names
// themselves, and the rows are the units of that attachment.
TEST_F(CodeSearchTest, YUnitsOfAnAttachment)
{
    ASSERT_TRUE(db.open());
    CCodeSearchList list("UNITS", "SK", "BIO_YUNITS", false);
    list.Fill();
    EXPECT_EQ(Headings(list), (std::vector<CString> {"UNITS", "UNITSD", "MEASUREMENT_TYPE"}));
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.Rows()[0], (SearchRow {"DPS", "Degrees per second", "ANGULAR VELOCITY"}));
    EXPECT_EQ(list.Rows()[1][0], "G'S");

    // GetSecondColumn here is not the chosen row's second cell. For "G'S" it gives "HDB", and for
    // "DPS", which stands in two rows of the attachment, it gives an empty text.
    list.Choose(list.Rows()[1]); // one row of the attachment has G'S
    EXPECT_EQ(list.GetCode(), "G'S");
    EXPECT_EQ(list.GetSecondColumn(), "HDB");
    list.Choose(list.Rows()[0]); // DPS stands in two rows
    EXPECT_EQ(list.GetSecondColumn(), "");
    EXPECT_EQ(boxes.count(), 0);

    // Units all outside the metric table: the three columns, no row.
    CCodeSearchList imperial("UNITS", "IN", "BIO_YUNITS", false);
    imperial.Fill();
    EXPECT_EQ(imperial.Columns().size(), 3u);
    EXPECT_TRUE(imperial.Rows().empty());

    // An attachment code with an apostrophe that matches nothing leaves even the columns empty.
    // The message carries the statement, with the apostrophe doubled inside the LIKE pattern.
    CCodeSearchList unknown("UNITS", "Q'Q", "BIO_YUNITS", false);
    unknown.Fill();
    EXPECT_TRUE(unknown.Columns().empty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No Data Catched.\n\rSELECT SENLOC, UNITS, SENATTD FROM SENATTCODE1 WHERE SENATT "
                                 "LIKE '%Q''Q%' ORDER BY UNITS ");
}

// Passing true together with SetExtraKeys makes a two-stage look-up. The headings are the four key
// names in the order given, and the second cell holds a location.
TEST_F(CodeSearchTest, TwoStageAttachmentLookUpShowsTheLocation)
{
    ASSERT_TRUE(db.open());
    CCodeSearchList list("SENATT", "", codesql::AttachmentsOfUnit("NWT"), true);
    list.SetExtraKeys("SENATT", "SENLOC", "SENATTD", "SENATT_COMMENT");
    list.Fill();
    EXPECT_EQ(list.Caption(), "SENATT Search");
    EXPECT_EQ(Headings(list), (std::vector<CString> {"SENATT", "SENLOC", "SENATTD", "SENATT_COMMENT"}));
    // FM's location stands outside the BIODB group, SE's in no row at all.
    EXPECT_EQ(list.Rows(), (std::vector<SearchRow> {{"FM", "", "Femur load cell", ""}, {"SE", "", "Seat frame", ""}}));

    // For "G'S", the row "SK" has the location "HDB" followed by its description in brackets.
    // GetSecondColumn keeps "HDB ", the text before the bracket, trailing blank included.
    CCodeSearchList skull("SENATT", "", codesql::AttachmentsOfUnit("G'S"), true);
    skull.SetExtraKeys("SENATT", "SENLOC", "SENATTD", "SENATT_COMMENT");
    skull.Fill();
    const SearchRow* row = RowOf(skull, "SK");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[1], "HDB ( Head (biomechanics) )");
    skull.Choose(*row);
    EXPECT_EQ(skull.GetCode(), "SK");
    EXPECT_EQ(skull.GetSecondColumn(), "HDB ");
    // A row taken from the other list, whose location cell is empty, gives an empty second column.
    skull.Choose(list.Rows()[0]);
    EXPECT_EQ(skull.GetSecondColumn(), "");
    EXPECT_EQ(boxes.count(), 0);

    // With no attachment for the unit, EndsAtOnce reports that the list has nothing to show and
    // the code stays empty. The one message ends with the statement that was run.
    CCodeSearchList none("SENATT", "", codesql::AttachmentsOfUnit("XYZ"), true);
    none.SetExtraKeys("SENATT", "SENLOC", "SENATTD", "SENATT_COMMENT");
    none.Fill();
    EXPECT_TRUE(none.EndsAtOnce());
    EXPECT_EQ(none.GetCode(), "");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No related SENLOC Data Found for this UNIT.\n\r" + codesql::AttachmentsOfUnit("XYZ"));
}

// An external list of codes keeps only the codes the table has. "O'X" is not in OCCLOC, so two
// rows remain. This kind of list does not ask for the quick-search field to take focus.
TEST_F(CodeSearchTest, ExternalCodeList)
{
    ASSERT_TRUE(db.open());
    CStringArray codes;
    codes.Add("03");
    codes.Add("OT");
    codes.Add("O'X");
    CCodeSearchList list("OCCLOC", "VEHDB", &codes);
    list.Fill();
    EXPECT_FALSE(list.FocusOnQuickSearch());
    EXPECT_EQ(Column(list.Rows(), 0), (std::vector<CString> {"03", "OT"}));
    EXPECT_EQ(boxes.count(), 0);

    CStringArray one;
    one.Add("A");
    // With no match, the message shows the statement built from the inputs: each code is quoted
    // inside IN and the group sits inside a LIKE pattern.
    CCodeSearchList none("OCCLOC", "NOGROUP", &one);
    none.Fill();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No Data Retrieved.\n\rSELECT OCCLOC, OCCLOCD, OCCLOC_COMMENT FROM KAVRODB_OCCLOC "
                                 "WHERE REFERENCE LIKE '%NOGROUP%' AND OCCLOC IN ('A') ORDER BY OCCLOC");

    // Sensor locations of a configuration: the configuration's rows and the listed codes.
    CStringArray locations;
    // With test type "LDW", the rows are the given code "01" plus the codes the configuration
    // brings, all in code order.
    locations.Add("01");
    CCodeSearchList ldw("SENLOC", "VEHDB", &locations);
    ldw.SetTestType("LDW");
    ldw.Fill();
    EXPECT_EQ(Column(ldw.Rows(), 0),
              (std::vector<CString> {"01", "BL", "BR", "DL", "DR", "NA", "OT", "SL", "SR"}));

    CStringArray empty;
    // An empty code list gives neither columns nor rows.
    CCodeSearchList nothing("AXIS", "VEHDB", &empty);
    nothing.Fill();
    EXPECT_TRUE(nothing.Columns().empty());
    EXPECT_TRUE(nothing.Rows().empty());
}

// Four record arrays of six rows. Fill trims cells and sorts by vehicle, then by component number
// as text, so "10" comes before "2". Of rows repeating vehicle, component and code, only the first
// is kept, so "first" and "a" stay. The copies taken before Fill check that the caller's arrays
// come out unchanged.
TEST_F(CodeSearchTest, RecordListsAreSortedAndPrunedOnCopies)
{
    CStringArray veh, comp, code, comment;
    const char* rows[][4] = {
        {"1", "2", "AB", "first"}, {" 1 ", "10", "SB", "x"}, {"1", "2", "AB", "same but another comment"},
        {"0", "1", "SE", ""},      {"1", "3", "DR", "a"},     {"1", "3", "DR", "b"},
    };
    for (const auto& r : rows) {
        veh.Add(r[0]);
        comp.Add(r[1]);
        code.Add(r[2]);
        comment.Add(r[3]);
    }
    const CStringArray vehBefore(veh), compBefore(comp), commentBefore(comment);

    CCodeSearchList list("ListCompCompData", &veh, &comp, &code, &comment);
    list.Fill();
    EXPECT_EQ(list.Caption(), "VEHNO and COMPNO Search");
    EXPECT_EQ(Headings(list), (std::vector<CString> {"Vehicle #", "Component #", "Component Code", "Component Comment"}));
    // Centring is per column: the vehicle number is centred, the comment is not.
    EXPECT_TRUE(list.Columns()[0].centred);
    EXPECT_FALSE(list.Columns()[3].centred);
    EXPECT_EQ(list.Rows(), (std::vector<SearchRow> {{"0", "1", "SE", ""},
                                                    {"1", "10", "SB", "x"},
                                                    {"1", "2", "AB", "first"},
                                                    {"1", "3", "DR", "a"}}));
    EXPECT_EQ(veh, vehBefore);
    EXPECT_EQ(comp, compBefore);
    EXPECT_EQ(comment, commentBefore);

    // A click and OK take the component number; OK takes the selected row's.
    EXPECT_EQ(list.Rows()[1][list.ClickColumn()], "10");
    list.Choose(list.Rows()[3]);
    EXPECT_EQ(list.GetCode(), "3");

    // The installation-configuration kind uses the code column instead: ClickColumn is 2, and
    // GetCode of row 0 gives "SE".
    CCodeSearchList conf("ListCompInstConfData", &veh, &comp, &code, &comment);
    conf.Fill();
    EXPECT_EQ(conf.Caption(), "VEHNO, COMPNO and CONFNO Search");
    EXPECT_EQ(conf.ClickColumn(), 2);
    conf.Choose(conf.Rows()[0]);
    EXPECT_EQ(conf.GetCode(), "SE");

    // An unknown kind name, even with a vehicle array and the other three arrays null, sets up
    // nothing.
    CCodeSearchList other("SomethingElse", &veh, nullptr, nullptr, nullptr);
    other.Fill();
    EXPECT_TRUE(other.Rows().empty());
    EXPECT_TRUE(other.Columns().empty());
}

// QuickSearch returns the index in shown of the first code that starts with the typed text,
// trimmed and compared without case, or -1 when none does. It remembers the last text searched, so
// a repeat of that text returns -1.
TEST_F(CodeSearchTest, QuickSearchFindsTheFirstRowByCodePrefix)
{
    CCodeSearchList list("DUMSIZ", "BIODB", "", false);
    const std::vector<CString> shown {"05F", "DUB", "DUMA", "du", "DUMB"};
    struct Step {
        const char* typed;
        int row;
    };
    const Step steps[] = {
        {"du", 1},    // any case
        {" DU ", -1}, // the same text again: no new search
        {"DUM", 2},
        {"DUMBO", -1}, // a shorter code never matches a longer text
        {"", -1},      // empty: nothing
        {"DUMBO", -1}, // the last search is kept across the empty text
        {"0", 0},
    };
    // The steps run in order on the one list, because each result depends on the text remembered
    // from the step before.
    for (const Step& s : steps)
        EXPECT_EQ(list.QuickSearch(s.typed, shown), s.row) << s.typed;
}

// Every KAVRODB_ table of the sample database must yield rows when searched with its own group,
// taken from one of the table's REFERENCE values.
TEST_F(CodeSearchTest, EveryCodeTableOfTheSampleFindsCodesForItsGroups)
{
    ASSERT_TRUE(db.open());
    auto tables = CodeDbExecute("SELECT name FROM sqlite_master WHERE name LIKE 'KAVRODB_%' ORDER BY name");
    int count = 0;
    for (; !tables->IsEOF(); tables->MoveNext(), ++count) {
        // Mid(8) drops the eight characters of "KAVRODB_", so "KAVRODB_DUMSIZ" gives "DUMSIZ".
        const CString code = tables->GetText("name").Mid(8);
        auto refs = CodeDbExecute("SELECT DISTINCT REFERENCE FROM KAVRODB_" + code);
        ASSERT_FALSE(refs->IsEOF()) << code.GetString();
        CString reference = refs->GetText("REFERENCE");
        // A REFERENCE may hold several words. Only the part up to the first blank is passed as the
        // group, and the whole text when there is no blank.
        const int blank = reference.Find(' ');
        const CString tag = blank < 0 ? reference : reference.Left(blank);
        CCodeSearchList list(code, tag, "", false);
        list.Fill();
        EXPECT_FALSE(list.Rows().empty()) << code.GetString() << " " << tag.GetString();
    }
    // The sample holds exactly 71 such tables, and none of them may raise a message.
    EXPECT_EQ(count, 71);
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace test_code_search
