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

// The command that starts the program: SIZECONV_EMULATOR (if set) followed by
// SIZECONV_PROGRAM, or else the program this test was built with.
std::vector<std::string> program_command();

// Runs the program with `input` on standard input, then end of input. A run
// that has not ended after `limit_seconds` is killed and marked timed out.
program_run run_program(const std::string& input, output_to to = output_to::pipe,
                        const std::vector<std::string>& args = {}, double limit_seconds = 30);

// Makes a run's output comparable across platforms: Windows text mode ends
// lines with CR LF; when SIZECONV_FOLD_CRLF is set, CR LF becomes LF.
std::string folded(std::string text);

#endif
