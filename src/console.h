#ifndef SIZECONV_CONSOLE_H
#define SIZECONV_CONSOLE_H

// How the menu and the conversions use standard input and output: every line
// is flushed as it ends, input is a stream of numbers, and a read that finds
// no number, or output that can no longer be written, ends the run.

#include <optional>
#include <string>

// Writes a newline and flushes, so each line is on the console once it ends.
void line_end();

// Writes `text` and ends the line.
void write_line(const char* text);

// Reads the next number by formatted extraction: white space before it is
// skipped, and reading stops at the first character that cannot continue the
// number, which is left for the next read. Pending output is written before
// the read waits for input.
// At the end of input it returns `at_end` if given. Otherwise, and whenever
// the input holds something that is not such a number or a number too long to
// be read, standard input cannot be read, or standard output can no longer be
// written, the run ends with status 1 and a message that says what was
// `expected` (such as "a number of bytes") and what was found.
template <typename Number>
Number read_number(const std::string& expected, std::optional<Number> at_end = std::nullopt);

extern template int read_number(const std::string&, std::optional<int>);
extern template double read_number(const std::string&, std::optional<double>);

// Writes pending output; when standard output has failed, ends the run with
// status 1, since what the user was meant to see is lost.
void flush_output();

// Ends the run with status 1 after writing "sizeconv: <message>" on standard error.
[[noreturn]] void fail(const std::string& message);

#endif
