#ifndef SIZECONV_TESTS_RUN_PROGRAM_H
#define SIZECONV_TESTS_RUN_PROGRAM_H

// Runs the program under test as a separate process, feeds it standard input
// and collects what it writes.

#include <string>
#include <vector>

// Where the program's standard output goes.
enum class output_to {
    pipe,         // collected
    full_device,  // /dev/full: every write fails
    closed_pipe,  // a pipe nobody reads, with SIGPIPE ignored: every write fails
};

struct program_run {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + the signal that ended it
    bool timed_out = false;
};

// Which program the tests run, and how.
struct program_under_test {
    std::vector<std::string> emulator;  // words put before the program, such as wine
    std::string program;                // by default, the one built with these tests
    bool windows = false;  // a Windows build: text mode ends lines with CR LF
};
program_under_test& under_test();

// Takes the options that choose the program: --program=PATH, --emulator=WORD
// (once for each word of the emulator's command) and --windows. Returns false
// on any other argument.
bool choose_program(const std::vector<std::string>& arguments);

// Runs the program with `input` on standard input, then end of input. A run
// that has not ended after `limit_seconds` is killed and marked timed out.
program_run run_program(const std::string& input, output_to to = output_to::pipe,
                        const std::vector<std::string>& args = {}, double limit_seconds = 30);

#endif
