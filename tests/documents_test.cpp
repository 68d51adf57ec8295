// The examples of README.md and the manual page, and the sentences of both
// that say what the program does, against the program, so that neither can
// drift from it, as a reader sees them: README as it is written, the manual
// page's source, and the page as groff and mandoc render it.
//
// Examples: a session shown must be what a terminal shows when the menu
// number of bytes to kilobytes, 5000 and the number for leaving are typed at
// the program's prompts, each echoed with its Enter; a scripted command shown,
// `printf '...' | sizeconv` and perhaps `| grep PATTERN`, must print the lines
// shown below it, or in the example that follows it; README's block of
// messages must be what the runs that end with them write.
//
// Sentences (README's paragraphs and the manual page's, outside examples and
// tables; `code` is README's backquotes and the page's bold), each kind in
// check_sentences with what a run must show of it: "`A` writes `B`"; a
// program's sentence standing alone; "`A` converts Q UNIT", "`A` chooses N";
// "`A` ends the run as N does"; what a quantity may be and what is no number;
// input that ends the run with an error; "X is written Y"; the menu's list
// and its formulas; the quoting of a long word; the limit of a number's
// length; a message. The manual's window of rows and the greeting's width
// are the fixture's, and each status of EXIT STATUS is that of runs that end
// with it.
//
// What no run here can show, and how each is checked instead:
// - "..." in an example stands for the lines it leaves out, and "$" alone,
//   as its last line, for the shell's prompt after the run has ended;
// - a number below the smallest normal double "is written" as the fixture's
//   rule writes its double (printf's %g, to its figure_digits), since the
//   program refuses it before writing it;
// - a run that writes to a full device, and a directory as standard input,
//   are a POSIX system's: on Windows the messages they give are not run;
// - what a terminal shows (the clear, the rows it needs, TERM, the layout of
//   a message after a word typed ahead, Ctrl-D) needs a terminal, and no
//   child process needs a tracer: terminal_test.sh, in tmux and under strace;
//   a Windows console, window_clear_test.sh under wine;
// - the manual's table of how numbers are read is run row by row by
//   transcript_test.cpp (Manual/Reading), and the words of its grammar
//   (signs, e and E, inf and nan) by those rows.

#include "document_text.h"
#include "exact_decimal.h"
#include "process.h"
#include "program_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using lines = std::vector<std::string>;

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

std::ifstream open(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return file;
}

bool is_manual(const std::string& path) { return path.size() < 3 || path.compare(path.size() - 3, 3, ".md") != 0; }

// An example: its lines, whether it is drawn as a box (a terminal), and the
// manual page's section it stands in.
struct example {
    lines text;
    bool box = false;
    std::string section;
    bool operator==(const example& other) const { return text == other.text && box == other.box; }
};

void PrintTo(const example& shown, std::ostream* os) {
    for (const std::string& line : shown.text) {
        *os << "\n  " << (shown.box ? "|" : "") << line;
    }
}

// A document's examples: in Markdown the lines between ``` lines, in the
// manual page's source the rows of each table drawn as a box (an example's
// terminal; the page's other table has no box) and the lines between .EX
// and .EE, as they read.
std::vector<example> example_blocks(const std::string& path) {
    std::ifstream file = open(path);
    const bool manual = is_manual(path);
    std::vector<example> blocks;
    bool inside = false;
    bool skipped = false;
    bool format = false;  // a table's options and format lines, up to the one that ends with "."
    std::string section;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (manual) {
            if (line.rfind(".SH ", 0) == 0) {
                section = line.substr(4);
                section.erase(std::remove(section.begin(), section.end(), '"'), section.end());
            } else if (line == ".TS" || line == ".TE") {
                inside = line == ".TS";
                format = inside;
                skipped = true;
            } else if (line == ".EX" || line == ".EE") {
                inside = line == ".EX";
                skipped = !inside;
                if (inside) {
                    blocks.push_back({{}, false, section});
                }
            } else if (format) {
                if (line == "box;") {
                    skipped = false;
                    blocks.push_back({{}, true, section});
                }
                format = line.empty() || line.back() != '.';
            } else if (inside && !skipped) {
                blocks.back().text.push_back(manual_text(line));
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
            blocks.back().text.push_back(line);
        }
    }
    return blocks;
}

// A passage of a document's running text: a paragraph, a list's item, a
// table's row or a tagged paragraph's tag and text, its lines joined by
// spaces, with `code` in backquotes (README's own, the manual page's bold),
// under the heading of its section. In the manual page's source, a request
// other than a font's ends a passage; examples and tables are left out.
struct passage {
    std::string section;
    std::string text;
    int line = 0;  // where it starts
};

// The words of a request's arguments, a quoted one whole.
lines request_arguments(const std::string& rest) {
    lines words;
    for (std::size_t at = 0; at < rest.size();) {
        if (rest[at] == ' ') {
            ++at;
        } else if (rest[at] == '"') {
            const std::size_t end = rest.find('"', at + 1);
            words.push_back(rest.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            at = end == std::string::npos ? rest.size() : end + 1;
        } else {
            const std::size_t end = std::min(rest.find(' ', at), rest.size());
            words.push_back(rest.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

std::vector<passage> passages(const std::string& path) {
    std::ifstream file = open(path);
    const bool manual = is_manual(path);
    std::vector<passage> found;
    std::string section;
    bool open_passage = false;
    bool skipping = false;  // in an example or a table
    const auto add = [&](const std::string& text, int number) {
        if (!open_passage) {
            found.push_back({section, "", number});
            open_passage = true;
        } else if (!found.back().text.empty()) {
            found.back().text += " ";
        }
        found.back().text += text;
    };
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (manual) {
            if (line == ".TS" || line == ".EX" || line == ".TE" || line == ".EE") {
                skipping = line == ".TS" || line == ".EX";
                open_passage = false;
                continue;
            }
            if (skipping || line.rfind(".\\\"", 0) == 0 || line.rfind("'\\\"", 0) == 0) {
                continue;
            }
            if (line.empty() || line[0] != '.') {
                add(manual_text(line), number);
                continue;
            }
            const std::size_t space = line.find(' ');
            const std::string request = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
            const lines arguments = request_arguments(space == std::string::npos ? "" : line.substr(space + 1));
            if (request == "B" || request == "I") {
                std::string words;
                for (const std::string& word : arguments) {
                    words += (words.empty() ? "" : " ") + manual_text(word);
                }
                add("`" + words + "`", number);
            } else if (request.size() == 2 && std::string("BRI").find(request[0]) != std::string::npos &&
                       std::string("BRI").find(request[1]) != std::string::npos) {
                // Alternating fonts: bold or italic pieces are code.
                std::string words;
                for (std::size_t n = 0; n < arguments.size(); ++n) {
                    const bool code = request[n % 2] != 'R';
                    words += code ? "`" + manual_text(arguments[n]) + "`" : manual_text(arguments[n]);
                }
                add(words, number);
            } else {
                open_passage = false;
                if (request == "SH") {
                    std::string heading;
                    for (const std::string& word : arguments) {
                        heading += (heading.empty() ? "" : " ") + word;
                    }
                    section = heading;
                }
            }
            continue;
        }
        // Markdown: a fenced block is skipped, a heading names its section,
        // and a table's row is a passage of its own, as a list's item begins one.
        if (line.rfind("```", 0) == 0) {
            skipping = !skipping;
            open_passage = false;
        } else if (!skipping && (line.empty() || line[0] == '#')) {
            section = line.empty() ? section : line.substr(line.find_first_not_of("# "));
            open_passage = false;
        } else if (!skipping) {
            const bool row = line[0] == '|';
            if (row || line.rfind("- ", 0) == 0) {
                open_passage = false;
            }
            add(line.substr(line.find_first_not_of(' ')), number);
            open_passage = !row;
        }
    }
    return found;
}

// A passage's text without its backquotes.
std::string plain(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    return text;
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

// A manual page rendered for a terminal as `man` shows it: its pager, or man
// itself, shows each run of empty lines as one (less -s, more -s; man-db
// squeezes them on its own), an overstruck character (bold, underlined) is
// the character, and a line's trailing blanks are not seen.
lines as_man_shows(const std::string& rendering) {
    lines shown;
    for (const std::string& line : lines_of(rendering)) {
        std::string plain_line;
        for (const char c : line) {
            if (c == '\b') {
                if (!plain_line.empty()) {
                    plain_line.pop_back();
                }
            } else {
                plain_line.push_back(c);
            }
        }
        plain_line.erase(plain_line.find_last_not_of(' ') + 1);
        if (!(plain_line.empty() && !shown.empty() && shown.back().empty())) {
            shown.push_back(plain_line);
        }
    }
    return shown;
}

// The examples of a manual page as `man` shows it, those of `source` in its
// order: a box is +---+, whose rows are |text|, padded with blanks (groff
// 1.23 puts one before each row's text, 1.22 and mandoc none); another
// example is its lines as they stand, indented alike, found in the order of
// the source from the heading of its section on. `around` gets the lines
// before and after each, where the page goes on.
std::vector<example> rendered_examples(const lines& shown, const std::vector<example>& source,
                                       std::vector<std::pair<std::string, std::string>>& around) {
    const auto line_at = [&shown](std::size_t at) { return at < shown.size() ? shown[at] : "(the page's edge)"; };
    std::vector<example> boxes;
    std::vector<std::size_t> box_ends;
    std::vector<std::pair<std::string, std::string>> box_around;
    bool inside = false;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        std::string line = shown[at];
        line.erase(0, line.find_first_not_of(' '));
        const bool border = line.size() >= 2 && line.front() == '+' && line.back() == '+' &&
                            line.find_first_not_of('-', 1) == line.size() - 1;
        if (border) {
            inside = !inside;
            if (inside) {
                boxes.push_back({{}, true, ""});
                box_around.emplace_back(line_at(at - 1), "");
            } else {
                box_around.back().second = line_at(at + 1);
                box_ends.push_back(at + 1);
            }
        } else if (inside) {
            if (line.size() < 2 || line.front() != '|' || line.back() != '|') {
                throw std::runtime_error("a line in a box that is not one of its rows: '" + shown[at] + "'");
            }
            std::string row = line.substr(1, line.size() - 2);
            row.erase(row.find_last_not_of(' ') + 1);
            boxes.back().text.push_back(row);
        }
    }
    for (example& box : boxes) {
        std::size_t pad = std::string::npos;
        for (const std::string& row : box.text) {
            if (!row.empty()) {
                pad = std::min(pad, row.find_first_not_of(' '));
            }
        }
        for (std::string& row : box.text) {
            row.erase(0, std::min(pad, row.size()));
        }
    }
    std::vector<example> examples;
    std::size_t next_box = 0;
    std::size_t cursor = 0;
    std::string section;
    for (const example& wanted : source) {
        if (wanted.box) {
            if (next_box < boxes.size()) {
                around.push_back(box_around[next_box]);
                examples.push_back({boxes[next_box].text, true, wanted.section});
                cursor = box_ends[next_box++];
            }
            continue;
        }
        if (wanted.section != section) {
            section = wanted.section;
            cursor = std::max(cursor, static_cast<std::size_t>(std::find(shown.begin(), shown.end(), section) - shown.begin()));
        }
        for (std::size_t from = cursor; from + wanted.text.size() <= shown.size(); ++from) {
            const std::size_t indent = shown[from].find_first_not_of(' ');
            bool same = indent != std::string::npos;
            for (std::size_t n = 0; same && n < wanted.text.size(); ++n) {
                same = shown[from + n] == (wanted.text[n].empty() ? "" : std::string(indent, ' ') + wanted.text[n]);
            }
            if (same) {
                around.emplace_back(line_at(from - 1), line_at(from + wanted.text.size()));
                examples.push_back(wanted);
                cursor = from + wanted.text.size();
                break;
            }
        }
    }
    return examples;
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

// Standard output and error of a run, with Windows' line ends as a POSIX
// system's.
std::string text_of(std::string written) {
    written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
    return written;
}

// A run of `typed`'s words, one a line, then the number for leaving.
program_run run_typed(const std::string& typed) {
    std::string input;
    std::istringstream words(typed);
    for (std::string word; words >> word;) {
        input += word + "\n";
    }
    return run_program(input + std::to_string(exit_number) + "\n");
}

// A document's example blocks, checked against a run of the program.
void check_examples(const std::vector<example>& blocks) {
    // What a terminal shows of a run in which those three are typed, each
    // at its prompt: each answer is echoed after the prompt, with the line
    // end of its Enter. (The clear is not shown: it only moves the rest.)
    const std::string choice = std::to_string(conversion_number("bytes", "kilobytes"));
    const std::string leave = std::to_string(exit_number);
    const program_run interactive = run_program(choice + "\n5000\n" + leave + "\n");
    ASSERT_FALSE(interactive.timed_out);
    ASSERT_EQ(interactive.status, 0) << interactive.err;
    const std::string& output = interactive.out;
    const std::string menu_prompt = face("menu_prompt");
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

    // A command, with the shell's prompt before it or not; one that starts a
    // session, or a scripted one whose lines printed follow it in its block
    // or, where it stands alone, in the next.
    const std::regex start(R"((\$ )?(build/)?sizeconv)");
    const std::regex command(R"((\$ )?printf '([^']*)' \| (build/)?sizeconv( \| grep ([^ ]+))?)");
    int sessions = 0;
    int commands = 0;
    for (std::size_t n = 0; n < blocks.size(); ++n) {
        lines block = blocks[n].text;
        if (block.empty()) {
            continue;
        }
        std::smatch match;
        if (block.front().rfind(face("message_start"), 0) == 0) {
            continue;  // messages: ReadmeMessagesAreTheProgramsOwn runs each
        }
        if (std::regex_match(block.front(), start)) {
            block.erase(block.begin());
            if (block.empty()) {
                EXPECT_TRUE(n + 1 < blocks.size() && !blocks[n + 1].text.empty() &&
                            blocks[n + 1].text.front() == face("menu_line"))
                    << "no session after the command " << blocks[n].text.front();
                continue;
            }
        }
        if (block.front() == face("menu_line")) {
            // The start of a session, up to where it stops.
            ++sessions;
            EXPECT_TRUE(lines_at(screen, 0, block)) << "the session shown:\n"
                                                     << joined(block) << "the program's:\n"
                                                     << joined(screen);
        } else if (std::regex_match(block.front(), match, command)) {
            ++commands;
            std::string input = match[2];
            replace_all(input, "\\n", "\n");
            ASSERT_EQ(input.find('\\'), std::string::npos) << "an escape other than \\n in " << block.front();
            const program_run run = run_program(input);
            ASSERT_FALSE(run.timed_out);
            EXPECT_EQ(run.status, 0) << block.front() << ": " << run.err;
            lines printed = lines_of(run.out);
            if (match[4].matched) {
                const std::regex pattern(match[5].str(), std::regex::basic);
                lines kept;
                for (const std::string& line : printed) {
                    if (std::regex_search(line, pattern)) {
                        kept.push_back(line);
                    }
                }
                printed = kept;
            }
            lines said(block.begin() + 1, block.end());
            if (said.empty() && n + 1 < blocks.size()) {
                said = blocks[++n].text;
            }
            EXPECT_EQ(joined(printed), joined(said)) << block.front();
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
// TERM and locale: the same examples as its source, each with an empty line
// before it and after it, the program's own, and the project's version at
// its foot.
void check_rendering(const std::string& tool, const std::string& package, std::vector<std::string> command) {
    if (!on_path(tool)) {
        GTEST_SKIP() << tool << " is not installed (on Debian: apt-get install " << package << ")";
    }
    command.emplace_back(SIZECONV_MANUAL);
    input_feed nothing({});
    const program_run run = run_process(command, nothing, run_options{});
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.status, 0) << run.err;
    const lines page = as_man_shows(run.out);
    const std::vector<example> source = example_blocks(SIZECONV_MANUAL);
    std::vector<std::pair<std::string, std::string>> around;
    const std::vector<example> shown = rendered_examples(page, source, around);
    EXPECT_EQ(shown, source) << "the examples as " << tool << " renders them:\n" << run.out;
    for (std::size_t n = 0; n < around.size(); ++n) {
        EXPECT_EQ(around[n].first, "") << "the example that starts with '" << shown[n].text.front()
                                       << "' follows the line before it with no empty line";
        EXPECT_EQ(around[n].second, "") << "the example that ends with '" << shown[n].text.back()
                                        << "' runs on into the next line, with no empty line";
    }
    check_examples(shown);
    const auto foot = std::find_if(page.rbegin(), page.rend(), [](const std::string& line) { return !line.empty(); });
    ASSERT_NE(foot, page.rend());
    EXPECT_NE(foot->find("sizeconv " SIZECONV_VERSION " "), std::string::npos)
        << "the page's foot does not name sizeconv " SIZECONV_VERSION ": " << *foot;
}

// As man runs groff for a page: through tbl, with the macros for manual
// pages, for a terminal of no attributes (the C locale's: ASCII).
TEST(Documents, ManualPageAsGroffRendersIt) {
    check_rendering("groff", "groff-base", {"groff", "-t", "-mandoc", "-Tascii", "-P-cbou", "-rLL=80n", "-rLT=80n"});
}

TEST(Documents, ManualPageAsMandocRendersIt) {
    check_rendering("mandoc", "mandoc", {"mandoc", "-T", "ascii", "-O", "width=80"});
}

// The runs that end with each message the documents show, in README's
// order: a word for a quantity, a quantity out of range, a directory as
// standard input, and /dev/full as standard output. What they write on
// standard error, a message a line.
std::string messages_written() {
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
        EXPECT_TRUE(run.not_run.empty()) << run.not_run;
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.status, 1) << message.input;
        written += run.err;
    }
    return written;
}

// README's block of messages, each what a run that ends with it writes on
// standard error, in README's order.
TEST(Documents, ReadmeMessagesAreTheProgramsOwn) {
    if (under_test().windows) {
        GTEST_SKIP() << "README's messages are a POSIX system's: Windows gives another reason for a directory as "
                        "standard input, and has no /dev/full";
    }
    const std::string written = messages_written();
    std::vector<lines> shown;
    for (const example& block : example_blocks(SIZECONV_README)) {
        if (!block.text.empty() && block.text.front().rfind(face("message_start"), 0) == 0) {
            shown.push_back(block.text);
        }
    }
    ASSERT_EQ(shown.size(), 1U) << "README has not one block of messages";
    EXPECT_EQ(joined(shown.front()), written);
}

// A conversion's sentence as a pattern: each figure a number as the program
// writes one.
std::regex sentence_pattern(int choice) {
    std::string pattern;
    for (const char c : conversion_of(choice).sentence) {
        pattern += std::string(".()[]+*?^$|\\").find(c) != std::string::npos ? std::string("\\") + c : std::string(1, c);
    }
    for (const std::string& unit : conversion_of(choice).units) {
        replace_all(pattern, "{" + unit + "}", R"((-?[0-9][0-9.e+-]*))");
    }
    return std::regex(pattern);
}

// Whether a run's output holds a sentence of any conversion.
bool has_sentence(const std::string& out) {
    for (const auto& [choice, made] : conversions) {
        if (std::regex_search(out, sentence_pattern(choice))) {
            return true;
        }
    }
    return false;
}

// A passage's pieces: its text and its `code`, one after the other, text
// first (perhaps empty).
lines pieces(const std::string& text) {
    lines found(1);
    for (const char c : text) {
        if (c == '`') {
            found.emplace_back();
        } else {
            found.back().push_back(c);
        }
    }
    return found;
}

// Whether `text` starts with `start`, which is then taken off it.
bool take(std::string& text, const std::string& start) {
    if (text.rfind(start, 0) != 0) {
        return false;
    }
    text.erase(0, start.size());
    return true;
}

// The examples of input that a passage says end the run with an error:
// "`A`, `B` and `C` as a quantity, or `D` at the menu, end the run with an
// error", "`E` and `F` are errors", "`G` is an error". Each as the input of a
// run: a quantity's after a conversion's number, the others as typed.
lines refused_inputs(const std::string& text) {
    const std::string choice = std::to_string(conversion_number("bytes", "kilobytes"));
    const lines piece = pieces(text);
    const std::string places[] = {" as a quantity", " at the menu"};
    const auto place_of_piece = [&places](std::string& between) {
        for (const std::string& place : places) {
            if (take(between, place)) {
                return place;
            }
        }
        return std::string();
    };
    lines inputs;
    for (std::size_t end = 2; end < piece.size(); end += 2) {
        std::string after = piece[end];
        std::string place = place_of_piece(after);
        take(after, ",");
        if (!take(after, " end the run with an error") && !take(after, " are errors") && !take(after, " is an error")) {
            continue;
        }
        for (std::size_t at = end - 1;; at -= 2) {
            std::string typed = piece[at];
            if (place == places[0]) {
                typed = choice + " " + typed;
            }
            inputs.push_back(typed);
            if (at < 2) {
                break;
            }
            std::string between = piece[at - 1];
            const std::string earlier = place_of_piece(between);
            const bool separator = between == ", " || between == " and " || between == " or " || between == ", and " ||
                                   between == ", or ";
            if (!separator) {
                break;
            }
            place = earlier.empty() ? place : earlier;
        }
    }
    return inputs;
}

// The figure in a run's sentence of conversion `choice` for `unit`, or empty
// where the output holds none.
std::string figure_in(const std::string& out, int choice, const std::string& unit) {
    const conversion& made = conversion_of(choice);
    const std::size_t at = out.find(prompt(choice));
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = at + prompt(choice).size();
    const std::string answer = out.substr(from, out.find('\n', from) - from);
    std::smatch figures;
    if (!std::regex_match(answer, figures, sentence_pattern(choice))) {
        return "";
    }
    const auto place = std::find(made.units.begin(), made.units.end(), unit);
    return place == made.units.end() ? "" : figures[static_cast<std::size_t>(place - made.units.begin()) + 1].str();
}

// The sentences of a document, each against a run, or the fixture's rule
// where no run can show it (see the head of this file): each kind of
// sentence, as a pattern of its passage's text (`code` in backquotes), and
// what holds of each match.
void check_sentences(const std::string& path) {
    const std::string messages = under_test().windows ? "" : messages_written();
    const std::string number = R"((-?[0-9][0-9.e+-]*[0-9]|-?[0-9]))";
    const std::string bytes_to_kilobytes = std::to_string(conversion_number("bytes", "kilobytes"));
    struct sentence_kind {
        std::regex pattern;
        std::function<void(const std::smatch&, const std::string&)> holds;
    };
    std::vector<std::string> answers;  // the sentences that follow "writes", in the passage at hand
    const sentence_kind kinds[] = {
        // "`A` writes `B`": a run of A's words, whose output holds the line B.
        {std::regex("`([^`]+)` writes `([^`]+)`"),
         [&](const std::smatch& match, const std::string& where) {
             answers.push_back(match[2]);
             const program_run run = run_typed(match[1]);
             const bool message = match[2].str().rfind(face("message_start"), 0) == 0;
             const std::string out = text_of(message ? run.err : run.out);
             EXPECT_NE(out.find(match[2].str() + "\n"), std::string::npos)
                 << where << "'" << match[1] << "' does not write '" << match[2] << "'; it writes:\n" << out;
             EXPECT_EQ(run.status, message ? 1 : 0) << where << match[1] << ": " << run.err;
         }},
        // A sentence of the program's standing alone: its conversion's, for
        // its first figure.
        {std::regex("`([^`]+)`"),
         [&](const std::smatch& match, const std::string& where) {
             if (std::find(answers.begin(), answers.end(), match[1].str()) != answers.end()) {
                 return;
             }
             for (const auto& [choice, made] : conversions) {
                 std::smatch figures;
                 const std::string span = match[1];
                 if (std::regex_match(span, figures, sentence_pattern(choice))) {
                     const program_run run = run_typed(std::to_string(choice) + " " + figures[1].str());
                     EXPECT_NE(text_of(run.out).find(prompt(choice) + span + "\n"), std::string::npos)
                         << where << "not the program's sentence: '" << span << "'; it writes:\n" << text_of(run.out);
                 }
             }
         }},
        // "`A` ... converts Q UNIT": a run of A converts Q in UNIT.
        {std::regex(R"(`([^`]+)`[^`;]*? converts )" + number + " ([a-z]+)"),
         [&](const std::smatch& match, const std::string& where) {
             const program_run run = run_typed(match[1]);
             const std::string start = fill(face("quantity_prompt"), {{"unit", match[3]}}) + match[2].str() + " " +
                                       match[3].str() + " is ";
             EXPECT_NE(text_of(run.out).find(start), std::string::npos)
                 << where << "'" << match[1] << "' does not convert " << match[2] << " " << match[3] << "; it writes:\n"
                 << text_of(run.out);
             EXPECT_EQ(run.status, 0) << where << match[1] << ": " << run.err;
         }},
        // "`A` at the menu chooses N" (and "leaves `R` as the quantity"): a
        // run of A makes conversion N's sentence (for R).
        {std::regex(R"(`([^`]+)`[^`;]*? chooses (?:conversion )?([0-9]+)(?: and leaves `([^`]+)` as the quantity)?)"),
         [&](const std::smatch& match, const std::string& where) {
             const int choice = std::stoi(match[2]);
             const std::string out = text_of(run_typed(match[1]).out);
             const std::string quantity = figure_in(out, choice, conversion_of(choice).from);
             EXPECT_NE(quantity, "") << where << "'" << match[1] << "' does not choose " << choice << ":\n" << out;
             if (match[3].matched) {
                 const std::vector<std::string> texts = six_digit_texts(parse_decimal(match[3]));
                 EXPECT_NE(std::find(texts.begin(), texts.end(), quantity), texts.end())
                     << where << "'" << match[1] << "' leaves not " << match[3] << " but " << quantity;
             }
         }},
        // "`A` is N", of a menu number, and "`A` ends the run as N does" or
        // "`A` ... as much as N": the run of A is the run of N.
        {std::regex(R"(\(`([-+0-9]+)` is ([0-9]+)\)|`([^`]+)` ends the run as ([0-9]+) does|`([^`]+)`[^`;]*? as much as ([0-9]+))"),
         [&](const std::smatch& match, const std::string& where) {
             const std::size_t group = match[1].matched ? 1 : match[3].matched ? 3 : 5;
             const std::string typed = match[group];
             const std::string same = match[group + 1];
             const std::string rest = group == 1 ? " 1 " + std::to_string(exit_number) : "";
             const program_run run = run_program(typed + rest + "\n");
             const program_run as = run_program(same + rest + "\n");
             EXPECT_EQ(run.status, as.status) << where << typed << ": " << run.err;
             EXPECT_EQ(run.out, as.out) << where << typed << " is not run as " << same;
             EXPECT_EQ(run.err, as.err) << where << typed << " is not run as " << same;
         }},
        // A quantity may be each of these, and these are no numbers.
        {std::regex(R"(A quantity may have [^(]*\(((?:`[^`]+`(?:, )?)+)\)|((?:`[^`]+`(?:, | and )?)+)(?: and [a-z]+)? are not numbers)"),
         [&](const std::smatch& match, const std::string& where) {
             const bool good = match[1].matched;
             const std::string list = match[good ? 1 : 2];
             const std::regex code("`([^`]+)`");
             for (auto it = std::sregex_iterator(list.begin(), list.end(), code); it != std::sregex_iterator(); ++it) {
                 const program_run run = run_typed(bytes_to_kilobytes + " " + (*it)[1].str());
                 EXPECT_EQ(run.status, good ? 0 : 1) << where << "'" << (*it)[1] << "' as a quantity: " << run.err;
                 EXPECT_EQ(has_sentence(text_of(run.out)), good) << where << "'" << (*it)[1] << "' as a quantity";
             }
         }},
        // The menu's list: "`N` FROM to TO: UNIT = UNIT × F, and ...", each
        // factor a power of two or one over it, against a run of conversion
        // N; "`N` exit", the number for leaving.
        {std::regex("^`([0-9]+)` (?:([a-z]+) to ([a-z]+): (.*)|exit)$"),
         [&](const std::smatch& match, const std::string& where) {
             const int choice = std::stoi(match[1]);
             if (!match[2].matched) {
                 EXPECT_EQ(choice, exit_number) << where << "the menu's number for leaving";
                 return;
             }
             ASSERT_EQ(conversions.count(choice), 1U) << where << "no conversion " << choice;
             const conversion& made = conversion_of(choice);
             EXPECT_EQ(made.units.at(0), match[2].str()) << where << "conversion " << choice << "'s unit";
             EXPECT_EQ(made.units.at(1), match[3].str()) << where << "conversion " << choice << "'s result";
             const std::string quantity = "1536";
             std::map<std::string, exact_decimal> values = {{made.from, parse_decimal(quantity)}};
             const std::string formulas = match[4];
             const std::regex formula("([a-z]+) = ([a-z]+) \xc3\x97 (1/)?([0-9]+)");
             for (auto it = std::sregex_iterator(formulas.begin(), formulas.end(), formula); it != std::sregex_iterator(); ++it) {
                 ASSERT_EQ(values.count((*it)[2]), 1U) << where << (*it)[0] << ": " << (*it)[2] << " is not known yet";
                 const std::uint64_t factor = std::stoull((*it)[4]);
                 values[(*it)[1]] = (*it)[3].matched ? over(values[(*it)[2]], factor) : times(values[(*it)[2]], factor);
             }
             const std::string out = text_of(run_typed(std::to_string(choice) + " " + quantity).out);
             for (const std::string& unit : made.units) {
                 ASSERT_EQ(values.count(unit), 1U) << where << "no formula gives the " << unit << " of conversion " << choice;
                 const std::vector<std::string> texts = six_digit_texts(values[unit]);
                 const std::string figure = figure_in(out, choice, unit);
                 EXPECT_NE(std::find(texts.begin(), texts.end(), figure), texts.end())
                     << where << quantity << " " << made.from << " give " << texts.front() << " " << unit
                     << " by the formula, the program " << figure << ":\n" << out;
             }
         }},
        // "A word of more than N characters is quoted by its first F and its
        // last L, with `CUT` between them": a word one longer, and one of N.
        {std::regex(R"(A word of more than ([0-9]+) characters is quoted by its first ([0-9]+) and its last ([0-9]+), with `([^`]+)` between them)"),
         [&](const std::smatch& match, const std::string& where) {
             const std::size_t limit = std::stoul(match[1]);
             std::string word;
             for (std::size_t n = 0; n <= limit; ++n) {
                 word.push_back(static_cast<char>('a' + n % 26));
             }
             const std::string quote = word.substr(0, std::stoul(match[2])) + match[4].str() +
                                       word.substr(word.size() - std::stoul(match[3]));
             const std::string err = text_of(run_typed(bytes_to_kilobytes + " " + word).err);
             EXPECT_NE(err.find("'" + quote + "'"), std::string::npos) << where << "a word of " << word.size() << ": " << err;
             word.pop_back();
             const std::string whole = text_of(run_typed(bytes_to_kilobytes + " " + word).err);
             EXPECT_NE(whole.find("'" + word + "'"), std::string::npos) << where << "a word of " << word.size() << ": " << whole;
         }},
        // "A number may have at most N characters": one of N is read, one
        // longer is refused.
        {std::regex(R"(A number may have at most ([0-9]+) characters)"),
         [&](const std::smatch& match, const std::string& where) {
             const std::size_t limit = std::stoul(match[1]);
             const program_run longest = run_typed(bytes_to_kilobytes + " 1." + std::string(limit - 2, '0'));
             EXPECT_EQ(longest.status, 0) << where << "a number of " << limit << " characters: " << longest.err;
             const program_run longer = run_typed(bytes_to_kilobytes + " 1." + std::string(limit - 1, '0'));
             EXPECT_EQ(longer.status, 1) << where << "a number of " << limit + 1 << " characters is read";
         }},
    };
    // On the text without its backquotes: "X is written Y" (or "shows as",
    // "is shown as"), the program's writing of the double nearest X, and a
    // message, one a run writes.
    const std::regex written("(?:the double nearest )?" + number + "(?: ([a-z]+))? (?:is written|is shown as|shows as) " + number);

    int checked = 0;
    for (const passage& said : passages(path)) {
        const std::string where = std::string(path) + ":" + std::to_string(said.line) + ": ";
        answers.clear();
        for (const sentence_kind& kind : kinds) {
            for (auto it = std::sregex_iterator(said.text.begin(), said.text.end(), kind.pattern); it != std::sregex_iterator(); ++it) {
                kind.holds(*it, where);
                ++checked;
            }
        }
        for (const std::string& typed : refused_inputs(said.text)) {
            const program_run run = run_typed(typed);
            EXPECT_EQ(run.status, 1) << where << "'" << typed << "' is no error: " << text_of(run.out);
            EXPECT_EQ(text_of(run.err).rfind(face("message_start"), 0), 0U) << where << typed << ": " << run.err;
            EXPECT_FALSE(has_sentence(text_of(run.out))) << where << "'" << typed << "' writes a sentence:\n" << run.out;
            ++checked;
        }
        const std::string text = plain(said.text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), written); it != std::sregex_iterator(); ++it) {
            const std::string typed = (*it)[1];
            const std::string unit = (*it)[2].matched && bits_in.count((*it)[2]) != 0 ? (*it)[2].str() : "bytes";
            const std::string shown = (*it)[3];
            const exact_decimal value = exact_value(std::strtod(typed.c_str(), nullptr));
            const std::vector<std::string> texts = six_digit_texts(value);
            EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end())
                << where << "the double nearest " << typed << " is written " << texts.front() << ", not " << shown;
            if (place_of(value) == range_place::inside) {
                int choice = 0;
                for (const auto& [number_of, made] : conversions) {
                    choice = choice == 0 && made.from == unit ? number_of : choice;
                }
                const std::string out = text_of(run_typed(std::to_string(choice) + " " + typed).out);
                EXPECT_EQ(figure_in(out, choice, unit), shown) << where << typed << " " << unit << ":\n" << out;
            }
            ++checked;
        }
        if (text.rfind(face("message_start"), 0) == 0) {
            if (!under_test().windows) {
                EXPECT_NE(messages.find(text + "\n"), std::string::npos)
                    << where << "no run writes the message '" << text << "'; the runs write:\n" << messages;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << path << " has no sentence of the program's";
}

TEST(Documents, ReadmeSentencesAreTheProgramsOwn) { check_sentences(SIZECONV_README); }

TEST(Documents, ManualPageSentencesAreTheProgramsOwn) { check_sentences(SIZECONV_MANUAL); }

// The manual page's running text, one passage after another.
std::string manual_running_text() {
    std::string text;
    for (const passage& said : passages(SIZECONV_MANUAL)) {
        text += plain(said.text) + "\n";
    }
    return text;
}

// The window the manual page says the sentence and the menu after it need:
// its rows, and the list of what fills them, item by item against the
// screen after a clear as the fixture has it (the sentence, its empty line,
// the menu's lines and its prompt); and the greeting's width.
TEST(Documents, ManualPageWindowIsTheScreens) {
    const std::string text = manual_running_text();
    std::smatch window;
    ASSERT_TRUE(std::regex_search(text, window, std::regex(R"(in a window of at least ([0-9]+) rows: ([^.]*)\.)")))
        << "the manual page names no least window, 'in a window of at least N rows: ...'";
    lines screen = {sentence(conversion_number("bytes", "kilobytes"), {"5000", "4.88281"}), ""};
    for (const program_face_entry* line : face_entries("menu_line")) {
        screen.push_back(line->fields.front());
    }
    screen.push_back(face("menu_prompt"));
    EXPECT_EQ(std::stoul(window[1]), screen.size()) << "the rows of the screen after a clear:\n" << joined(screen);

    const std::map<std::string, std::size_t> counts = {{"one", 1}, {"two", 2},   {"three", 3}, {"four", 4},
                                                       {"five", 5}, {"six", 6},  {"seven", 7}, {"eight", 8},
                                                       {"nine", 9}, {"ten", 10}, {"eleven", 11}, {"twelve", 12}};
    const std::string greeting = face("menu_line");
    const auto is = [&](const std::string& kind, std::size_t row) {
        const std::string& line = screen[row];
        if (kind == "sentence") {
            return row == 0;
        }
        if (kind == "empty line" || kind == "empty lines") {
            return line.empty();
        }
        if (kind == "greeting") {
            return line == greeting;
        }
        if (kind == "lines of the menu") {
            return line.find(" -> ") != std::string::npos;
        }
        if (kind == "prompt") {
            return line == face("menu_prompt");
        }
        throw std::runtime_error("an item the test does not know: '" + kind + "'");
    };
    std::string list = window[2];
    replace_all(list, " and ", ", ");
    std::size_t row = 0;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(item, parts, std::regex(R"((?:the|its|an|a) (?:([a-z]+) )?(.+))")))
            << "an item of the list: '" << item << "'";
        std::string kind = parts[2];
        std::size_t count = 1;
        if (parts[1].matched) {
            if (counts.count(parts[1]) != 0) {
                count = counts.at(parts[1]);
            } else {
                kind = parts[1].str() + " " + kind;
            }
        }
        for (std::size_t n = 0; n < count; ++n, ++row) {
            ASSERT_LT(row, screen.size()) << "'" << item << "' goes past the screen:\n" << joined(screen);
            EXPECT_TRUE(is(kind, row)) << "'" << item << "' is not row " << row + 1 << ", '" << screen[row]
                                       << "', of the screen:\n" << joined(screen);
        }
    }
    EXPECT_EQ(row, screen.size()) << "the list '" << window[2] << "' fills " << row << " rows, the screen "
                                  << screen.size() << ":\n" << joined(screen);

    std::smatch width;
    ASSERT_TRUE(std::regex_search(text, width, std::regex(R"(the greeting's ([0-9]+))")))
        << "the manual page gives no width of the greeting";
    EXPECT_EQ(std::stoul(width[1]), greeting.size()) << greeting;
    for (const std::string& line : screen) {
        EXPECT_LE(line.size(), greeting.size()) << "a line of the menu wider than the greeting: " << line;
    }
}

// Each status of EXIT STATUS against runs that end with it: the cases it
// names, each found once, under the status its runs end with, and each bold
// example of input in it run as a quantity.
TEST(Documents, ManualPageExitStatusesAreTheRuns) {
    const std::string choice = std::to_string(conversion_number("bytes", "kilobytes"));
    const std::string leave = std::to_string(exit_number);
    run_options directory;
    directory.from = input_from::directory;
    run_options full;
    full.to = output_to::full_device;
    struct named_case {
        std::string words;
        std::vector<std::pair<std::string, run_options>> runs;
        bool posix = false;  // the runs are a POSIX system's
    };
    const named_case cases[] = {
        {"a number outside 1 to 8 was entered", {{leave + "\n", {}}, {"0\n", {}}, {"-3\n", {}}, {"99999999999\n", {}}}},
        {"or the input ended there", {{"", {}}}},
        {"something that is not the number asked for", {{"x\n", {}}, {choice + "\nabc\n", {}}}},
        {"out of range", {{choice + "\n1e999\n", {}}}},
        {"a number was longer than " + face("number_limit") + " characters",
         {{choice + "\n" + std::string(std::stoul(face("number_limit")) + 1, '1') + "\n", {}}}},
        {"the input ended where a quantity was asked for", {{choice + "\n", {}}}},
        {"standard input could not be read", {{"", directory}}, true},
        {"standard output could not be written", {{leave + "\n", full}}, true},
    };
    std::vector<std::pair<int, std::string>> statuses;
    for (const passage& said : passages(SIZECONV_MANUAL)) {
        std::smatch tag;
        if (said.section == "EXIT STATUS" && std::regex_search(said.text, tag, std::regex("^`([0-9]+)` "))) {
            const std::string body = tag.suffix();
            statuses.emplace_back(std::stoi(tag[1]), plain(body));
            // Its bold examples, such as input refused.
            const std::regex code("`([^`]+)`");
            for (auto it = std::sregex_iterator(body.begin(), body.end(), code); it != std::sregex_iterator(); ++it) {
                const std::string word = (*it)[1];
                if (word.find_first_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos) {
                    continue;  // a section's name
                }
                const program_run run = run_program(choice + "\n" + word + "\n" + leave + "\n");
                EXPECT_EQ(run.status, statuses.back().first) << "'" << word << "' as a quantity: " << run.err;
            }
        }
    }
    ASSERT_FALSE(statuses.empty()) << "the manual page's EXIT STATUS has no status";
    std::vector<bool> named(statuses.size(), false);
    for (const named_case& named_one : cases) {
        std::vector<std::size_t> found;
        for (std::size_t n = 0; n < statuses.size(); ++n) {
            if (statuses[n].second.find(named_one.words) != std::string::npos) {
                found.push_back(n);
                named[n] = true;
            }
        }
        ASSERT_EQ(found.size(), 1U) << "EXIT STATUS names '" << named_one.words << "' under " << found.size()
                                    << " statuses, not one";
        if (named_one.posix && under_test().windows) {
            continue;
        }
        for (const auto& [input, options] : named_one.runs) {
            const program_run run = run_program(input, options);
            ASSERT_TRUE(run.not_run.empty()) << run.not_run;
            EXPECT_EQ(run.status, statuses[found.front()].first)
                << "'" << named_one.words << "' (input '" << input << "') ends with status " << run.status
                << ", where EXIT STATUS gives " << statuses[found.front()].first << ": " << run.err;
        }
    }
    for (std::size_t n = 0; n < statuses.size(); ++n) {
        EXPECT_TRUE(named[n]) << "status " << statuses[n].first << " names no case the test runs: " << statuses[n].second;
    }
}

// The project's version and CMake's minimum, everywhere a document writes
// them, against the one place each is set: project(VERSION) for the manual
// page's header and foot (cmake/install.cmake fills them in), and
// cmake_minimum_required for the program's build, or the presets' own
// minimum (CMakePresets.json) for the release layer, for every "CMake N.N"
// of README and CONTRIBUTING.
TEST(Documents, VersionsAreTheProjects) {
    std::ifstream page = open(SIZECONV_MANUAL);
    std::string header;
    while (std::getline(page, header) && header.rfind(".TH ", 0) != 0) {
    }
    const lines fields = request_arguments(header.substr(std::min<std::size_t>(4, header.size())));
    ASSERT_GE(fields.size(), 4U) << "the manual page has no header, .TH NAME SECTION DATE SOURCE: " << header;
    EXPECT_EQ(fields[3], "sizeconv " SIZECONV_VERSION) << header;
    EXPECT_TRUE(std::regex_match(fields[2], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"))) << "the page's date: " << header;

    const std::string build_minimum = SIZECONV_CMAKE_MINIMUM;
    const std::string presets_minimum = SIZECONV_PRESETS_CMAKE_MINIMUM;
    const std::regex cmake(R"(CMake ([0-9]+\.[0-9]+))");
    for (const std::string path : {SIZECONV_README, SIZECONV_CONTRIBUTING}) {
        bool build = false;
        std::ifstream file = open(path);
        int number = 0;
        for (std::string line; std::getline(file, line);) {
            ++number;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), cmake); it != std::sregex_iterator(); ++it) {
                const std::string version = (*it)[1];
                build = build || version == build_minimum;
                EXPECT_TRUE(version == build_minimum || version == presets_minimum)
                    << path << ":" << number << ": CMake " << version << ", where the build needs " << build_minimum
                    << " and the presets " << presets_minimum;
            }
        }
        if (path == std::string(SIZECONV_README)) {
            EXPECT_TRUE(build) << path << " does not say that the program builds with CMake " << build_minimum;
        }
    }
}

}  // namespace
