// The examples of README.md and the manual page, against the program, so
// that neither can drift from it, as a reader sees them: README as it is
// written, the manual page's source, and the page as groff and mandoc render
// it. A session shown must be what a terminal shows when the menu number of
// bytes to kilobytes, 5000 and the number for leaving are typed at the
// program's prompts, each echoed with its Enter; a scripted command shown,
// `printf '...' | sizeconv` and perhaps `| grep PATTERN`, must print the
// lines shown below it; README's block of messages must be what the runs
// that end with them write.

#include "document_text.h"
#include "process.h"
#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using lines = std::vector<std::string>;

// What no run of the program shows, and the one place an example may have
// it: "..." stands for the lines an example leaves out, and "$" alone, as
// its last line, for the shell's prompt after the run has ended.
const std::string elided = "...";
const std::string shell_prompt = "$";

// TEXT's lines: a line end ends a line, and a text that does not end with
// one has its last line too.
lines lines_of(const std::string& text) {
    lines result;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            result.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        result.push_back(line);
    }
    return result;
}

// A document's example blocks: in Markdown the lines between ``` lines, in
// the manual page's source the rows of each table drawn as a box (an
// example's terminal; the page's other table has no box), as they read.
std::vector<lines> example_blocks(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    const bool manual = path.size() < 3 || path.compare(path.size() - 3, 3, ".md") != 0;
    std::vector<lines> blocks;
    bool inside = false;
    bool skipped = false;
    bool format = false;  // a table's options and format lines, up to the one that ends with "."
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (manual) {
            if (line == ".TS" || line == ".TE") {
                inside = line == ".TS";
                format = inside;
                skipped = true;
            } else if (format) {
                if (line == "box;") {
                    skipped = false;
                    blocks.emplace_back();
                }
                format = line.empty() || line.back() != '.';
            } else if (inside && !skipped) {
                blocks.back().push_back(manual_text(line));
            }
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            inside = !inside;
            // A block marked as a language's (```sh) holds commands to
            // type, not what a run shows.
            skipped = inside && line != "```";
            if (inside && !skipped) {
                blocks.emplace_back();
            }
        } else if (inside && !skipped) {
            blocks.back().push_back(line);
        }
    }
    return blocks;
}

// Whether `tool` is a program on PATH. (Not on Windows, where the tests
// run no renderer.)
bool on_path(const std::string& tool) {
#ifdef _WIN32
    (void)tool;
    return false;
#else
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string dir = end == at ? "." : dirs.substr(at, end - at);
        if (access((dir + "/" + tool).c_str(), X_OK) == 0) {
            return true;
        }
        at = end + 1;
    }
    return false;
#endif
}

// The examples of a manual page as rendered for a terminal, as `man` shows
// it: its pager, or man itself, shows each run of empty lines as one (less
// -s, more -s; man-db squeezes them on its own), and an overstruck
// character (bold, underlined) is the character. An example is a box,
// +---+, whose rows are |text|, padded with blanks.
std::vector<lines> rendered_examples(const std::string& rendering) {
    std::vector<lines> blocks;
    bool inside = false;
    bool empty_before = false;
    for (std::string line : lines_of(rendering)) {
        std::string plain;
        for (const char c : line) {
            if (c == '\b') {
                if (!plain.empty()) {
                    plain.pop_back();
                }
            } else {
                plain.push_back(c);
            }
        }
        plain.erase(0, plain.find_first_not_of(' '));
        plain.erase(plain.find_last_not_of(' ') + 1);
        if (plain.empty() && empty_before) {
            continue;
        }
        empty_before = plain.empty();
        const bool border = plain.size() >= 2 && plain.front() == '+' && plain.back() == '+' &&
                            plain.find_first_not_of('-', 1) == plain.size() - 1;
        if (border) {
            inside = !inside;
            if (inside) {
                blocks.emplace_back();
            }
        } else if (inside) {
            if (plain.size() < 2 || plain.front() != '|' || plain.back() != '|') {
                throw std::runtime_error("a line in a box that is not one of its rows: '" + line + "'");
            }
            std::string row = plain.substr(1, plain.size() - 2);
            row.erase(row.find_last_not_of(' ') + 1);
            blocks.back().push_back(row);
        }
    }
    return blocks;
}

std::string joined(const lines& text) {
    std::string result;
    for (const std::string& line : text) {
        result += line + "\n";
    }
    return result;
}

// Whether `part` stands in `whole` as consecutive lines from line `from`.
bool lines_at(const lines& whole, std::size_t from, const lines& part) {
    if (from + part.size() > whole.size()) {
        return false;
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (whole[from + i] != part[i]) {
            return false;
        }
    }
    return true;
}

// A document's example blocks, checked against a run of the program.
void check_examples(const std::vector<lines>& blocks) {
    // What a terminal shows of a run in which those three are typed, each
    // at its prompt: each answer is echoed after the prompt, with the line
    // end of its Enter. (The clear is not shown: it only moves the rest.)
    const std::string choice = std::to_string(conversion_number("bytes", "kilobytes"));
    const std::string leave = std::to_string(exit_number);
    const program_run interactive = run_program(choice + "\n5000\n" + leave + "\n");
    ASSERT_FALSE(interactive.timed_out);
    ASSERT_EQ(interactive.status, 0) << interactive.err;
    const std::string& output = interactive.out;
    const std::string& menu_prompt = face("menu_prompt");
    const std::pair<std::string, std::string> answers[] = {
        {menu_prompt, choice}, {prompt(std::stoi(choice)), "5000"}, {menu_prompt, leave}};
    std::string shown;
    std::size_t at = 0;
    for (const auto& [asked, answer] : answers) {
        const std::size_t end = output.find(asked, at);
        ASSERT_NE(end, std::string::npos) << "no prompt '" << asked << "' in the program's output:\n" << output;
        shown += output.substr(at, end + asked.size() - at) + answer + "\n";
        at = end + asked.size();
    }
    const lines screen = lines_of(shown + output.substr(at));

    const std::regex command(R"(\$ printf '([^']*)' \| (build/)?sizeconv( \| grep ([^ ]+))?)");
    int sessions = 0;
    int commands = 0;
    for (lines block : blocks) {
        if (block.empty()) {
            continue;
        }
        std::smatch match;
        if (block.front().rfind(face("message_start"), 0) == 0) {
            continue;  // messages: ReadmeMessagesAreTheProgramsOwn runs each
        }
        if (block.front() == "$ sizeconv" || block.front() == face("menu_line")) {
            // The start of a session, up to where it stops.
            if (block.front() == "$ sizeconv") {
                block.erase(block.begin());
            }
            ++sessions;
            EXPECT_TRUE(lines_at(screen, 0, block)) << "the session shown:\n"
                                                     << joined(block) << "the program's:\n"
                                                     << joined(screen);
        } else if (std::regex_match(block.front(), match, command)) {
            ++commands;
            std::string input = match[1];
            replace_all(input, "\\n", "\n");
            ASSERT_EQ(input.find('\\'), std::string::npos) << "an escape other than \\n in " << block.front();
            const program_run run = run_program(input);
            ASSERT_FALSE(run.timed_out);
            EXPECT_EQ(run.status, 0) << block.front() << ": " << run.err;
            lines printed = lines_of(run.out);
            if (match[3].matched) {
                const std::regex pattern(match[4].str(), std::regex::basic);
                lines kept;
                for (const std::string& line : printed) {
                    if (std::regex_search(line, pattern)) {
                        kept.push_back(line);
                    }
                }
                printed = kept;
            }
            EXPECT_EQ(joined(printed), joined(lines(block.begin() + 1, block.end()))) << block.front();
        } else {
            // The rest of a session, after the clear: the lines before "..."
            // are a part of it, and those after it its end, before the
            // shell's prompt.
            const auto ellipsis = std::find(block.begin(), block.end(), elided);
            ASSERT_NE(ellipsis, block.end()) << "an example of another kind:\n" << joined(block);
            const lines head(block.begin(), ellipsis);
            lines tail(ellipsis + 1, block.end());
            if (!tail.empty() && tail.back() == shell_prompt) {
                tail.pop_back();
            }
            bool found = false;
            for (std::size_t from = 0; from < screen.size() && !found; ++from) {
                found = lines_at(screen, from, head);
            }
            EXPECT_TRUE(found) << "not in the session:\n" << joined(head);
            EXPECT_TRUE(tail.size() <= screen.size() && lines_at(screen, screen.size() - tail.size(), tail))
                << "not the session's end:\n"
                << joined(tail) << "the program's:\n"
                << joined(screen);
        }
    }
    EXPECT_GT(sessions, 0) << "no session shown";
    EXPECT_GT(commands, 0) << "no scripted command shown";
}

TEST(Documents, ReadmeExamplesAreTheProgramsOwn) { check_examples(example_blocks(SIZECONV_README)); }

TEST(Documents, ManualPageExamplesAreTheProgramsOwn) { check_examples(example_blocks(SIZECONV_MANUAL)); }

// The manual page as a renderer shows it at 80 columns, in the tests' fixed
// TERM and locale: the same examples as its source, and the program's own.
void check_rendering(const std::string& tool, const std::string& package, std::vector<std::string> command) {
    if (!on_path(tool)) {
        GTEST_SKIP() << tool << " is not installed (on Debian: apt-get install " << package << ")";
    }
    command.emplace_back(SIZECONV_MANUAL);
    input_feed nothing({});
    const program_run run = run_process(command, nothing, run_options{});
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<lines> shown = rendered_examples(run.out);
    EXPECT_EQ(shown, example_blocks(SIZECONV_MANUAL)) << "the examples as " << tool << " renders them:\n" << run.out;
    check_examples(shown);
}

// As man runs groff for a page: through tbl, with the macros for manual
// pages, for a terminal of no attributes (the C locale's: ASCII).
TEST(Documents, ManualPageAsGroffRendersIt) {
    check_rendering("groff", "groff-base", {"groff", "-t", "-mandoc", "-Tascii", "-P-cbou", "-rLL=80n", "-rLT=80n"});
}

TEST(Documents, ManualPageAsMandocRendersIt) {
    check_rendering("mandoc", "mandoc", {"mandoc", "-T", "ascii", "-O", "width=80"});
}

// README's block of messages, each what a run that ends with it writes on
// standard error, in README's order: a word for a quantity, a quantity out
// of range, a directory as standard input, and /dev/full as standard output.
TEST(Documents, ReadmeMessagesAreTheProgramsOwn) {
    if (under_test().windows) {
        GTEST_SKIP() << "README's messages are a POSIX system's: Windows gives another reason for a directory as "
                        "standard input, and has no /dev/full";
    }
    struct message_run {
        std::string input;
        run_options options;
    };
    run_options directory;
    directory.from = input_from::directory;
    run_options full;
    full.to = output_to::full_device;
    const std::string bytes_to_kilobytes = std::to_string(conversion_number("bytes", "kilobytes"));
    const std::string bytes_to_bits = std::to_string(conversion_number("bytes", "bits"));
    const message_run runs[] = {{bytes_to_kilobytes + "\nabc\n", {}},
                                {bytes_to_bits + "\n1e308\n", {}},
                                {"", directory},
                                {std::to_string(exit_number) + "\n", full}};
    std::string written;
    for (const message_run& message : runs) {
        const program_run run = run_program(message.input, message.options);
        ASSERT_TRUE(run.not_run.empty()) << run.not_run;
        ASSERT_FALSE(run.timed_out);
        EXPECT_EQ(run.status, 1) << message.input;
        written += run.err;
    }
    std::vector<lines> shown;
    for (const lines& block : example_blocks(SIZECONV_README)) {
        if (!block.empty() && block.front().rfind(face("message_start"), 0) == 0) {
            shown.push_back(block);
        }
    }
    ASSERT_EQ(shown.size(), 1U) << "README has not one block of messages";
    EXPECT_EQ(joined(shown.front()), written);
}

}  // namespace
