// The program under streams of random input, seeded and reproducible: set
// SIZECONV_SEED to replay a failure that names its seed.
//
// Every stream must end the run in time with status 0 or 1, an empty standard
// error exactly when the status is 0, and nothing on standard output but the
// program's own text. Streams of well-formed tokens must give exactly the
// sentences computed here from the factors and C's %g, and a word that is not
// the number asked for must end the run with no sentence made up for it.

#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double limit_seconds = 10;

// The unit each conversion asks for, by menu number (index 0 unused).
const char* const units[] = {"", "bits", "bytes", "bytes", "kilobytes", "kilobytes", "megabytes", "bytes", "megabytes"};

std::string prompt(int choice) { return std::string("Enter number of ") + units[choice] + " to convert: "; }

std::string g(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The sentence for `choice` and `quantity`, figures from the factors.
std::string expected_sentence(int choice, double quantity) {
    const double per_kilo = 0.0009765625;
    const std::string q = g(quantity);
    switch (choice) {
        case 1: return q + " bits is " + g(quantity * 0.125) + " bytes or " + g(quantity * per_kilo) + " KB's";
        case 2: return q + " bytes is " + g(quantity * 8) + " bits, or " + g(quantity * 8 * per_kilo) + " kilobits.";
        case 3: return q + " bytes is " + g(quantity * per_kilo) + " kilobytes.";
        case 4: return q + " kilobytes is " + g(quantity * 1024) + " bytes.";
        case 5: return q + " kilobytes is " + g(quantity * per_kilo) + " megabytes.";
        case 6: return q + " megabytes is " + g(quantity * 1024) + " kilobytes.";
        case 7: return q + " bytes is " + g(quantity * 0.00000095367431640625) + " megabytes.";
        case 8: return q + " megabytes is " + g(quantity * 1048576) + " bytes.";
        default: return "";
    }
}

// Every sentence the program can write, whatever the numbers.
bool is_sentence_for(const std::string& unit, const std::string& sentence) {
    const std::string n = "-?(inf|[0-9]+(\\.[0-9]+)?(e[-+][0-9]{2,3})?)";
    static const std::vector<std::pair<std::string, std::regex>> sentences = {
        {"bits", std::regex(n + " bits is " + n + " bytes or " + n + " KB's")},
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
        if (end == std::string::npos || !is_sentence_for(units[choice], out.substr(at, end - at))) {
            return "no sentence in " + std::string(units[choice]) + " at byte " + std::to_string(at);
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

// Well-formed tokens, ended by a number that leaves, by the end of input, or
// by one word that is not the number asked for.
TEST(Property, WellFormedStreamsGiveExactRuns) {
    const std::uint64_t chosen_seed = seed();
    stream_maker make(chosen_seed + 1);
    int failures = 0;
    for (int n = 0; n < 200 && failures < 5; ++n) {
        std::string stream = make.chance(0.3) ? make.white_space() : "";
        std::string output;
        for (int conversions = make.number(0, 5); conversions > 0; --conversions) {
            const int choice = make.number(1, 8);
            const std::string quantity = make.quantity_token();
            stream += make.choice_token(choice) + make.white_space() + quantity + make.white_space();
            output += menu + "\n" + prompt(choice) + expected_sentence(choice, std::strtod(quantity.c_str(), nullptr)) + "\n\n";
        }
        std::string error;
        int status = 0;
        switch (make.number(0, 4)) {
            case 0:  // a number that leaves
                stream += make.exit_token() + (make.chance(0.5) ? make.white_space() : "");
                output += menu + "\n";
                break;
            case 1:  // the end of input at the menu
                output += menu + "\n";
                break;
            case 2: {  // the end of input where a quantity is asked for
                const int choice = make.number(1, 8);
                stream += make.choice_token(choice) + (make.chance(0.5) ? make.white_space() : "");
                output += menu + "\n" + prompt(choice);
                error = std::string("sizeconv: expected a number of ") + units[choice] + ", got the end of input\n";
                status = 1;
                break;
            }
            case 3: {  // a word that is no menu number
                const std::string word = make.one_of(std::vector<std::string>{
                    "abc", "q", ",000", ".", "inf", "nan", "e5", "--1", "-", "+", "99999999999", "-99999999999"});
                stream += word + (make.chance(0.5) ? make.white_space() + make.exit_token() : "");
                output += menu;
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
                output += menu + "\n" + prompt(choice);
                error = std::string("sizeconv: expected a number of ") + units[choice] + ", got '" + word + "'\n";
                status = 1;
            }
        }
        const program_run run = run_program(stream, {output_to::pipe, input_from::pipe, {}, limit_seconds});
        std::string problem = check_run(run);
        if (problem.empty() && (run.out != output || run.err != error || run.status != status)) {
            problem = "expected output '" + escaped(output) + "', error '" + escaped(error) + "', status " + std::to_string(status) +
                      "; got '" + escaped(run.out) + "', '" + escaped(run.err) + "', " + std::to_string(run.status);
        }
        if (!problem.empty()) {
            ADD_FAILURE() << "seed " << chosen_seed << ", stream " << n << " '" << escaped(stream) << "': " << problem;
            ++failures;
        }
    }
}

}  // namespace
