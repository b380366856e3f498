#pragma once
// What every page of every sheet is made of and answers: a page's field table (PageField rows,
// PageTip rows), the code tables its code fields reach (ICodeFields, which the code-table layer
// implements; a sheet hands it to its pages with its database tag) and what a sheet asks of each
// page by its index (ISheetPage). The pages themselves are in DataPage.h.

#include "common/ui/NEdit.h"
#include "platform/CString.h"

#include <functional>
#include <string>
#include <vector>

// What a code search lists: a code table's codes under a tag; or only the codes of a list (for
// a test type, when given); or the rows of a statement or look-up kind word.
struct CodeSearchRequest {
    const char* table = nullptr;
    CString tag {};
    CString query {};                    // a statement or look-up kind word; empty: the table's
    const CStringArray* codes = nullptr; // only these codes of the table
    CString testType {};                 // the test type a list of codes is for
    int column = 1;                      // the column of the chosen row given back as `second`
};

// Checking and searching code fields (the code-table layer implements it).
class ICodeFields {
public:
    virtual ~ICodeFields() = default;
    // Marks the field valid or invalid by its code table (an empty field is valid).
    virtual void Check(CNEdit& field, const char* table, const char* tag) const = 0;
    // The code search dialog; true with `code` (and the chosen row's second column in `second`)
    // when the user chose one.
    virtual bool Search(const CodeSearchRequest& request, CString& code, CString* second = nullptr) const = 0;
    bool Search(const char* table, const char* tag, CString& code) const { return Search({table, tag}, code); }
    // The search of the vehicle models of `make`, whose codes stand under `tag`: true with the
    // model's own two characters (a model code carries its make in front) in `model`.
    virtual bool SearchModel(const CString& make, const char* tag, CString& model) const = 0;
};

// `Record` is the struct a page's record fields are members of, where its records are structs
// (RecordAt gives the one of a record number); the data object itself by default.
template <class Data, class Record = Data> struct PageField {
    int id = 0;
    FieldRule rule {};                      // FieldType::None for code and read-only fields
    CString Data::*member = nullptr;        // single-record field
    CStringArray Data::*array = nullptr;    // record field: element = record number
    const char* codeTable = nullptr;        // code field: checked on load, set by its search
    int searchId = 0;                       // its "Search..." button
    const char* empty = "";                 // after Clear All Pages and in a new record
    std::string Record::*text = nullptr;    // a text of the record struct
    std::vector<std::string> Record::*list = nullptr; // or entry `item` of a list of it
    int item = 0;
    const char* tag = nullptr;              // the tag its code is checked under (null: the page's)
    const char* searchTag = nullptr;        // the tag its search lists, a code under which is also
                                            // valid (null: the check tag)
};

// Tooltips of controls that are not fields.
struct PageTip {
    int id;
    const char* text;
};

// A tooltip as the pages give it: at most 80 characters.
CString TooltipText(const char* text);

// Which of a page's fields a command's files hold, by control id; an empty filter: every field.
using FieldFilter = std::function<bool(int id)>;

// What a sheet asks of each page by its index, whatever the page's shape.
class ISheetPage {
public:
    virtual ~ISheetPage() = default;
    // SaveToData or SaveRecord: TRUE without a window.
    virtual BOOL SavePage() = 0;
    // The sheet's check before a save: AllFieldsValid, or every record's.
    virtual bool ValidatePage() = 0;
    // LoadFromData or LoadRecord: the shown record again.
    virtual void LoadPage() = 0;
    // Record pages: the record shown when the page is next entered (count at least that).
    virtual void ShowRecord(int /*index*/) {}
    // Clear All Pages: fields to their empty values, no record.
    virtual void ClearPage() {}
    // After a failed check: the field that failed it shown, open for its correction.
    virtual void ShowBlockingField() {}
    // A field showing characters its file cannot hold (of those `held` picks), shown as
    // ShowBlockingField shows one; false when there is none.
    virtual bool ShowUnstorableField(const FieldFilter& /*held*/ = {}) { return false; }
    // The words naming the field ShowUnstorableField shows and why it cannot be stored
    // (FieldProblem); where there is none and `invalid` is set, the field ShowBlockingField shows.
    // Empty when there is no such field.
    virtual CString ProblemWords(bool /*invalid*/, const FieldFilter& /*held*/ = {}) const { return {}; }
    // A page or record the user asked to leave while a field shows what its file cannot hold: the
    // field is shown and a box says `notDone` ("The page was not changed.") and why. True then.
    virtual bool TellUnstorableField(const char* /*notDone*/) { return false; }
    // The held fields that show only more white space around their text than their file keeps
    // show what it keeps (CNEdit::ShowStoredWhiteSpace).
    virtual void ShowStoredWhiteSpace(const FieldFilter& /*held*/ = {}) {}
    // The field of control `id`; null where the page has none.
    virtual CNEdit* FieldOf(int /*id*/) { return nullptr; }
    // The text of the field of control `id` (a member of the test) stored into the data at once,
    // window or not: a value several pages show takes what the user last set on any of them.
    virtual void StoreField(int /*id*/) {}
    // The page in front, stored just before a command changed a part of the test without
    // replacing it: only the fields whose stored value the command changed take it (a record
    // page also the records it changed); what else the user typed stays as typed.
    virtual void ShowChangedFields() {}
};
