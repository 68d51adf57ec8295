// Whole runs of the program: what goes in, what must come out.
//
// Each row is one run: its name, standard input, the exact standard output,
// the exact standard error, the exit status, and where standard output goes.
// In the expected output, {menu} stands for one whole menu, from the greeting
// to the prompt "Press a number: ".

#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::string_literals;

namespace {

const std::string menu =
    "Hello World! I help with file size conversions.\n"
    "\n"
    "\n"
    "1 -> to run a bit to byte conversion\n"
    "2 -> to run a byte to bit conversion\n"
    "3 -> to run a byte to kilobyte conversion\n"
    "4 -> to run a kilobyte to byte conversion\n"
    "5 -> to run a kilobyte to megabyte conversion\n"
    "6 -> to run a megabyte to kilobyte conversion\n"
    "7 -> to run a byte to megabyte conversion\n"
    "8 -> to run a megabyte to byte conversion\n"
    "9 -> to exit\n"
    "\n"
    "Press a number: ";

std::string expand(std::string_view pattern) {
    std::string text;
    const std::string_view placeholder = "{menu}";
    for (std::size_t at = 0;;) {
        const std::size_t found = pattern.find(placeholder, at);
        text += pattern.substr(at, found - at);
        if (found == std::string_view::npos) {
            return text;
        }
        text += menu;
        at = found + placeholder.size();
    }
}

struct transcript {
    const char* name;
    std::string input;
    const char* output;
    const char* error;
    int status;
    output_to to = output_to::pipe;
};

void PrintTo(const transcript& row, std::ostream* os) { *os << row.name; }

const transcript transcripts[] = {
    // Leaving
    {"nine_ends_the_run", "9\n", "{menu}\n", "", 0},
    {"zero_ends_the_run", "0\n", "{menu}\n", "", 0},
    {"negative_ends_the_run", "-3\n", "{menu}\n", "", 0},
    {"ten_ends_the_run", "10\n", "{menu}\n", "", 0},
    {"largest_choice_ends_the_run", "2147483647\n", "{menu}\n", "", 0},
    {"end_of_input_at_the_menu_ends_the_run", "", "{menu}\n", "", 0},
    {"white_space_then_end_of_input_ends_the_run", " \n\t\n", "{menu}\n", "", 0},
    {"ending_after_a_conversion", "6\n3\n",
     "{menu}\nEnter number of megabytes to convert: 3 megabytes is 3072 kilobytes.\n\n{menu}\n", "", 0},

    // The worked sentences, one per conversion and more
    {"bits_8192", "1\n8192\n9\n", "{menu}\nEnter number of bits to convert: 8192 bits is 1024 bytes or 8 KB's\n\n{menu}\n", "", 0},
    {"bits_4", "1\n4\n9\n", "{menu}\nEnter number of bits to convert: 4 bits is 0.5 bytes or 0.00390625 KB's\n\n{menu}\n", "", 0},
    {"bits_negative", "1\n-8\n9\n", "{menu}\nEnter number of bits to convert: -8 bits is -1 bytes or -0.0078125 KB's\n\n{menu}\n", "", 0},
    {"bytes_to_bits", "2\n1\n9\n", "{menu}\nEnter number of bytes to convert: 1 bytes is 8 bits, or 0.0078125 kilobits.\n\n{menu}\n", "", 0},
    {"bytes_to_kilobytes", "3\n5000\n9\n", "{menu}\nEnter number of bytes to convert: 5000 bytes is 4.88281 kilobytes.\n\n{menu}\n", "", 0},
    {"kilobytes_to_bytes", "4\n0.5\n9\n", "{menu}\nEnter number of kilobytes to convert: 0.5 kilobytes is 512 bytes.\n\n{menu}\n", "", 0},
    {"kilobytes_to_megabytes", "5\n512\n9\n", "{menu}\nEnter number of kilobytes to convert: 512 kilobytes is 0.5 megabytes.\n\n{menu}\n", "", 0},
    {"megabytes_to_kilobytes", "6\n3\n9\n", "{menu}\nEnter number of megabytes to convert: 3 megabytes is 3072 kilobytes.\n\n{menu}\n", "", 0},
    {"bytes_to_megabytes_echoed_rounded", "7\n1048576\n9\n", "{menu}\nEnter number of bytes to convert: 1.04858e+06 bytes is 1 megabytes.\n\n{menu}\n", "", 0},
    {"bytes_to_megabytes_small", "7\n1\n9\n", "{menu}\nEnter number of bytes to convert: 1 bytes is 9.53674e-07 megabytes.\n\n{menu}\n", "", 0},
    {"megabytes_to_bytes", "8\n1\n9\n", "{menu}\nEnter number of megabytes to convert: 1 megabytes is 1.04858e+06 bytes.\n\n{menu}\n", "", 0},
    {"megabytes_to_bytes_zero", "8\n0\n9\n", "{menu}\nEnter number of megabytes to convert: 0 megabytes is 0 bytes.\n\n{menu}\n", "", 0},
    {"bytes_to_bits_third_figure_from_the_bits", "2\n1e308\n9\n", "{menu}\nEnter number of bytes to convert: 1e+308 bytes is inf bits, or inf kilobits.\n\n{menu}\n", "", 0},
    {"product_beyond_range_is_infinity", "8\n-1e303\n9\n", "{menu}\nEnter number of megabytes to convert: -1e+303 megabytes is -inf bytes.\n\n{menu}\n", "", 0},
    {"quantity_below_range_is_zero", "3\n1e-999\n9\n", "{menu}\nEnter number of bytes to convert: 0 bytes is 0 kilobytes.\n\n{menu}\n", "", 0},
    {"negative_zero", "4\n-0\n9\n", "{menu}\nEnter number of kilobytes to convert: -0 kilobytes is -0 bytes.\n\n{menu}\n", "", 0},
    {"two_conversions_in_a_row", "5\n2048\n1\n3\n9\n",
     "{menu}\nEnter number of kilobytes to convert: 2048 kilobytes is 2 megabytes.\n\n"
     "{menu}\nEnter number of bits to convert: 3 bits is 0.375 bytes or 0.00292969 KB's\n\n{menu}\n", "", 0},

    // Input is a stream of numbers
    {"exponent_form", "4\n2e3\n9\n", "{menu}\nEnter number of kilobytes to convert: 2000 kilobytes is 2.048e+06 bytes.\n\n{menu}\n", "", 0},
    {"fraction_forms", "4\n.25 4 1. 9\n",
     "{menu}\nEnter number of kilobytes to convert: 0.25 kilobytes is 256 bytes.\n\n"
     "{menu}\nEnter number of kilobytes to convert: 1 kilobytes is 1024 bytes.\n\n{menu}\n", "", 0},
    {"plus_sign_choice", "+2\n1\n9\n", "{menu}\nEnter number of bytes to convert: 1 bytes is 8 bits, or 0.0078125 kilobits.\n\n{menu}\n", "", 0},
    {"white_space_before_numbers", "\n \t\n  3\n\n\t 2048 \n\n9\n",
     "{menu}\nEnter number of bytes to convert: 2048 bytes is 2 kilobytes.\n\n{menu}\n", "", 0},
    {"choice_and_quantity_on_one_line", "3 2048\n9\n", "{menu}\nEnter number of bytes to convert: 2048 bytes is 2 kilobytes.\n\n{menu}\n", "", 0},
    {"fractional_choice_leaves_its_fraction", "4.5\n9\n", "{menu}\nEnter number of kilobytes to convert: 0.5 kilobytes is 512 bytes.\n\n{menu}\n", "", 0},
    {"group_separator_reads_one_then_fails", "4\n1,000\n",
     "{menu}\nEnter number of kilobytes to convert: 1 kilobytes is 1024 bytes.\n\n{menu}", "sizeconv: expected a menu number, got ',000'\n", 1},
    {"choice_without_line_end", "9", "{menu}\n", "", 0},

    // A menu read that finds no choice
    {"menu_word", "abc\n", "{menu}", "sizeconv: expected a menu number, got 'abc'\n", 1},
    {"menu_letter", "q\n", "{menu}", "sizeconv: expected a menu number, got 'q'\n", 1},
    {"menu_point", ".\n", "{menu}", "sizeconv: expected a menu number, got '.'\n", 1},
    {"menu_sign_alone", "- 3\n", "{menu}", "sizeconv: expected a menu number, got '-'\n", 1},
    {"menu_choice_too_large", "99999999999\n", "{menu}", "sizeconv: expected a menu number, got '99999999999'\n", 1},
    {"menu_choice_too_small", "-99999999999 9\n", "{menu}", "sizeconv: expected a menu number, got '-99999999999'\n", 1},

    // A quantity read that finds no number: nothing made up, no clear
    {"quantity_word", "3\nabc\n", "{menu}\nEnter number of bytes to convert: ", "sizeconv: expected a number of bytes, got 'abc'\n", 1},
    {"quantity_inf", "1\ninf\n", "{menu}\nEnter number of bits to convert: ", "sizeconv: expected a number of bits, got 'inf'\n", 1},
    {"quantity_nan", "5\nnan\n", "{menu}\nEnter number of kilobytes to convert: ", "sizeconv: expected a number of kilobytes, got 'nan'\n", 1},
    {"quantity_exponent_without_digits", "3\n1e\n9\n", "{menu}\nEnter number of bytes to convert: ", "sizeconv: expected a number of bytes, got '1e'\n", 1},
    {"quantity_sign_alone", "6\n-\n9\n", "{menu}\nEnter number of megabytes to convert: ", "sizeconv: expected a number of megabytes, got '-'\n", 1},
    {"quantity_beyond_range", "8\n1e999\n9\n", "{menu}\nEnter number of megabytes to convert: ", "sizeconv: expected a number of megabytes, got '1e999'\n", 1},
    {"quantity_rest_of_word_quoted", "3\n1ex 9\n", "{menu}\nEnter number of bytes to convert: ", "sizeconv: expected a number of bytes, got '1ex'\n", 1},
    {"quantity_end_of_input", "3\n", "{menu}\nEnter number of bytes to convert: ", "sizeconv: expected a number of bytes, got the end of input\n", 1},
    {"quantity_cut_off", "7\n1e", "{menu}\nEnter number of bytes to convert: ", "sizeconv: expected a number of bytes, got '1e'\n", 1},
    {"quantity_control_bytes_escaped", "3\n\x01\x1b[2J\\\n", "{menu}\nEnter number of bytes to convert: ",
     "sizeconv: expected a number of bytes, got '\\x01\\x1b[2J\\x5c'\n", 1},
    {"quantity_nul_byte", "3\n\0\n"s, "{menu}\nEnter number of bytes to convert: ", "sizeconv: expected a number of bytes, got '\\x00'\n", 1},
    {"quantity_long_word_cut", "3\n" + std::string(100, 'x') + "\n", "{menu}\nEnter number of bytes to convert: ",
     "sizeconv: expected a number of bytes, got 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'\n", 1},
    {"quantity_long_digits_beyond_range", "3\n" + std::string(400, '9') + "\n", "{menu}\nEnter number of bytes to convert: ",
     "sizeconv: expected a number of bytes, got '9999999999999999999999999999999999999999...'\n", 1},

    // Output that cannot be written
    {"output_to_a_full_device", "3\n5000\n9\n", "", "sizeconv: cannot write to standard output\n", 1, output_to::full_device},
    {"output_to_a_full_device_at_exit", "9\n", "", "sizeconv: cannot write to standard output\n", 1, output_to::full_device},
    {"output_to_a_closed_pipe", "3\n5000\n9\n", "", "sizeconv: cannot write to standard output\n", 1, output_to::closed_pipe},
};

class Transcript : public testing::TestWithParam<transcript> {};

TEST_P(Transcript, Matches) {
    const transcript& row = GetParam();
    const program_run run = run_program(row.input, row.to);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, expand(row.output));
    EXPECT_EQ(run.err, row.error);
    EXPECT_EQ(run.status, row.status);
}

INSTANTIATE_TEST_SUITE_P(Runs, Transcript, testing::ValuesIn(transcripts),
                         [](const testing::TestParamInfo<transcript>& info) { return std::string(info.param.name); });

TEST(Arguments, AreIgnored) {
    const program_run plain = run_program("3\n5000\n9\n");
    const program_run with_arguments = run_program("3\n5000\n9\n", output_to::pipe, {"--help", "9", "-"});
    EXPECT_EQ(with_arguments.out, plain.out);
    EXPECT_EQ(with_arguments.err, "");
    EXPECT_EQ(with_arguments.status, 0);
}

}  // namespace
