// The program under streams of random input, seeded and reproducible: set
// SIZECONV_SEED to replay a failure that names its seed.
//
// Every stream must end the run in time with status 0 or 1, an empty standard
// error exactly when the status is 0, and nothing on standard output but the
// program's own text. Every sentence must be true and whole: each figure the
// conversion gives must be in it, checked against what the units are defined
// to be, from the quantity typed, in exact decimal arithmetic and nothing
// else. A quantity whose figures a double cannot hold to their six digits
// must be refused with no sentence.
// Streams of well-formed tokens must give exactly the runs expected, and a
// word that is not the number asked for must end the run with no sentence
// made up for it.

#include "exact_decimal.h"
#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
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

// The units of a conversion's sentence, in its order: the quantity's, then
// its figures'. Each is counted in bits (bits_in), by its definition alone.
const std::vector<std::string>& sentence_units(int choice) { return conversion_of(choice).units; }

// The menu numbers around the program's: those of the conversions and the
// exit's, and a few either side.
const int lowest_number = std::min(conversions.begin()->first, exit_number);
const int highest_number = std::max(conversions.rbegin()->first, exit_number);

// Whether the menu number `text`, a sign and digits of any length, is a
// conversion's.
bool is_conversion(const std::string& text) {
    const std::size_t first = text.find_first_not_of("+-0");
    const std::string value = first == std::string::npos ? "0" : (text[0] == '-' ? "-" : "") + text.substr(first);
    for (const auto& entry : conversions) {
        if (std::to_string(entry.first) == value) {
            return true;
        }
    }
    return false;
}

// The quantity `typed` in `from`, converted to `unit`, exactly.
exact_decimal in_unit(const std::string& typed, const std::string& from, const std::string& unit) {
    return over(times(parse_decimal(typed), bits_in.at(from)), bits_in.at(unit));
}

// Where the quantity `typed` for conversion `choice` lies: outside the range
// the program writes if it or any figure of it does, else at its edge if any
// one is, else inside. With it, for a quantity outside, the refusal the
// program must write, which names the first figure out of range; unless a
// figure before that one is at the edge, where the program may refuse it
// first.
struct placed {
    range_place place = range_place::inside;
    std::string refusal;
};

placed place_quantity(int choice, const std::string& typed) {
    placed result;
    const std::string from = conversion_of(choice).from;
    for (const std::string& unit : sentence_units(choice)) {
        const exact_decimal value = in_unit(typed, from, unit);
        const range_place place = place_of(value);
        if (place == range_place::outside) {
            const bool too_large = value.order() > 0;
            const bool certain = result.place == range_place::inside;
            result.place = place;
            result.refusal = !certain ? "" : out_of_range_message(typed, from, unit == from ? "" : unit, too_large);
            return result;
        }
        if (place == range_place::edge) {
            result.place = place;
        }
    }
    return result;
}

// Reads `sentence` as claims, each a figure and its unit word ("8 kilobits"),
// joined by "is" and "or" and ended by a comma or a full stop, and checks
// every figure against the quantity `typed` for conversion `choice`: the
// claims must be the quantity in the unit typed, then each figure the
// conversion gives, in its order, none left out. Returns what is false in the
// sentence, or nothing.
std::string untruth(int choice, const std::string& typed, const std::string& sentence) {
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
    const conversion& asked = conversion_of(choice);
    std::string units_claimed;
    for (const auto& claim : claims) {
        units_claimed += " " + claim.second;
    }
    std::string units_due;
    for (const std::string& unit : sentence_units(choice)) {
        units_due += " " + unit;
    }
    if (units_claimed != units_due) {
        return "claims in" + units_claimed + ", not in" + units_due;
    }
    for (const auto& [figure, unit] : claims) {
        const std::vector<std::string> truths = six_digit_texts(in_unit(typed, asked.from, unit));
        if (std::find(truths.begin(), truths.end(), figure) == truths.end()) {
            return "'" + figure + " " + unit + "' should be '" + truths.front() + " " + unit + "'";
        }
    }
    return "";
}

// Every sentence the program can write, whatever the numbers: each
// conversion's, its figures any number written as a figure is.
bool is_sentence_for(const std::string& unit, const std::string& sentence) {
    static const std::vector<std::pair<std::string, std::regex>> sentences = [] {
        const std::string n = "-?[0-9]+(\\.[0-9]+)?(e[-+][0-9]{2,3})?";  // never inf or nan
        std::vector<std::pair<std::string, std::regex>> made;
        for (const auto& entry : conversions) {
            std::string pattern;
            for (const char c : entry.second.sentence) {
                pattern += std::isalnum(static_cast<unsigned char>(c)) || c == ' ' ? std::string(1, c) : std::string("\\") + c;
            }
            for (const std::string& figure_unit : entry.second.units) {
                replace_all(pattern, "\\{" + figure_unit + "\\}", n);
            }
            made.emplace_back(entry.second.from, std::regex(pattern));
        }
        return made;
    }();
    for (const auto& [sentence_unit, pattern] : sentences) {
        if (sentence_unit == unit && std::regex_match(sentence, pattern)) {
            return true;
        }
    }
    return false;
}

// Walks a run's output cycle by cycle: menu, line end, prompt, sentence and
// empty line. A run that ends with status 1 ends at a prompt, with its line
// ended, as a run does at the menu. Returns what is wrong with it, or nothing.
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
            return "the run ended at the menu prompt, its line not ended";
        }
        if (out[at++] != '\n') {
            return "no line end after the menu read, at byte " + std::to_string(at - 1);
        }
        if (at == out.size()) {
            return "";  // left the menu, or refused a word there
        }
        int choice = 0;
        bool prompted = false;
        for (const auto& entry : conversions) {
            if (!prompted && out.compare(at, prompt(entry.first).size(), prompt(entry.first)) == 0) {
                choice = entry.first;
                prompted = true;
            }
        }
        if (!prompted) {
            return "no prompt for a quantity at byte " + std::to_string(at);
        }
        at += prompt(choice).size();
        if (at == out.size()) {
            return "the run ended at a quantity prompt, its line not ended";
        }
        if (out.compare(at, std::string::npos, "\n") == 0) {
            return run.status == 1 ? "" : "the run ended at a quantity prompt with status 0";
        }
        const std::size_t end = out.find("\n\n", at);
        if (end == std::string::npos || !is_sentence_for(conversion_of(choice).from, out.substr(at, end - at))) {
            return "no sentence in " + conversion_of(choice).from + " at byte " + std::to_string(at);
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

    std::string zeros(int low, int high) { return std::string(static_cast<std::size_t>(number(low, high)), '0'); }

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

    // A conversion's menu number, any of them.
    int conversion_choice() {
        auto entry = conversions.begin();
        std::advance(entry, number(0, static_cast<int>(conversions.size()) - 1));
        return entry->first;
    }

    // A menu number that is no conversion's, of any size up to hundreds of
    // digits: the menu's own for leaving, just past the lowest and highest
    // numbers of the menu, an int's limits and just past them, or any number
    // with a sign and leading zeros.
    std::string exit_token() {
        const std::string leave = std::to_string(exit_number);
        for (;;) {
            std::string text;
            if (chance(0.5)) {
                text = one_of(std::vector<std::string>{leave, leave, "0", std::to_string(lowest_number - 1),
                                                       std::to_string(highest_number + 1), "2147483647", "-2147483648",
                                                       "2147483648", "-2147483649"});
            } else {
                const std::string sign = one_of(std::vector<std::string>{"", "+", "-"});
                const std::string first = std::string(1, static_cast<char>('1' + number(0, 8)));
                text = sign + zeros(0, 3) + one_of(std::vector<std::string>{"0", leave, first + digits(1, 400)});
            }
            if (!is_conversion(text)) {
                return text;
            }
        }
    }

    // A quantity in any form the number reading takes, of any size: its
    // leading digit anywhere from below the smallest double (about 5e-324)
    // to past the largest (about 1.8e+308), or plain with no exponent. Its
    // mantissa may have more digits than a double holds, up to hundreds, or
    // be a zero, which takes an exponent of any size and still reads as 0.
    std::string quantity_token() {
        std::string text = one_of(std::vector<std::string>{"", "", "+", "-"});
        switch (number(0, 6)) {
            case 0: text += digits(1, 7); break;
            case 1: text += digits(1, 4) + "." + digits(1, 4); break;
            case 2: text += "." + digits(1, 5); break;
            case 3: text += digits(1, 4) + "."; break;
            case 4: text += digits(9, 400); break;
            case 5: text += digits(0, 200) + "." + digits(9, 200); break;
            default: text += zeros(1, 3) + (chance(0.5) ? "." + zeros(0, 4) : ""); break;
        }
        const exact_decimal mantissa = parse_decimal(text);
        if (chance(0.2)) {
            return text;
        }
        const long exponent = mantissa.zero() ? number(-99999, 99999) : number(-330, 312) - mantissa.order();
        return text + one_of(std::vector<std::string>{"e", "E"}) + (exponent >= 0 && chance(0.5) ? "+" : "") +
               std::to_string(exponent);
    }

    // A quantity that conversion `choice` writes a sentence for, by the units.
    std::string convertible_quantity_token(int choice) {
        for (;;) {
            std::string text = quantity_token();
            if (place_quantity(choice, text).place == range_place::inside) {
                return text;
            }
        }
    }

    // A quantity that conversion `choice` must refuse, by the units, in words
    // that are certain.
    std::string refused_quantity_token(int choice) {
        for (;;) {
            std::string text = quantity_token();
            if (!place_quantity(choice, text).refusal.empty()) {
                return text;
            }
        }
    }

    // A token of any kind, often not a number at all: words, bytes, numbers
    // run on, past the limit or out of range, and some numbers that read.
    std::string odd_token() {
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
            stream += kind < 4 ? make.choice_token(make.number(lowest_number - 3, highest_number + 3)) : kind < 7 ? make.quantity_token() : make.odd_token();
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

// The edges of the range for conversion `choice`: for the quantity and each
// figure, the quantity at which it reaches the largest double and the
// smallest normal one, a little past and a little short of each, with both
// signs; and the limits of a double themselves.
std::vector<std::string> edge_quantities(int choice) {
    const auto text = [](double value) {
        char written[40];
        std::snprintf(written, sizeof written, "%.17g", value);
        return std::string(written);
    };
    constexpr double nudge = 0x1p-40;  // far past the edge's band, near the edge
    std::vector<std::string> edges = {"1.7976931348623157e308", "1.7976931348623159e308", "2.2250738585072014e-308",
                                      "2.2250738585072009e-308", "4.9406564584124654e-324", "2e-324", "1e-400", "1e400"};
    const std::string from = conversion_of(choice).from;
    for (const std::string& unit : sentence_units(choice)) {
        const double scale = static_cast<double>(bits_in.at(unit)) / static_cast<double>(bits_in.at(from));  // powers of two: exact
        for (const double limit : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min()}) {
            const double edge = limit * scale;
            if (std::isfinite(edge) && edge >= std::numeric_limits<double>::min()) {
                for (const double quantity : {edge, edge * (1 + nudge), edge * (1 - nudge)}) {
                    if (std::isfinite(quantity)) {
                        edges.push_back(text(quantity));
                    }
                }
            }
        }
    }
    const std::size_t positive = edges.size();
    for (std::size_t n = 0; n < positive; ++n) {
        edges.push_back("-" + edges[n]);
    }
    return edges;
}

// What is wrong with one conversion's run (the quantity `typed`, then the
// menu's number for leaving), or
// nothing: a true sentence where the units allow one, a refusal with no
// sentence where they do not, and either at the edge of the range.
std::string check_alone(int choice, const std::string& typed, const placed& where, const program_run& run) {
    const std::string asking = menu + "\n" + prompt(choice);
    if (run.timed_out) {
        return "the run did not end within the limit";
    }
    if (run.status == 0 && where.place != range_place::outside) {
        const std::size_t end = run.out.find("\n\n", asking.size());
        if (run.out.compare(0, asking.size(), asking) != 0 || end == std::string::npos ||
            run.out.substr(end + 2) != menu + "\n") {
            return "not one conversion: '" + escaped(run.out.substr(asking.size() < run.out.size() ? asking.size() : 0)) + "'";
        }
        return untruth(choice, typed, run.out.substr(asking.size(), end - asking.size()));
    }
    if (run.status != 1 || run.out != asking + "\n") {
        return "status " + std::to_string(run.status) + " and output '" +
               escaped(run.out.substr(std::min(asking.size(), run.out.size()))) + "' where a refusal was due";
    }
    const std::string refused = out_of_range_start(typed, conversion_of(choice).from);
    if (run.err.compare(0, refused.size(), refused) != 0 || run.err.find('\n') != run.err.size() - 1) {
        return "refused with '" + escaped(run.err) + "'";
    }
    if (!where.refusal.empty() && run.err != where.refusal) {
        return "refused with '" + escaped(run.err) + "', not '" + escaped(where.refusal) + "'";
    }
    return "";
}

// Every conversion with random quantities of every form and every size
// (zeros with any exponent, mantissas of up to hundreds of digits), and at
// the edges of the range: each run must write a sentence true by the units,
// with every figure of the conversion, or refuse the quantity with no
// sentence where the units put a figure out of the range of doubles that
// keep their six digits. The quantities inside it go through one run; the
// others, one run each.
TEST(Property, EverySentenceIsTrue) {
    const std::uint64_t chosen_seed = seed();
    stream_maker make(chosen_seed + 2);
    constexpr int per_conversion = 64;
    struct sample {
        int choice;
        std::string typed;
        placed where;
    };
    std::vector<sample> inside;
    std::vector<sample> others;
    for (const auto& entry : conversions) {
        const int choice = entry.first;
        std::vector<std::string> quantities = edge_quantities(choice);
        for (int n = 0; n < per_conversion; ++n) {
            quantities.push_back(make.quantity_token());
        }
        for (const std::string& typed : quantities) {
            const placed where = place_quantity(choice, typed);
            (where.place == range_place::inside ? inside : others).push_back({choice, typed, where});
        }
    }
    std::shuffle(inside.begin(), inside.end(), std::mt19937_64(chosen_seed));

    // What is false, counted by where the quantity lies.
    std::map<std::string, int> false_by_place;
    std::map<std::string, int> tried_by_place;
    std::string examples;
    const auto report = [&](const sample& tried, const std::string& problem) {
        const char* names[] = {"inside the range", "at its edge", "outside it"};
        const std::string place = names[static_cast<int>(tried.where.place)];
        ++tried_by_place[place];
        if (!problem.empty() && ++false_by_place[place] <= 3) {
            examples += "\n  " + std::to_string(tried.choice) + " of '" + tried.typed + "': " + problem;
        }
    };

    std::string stream;
    for (const sample& tried : inside) {
        stream += std::to_string(tried.choice) + make.white_space() + tried.typed + make.white_space();
    }
    stream += std::to_string(exit_number) + "\n";
    const program_run run = run_program(stream, {output_to::pipe, input_from::pipe, {}, limit_seconds});
    ASSERT_FALSE(run.timed_out);
    std::size_t at = 0;
    for (const sample& tried : inside) {
        const std::string before = menu + "\n" + prompt(tried.choice);
        const std::size_t end = run.out.find("\n\n", at + before.size());
        if (run.out.compare(at, before.size(), before) != 0 || end == std::string::npos) {
            report(tried, "no sentence; the run ended with status " + std::to_string(run.status) + " and '" + escaped(run.err) + "'");
            at = run.out.size();
            continue;
        }
        report(tried, untruth(tried.choice, tried.typed, run.out.substr(at + before.size(), end - at - before.size())));
        at = end + 2;
    }
    EXPECT_EQ(run.out.substr(std::min(at, run.out.size())), menu + "\n");
    EXPECT_EQ(run.status, 0) << run.err;

    for (const sample& tried : others) {
        const std::string alone = std::to_string(tried.choice) + make.white_space() + tried.typed + make.white_space() + std::to_string(exit_number) + "\n";
        report(tried, check_alone(tried.choice, tried.typed, tried.where,
                                  run_program(alone, {output_to::pipe, input_from::pipe, {}, limit_seconds})));
    }

    std::string counts;
    for (const auto& [place, count] : false_by_place) {
        counts += " " + place + ": " + std::to_string(count) + " of " + std::to_string(tried_by_place[place]) + ";";
    }
    EXPECT_TRUE(false_by_place.empty()) << "seed " << chosen_seed << ", false runs by where the quantity lies:" << counts
                                        << examples;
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
            const int choice = make.conversion_choice();
            const std::string quantity = make.convertible_quantity_token(choice);
            stream += make.choice_token(choice) + make.white_space() + quantity + make.white_space();
            output.push_back(text_piece(menu + "\n" + prompt(choice)));
            output.push_back(sentence_piece(choice, quantity));
            output.push_back(text_piece("\n\n"));
        }
        std::string error;
        int status = 0;
        // After a refusal the prompt's line is ended: output to a pipe ends
        // with a line end, whatever follows the word refused.
        switch (make.number(0, 5)) {
            case 0:  // a number that leaves
                stream += make.exit_token() + (make.chance(0.5) ? make.white_space() : "");
                output.push_back(text_piece(menu + "\n"));
                break;
            case 1:  // the end of input at the menu
                output.push_back(text_piece(menu + "\n"));
                break;
            case 2: {  // the end of input where a quantity is asked for
                const int choice = make.conversion_choice();
                stream += make.choice_token(choice) + (make.chance(0.5) ? make.white_space() : "");
                output.push_back(text_piece(menu + "\n" + prompt(choice) + "\n"));
                error = expected_at_end(quantity_wanted(conversion_of(choice).from));
                status = 1;
                break;
            }
            case 3: {  // a word that is no menu number
                const std::string word = make.one_of(std::vector<std::string>{
                    "abc", "q", ",000", ".", "inf", "nan", "e5", "--1", "-", "+", "99999999999x", "-99999999999,", "9x", "3,"});
                const std::string rest = make.chance(0.5) ? make.white_space() + make.exit_token() : "";
                stream += word + rest;
                output.push_back(text_piece(menu + "\n"));
                error = expected_message(menu_number_wanted(), word);
                status = 1;
                break;
            }
            case 4: {  // a quantity out of range
                const int choice = make.conversion_choice();
                const std::string quantity = make.refused_quantity_token(choice);
                const std::string rest = make.chance(0.5) ? make.white_space() + make.exit_token() : "";
                stream += make.choice_token(choice) + make.white_space() + quantity + rest;
                output.push_back(text_piece(menu + "\n" + prompt(choice) + "\n"));
                error = place_quantity(choice, quantity).refusal;
                status = 1;
                break;
            }
            default: {  // a word that is no quantity
                const int choice = make.conversion_choice();
                const std::string word = make.one_of(std::vector<std::string>{
                    "abc", "q", "1e", "1e+", "-", "+", ",", ".", "-.", "inf", "nan", "e5", "--1", "1,000", "12abc",
                    "0x10", "1.2.3", "2e3.5"});
                const std::string rest = make.chance(0.5) ? make.white_space() + make.exit_token() : "";
                stream += make.choice_token(choice) + make.white_space() + word + rest;
                output.push_back(text_piece(menu + "\n" + prompt(choice) + "\n"));
                error = expected_message(quantity_wanted(conversion_of(choice).from), word);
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
