// Checks shared by the interpreters of the source files: which fields a record
// may hold, scalar values, and text that must print as it stands.
#pragma once

#include <string>
#include <vector>

#include "tools/source/reader.h"

namespace course::fields {

using reader::Field;
using reader::Record;

// Every field must be one of `allowed` and stand once, unless `repeatable`.
void checkNames(const std::vector<Field>& fields, const std::vector<std::string>& allowed,
                const std::vector<std::string>& repeatable, const std::string& recordName, Diagnostics& diagnostics);

const Field* find(const std::vector<Field>& fields, const std::string& name);
std::vector<const Field*> findAll(const std::vector<Field>& fields, const std::string& name);

// A value that must stand on the field's own line and nowhere else.
bool scalar(const Field& field, std::string& value, Diagnostics& diagnostics);

// The field's text; an error when the field holds none.
Text text(const Field& field, Diagnostics& diagnostics);

// Booklet text is printed, not shown: it may hold braces only doubled ("{{").
void checkNoHighlight(const Text& text, Diagnostics& diagnostics);

}  // namespace course::fields
