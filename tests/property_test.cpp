// The program under streams of random input, seeded and reproducible: set
// SIZECONV_SEED to replay a failure that names its seed.
//
// Every stream must end the run in time with status 0 or 1, an empty standard
// error exactly when the status is 0, and nothing on standard output but the
// program's own text. Every sentence must be true: each figure in it is
// checked against what the units are defined to be, from the quantity typed,
// and nothing else. Streams of well-formed tokens must give exactly the runs
// expected, and a word that is not the number asked for must end the run with
// no sentence made up for it.

#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double limit_seconds = 10;

// The units, by their definitions alone, measured in bits.
constexpr double one_bit = 1;
constexpr double one_byte = 8 * one_bit;
constexpr double one_kilobit = 1024 * one_bit;
constexpr double one_kilobyte = 1024 * one_byte;
constexpr double one_megabyte = 1024 * one_kilobyte;
const std::map<std::string, double> bits_in = {
    {"bits", one_bit},           {"bytes", one_byte},         {"kilobits", one_kilobit},
    {"kilobytes", one_kilobyte}, {"megabytes", one_megabyte},
};

// What each menu line offers, by its number (index 0 unused): the unit a
// quantity is typed in, and the unit it is converted to.
struct conversion {
    const char* from;
    const char* to;
};
const conversion conversions[] = {
    {"", ""},
    {"bits", "bytes"},
    {"bytes", "bits"},
    {"bytes", "kilobytes"},
    {"kilobytes", "bytes"},
    {"kilobytes", "megabytes"},
    {"megabytes", "kilobytes"},
    {"bytes", "megabytes"},
    {"megabytes", "bytes"},
};

std::string prompt(int choice) { return std::string("Enter number of ") + conversions[choice].from + " to convert: "; }

// A figure as the program writes figures: printf's %g.
std::string g(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Reads `sentence` as claims, each a figure and its unit word ("8 kilobits"),
// joined by "is" and "or" and ended by a comma or a full stop, and checks
// every figure against the quantity `typed` for conversion `choice`: the
// first claim must be the quantity in the unit typed, the second the unit
// converted to. Returns what is false in the sentence, or nothing.
std::string untruth(int choice, const std::string& typed, const std::string& sentence) {
    const double quantity = std::strtod(typed.c_str(), nullptr);
    std::istringstream words(sentence);
    std::vector<std::pair<std::string, std::string>> claims;  // figure, unit
    for (std::string word; words >> word;) {
        if (!claims.empty() && (word == "is" || word == "or")) {
            continue;
        }
        std::string unit;
        if (!(words >> unit)) {
            return "'" + word + "' has no unit";
        }
        if (!unit.empty() && (unit.back() == ',' || unit.back() == '.')) {
            unit.pop_back();
        }
        if (bits_in.count(unit) == 0) {
            return "'" + unit + "' is no unit known";
        }
        claims.emplace_back(word, unit);
    }
    if (claims.size() < 2) {
        return "no quantity and figure";
    }
    const conversion& asked = conversions[choice];
    if (claims[0].second != asked.from || claims[1].second != asked.to) {
        return "a conversion from " + claims[0].second + " to " + claims[1].second + ", not from " + asked.from +
               " to " + asked.to;
    }
    for (const auto& [figure, unit] : claims) {
        // One unit over another is an exact power of two, so the product is
        // the true value rounded once, as a double holds it.
        const std::string truth = g(quantity * (bits_in.at(asked.from) / bits_in.at(unit)));
        if (figure != truth) {
            return "'" + figure + " " + unit + "' should be '" + truth + " " + unit + "'";
        }
    }
    return "";
}

// Every sentence the program can write, whatever the numbers.
bool is_sentence_for(const std::string& unit, const std::string& sentence) {
    const std::string n = "-?(inf|[0-9]+(\\.[0-9]+)?(e[-+][0-9]{2,3})?)";
    static const std::vector<std::pair<std::string, std::regex>> sentences = {
        {"bits", std::regex(n + " bits is " + n + " bytes or " + n + " kilobits")},
        {"bytes", std::regex(n + " bytes is " + n + " bits, or " + n + " kilobits\\.")},
        {"bytes", std::regex(n + " bytes is " + n + " kilobytes\\.")},
        {"kilobytes", std::regex(n + " kilobytes is " + n + " bytes\\.")},
        {"kilobytes", std::regex(n + " kilobytes is " + n + " megabytes\\.")},
        {"megabytes", std::regex(n + " megabytes is " + n + " kilobytes\\.")},
        {"bytes", std::regex(n + " bytes is " + n + " megabytes\\.")},
        {"megabytes", std::regex(n + " megabytes is " + n + " bytes\\.")},
    };
    for (const auto& [sentence_unit, pattern] : sentences) {
        if (sentence_unit == unit && std::regex_match(sentence, pattern)) {
            return true;
        }
    }
    return false;
}

// Walks a run's output cycle by cycle: menu, line end, prompt, sentence and
// empty line. Returns what is wrong with it, or nothing.
std::string check_run(const program_run& run) {
    if (run.timed_out) {
        return "the run did not end within the limit";
    }
    if (run.status != 0 && run.status != 1) {
        return "exit status " + std::to_string(run.status);
    }
    if ((run.status == 0) != run.err.empty()) {
        return "status " + std::to_string(run.status) + " with standard error '" + run.err + "'";
    }
    if (run.status == 1 && (run.err.rfind("sizeconv: ", 0) != 0 || run.err.find('\n') != run.err.size() - 1)) {
        return "standard error is not one line from sizeconv: '" + run.err + "'";
    }
    const std::string& out = run.out;
    for (std::size_t at = 0;;) {
        if (out.compare(at, menu.size(), menu) != 0) {
            return "no menu at byte " + std::to_string(at);
        }
        at += menu.size();
        if (at == out.size()) {
            return run.status == 1 ? "" : "the run ended at the menu prompt with status 0";
        }
        if (out[at++] != '\n') {
            return "no line end after the menu read, at byte " + std::to_string(at - 1);
        }
        if (at == out.size()) {
            return run.status == 0 ? "" : "the run left the menu with status 1";
        }
        int choice = 1;
        while (choice <= 8 && out.compare(at, prompt(choice).size(), prompt(choice)) != 0) {
            ++choice;
        }
        if (choice > 8) {
            return "no prompt for a quantity at byte " + std::to_string(at);
        }
        at += prompt(choice).size();
        if (at == out.size()) {
            return run.status == 1 ? "" : "the run ended at a quantity prompt with status 0";
        }
        const std::size_t end = out.find("\n\n", at);
        if (end == std::string::npos || !is_sentence_for(conversions[choice].from, out.substr(at, end - at))) {
            return "no sentence in " + std::string(conversions[choice].from) + " at byte " + std::to_string(at);
        }
        at = end + 2;
    }
}

std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            result += "\\n";
        } else if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            result.push_back(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            result += code;
        }
    }
    return result;
}

// The value of the environment variable `name`, or nothing.
std::string environment(const char* name) {
#ifdef _MSC_VER
    // Visual C++ deprecates getenv, whose result another call may overwrite.
    char* value = nullptr;
    std::size_t length = 0;
    if (_dupenv_s(&value, &length, name) != 0 || value == nullptr) {
        return "";
    }
    const std::string text = value;
    std::free(value);
    return text;
#else
    const char* value = std::getenv(name);
    return value ? value : "";
#endif
}

std::uint64_t seed() {
    const std::string chosen = environment("SIZECONV_SEED");
    return !chosen.empty() ? std::strtoull(chosen.c_str(), nullptr, 10) : 20261215;
}

// Draws the parts of input streams.
class stream_maker {
public:
    explicit stream_maker(std::uint64_t seed) : random_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    template <typename T>
    const T& one_of(const std::vector<T>& choices) {
        return choices[static_cast<std::size_t>(number(0, static_cast<int>(choices.size()) - 1))];
    }

    std::string digits(int low, int high) {
        std::string text;
        for (int n = number(low, high); n > 0; --n) {
            text.push_back(static_cast<char>('0' + number(0, 9)));
        }
        return text;
    }

    std::string white_space() {
        static const std::vector<std::string> pieces = {" ", " ", "\n", "\t", "\r\n", "\v", "\f", "\r", "  \n\n "};
        std::string text;
        for (int n = number(1, 3); n > 0; --n) {
            text += one_of(pieces);
        }
        return text;
    }

    std::string choice_token(int choice) {
        const std::string plain = std::to_string(choice);
        return one_of(std::vector<std::string>{plain, plain, "+" + plain, "0" + plain});
    }

    std::string exit_token() { return one_of(std::vector<std::string>{"9", "9", "0", "-3", "10", "2147483647", "-2147483648"}); }

    // A quantity in any form the number reading takes, in the range of a double.
    std::string quantity_token() {
        std::string text = one_of(std::vector<std::string>{"", "", "+", "-"});
        switch (number(0, 3)) {
            case 0: text += digits(1, 7); break;
            case 1: text += digits(1, 4) + "." + digits(1, 4); break;
            case 2: text += "." + digits(1, 5); break;
            default: text += digits(1, 4) + "."; break;
        }
        if (chance(0.4)) {
            text += one_of(std::vector<std::string>{"e", "E", "e+", "e-", "E-"}) + std::to_string(number(0, 300));
        }
        return text;
    }

    std::string invalid_token() {
        static const std::vector<std::string> fixed = {"abc", "q", "1e", "1e+", "-", "+", ",", ".", "-.", "inf", "nan", "1e999",
                                                       "-1e999", "99999999999", "0x1A", "1,000", "4.5", "e5", "--1",
                                                       std::string(1, '\0'), "\x1b[2J", "\xff\xfe"};
        switch (number(0, 3)) {
            case 0: return digits(20, chance(0.1) ? 6000 : 400);  // some past the limit on one number
            case 1: {
                std::string bytes;
                for (int n = number(1, 3); n > 0; --n) {
                    bytes.push_back(static_cast<char>(number(0, 255)));
                }
                return bytes;
            }
            default: return one_of(fixed);
        }
    }

private:
    std::mt19937_64 random_;
};

TEST(Property, AnyStreamEndsCleanly) {
    const std::uint64_t chosen_seed = seed();
    stream_maker make(chosen_seed);
    int failures = 0;
    for (int n = 0; n < 300 && failures < 5; ++n) {
        std::string stream = make.chance(0.3) ? make.white_space() : "";
        for (int tokens = make.number(0, 12); tokens > 0; --tokens) {
            const int kind = make.number(0, 9);
            stream += kind < 4 ? make.choice_token(make.number(-2, 12)) : kind < 7 ? make.quantity_token() : make.invalid_token();
            stream += make.white_space();
        }
        if (make.chance(0.5) && !stream.empty()) {
            stream.resize(static_cast<std::size_t>(make.number(0, static_cast<int>(stream.size()))));
        }
        const std::string problem = check_run(run_program(stream, {output_to::pipe, input_from::pipe, {}, limit_seconds}));
        if (!problem.empty()) {
            ADD_FAILURE() << "seed " << chosen_seed << ", stream " << n << " '" << escaped(stream) << "': " << problem;
            ++failures;
        }
    }
}

// A run as expected: the program's own text, exactly, with the sentences
// left to be checked by the units. Each piece is text, or, where `choice` is
// not 0, the sentence for the quantity `typed`.
struct expected_piece {
    std::string text;
    int choice = 0;
    std::string typed;
};

expected_piece text_piece(std::string text) { return {std::move(text), 0, ""}; }
expected_piece sentence_piece(int choice, std::string typed) { return {"", choice, std::move(typed)}; }

// Where `out` differs from the pieces, or nothing.
std::string difference(const std::vector<expected_piece>& pieces, const std::string& out) {
    std::size_t at = 0;
    for (const expected_piece& piece : pieces) {
        if (piece.choice == 0) {
            if (out.compare(at, piece.text.size(), piece.text) != 0) {
                return "at byte " + std::to_string(at) + ", expected '" + escaped(piece.text) + "', got '" +
                       escaped(out.substr(at, piece.text.size())) + "'";
            }
            at += piece.text.size();
            continue;
        }
        const std::size_t end = std::min(out.find('\n', at), out.size());
        const std::string sentence = out.substr(at, end - at);
        const std::string problem = untruth(piece.choice, piece.typed, sentence);
        if (!problem.empty()) {
            return "conversion " + std::to_string(piece.choice) + " of '" + piece.typed + "' gave '" + escaped(sentence) +
                   "': " + problem;
        }
        at = end;
    }
    return at == out.size() ? "" : "more output at byte " + std::to_string(at) + ": '" + escaped(out.substr(at, 200)) + "'";
}

// Every conversion, many times over in one run, with random quantities of
// every form: each sentence must be true by the units.
TEST(Property, EverySentenceIsTrue) {
    const std::uint64_t chosen_seed = seed();
    stream_maker make(chosen_seed + 2);
    constexpr int per_conversion = 64;
    std::vector<int> choices;
    for (int choice = 1; choice <= 8; ++choice) {
        choices.insert(choices.end(), per_conversion, choice);
    }
    std::shuffle(choices.begin(), choices.end(), std::mt19937_64(chosen_seed));
    std::string stream;
    std::vector<std::string> typed;
    for (const int choice : choices) {
        typed.push_back(make.quantity_token());
        stream += std::to_string(choice) + make.white_space() + typed.back() + make.white_space();
    }
    stream += "9\n";
    const program_run run = run_program(stream, {output_to::pipe, input_from::pipe, {}, limit_seconds});
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.status, 0) << run.err;

    // Each conversion's sentence, read after its own menu and prompt.
    std::map<int, int> false_by_choice;
    std::string examples;
    std::size_t at = 0;
    for (std::size_t n = 0; n < choices.size(); ++n) {
        const std::string before = menu + "\n" + prompt(choices[n]);
        ASSERT_EQ(run.out.compare(at, before.size(), before), 0) << "no menu and prompt for conversion " << n;
        at += before.size();
        const std::size_t end = run.out.find("\n\n", at);
        ASSERT_NE(end, std::string::npos) << "no sentence for conversion " << n;
        const std::string problem = untruth(choices[n], typed[n], run.out.substr(at, end - at));
        if (!problem.empty()) {
            if (++false_by_choice[choices[n]] <= 2) {
                examples += "\n  " + std::to_string(choices[n]) + " of '" + typed[n] + "': " + problem;
            }
        }
        at = end + 2;
    }
    EXPECT_EQ(run.out.substr(at), menu + "\n");
    std::string counts;
    for (const auto& [choice, count] : false_by_choice) {
        counts += " conversion " + std::to_string(choice) + ": " + std::to_string(count) + " of " +
                  std::to_string(per_conversion) + ";";
    }
    EXPECT_TRUE(false_by_choice.empty()) << "seed " << chosen_seed << ", false sentences:" << counts << examples;
}

// Well-formed tokens, ended by a number that leaves, by the end of input, or
// by one word that is not the number asked for.
TEST(Property, WellFormedStreamsGiveExactRuns) {
    const std::uint64_t chosen_seed = seed();
    stream_maker make(chosen_seed + 1);
    int failures = 0;
    for (int n = 0; n < 200 && failures < 5; ++n) {
        std::string stream = make.chance(0.3) ? make.white_space() : "";
        std::vector<expected_piece> output;
        for (int count = make.number(0, 5); count > 0; --count) {
            const int choice = make.number(1, 8);
            const std::string quantity = make.quantity_token();
            stream += make.choice_token(choice) + make.white_space() + quantity + make.white_space();
            output.push_back(text_piece(menu + "\n" + prompt(choice)));
            output.push_back(sentence_piece(choice, quantity));
            output.push_back(text_piece("\n\n"));
        }
        std::string error;
        int status = 0;
        switch (make.number(0, 4)) {
            case 0:  // a number that leaves
                stream += make.exit_token() + (make.chance(0.5) ? make.white_space() : "");
                output.push_back(text_piece(menu + "\n"));
                break;
            case 1:  // the end of input at the menu
                output.push_back(text_piece(menu + "\n"));
                break;
            case 2: {  // the end of input where a quantity is asked for
                const int choice = make.number(1, 8);
                stream += make.choice_token(choice) + (make.chance(0.5) ? make.white_space() : "");
                output.push_back(text_piece(menu + "\n" + prompt(choice)));
                error = std::string("sizeconv: expected a number of ") + conversions[choice].from + ", got the end of input\n";
                status = 1;
                break;
            }
            case 3: {  // a word that is no menu number
                const std::string word = make.one_of(std::vector<std::string>{
                    "abc", "q", ",000", ".", "inf", "nan", "e5", "--1", "-", "+", "99999999999", "-99999999999"});
                stream += word + (make.chance(0.5) ? make.white_space() + make.exit_token() : "");
                output.push_back(text_piece(menu));
                error = "sizeconv: expected a menu number, got '" + word + "'\n";
                status = 1;
                break;
            }
            default: {  // a word that is no quantity
                const int choice = make.number(1, 8);
                const std::string word = make.one_of(std::vector<std::string>{
                    "abc", "q", "1e", "1e+", "-", "+", ",", ".", "-.", "inf", "nan", "1e999", "-1e999", "e5", "--1"});
                stream += make.choice_token(choice) + make.white_space() + word +
                          (make.chance(0.5) ? make.white_space() + make.exit_token() : "");
                output.push_back(text_piece(menu + "\n" + prompt(choice)));
                error = std::string("sizeconv: expected a number of ") + conversions[choice].from + ", got '" + word + "'\n";
                status = 1;
            }
        }
        const program_run run = run_program(stream, {output_to::pipe, input_from::pipe, {}, limit_seconds});
        std::string problem = check_run(run);
        if (problem.empty()) {
            problem = difference(output, run.out);
        }
        if (problem.empty() && (run.err != error || run.status != status)) {
            problem = "expected error '" + escaped(error) + "', status " + std::to_string(status) + "; got '" +
                      escaped(run.err) + "', " + std::to_string(run.status);
        }
        if (!problem.empty()) {
            ADD_FAILURE() << "seed " << chosen_seed << ", stream " << n << " '" << escaped(stream) << "': " << problem;
            ++failures;
        }
    }
}

}  // namespace
