#ifndef SIZECONV_TESTS_PROGRAM_TEXT_H
#define SIZECONV_TESTS_PROGRAM_TEXT_H

// The program's face as the tests expect it, from tests/program_face.txt,
// whose head tells its format and what each entry means. Nothing here is
// taken from the program's own source: a test that holds the program to
// these holds it to the face written down, not to what the code does.

#include "document_text.h"
#include "program_face.h"  // tests/program_face.txt as data, made by the build

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The entries named `name`, in the file's order.
inline std::vector<const program_face_entry*> face_entries(const std::string& name) {
    std::vector<const program_face_entry*> found;
    for (const program_face_entry& entry : program_face_entries) {
        if (name == entry.name) {
            found.push_back(&entry);
        }
    }
    if (found.empty()) {
        throw std::logic_error("tests/program_face.txt has no " + name);
    }
    return found;
}

// The first field of the first entry named `name`.
inline const std::string& face(const std::string& name) { return face_entries(name).front()->fields.front(); }

// `text` with each {key} replaced by its value.
inline std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        replace_all(text, "{" + key + "}", value);
    }
    return text;
}

// One whole menu, from the greeting to its prompt.
inline const std::string menu = [] {
    std::string text;
    for (const program_face_entry* line : face_entries("menu_line")) {
        text += line->fields.front() + "\n";
    }
    return text + face("menu_prompt");
}();

// The menu's number for leaving.
inline const int exit_number = std::stoi(face("exit_number"));

// The units and their size in bits, by their definitions.
inline const std::map<std::string, std::uint64_t> bits_in = [] {
    std::map<std::string, std::uint64_t> units;
    for (const program_face_entry* unit : face_entries("unit")) {
        units[unit->fields.at(0)] = std::stoull(unit->fields.at(1));
    }
    return units;
}();

// A conversion: its sentence, and the units of its figures in the order of
// the sentence, the first the unit its quantity is typed in.
struct conversion {
    std::string sentence;
    std::vector<std::string> units;
    std::string from;
};

// The conversions, by their menu numbers.
inline const std::map<int, conversion> conversions = [] {
    std::map<int, conversion> all;
    for (const program_face_entry* entry : face_entries("conversion")) {
        conversion made{entry->fields.at(1), {}, ""};
        for (std::size_t at = 0; (at = made.sentence.find('{', at)) != std::string::npos; ++at) {
            made.units.push_back(made.sentence.substr(at + 1, made.sentence.find('}', at) - at - 1));
        }
        made.from = made.units.at(0);
        all[std::stoi(entry->fields.at(0))] = made;
    }
    return all;
}();

inline const conversion& conversion_of(int choice) { return conversions.at(choice); }

// The menu number of the conversion from `from` to `to`.
inline int conversion_number(const std::string& from, const std::string& to) {
    for (const auto& [number, entry] : conversions) {
        if (entry.units.at(0) == from && entry.units.at(1) == to) {
            return number;
        }
    }
    throw std::logic_error("no conversion from " + from + " to " + to);
}

// The prompt for the quantity of the conversion `choice`.
inline std::string prompt(int choice) { return fill(face("quantity_prompt"), {{"unit", conversion_of(choice).from}}); }

// The sentence of the conversion `choice`, with its figures written as
// `figures` gives them, in the order of its units.
inline std::string sentence(int choice, const std::vector<std::string>& figures) {
    const conversion& asked = conversion_of(choice);
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t n = 0; n < asked.units.size(); ++n) {
        values.emplace_back(asked.units[n], figures.at(n));
    }
    return fill(asked.sentence, values);
}

// The text of the sentence of the conversion `choice` between its quantity
// and its next figure.
inline std::string after_quantity(int choice) {
    const std::string& whole = conversion_of(choice).sentence;
    const std::size_t from = whole.find('}') + 1;
    return whole.substr(from, whole.find('{', from) - from);
}

// What standard error holds after a message: its start, the text, a line end.
inline std::string message(const std::string& text) { return face("message_start") + text + "\n"; }

// `text` from the input as a message quotes it.
inline std::string quoted(const std::string& text) {
    const std::size_t limit = std::stoul(face("quote_limit"));
    const std::vector<std::string>& kept = face_entries("quote_kept").front()->fields;
    const std::string escaped = face("quote_escaped");
    const bool cut = text.size() > limit;
    std::string quote;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (cut && at == limit / 2) {
            quote += face("quote_cut");
            at = text.size() - limit / 2;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= static_cast<unsigned char>(kept.at(0)[0]) && byte <= static_cast<unsigned char>(kept.at(1)[0]) &&
            escaped.find(text[at]) == std::string::npos) {
            quote.push_back(text[at]);
        } else {
            constexpr const char* hex = "0123456789abcdef";
            quote += fill(face("quote_escape"), {{"hex", {hex[byte >> 4], hex[byte & 0xf]}}});
        }
    }
    return fill(face("quote"), {{"text", quote}});
}

// What a read asks for: a menu number, or a quantity of `unit`.
inline std::string menu_number_wanted() { return face("expected_menu_number"); }
inline std::string quantity_wanted(const std::string& unit) { return fill(face("expected_quantity"), {{"unit", unit}}); }

// The message for a read that wanted `what` and found the word `word`, or
// the end of input.
inline std::string expected_message(const std::string& what, const std::string& word) {
    return message(fill(face("expected"), {{"what", what}, {"found", quoted(word)}}));
}
inline std::string expected_at_end(const std::string& what) {
    return message(fill(face("expected"), {{"what", what}, {"found", face("end_of_input")}}));
}

// The message for a number longer than the limit, quoted as `quote` (a
// text already quoted).
inline std::string too_long_message(const std::string& what, const std::string& quote) {
    return message(fill(face("too_long"), {{"what", what}, {"quote", quote}, {"limit", face("number_limit")}}));
}

// The start of standard error for the quantity `typed` in `unit`, out of range.
inline std::string out_of_range_start(const std::string& typed, const std::string& unit) {
    const std::string whole = face("out_of_range");
    return face("message_start") + fill(whole.substr(0, whole.find("{which}")), {{"quote", quoted(typed)}, {"unit", unit}});
}

// The whole message for the quantity `typed` in `unit`, out of range itself
// (`figure_unit` empty) or in its figure in `figure_unit`, beyond the
// largest figure or below the smallest.
inline std::string out_of_range_message(const std::string& typed, const std::string& unit,
                                        const std::string& figure_unit, bool too_large) {
    const std::string which = figure_unit.empty() ? face("out_of_range_quantity")
                                                  : fill(face("out_of_range_figure"), {{"figure_unit", figure_unit}});
    const std::string how = fill(face(too_large ? "too_large" : "too_small"),
                                 {{"largest", face("largest")}, {"smallest", face("smallest")}});
    return message(fill(face("out_of_range"), {{"quote", quoted(typed)}, {"unit", unit}, {"which", which}, {"how", how}}));
}

#endif
