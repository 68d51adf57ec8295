#ifndef SIZECONV_TESTS_RUN_PROGRAM_H
#define SIZECONV_TESTS_RUN_PROGRAM_H

// Runs the program under test as a separate process, feeds it standard input
// and collects what it writes.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Where the program's standard output goes.
enum class output_to {
    pipe,         // collected
    full_device,  // /dev/full: every write fails
    closed_pipe,  // a pipe nobody reads, with SIGPIPE ignored: every write fails
    short_file,   // a file that takes `file_limit` bytes, then fails every write (collected)
    small_pipe,   // a non-blocking pipe with room for `pipe_room` bytes, read once the program has ended:
                  // a write that does not fit fails whole, as "Resource temporarily unavailable" (collected)
};

// Where the program's standard input comes from.
enum class input_from {
    pipe,         // the input, then the end of input
    directory,    // the directory /: every read fails
    closed,       // no standard input at all: every read fails
    nonblocking,  // a non-blocking pipe that holds the input (at most 64 KiB) and never ends
    open,         // the input, then the pipe stays open: no end of input until the program has ended
};

// A piece of input, sent `times` times over, or for ever.
constexpr std::uint64_t endless = std::numeric_limits<std::uint64_t>::max();
struct input_part {
    std::string text;
    std::uint64_t times = 1;
};

struct run_options {
    output_to to = output_to::pipe;
    input_from from = input_from::pipe;
    std::vector<std::string> args;
    double limit_seconds = 30;  // a run still going then is killed and marked timed out
    std::uint64_t address_space_limit = 0;  // bytes the program may map; 0 for no limit
    bool measure_peak = false;  // fill program_run::peak_kib (the first such run may try how the system counts it)
    std::uint64_t file_limit = 0;  // for output_to::short_file
    std::uint64_t pipe_room = 0;   // for output_to::small_pipe: at most a page, less one byte
    // Changes to the environment every run gets (program_environment in
    // process.h): NAME=VALUE sets a variable, NAME alone unsets it.
    std::vector<std::string> environment{};
};

struct program_run {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + the signal that ended it
    bool timed_out = false;
    long peak_kib = 0;  // the most resident memory the process had, where measured and the system says; else 0
    // Where the address-space limit asked for cannot be set here: which limit
    // bounded the run instead, or that none did, and why. Empty where it was set.
    std::string limit_note;
    std::string not_run;  // why the run could not be made on this system (a device it lacks), if it could not
};

// A check of the runner's own measure of peak memory: what it reports, as
// program_run::peak_kib, for a child of its own that touches `bytes` (writes
// to each page of them) and ends; or why this system gets no such child.
struct peak_trial {
    long peak_kib = 0;
    std::string not_run;
};
peak_trial measure_touching(std::uint64_t bytes);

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

// Runs the program with the parts of `input` on standard input, one after
// another, then the end of input (for input_from::pipe).
program_run run_program(const std::vector<input_part>& input, const run_options& options = {});
program_run run_program(const std::string& input, const run_options& options = {});

#endif
