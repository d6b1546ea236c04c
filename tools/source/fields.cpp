/*
 * Checks and fetches the named fields of one source record, reporting what is wrong to the shared
 * Diagnostics instead of stopping. Names are checked over the whole list, while the lookups return
 * pointers into the caller's vector, which must outlive them unchanged. A value is then taken
 * either as a single line or as a text, and text meant for print can be checked for stray braces.
 */
#include "tools/source/fields.h"

#include <algorithm>

namespace course::fields {

void checkNames(const std::vector<Field>& fields, const std::vector<std::string>& allowed,
                const std::vector<std::string>& repeatable, const std::string& recordName, Diagnostics& diagnostics) {
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (!listed(allowed, f.name) && !listed(repeatable, f.name)) {
            std::string names;
            for (const auto& a : allowed) names.append(names.empty() ? "" : ", ").append(a);
            for (const auto& a : repeatable) names.append(names.empty() ? "" : ", ").append(a);
            diagnostics.error(f.where,
                              "unknown field '" + f.name + "' in " + recordName + "; its fields are: " + names);
            // An unknown name gets this one error and is not tested for repeats as well.
            continue;
        }
        if (listed(repeatable, f.name)) continue;
        // Stops at the earliest field of the same name, so a third copy is also reported against
        // the first, the one find() returns.
        for (std::size_t j = 0; j < i; ++j) {
            if (fields[j].name == f.name) {
                diagnostics.error(f.where, "field '" + f.name + "' given twice in " + recordName + " (first at line " +
                                               std::to_string(fields[j].where.line) + ")");
                break;
            }
        }
    }
}

const Field* find(const std::vector<Field>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<const Field*> findAll(const std::vector<Field>& fields, const std::string& name) {
    std::vector<const Field*> found;
    for (const auto& f : fields)
        if (f.name == name) found.push_back(&f);
    return found;
}

// On failure `value` is left as it was, so a default set by the caller survives.
bool scalar(const Field& field, std::string& value, Diagnostics& diagnostics) {
    if (field.continued || field.value.empty()) {
        diagnostics.error(field.where, "field '" + field.name + "' takes one value on its own line");
        return false;
    }
    value = field.value;
    return true;
}

// An empty text is reported but still returned, so the caller can carry on and collect further
// errors.
Text text(const Field& field, Diagnostics& diagnostics) {
    if (!field.text.present()) diagnostics.error(field.where, "field '" + field.name + "' holds no text");
    return field.text;
}

void checkNoHighlight(const Text& text, Diagnostics& diagnostics) {
    for (const auto& p : text.paragraphs) {
        for (const auto& line : p.lines) {
            const std::string& s = line.text;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i] != '{' && s[i] != '}') continue;
                // Pairs are skipped two characters at a time: in "{{{" the first two make a
                // literal brace and the third is reported.
                if (i + 1 < s.size() && s[i + 1] == s[i]) {
                    ++i;
                    continue;
                }
                diagnostics.error({text.where.file, line.line},
                                  "highlight braces belong to frame text; the booklet prints this text "
                                  "(write {{ or }} for a brace)");
                // One error for each text is enough; later stray braces show up once this one is
                // gone.
                return;
            }
        }
    }
}

}  // namespace course::fields
