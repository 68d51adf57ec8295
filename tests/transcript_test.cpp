// Whole runs of the program: what goes in, what must come out. The cases are
// rows of transcripts.txt, whose head tells its columns, and the rows of the
// manual page's table of how numbers are read; this file runs them.

#include "document_text.h"
#include "exact_decimal.h"
#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The placeholders of the output column, and the text each stands for.
const std::pair<std::string_view, std::string> placeholders[] = {
    {"{menu}", menu},
    {"{menu before its prompt}", menu.substr(0, menu.rfind('\n') + 1)},
};

std::string expand(std::string text) {
    for (const auto& [placeholder, replacement] : placeholders) {
        replace_all(text, std::string(placeholder), replacement);
    }
    return text;
}

// The output column of a row whose standard output goes where the runner
// cannot read it back (to=full, to=closed): nothing is compared there.
const std::string not_collected = "(not collected)";

struct transcript {
    std::string name;
    std::string input;
    std::optional<std::string> output;  // none where it is not collected
    std::string error;
    int status = 0;
    run_options options;
    bool endless = false;  // the input is sent over and over, without end
    std::string only;      // the one platform the row holds on, if any
    std::optional<std::string> windows_error;  // standard error on Windows, where it differs
};

void PrintTo(const transcript& row, std::ostream* os) { *os << row.name; }

// Turns a text column into the bytes it stands for.
std::string unescape(const std::string& column) {
    if (column == "-") {
        return "";
    }
    std::string text;
    for (std::size_t i = 0; i < column.size(); ++i) {
        if (column[i] != '\\') {
            text.push_back(column[i]);
            continue;
        }
        if (++i == column.size()) {
            throw std::runtime_error("a lone \\ at the end of a column");
        }
        switch (column[i]) {
            case 'n': text.push_back('\n'); break;
            case 't': text.push_back('\t'); break;
            case '\\': text.push_back('\\'); break;
            case 'x':
                if (i + 2 >= column.size() || !std::isxdigit(static_cast<unsigned char>(column[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(column[i + 2]))) {
                    throw std::runtime_error("\\x needs two hex digits");
                }
                text.push_back(static_cast<char>(std::stoi(column.substr(i + 1, 2), nullptr, 16)));
                i += 2;
                break;
            default: throw std::runtime_error(std::string("unknown escape \\") + column[i]);
        }
    }
    return text;
}

// Takes an option column, such as to=full, into the row.
void take_option(const std::string& column, transcript& row) {
    const std::size_t equals = column.find('=');
    const std::string key = column.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : column.substr(equals + 1);
    if (key == "to" && value == "pipe") row.options.to = output_to::pipe;
    else if (key == "to" && value == "full") row.options.to = output_to::full_device;
    else if (key == "to" && value == "closed") row.options.to = output_to::closed_pipe;
    else if (key == "to" && value == "short-file") row.options.to = output_to::short_file;
    else if (key == "to" && value == "small-pipe") row.options.to = output_to::small_pipe;
    else if (key == "from" && value == "pipe") row.options.from = input_from::pipe;
    else if (key == "from" && value == "endless") row.endless = true;
    else if (key == "from" && value == "directory") row.options.from = input_from::directory;
    else if (key == "from" && value == "closed") row.options.from = input_from::closed;
    else if (key == "from" && value == "nonblocking") row.options.from = input_from::nonblocking;
    else if (key == "from" && value == "open") row.options.from = input_from::open;
    else if (key == "only" && (value == "posix" || value == "windows")) row.only = value;
    else if (key == "windows-error") row.windows_error = unescape(value);
    else if (key == "env" && value.find('=') != std::string::npos) row.options.environment.push_back(value);
    else if (key == "unset" && !value.empty() && value.find('=') == std::string::npos) row.options.environment.push_back(value);
    else throw std::runtime_error("unknown option '" + column + "'");
}

std::vector<transcript> load_transcripts() {
    std::ifstream file(SIZECONV_TRANSCRIPTS);
    if (!file) {
        std::cerr << SIZECONV_TRANSCRIPTS << ": cannot be read\n";
        std::exit(2);
    }
    std::vector<transcript> rows;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        try {
            std::vector<std::string> columns;
            std::istringstream fields(line);
            for (std::string column; std::getline(fields, column, '\t');) {
                columns.push_back(column);
            }
            if (columns.size() < 5) {
                throw std::runtime_error("expected at least 5 columns, found " + std::to_string(columns.size()));
            }
            transcript row;
            row.name = columns[0];
            row.input = unescape(columns[1]);
            row.error = unescape(columns[3]);
            row.status = std::stoi(columns[4]);
            for (std::size_t i = 5; i < columns.size(); ++i) {
                take_option(columns[i], row);
            }
            const bool collected = row.options.to != output_to::full_device && row.options.to != output_to::closed_pipe;
            if (collected != (columns[2] != not_collected)) {
                throw std::runtime_error(collected ? not_collected + " is only for to=full and to=closed"
                                                   : "to=full and to=closed collect no output: the column says " +
                                                         not_collected);
            }
            if (collected) {
                row.output = expand(unescape(columns[2]));
                // A short file takes the output expected and no more; a small
                // pipe has room for one byte more, which a line end would take.
                row.options.file_limit = row.output->size();
                row.options.pipe_room = row.output->size() + 1;
            }
            rows.push_back(row);
        } catch (const std::exception& problem) {
            std::cerr << SIZECONV_TRANSCRIPTS << ":" << number << ": " << problem.what() << "\n";
            std::exit(2);
        }
    }
    return rows;
}

class Transcript : public testing::TestWithParam<transcript> {};

TEST_P(Transcript, Matches) {
    const transcript& row = GetParam();
    if (!row.only.empty() && (row.only == "windows") != under_test().windows) {
        GTEST_SKIP() << "the row holds on " << row.only << " only";
    }
    const program_run run = run_program({{row.input, row.endless ? endless : 1}}, row.options);
    if (!run.not_run.empty()) {
        GTEST_SKIP() << run.not_run;
    }
    ASSERT_FALSE(run.timed_out);
    if (row.output) {
        EXPECT_EQ(run.out, *row.output);
    }
    EXPECT_EQ(run.err, under_test().windows && row.windows_error ? *row.windows_error : row.error);
    EXPECT_EQ(run.status, row.status);
}

INSTANTIATE_TEST_SUITE_P(Runs, Transcript, testing::ValuesIn(load_transcripts()),
                         [](const testing::TestParamInfo<transcript>& case_info) { return case_info.param.name; });

// A row of the manual page's table of how numbers are read.
struct reading {
    std::string typed;
    bool at_menu = false;   // asked for as a menu number, or else as a quantity of kilobytes
    std::string read_as;    // the number as the program writes it, or empty for no number
    std::string left;       // what the next read finds
    bool out_of_range = false;  // read, but refused as out of range
};

void PrintTo(const reading& row, std::ostream* os) { *os << row.typed; }

// The rows of the table that follows the comment naming the tests, between
// its header row and .TE.
std::vector<reading> load_readings() {
    std::ifstream page(SIZECONV_MANUAL);
    std::vector<reading> rows;
    std::string line;
    bool in_table = false;
    bool past_header = false;
    for (int number = 1; std::getline(page, line); ++number) {
        if (line.rfind(".\\\" The tests run the program on each row of this table", 0) == 0) {
            in_table = true;
        } else if (in_table && line == ".TE") {
            break;
        } else if (in_table && !past_header && line.rfind("Typed@", 0) == 0) {
            past_header = true;
        } else if (past_header) {
            try {
                std::vector<std::string> cells;
                std::istringstream fields(line);
                for (std::string cell; std::getline(fields, cell, '@');) {
                    cells.push_back(manual_text(cell));
                }
                cells.resize(4);
                if (cells[1] != "menu number" && cells[1] != "kilobytes") {
                    throw std::runtime_error("the row asks for neither a menu number nor kilobytes");
                }
                const bool refused = cells[2] == "no number" || cells[2] == "out of range";
                rows.push_back({cells[0], cells[1] == "menu number", refused ? "" : cells[2], cells[3],
                                cells[2] == "out of range"});
            } catch (const std::exception& problem) {
                std::cerr << SIZECONV_MANUAL << ":" << number << ": " << problem.what() << "\n";
                std::exit(2);
            }
        }
    }
    if (rows.empty()) {
        std::cerr << SIZECONV_MANUAL << ": no table of how numbers are read\n";
        std::exit(2);
    }
    return rows;
}

class Reading : public testing::TestWithParam<reading> {};

// A number as the program writes it: six significant digits, as %g has them.
std::string written(const exact_decimal& number) {
    const std::vector<std::string> texts = six_digit_texts(number);
    if (texts.size() != 1) {
        throw std::runtime_error("a number of the table lies halfway between two six-digit figures");
    }
    return texts.front();
}

std::string written(const std::string& number) { return written(parse_decimal(number)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A whole number's value as its shortest text: no plus sign, no leading
// zeros, a minus sign only before a digit that is not 0.
std::string whole_number(const std::string& text) {
    const bool negative = text[0] == '-';
    const std::size_t first = text.find_first_not_of("+-0");
    return first == std::string::npos ? "0" : (negative ? "-" : "") + text.substr(first);
}

// The conversion that the menu number `text` (a sign and digits, of any
// length) chooses, which asks for a quantity; or none, for a number of any
// size that ends the run.
std::optional<int> conversion_chosen(const std::string& text) {
    const std::string value = whole_number(text);
    for (const auto& [number, entry] : conversions) {
        if (std::to_string(number) == value) {
            return number;
        }
    }
    return std::nullopt;
}

// The conversion that the table's quantities are typed for.
const int kilobytes_to_bytes = conversion_number("kilobytes", "bytes");

// What the manual's grammar makes of a row's typed text, found from the text
// alone: the number read, as the program writes it (a menu number whole, a
// quantity to six digits), and what is left unread; or no number at all.
struct grammar_reading {
    std::optional<std::string> read_as;  // none for no number
    std::string left;
};

// The longest start of `typed` that the grammar continues as a number of the
// kind asked for (a decimal point or an exponent marker taken even when no
// digit follows it) is the number read, and the rest is left, when the start
// is a whole number and the rest begins with white space or with what can
// begin the number read next: a sign, a digit, or after a menu number a
// decimal point. Otherwise the word is no number, refused whole.
grammar_reading by_the_grammar(const std::string& typed, bool at_menu) {
    std::size_t at = 0;
    if (at < typed.size() && (typed[at] == '+' || typed[at] == '-')) {
        ++at;
    }
    const std::size_t digits_from = at;
    while (at < typed.size() && is_digit(typed[at])) {
        ++at;
    }
    bool digit = at > digits_from;
    bool complete = digit;
    if (!at_menu) {
        if (at < typed.size() && typed[at] == '.') {
            const std::size_t fraction_from = ++at;
            while (at < typed.size() && is_digit(typed[at])) {
                ++at;
            }
            digit = digit || at > fraction_from;
            complete = digit;
        }
        if (digit && at < typed.size() && (typed[at] == 'e' || typed[at] == 'E')) {
            ++at;
            if (at < typed.size() && (typed[at] == '+' || typed[at] == '-')) {
                ++at;
            }
            const std::size_t exponent_from = at;
            while (at < typed.size() && is_digit(typed[at])) {
                ++at;
            }
            complete = at > exponent_from;
        }
    }
    const std::string number = typed.substr(0, at);
    const std::string left = typed.substr(at);
    const bool may_follow = left.empty() || std::isspace(static_cast<unsigned char>(left[0])) || is_digit(left[0]) ||
                            left[0] == '+' || left[0] == '-' || (at_menu && left[0] == '.');
    if (!complete || !may_follow) {
        return {std::nullopt, ""};
    }
    return {at_menu ? whole_number(number) : written(number), left};
}

// Each row's cells against what the grammar makes of its typed text: the
// number read (for a quantity out of range, that one is read at all) and
// what is left. Then the row typed where it says (a quantity is asked for by
// the conversion of kilobytes to bytes), then the end of input, and the run
// checked against the row. A menu number read ends the run when it is no
// conversion's, and otherwise asks for that conversion's quantity, which is
// then read from what the row leaves. A quantity read is the sentence's
// quantity, and its bytes the sentence's figure, each written to six digits;
// what the row leaves is then read at the menu. A word that is no number, or
// a quantity out of range, ends the run with an error that quotes it, and no
// sentence.
TEST_P(Reading, AsTheManualSays) {
    const reading& row = GetParam();
    const grammar_reading expected = by_the_grammar(row.typed, row.at_menu);
    if (row.out_of_range) {
        EXPECT_TRUE(expected.read_as) << "the grammar makes no number of '" << row.typed << "'";
    } else {
        EXPECT_EQ(row.read_as, expected.read_as.value_or("")) << "Read as: the number in '" << row.typed << "'";
    }
    EXPECT_EQ(row.left, expected.left) << "Left unread: what follows the number in '" << row.typed << "'";

    const std::string asking = row.at_menu ? menu : menu + "\n" + prompt(kilobytes_to_bytes);
    const program_run run =
        run_program((row.at_menu ? "" : std::to_string(kilobytes_to_bytes) + " ") + row.typed + "\n");
    ASSERT_FALSE(run.timed_out);
    if (row.read_as.empty()) {
        EXPECT_EQ(run.out, asking + "\n");
        if (row.out_of_range) {
            const std::string refusal = out_of_range_start(row.typed, "kilobytes");
            EXPECT_EQ(run.err.substr(0, refusal.size()), refusal);
        } else {
            EXPECT_EQ(run.err, expected_message(row.at_menu ? menu_number_wanted() : quantity_wanted("kilobytes"), row.typed));
        }
        EXPECT_EQ(run.status, 1);
        return;
    }

    // The run up to the read of what the row leaves: after a menu number,
    // a quantity of the conversion chosen; after a quantity, a menu number.
    std::string before = row.at_menu ? menu + "\n" : asking;
    int choice = kilobytes_to_bytes;
    if (row.at_menu) {
        const std::optional<int> chosen = conversion_chosen(row.read_as);
        if (!chosen) {
            // What is left is never read: the run has ended.
            EXPECT_EQ(run.out, before);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
            return;
        }
        choice = *chosen;
        before += prompt(choice);
    } else {
        const std::uint64_t bytes_in_a_kilobyte = bits_in.at("kilobytes") / bits_in.at("bytes");
        before += sentence(choice, {written(row.read_as), written(times(parse_decimal(row.read_as), bytes_in_a_kilobyte))}) +
                  "\n\n" + menu + "\n";
    }
    ASSERT_EQ(run.out.substr(0, before.size()), before) << run.err;
    const std::string after = run.out.substr(before.size());
    if (row.left.empty()) {
        // The next read finds the end of input: where a quantity is asked
        // for, its prompt's line is ended; at the menu, the run ends.
        EXPECT_EQ(after, row.at_menu ? "\n" : "");
        EXPECT_EQ(run.err, row.at_menu ? expected_at_end(quantity_wanted(conversion_of(choice).from)) : "");
        EXPECT_EQ(run.status, row.at_menu ? 1 : 0);
    } else if (row.at_menu) {
        // The quantity read from what is left is the next sentence's.
        const std::string start = written(row.left) + after_quantity(choice);
        EXPECT_EQ(after.substr(0, start.size()), start);
    } else {
        // What is left is read as a menu number; a conversion's prompt then
        // finds the end of input, and its line is ended.
        const std::optional<int> next = conversion_chosen(row.left);
        EXPECT_EQ(after, next ? prompt(*next) + "\n" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Manual, Reading, testing::ValuesIn(load_readings()),
                         [](const testing::TestParamInfo<reading>& case_info) {
                             // 1e-320 as a quantity: quantity_1e_minus_320
                             std::string name = case_info.param.at_menu ? "menu_" : "quantity_";
                             for (const char c : case_info.param.typed) {
                                 switch (c) {
                                     case '.': name += "_point_"; break;
                                     case '-': name += "_minus_"; break;
                                     case '+': name += "_plus_"; break;
                                     case ',': name += "_comma_"; break;
                                     default: name += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : "_";
                                 }
                             }
                             while (name.back() == '_') {
                                 name.pop_back();
                             }
                             for (std::size_t at; (at = name.find("__")) != std::string::npos;) {
                                 name.erase(at, 1);
                             }
                             return name;
                         });

// Arguments that would mean something to another program (a request for
// help, a menu number, standard input's name) change nothing: the run is
// the one the input alone makes.
TEST(Arguments, AreIgnored) {
    const int choice = conversion_number("bytes", "kilobytes");
    const std::string leave = std::to_string(exit_number);
    const program_run run = run_program(std::to_string(choice) + "\n5000\n" + leave + "\n",
                                        {output_to::pipe, input_from::pipe, {"--help", leave, "-"}});
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, menu + "\n" + prompt(choice) + sentence(choice, {"5000", "4.88281"}) + "\n\n" + menu + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Input that arrives at once is read at once, up to the size of standard
// input's buffer, which is at least what a pipe holds by default on Linux,
// 64 KiB. A word that straddles a power of two below that, where a smaller
// buffer's read would end, is quoted whole. Past it, up to twice as far
// (what a larger buffer would take), a word is quoted whole or cut exactly
// where a read of a full buffer ends.
TEST(Input, ThatArrivesAtOnceIsReadAtOnce) {
    constexpr std::size_t read_at_once = 64 * 1024;
    constexpr std::size_t word_start = 2;  // bytes of the word before the byte straddled
    const int choice = conversion_number("bytes", "kilobytes");
    const std::string chosen = std::to_string(choice);
    for (std::size_t straddled = 1024; straddled <= 2 * read_at_once; straddled *= 2) {
        const program_run run =
            run_program(chosen + std::string(straddled - chosen.size() - word_start, ' ') + "abcdefgh\n");
        ASSERT_FALSE(run.timed_out);
        EXPECT_EQ(run.out, menu + "\n" + prompt(choice) + "\n") << "a word across byte " << straddled;
        const std::string whole = expected_message(quantity_wanted("bytes"), "abcdefgh");
        const std::string cut = expected_message(quantity_wanted("bytes"), "ab");
        if (straddled < read_at_once || run.err != cut) {
            EXPECT_EQ(run.err, whole) << "a word across byte " << straddled;
        }
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
