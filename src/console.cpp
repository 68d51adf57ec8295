#include "console.h"

#include "platform.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

constexpr const char* output_failed = "cannot write to standard output: ";

// How much of an unreadable word an error message quotes: a longer one is
// cut in its middle, since its end (an exponent, the last characters) is as
// often the reason as its start.
constexpr std::size_t quote_limit = 40;

// The most characters one number may have: far beyond any number a person or
// a script writes (a double's longest exact decimal form has under 1,100), and
// small enough that reading one never takes much memory.
constexpr std::size_t number_limit = 4096;

constexpr int end_of_input = -1;

// The significant digits of a figure, a stream's default precision.
constexpr int figure_digits = 6;

// Standard output through a buffer of the program's own, written straight to
// the descriptor, so that a failed write gives the system's reason whatever
// standard library the program is built with. Every line is flushed as it
// ends, so the buffer holds a line and a prompt at most; it grows to the
// most it has had to hold, and keeps that room. After a failed write nothing
// more is written; the error is kept for the message.
class standard_output {
public:
    void write(const char* bytes, std::size_t count) {
        if (count > buffer_.size() - used_) {
            buffer_.resize(used_ + count);
        }
        std::memcpy(&buffer_[used_], bytes, count);
        used_ += count;
        ++writes_;
    }

    // How many writes there have been: one more than before says that
    // something was written in between.
    [[nodiscard]] std::uint64_t writes() const { return writes_; }

    void flush() {
        if (error_ == 0 && used_ > 0) {
            error_ = write_standard_output(buffer_.data(), used_);
        }
        used_ = 0;
    }

    [[nodiscard]] int error() const { return error_; }

private:
    std::string buffer_;  // its size is the room; the first used_ bytes wait to be written
    std::size_t used_ = 0;
    std::uint64_t writes_ = 0;
    int error_ = 0;
};

standard_output& output() {
    static standard_output one;
    return one;
}

[[noreturn]] void fail_output() {
    fail(output_failed + error_text(output().error()));
}

// White space as the "C" locale has it, whatever the locale.
bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// The two kinds of number the program reads: a menu number is whole, a
// quantity may have a fraction and an exponent.
enum class number_kind { menu_number, quantity };

// Whether `c` can begin a number of the kind `kind`.
bool can_begin(number_kind kind, int c) {
    return is_digit(c) || c == '+' || c == '-' || (kind == number_kind::quantity && c == '.');
}

// Standard input through a buffer of the program's own, read straight from
// the descriptor, so that reading is the same whatever standard library the
// program is built with. The end of input and a read error both end it for
// good; the error is kept for the message.
class standard_input {
public:
    // The next character, or end_of_input. An empty buffer is refilled, and
    // output is written first: a prompt is on the console before the program
    // waits for an answer. Input already there (typed ahead, or a script's)
    // lets the prompt go out with the next line instead.
    int peek() {
        if (at_ == end_ && !ended_) {
            refill();
        }
        return arrived();
    }

    // The next character if it has arrived, without waiting for more.
    [[nodiscard]] int arrived() const {
        return at_ < end_ ? static_cast<unsigned char>(bytes_[at_]) : end_of_input;
    }

    void take() { ++at_; }

    [[nodiscard]] int error() const { return error_; }

    // Whether the line the prompt stands on has been ended on the screen by
    // the Enter typed after it: a line end has arrived that is not yet
    // taken, where the terminal echoes input with output, in what a read got
    // that waited for it after the prompt went out, with nothing written
    // since. Input typed ahead was echoed before the prompt, so there the
    // prompt's line is still open; in a file or a pipe it always is.
    [[nodiscard]] bool prompt_line_ended() const {
        return typed_after_output_ && output().writes() == writes_at_read_ &&
               std::memchr(bytes_ + at_, '\n', end_ - at_) != nullptr;
    }

private:
    void refill() {
        flush_output();
        static const bool echoed = input_echoed_with_output();  // both stay what they are for the run
        typed_after_output_ = echoed && !waiting_input_shown();
        writes_at_read_ = output().writes();
        const input_read got = read_standard_input();
        bytes_ = got.bytes;
        at_ = 0;
        end_ = got.count;
        if (got.count == 0) {
            ended_ = true;
            error_ = got.error;
        }
    }

    const char* bytes_ = nullptr;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    int error_ = 0;
    bool typed_after_output_ = false;  // what the last read got was echoed after the output before it
    std::uint64_t writes_at_read_ = 0;
};

standard_input& input() {
    static standard_input one;
    return one;
}

// The characters of one number as they are taken, and whether the next one
// continues it: [sign] digits, and for a real number also [.digits] and,
// after a digit, [e|E [sign] digits]. A '.' or an 'e' is taken even when what
// follows does not make a number of it ("1e", "."), which then fails.
class number_text {
public:
    explicit number_text(number_kind kind) : kind_(kind) {}

    [[nodiscard]] bool continues_with(int c) const {
        if (is_digit(c)) {
            return true;
        }
        if (c == '+' || c == '-') {  // at the start, or after the exponent's marker
            return length_ == 0 || text_[length_ - 1] == 'e' || text_[length_ - 1] == 'E';
        }
        if (kind_ == number_kind::menu_number) {
            return false;
        }
        if (c == '.') {
            return !point_ && !exponent_;
        }
        if (c == 'e' || c == 'E') {
            return mantissa_digits_ && !exponent_;
        }
        return false;
    }

    void take(int c) {
        if (is_digit(c)) {
            (exponent_ ? exponent_digits_ : mantissa_digits_) = true;
            nonzero_ = nonzero_ || (!exponent_ && c != '0');
        }
        point_ = point_ || c == '.';
        exponent_ = exponent_ || c == 'e' || c == 'E';
        text_[length_++] = static_cast<char>(c);
    }

    [[nodiscard]] bool complete() const { return mantissa_digits_ && (!exponent_ || exponent_digits_); }
    // Whether the number is not zero: a digit before the exponent is not 0.
    [[nodiscard]] bool nonzero() const { return nonzero_; }
    [[nodiscard]] std::size_t length() const { return length_; }
    [[nodiscard]] const char* begin() const { return text_; }
    [[nodiscard]] const char* end() const { return text_ + length_; }

    // The text as a C string, for strtod.
    [[nodiscard]] const char* c_str() {
        text_[length_] = '\0';
        return text_;
    }

private:
    number_kind kind_;
    bool mantissa_digits_ = false;
    bool point_ = false;
    bool exponent_ = false;
    bool exponent_digits_ = false;
    bool nonzero_ = false;
    std::size_t length_ = 0;
    char text_[number_limit + 1];  // only the first length_ are ever read
};

// The value of a complete number's text: its grammar is a part of
// from_chars's and strtod's, so each reads it whole. A whole number beyond
// the type's range is the type's nearest, still outside the menu's numbers,
// as the number typed is. A real number is rounded correctly to the nearest
// double, infinity beyond the largest and 0 below the smallest, which
// read_quantity refuses; strtod reads it in the "C" locale, since the
// program never sets another.
template <typename Number>
Number value_of(number_text& text) {
    if constexpr (std::is_integral_v<Number>) {
        const char* first = text.begin();
        if (*first == '+') {
            ++first;  // from_chars takes a minus sign only
        }
        Number value = 0;
        if (std::from_chars(first, text.end(), value).ec == std::errc::result_out_of_range) {
            value = *text.begin() == '-' ? std::numeric_limits<Number>::min() : std::numeric_limits<Number>::max();
        }
        return value;
    } else {
        return std::strtod(text.c_str(), nullptr);
    }
}

// Quotes text from the input so that no byte of it can act on the terminal.
// Text longer than the limit keeps its two ends, with "..." between them.
std::string quoted(const std::string& text) {
    constexpr std::size_t end_length = quote_limit / 2;
    const bool cut = text.size() > quote_limit;
    std::string quote = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (cut && i == end_length) {
            quote += "...";
            i = text.size() - end_length;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            quote.push_back(static_cast<char>(byte));
        } else {
            constexpr const char* hex = "0123456789abcdef";
            quote += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
        }
    }
    return quote + "'";
}

// The word a failed read stopped in: what it took, and the rest of the word
// as far as it has arrived, since quoting it must never wait for input (so
// it is never longer than the number limit and standard input's buffer).
std::string word_at(const number_text& text) {
    std::string word(text.begin(), text.end());
    for (int c = input().arrived(); c != end_of_input && !is_space(c); c = input().arrived()) {
        word.push_back(static_cast<char>(c));
        input().take();
    }
    return word;
}

// Ends the run for a number refused at a prompt, or for input that ended or
// could not be read there. The prompt's line is ended first, so that the
// message starts a line of its own and a file or a pipe ends with a line
// end; but not where the Enter typed after the prompt has ended it on the
// screen already, which would leave an empty line.
[[noreturn]] void refuse(const std::string& message) {
    if (!input().prompt_line_ended()) {
        end_line_and_flush();
    }
    fail(message);
}

// Reads one number of type Number into `text`, as console.h tells; `expected`
// makes the start of the message, and is called only when there is one to
// write.
template <typename Number, typename Expected>
Number read_number(number_text& text, const Expected& expected, std::optional<Number> at_end) {
    if (output().error() != 0) {
        fail_output();
    }
    int c = input().peek();
    while (is_space(c)) {
        input().take();
        c = input().peek();
    }
    bool too_long = false;
    for (; c != end_of_input; c = input().peek()) {
        // At the limit, a character that continues the number makes it longer.
        if (text.length() == number_limit && text.continues_with(c)) {
            too_long = true;
            break;
        }
        if (!text.continues_with(c)) {
            break;
        }
        text.take(c);
        input().take();
    }
    if (input().error() != 0) {
        refuse("cannot read standard input: " + error_text(input().error()));
    }
    if (too_long) {
        refuse("expected " + expected() + ", got " + quoted(std::string(text.begin(), text.end())) + ", longer than " +
             std::to_string(number_limit) + " characters");
    }
    // A number that runs on into a character that no number can start is a
    // word the user did not mean as this number ("1,000", "12abc"): it is
    // refused whole, rather than read in part. A menu number is followed by a
    // quantity, and a quantity by a menu number.
    const number_kind read_next = std::is_integral_v<Number> ? number_kind::quantity : number_kind::menu_number;
    const bool ends_cleanly = c == end_of_input || is_space(c) || can_begin(read_next, c);
    if (text.complete() && ends_cleanly) {
        return value_of<Number>(text);
    }
    const std::string word = word_at(text);
    if (word.empty() && at_end) {
        return *at_end;
    }
    refuse("expected " + expected() + ", got " + (word.empty() ? "the end of input" : quoted(word)));
}

// The figures this program writes truly: zero, and the doubles that hold
// their full precision, the normal ones.
constexpr double largest_figure = std::numeric_limits<double>::max();
constexpr double smallest_figure = std::numeric_limits<double>::min();

// Ends the run when `value`, the quantity `of` itself (`unit` null) or its
// figure in `unit`, cannot be written truly; `typed_nonzero` says that the
// quantity typed is not zero, so that a value of 0 stands for a number that
// is not zero.
void check_range(const quantity& of, double value, const char* unit, bool typed_nonzero) {
    const bool too_large = std::isinf(value);
    const bool too_small = std::fabs(value) < smallest_figure && (value != 0 || typed_nonzero);
    if (!too_large && !too_small) {
        return;
    }
    // The limit in full, so that no number refused looks equal to it.
    char limit[number_size];
    const std::string limit_text(limit, format_number(too_large ? largest_figure : smallest_figure,
                                                      std::numeric_limits<double>::max_digits10, limit));
    refuse(quoted(of.typed) + " " + of.unit + " is out of range: " +
         (unit == nullptr ? std::string("it is") : std::string("its ") + unit + " would be") +
         (too_large ? " farther from zero than " + limit_text + ", the largest number this program writes"
                    : " nearer zero than " + limit_text + ", the smallest number other than zero that this program writes"));
}

}  // namespace

void end_line_and_flush() {
    output().write("\n", 1);
    output().flush();
}

void write_line(const char* text) {
    write_text(text);
    end_line_and_flush();
}

void write_text(const char* text) {
    output().write(text, std::strlen(text));
}

void write_figure(double figure) {
    char text[number_size];
    output().write(text, static_cast<std::size_t>(format_number(figure, figure_digits, text) - text));
}

void clear_screen() {
    static const bool clears = output_can_be_cleared();  // standard output stays what it is for the run
    if (clears) {
        output().flush();
        clear_console();
    }
}

void flush_output() {
    output().flush();
    if (output().error() != 0) {
        fail_output();
    }
}

void fail(const std::string& message) {
    output().flush();  // what the user was shown comes before the message
    std::cerr << "sizeconv: " << message << std::endl;
    std::exit(EXIT_FAILURE);
}

int read_choice(int at_end) {
    number_text text(number_kind::menu_number);
    return read_number<int>(text, [] { return std::string("a menu number"); }, at_end);
}

quantity read_quantity(const char* unit) {
    number_text text(number_kind::quantity);
    const double value = read_number<double>(text, [unit] { return std::string("a number of ") + unit; }, std::nullopt);
    quantity read{value, std::string(text.begin(), text.end()), unit};
    check_range(read, value, nullptr, text.nonzero());
    return read;
}

double checked_figure(const quantity& of, double value, const char* unit) {
    check_range(of, value, unit, of.value != 0);
    return value;
}
