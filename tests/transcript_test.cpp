// Whole runs of the program: what goes in, what must come out. The cases are
// rows of transcripts.txt, whose head tells its columns; this file runs them.

#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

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
    std::string name;
    std::string input;
    std::string output;
    std::string error;
    int status = 0;
    run_options options;
    bool endless = false;  // the input is sent over and over, without end
    std::string only;      // the one platform the row holds on, if any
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
    else if (key == "from" && value == "pipe") row.options.from = input_from::pipe;
    else if (key == "from" && value == "endless") row.endless = true;
    else if (key == "from" && value == "directory") row.options.from = input_from::directory;
    else if (key == "from" && value == "closed") row.options.from = input_from::closed;
    else if (key == "from" && value == "nonblocking") row.options.from = input_from::nonblocking;
    else if (key == "only" && (value == "posix" || value == "windows")) row.only = value;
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
            row.output = expand(unescape(columns[2]));
            row.error = unescape(columns[3]);
            row.status = std::stoi(columns[4]);
            for (std::size_t i = 5; i < columns.size(); ++i) {
                take_option(columns[i], row);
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
    EXPECT_EQ(run.out, row.output);
    EXPECT_EQ(run.err, row.error);
    EXPECT_EQ(run.status, row.status);
}

INSTANTIATE_TEST_SUITE_P(Runs, Transcript, testing::ValuesIn(load_transcripts()),
                         [](const testing::TestParamInfo<transcript>& case_info) { return case_info.param.name; });

TEST(Arguments, AreIgnored) {
    const program_run plain = run_program("3\n5000\n9\n");
    const program_run with_arguments = run_program("3\n5000\n9\n", {output_to::pipe, input_from::pipe, {"--help", "9", "-"}});
    ASSERT_FALSE(plain.timed_out || with_arguments.timed_out);
    EXPECT_EQ(with_arguments.out, plain.out);
    EXPECT_EQ(with_arguments.err, "");
    EXPECT_EQ(with_arguments.status, 0);
}

}  // namespace
