#pragma once
// The kinds of file a set holds, each declared by the code that writes it: the test file and the
// report by the test-file side (common/TestFile.cpp), each companion's data file and report by its
// format (CompanionFormat::declared, common/CompanionFile.h). A declaration is a static initialiser
// beside the writer, so a program that can write (or read) a kind of file knows it as a set's
// before main runs, and thus before any recovery; a program that links no writer of a kind has no
// save of it to finish.

#include <string>
#include <string_view>

namespace setfiles {

// Makes files ending in '.' and `ext` members of a set; true, for a static initialiser.
bool Declare(std::string_view ext);
// Whether `name` ends in a declared extension (with its dot) after at least one other character.
bool HasDeclaredExtension(std::string_view name);

} // namespace setfiles
