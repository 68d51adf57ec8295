#ifndef SIZECONV_TESTS_PROCESS_H
#define SIZECONV_TESTS_PROCESS_H

// Running one program as a process: the one part of the runner that differs
// by system, with a POSIX file (process_posix.cpp) and a Windows one
// (process_windows.cpp) behind this interface.

#include "run_program.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Hands out the parts of an input one after another. A part sent many times
// over goes out from a block of copies, so that even endless input leaves in
// large writes and takes no more memory than one block.
class input_feed {
public:
    explicit input_feed(std::vector<input_part> parts);
    [[nodiscard]] bool done() const { return at_ == block_.size(); }
    [[nodiscard]] std::string_view pending() const { return std::string_view(block_).substr(at_); }
    void sent(std::size_t count);

private:
    void next_block();

    std::vector<input_part> parts_;
    std::size_t part_ = 0;
    std::string block_;
    std::size_t at_ = 0;
};

// The environment the program runs in, as NAME=VALUE entries: the runner's
// own (`inherited`) but for the variables that could change what the program
// does or writes, TERM and the locale's (LANG, LANGUAGE, LC_*), which every
// run gets fixed, whatever the environment the tests were started in: TERM
// names a terminal that can clear (so the program asks whether its output is
// one), and the locale is C. Then changed as `options.environment` says.
// Names are compared ignoring case, as Windows does.
std::vector<std::string> program_environment(const std::vector<std::string>& inherited, const run_options& options);

// Runs `command` (the emulator's words, if any, then the program and its
// arguments) as the options say, with what `feed` hands out on its standard
// input for input_from::pipe and input_from::open (for
// input_from::nonblocking, at most 64 KiB of it put there before the start),
// and collects what it writes until it ends or the time limit kills it. A
// run the options ask for that this system cannot make comes back with
// `not_run` saying why.
program_run run_process(const std::vector<std::string>& command, input_feed& feed, const run_options& options);

#endif
