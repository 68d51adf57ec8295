#ifndef SIZECONV_CONSOLE_H
#define SIZECONV_CONSOLE_H

// How the menu and the conversions use the console: every line is flushed as
// it ends, input is a stream of numbers, and a read that finds no number, or
// output that can no longer be written, ends the run. What differs by system
// sits behind platform.h.

#include <string>

// Writes a newline and flushes, so each line is on the console once it ends.
void end_line_and_flush();

// Writes `text`, then ends the line and flushes.
void write_line(const char* text);

// Writes `text` with no line end.
void write_text(const char* text);

// Writes a figure as a stream writes a double by default: six significant
// digits, in scientific notation when its exponent is below -4 or 6 or more.
void write_figure(double figure);

// Clears the screen where standard output is a terminal or a console, and
// puts the cursor at its top left; the scroll-back stays. Output to a file or
// a pipe gets nothing, and so does a terminal that cannot clear (TERM unset,
// empty or "dumb"). A clear that fails is ignored.
void clear_screen();

// Reads the next number: white space before it is skipped, and reading stops
// at the first character that cannot continue the number, which is left for
// the next read. That character must be white space, or one that can begin
// the number read next (a menu number is followed by a quantity, a quantity
// by a menu number): "4.5" at the menu is 4 and then .5, while "1,000" is no
// number at all. Pending output is written before the program waits for more
// input. Anything else ends the run with status 1 and a message that says
// what was expected and what was found: a word that is not such a number, a
// number out of range or longer than 4096 characters, an error reading
// standard input, or output that can no longer be written. The prompt's
// line is ended before the message, unless an Enter typed after the prompt
// has ended it on the terminal already. The manual page has the grammar in
// full, and a table of examples that the tests run.

// A menu number: a sign and digits, of any size; one beyond an int's range
// is returned as the int nearest it. At the end of input it returns `at_end`.
int read_choice(int at_end);

// A quantity as read: its value, and what was typed for it, in `unit` (such
// as "bytes"), for a refusal to quote.
struct quantity {
    double value = 0;
    std::string typed;
    const char* unit = "";
};

// A quantity of `unit`: a sign, digits, a decimal point, a fraction and an
// exponent. The end of input ends the run as above, and so does a quantity
// that is not zero and lies outside the range of the figures this program
// writes (see checked_figure), or that reads as 0.
quantity read_quantity(const char* unit);

// Ends the run unless `value`, the figure in `unit` of `of`, is zero or in
// the range of the normal doubles, 2.2250738585072014e-308 to
// 1.7976931348623157e+308 either side of zero; returns it otherwise. Past the
// largest a figure would be written as inf. Below the smallest a double keeps
// fewer digits, so a figure may be written with digits that are not its own,
// or as 0. The message quotes the quantity typed and names the unit.
double checked_figure(const quantity& of, double value, const char* unit);

// Writes pending output; when standard output has failed, ends the run with
// status 1 and the system's reason, since what the user was meant to see is
// lost.
void flush_output();

// Ends the run with status 1 after writing "sizeconv: <message>" on standard error.
[[noreturn]] void fail(const std::string& message);

#endif
