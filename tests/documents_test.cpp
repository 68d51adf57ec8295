// The examples of README.md and the manual page, against the program, so
// that neither can drift from it. A session shown must be what a terminal
// shows when the menu number of bytes to kilobytes, 5000 and the number for
// leaving are typed at the program's prompts, each echoed with its Enter; a
// scripted command shown, `printf '...' | sizeconv` and perhaps
// `| grep PATTERN`, must print the lines shown below it.

#include "document_text.h"
#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using lines = std::vector<std::string>;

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
// a manual page those between .EX and .EE, as they read.
std::vector<lines> example_blocks(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    const bool manual = path.size() < 3 || path.compare(path.size() - 3, 3, ".md") != 0;
    std::vector<lines> blocks;
    bool inside = false;
    bool skipped = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool fence = manual ? line == (inside ? ".EE" : ".EX") : line.rfind("```", 0) == 0;
        if (fence) {
            inside = !inside;
            // A Markdown block marked as a language's (```sh) holds commands
            // to type, not what a run shows.
            skipped = inside && !manual && line != "```";
            if (inside && !skipped) {
                blocks.emplace_back();
            }
        } else if (inside && !skipped) {
            blocks.back().push_back(manual ? manual_text(line) : line);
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

// The documents' example blocks, checked against a run of the program.
void check_examples(const std::string& path) {
    SCOPED_TRACE(path);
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
    for (lines block : example_blocks(path)) {
        if (block.empty()) {
            continue;
        }
        std::smatch match;
        if (block.front().rfind(face("message_start"), 0) == 0) {
            continue;  // messages, each the error of a row of the transcript table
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
            const auto ellipsis = std::find(block.begin(), block.end(), "...");
            ASSERT_NE(ellipsis, block.end()) << "an example of another kind:\n" << joined(block);
            const lines head(block.begin(), ellipsis);
            lines tail(ellipsis + 1, block.end());
            if (!tail.empty() && tail.back() == "$") {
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

TEST(Documents, ReadmeExamplesAreTheProgramsOwn) { check_examples(SIZECONV_README); }

TEST(Documents, ManualPageExamplesAreTheProgramsOwn) { check_examples(SIZECONV_MANUAL); }

}  // namespace
