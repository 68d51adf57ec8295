// Input of any length, or without end: one number is read with a bounded
// amount of memory, a number longer than the limit ends the run with a
// message and nothing made up, and white space may go on as long as it likes.
// Each run has an address-space limit of a few tens of MiB (but in a build
// with a sanitizer, which maps terabytes of shadow memory at its start), and
// its peak resident memory may not pass that of a short run by more than a
// little. Where the system refuses that limit, the runner sets another that it
// enforces, or none, and where it measures no peak for so short a run, the
// peaks are not compared: the tests say so, and the rest of each run is
// checked all the same. The runner's measure is itself checked against a
// child of its own that touches a known amount of memory.

#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

const std::uint64_t number_limit = std::stoull(face("number_limit"));  // characters in one number
// The characters a cut quote keeps at each end.
const std::size_t quote_end = std::stoul(face("quote_limit")) / 2;
// A conversion that asks for bytes, and the menu's number for leaving.
const int bytes_choice = conversion_number("bytes", "kilobytes");
const std::string asks_bytes = std::to_string(bytes_choice) + " ";
const std::string leave = std::to_string(exit_number);
constexpr std::uint64_t tens_of_megabytes = 30'000'000;
constexpr double limit_seconds = 10;

// Under an emulator the limit and the peak would be the emulator's, or not
// enforced at all (wine lets a 200 MiB allocation through a 32 MiB job limit
// and reports a peak of 0; qemu does not start under 128 MiB): there the runs
// check their status and message only.
#ifdef SIZECONV_EMULATED
constexpr bool memory_checked = false;
#else
constexpr bool memory_checked = true;
#endif
#if defined(SIZECONV_SANITIZED) || defined(SIZECONV_EMULATED)
constexpr std::uint64_t address_space = 0;
#else
constexpr std::uint64_t address_space = 32 << 20;
#endif
constexpr long peak_margin_kib = 4096;

// Every run here: output collected, a time bound, the address-space limit,
// and the peak measured where it is checked (under qemu, the trial that
// finds the peak's unit forks the emulator, and that child was seen to spin
// without end).
const run_options bounded{output_to::pipe, input_from::pipe, {}, limit_seconds, address_space, memory_checked};

const std::string asking_bytes = menu + "\n" + prompt(bytes_choice);

// The peak resident memory of a short run, to measure the others against.
long measure_short_run() {
    const program_run run = run_program(asks_bytes + "5000 " + leave + "\n", bounded);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.peak_kib;
}

// That peak, measured once; 0 where the system measures none for a run so
// short, or none for the runner's trial of its unit (a child that touches
// 64 MiB), which leaves every run unmeasured.
long short_run_peak_kib() {
    static const long peak = measure_short_run();
    return peak;
}

const std::string no_peak =
    "peaks not compared: this system reports no peak resident memory (0 KiB) for a run as short as one conversion, or "
    "for the runner's child that touches 64 MiB";

// Says once in this test program's output what is left unchecked here, and why.
void note(const std::string& text) {
    static std::set<std::string> said;
    if (said.insert(text).second) {
        std::cout << "note: " << text << std::endl;
    }
}

void expect_bounded(const program_run& run) {
    EXPECT_FALSE(run.timed_out);
    if (!run.limit_note.empty()) {
        note(run.limit_note);
    }
    if constexpr (memory_checked) {
        if (short_run_peak_kib() == 0) {
            note(no_peak);
        } else {
            EXPECT_LE(run.peak_kib, short_run_peak_kib() + peak_margin_kib);
        }
    }
}

// A check of the test runner, not of the program: the measure the other
// runs are held to is a real one, in KiB, without which their bound would
// hold for any program. A child of the runner's that touches 64 MiB
// measures at least that, and less than twice that; the short run of the
// program, less than half of it. A figure in the wrong unit is 1024 times
// off, and a steady figure cannot be both.
TEST(Runner, MeasuresPeakMemory) {
    if constexpr (!memory_checked) {
        GTEST_SKIP() << "memory not checked: under an emulator the limit and the peak are the emulator's, if any";
    }
    constexpr long touched_kib = 64 * 1024;
    const peak_trial trial = measure_touching(std::uint64_t(touched_kib) * 1024);
    if (!trial.not_run.empty()) {
        GTEST_SKIP() << trial.not_run;
    }
    if (trial.peak_kib == 0) {
        GTEST_SKIP() << "peaks not compared: this system reports no peak resident memory for a child that touches "
                        "64 MiB and ends (0 KiB)";
    }
    EXPECT_GE(trial.peak_kib, touched_kib);
    EXPECT_LT(trial.peak_kib, 2 * touched_kib);
    if (short_run_peak_kib() == 0) {
        GTEST_SKIP() << no_peak;
    }
    EXPECT_LT(short_run_peak_kib(), touched_kib / 2);
}

// A quote of a word longer than the quote's limit: its first and its last
// characters, half the limit each. (A check of this file's own data, not of
// the program.)
std::string cut(const std::string& first, const std::string& last) {
    if (first.size() != quote_end || last.size() != quote_end) {
        throw std::logic_error("test data: a cut quote keeps half the quote's limit at each end");
    }
    return fill(face("quote"), {{"text", first + face("quote_cut") + last}});
}

std::string too_long(const std::string& expected, const std::string& quote) {
    return too_long_message(expected, quote);
}

// A number that goes on: `head`, then `digit` over and over.
struct long_number {
    const char* name;
    std::string head;
    char digit;
    std::string output;  // what the program writes before it gives up: its prompt, its line ended
    std::string error;
};

void PrintTo(const long_number& row, std::ostream* os) { *os << row.name; }

std::string sevens(std::size_t count) { return std::string(count, '7'); }
std::string zeros(std::size_t count) { return std::string(count, '0'); }

// The prompt's line is ended before the message.
const long_number long_numbers[] = {
    {"menu_digits", "", '7', menu + "\n", too_long(menu_number_wanted(), cut(sevens(quote_end), sevens(quote_end)))},
    {"menu_zeros", "", '0', menu + "\n", too_long(menu_number_wanted(), cut(zeros(quote_end), zeros(quote_end)))},
    {"menu_signed", "-", '7', menu + "\n", too_long(menu_number_wanted(), cut("-" + sevens(quote_end - 1), sevens(quote_end)))},
    {"quantity_digits", asks_bytes, '7', asking_bytes + "\n", too_long(quantity_wanted("bytes"), cut(sevens(quote_end), sevens(quote_end)))},
    {"quantity_zeros", asks_bytes, '0', asking_bytes + "\n", too_long(quantity_wanted("bytes"), cut(zeros(quote_end), zeros(quote_end)))},
    {"quantity_fraction", asks_bytes + "1.", '7', asking_bytes + "\n",
     too_long(quantity_wanted("bytes"), cut("1." + sevens(quote_end - 2), sevens(quote_end)))},
    {"quantity_exponent", asks_bytes + "1e", '7', asking_bytes + "\n",
     too_long(quantity_wanted("bytes"), cut("1e" + sevens(quote_end - 2), sevens(quote_end)))},
    {"quantity_signed_exponent", asks_bytes + "-1e-", '7', asking_bytes + "\n",
     too_long(quantity_wanted("bytes"), cut("-1e-" + sevens(quote_end - 4), sevens(quote_end)))},
};

// Tens of megabytes of the number and then a way out, or the number for ever.
class LongNumber : public testing::TestWithParam<std::tuple<long_number, bool>> {};

TEST_P(LongNumber, EndsTheRunAtTheLimit) {
    const auto& [row, without_end] = GetParam();
    const program_run run = run_program(
        {{row.head}, {std::string(1, row.digit), without_end ? endless : tens_of_megabytes}, {"\n" + leave + "\n"}},
        bounded);
    expect_bounded(run);
    EXPECT_EQ(run.out, row.output);
    EXPECT_EQ(run.err, row.error);
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, LongNumber, testing::Combine(testing::ValuesIn(long_numbers), testing::Bool()),
                         [](const testing::TestParamInfo<LongNumber::ParamType>& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_endless" : "_tens_of_megabytes");
                         });

// A number of exactly the limit is read and converted; one character more is
// too long, at the menu and for a quantity. The menu's number for leaving is
// padded with zeros to the limit, however many digits it has.
TEST(LongNumber, LimitIsExact) {
    const program_run menu_at_limit = run_program({{"0", number_limit - leave.size()}, {leave + "\n"}}, bounded);
    EXPECT_EQ(menu_at_limit.out, menu + "\n");
    EXPECT_EQ(menu_at_limit.status, 0);
    const program_run largest_menu_number = run_program({{leave}, {"0", number_limit - leave.size()}, {"\n"}}, bounded);
    EXPECT_EQ(largest_menu_number.out, menu + "\n");
    EXPECT_EQ(largest_menu_number.err, "");
    EXPECT_EQ(largest_menu_number.status, 0);
    // One zero more: the quote, of the number's characters up to the limit,
    // ends before the number's last digit.
    const program_run menu_past_limit = run_program({{"0", number_limit - leave.size() + 1}, {leave + "\n"}}, bounded);
    const std::string quote_tail = zeros(quote_end - leave.size() + 1) + leave.substr(0, leave.size() - 1);
    EXPECT_EQ(menu_past_limit.err, too_long(menu_number_wanted(), cut(zeros(quote_end), quote_tail)));
    EXPECT_EQ(menu_past_limit.status, 1);

    const program_run quantity_at_limit = run_program({{asks_bytes}, {"0", number_limit - 2}, {"1.\n" + leave + "\n"}}, bounded);
    EXPECT_EQ(quantity_at_limit.out, asking_bytes + sentence(bytes_choice, {"1", "0.000976562"}) + "\n\n" + menu + "\n");
    EXPECT_EQ(quantity_at_limit.status, 0);
    const program_run quantity_past_limit = run_program({{asks_bytes}, {"0", number_limit - 1}, {"1.\n" + leave + "\n"}}, bounded);
    EXPECT_EQ(quantity_past_limit.out, asking_bytes + "\n");
    EXPECT_EQ(quantity_past_limit.err, too_long(quantity_wanted("bytes"), cut(zeros(quote_end), zeros(quote_end - 1) + "1")));
    EXPECT_EQ(quantity_past_limit.status, 1);
}

// A quantity of exactly the limit, `head` and then zeros, followed by
// `next`, a character that cannot continue it: the number is a word that
// runs on, quoted as such, not a number longer than the limit. Below the
// limit, a reader that took the character would refuse the same word with
// the same message; here it would say "longer than". (An exponent marker
// with no digit before it cannot be tried so: a number with no digit yet
// has two characters at most.)
struct run_on {
    const char* name;
    std::string head;
    std::string next;
};

void PrintTo(const run_on& row, std::ostream* os) { *os << row.name; }

const run_on run_ons[] = {
    {"point_after_the_exponent", "1e", ".5"},
    {"second_point", "1.", ".5"},
    {"second_exponent", "1e", "e5"},
};

class RunOnAtTheLimit : public testing::TestWithParam<run_on> {};

TEST_P(RunOnAtTheLimit, IsAWordNotALongerNumber) {
    const run_on& row = GetParam();
    const program_run run =
        run_program({{asks_bytes + row.head}, {"0", number_limit - row.head.size()}, {row.next + "\n" + leave + "\n"}}, bounded);
    EXPECT_EQ(run.out, asking_bytes + "\n");
    const std::string quote =
        cut(row.head + zeros(quote_end - row.head.size()), zeros(quote_end - row.next.size()) + row.next);
    EXPECT_EQ(run.err, message(fill(face("expected"), {{"what", quantity_wanted("bytes")}, {"found", quote}})));
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Characters, RunOnAtTheLimit, testing::ValuesIn(run_ons),
                         [](const testing::TestParamInfo<run_on>& row) { return std::string(row.param.name); });

// White space is not part of a number: the program goes on waiting for one
// through any amount of it, at the menu and for a quantity.
TEST(LongWhiteSpace, IsSkipped) {
    const program_run run = run_program({{" \n\t", 3'000'000}, {std::to_string(bytes_choice)}, {"\n \r\n", 3'000'000}, {"5000 " + leave + "\n"}},
                                        bounded);
    expect_bounded(run);
    EXPECT_EQ(run.out, asking_bytes + sentence(bytes_choice, {"5000", "4.88281"}) + "\n\n" + menu + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
