#include "console.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <system_error>

namespace {

constexpr const char* output_failed = "cannot write to standard output";

// How much of an unreadable word an error message quotes.
constexpr std::size_t quote_limit = 40;

// The most characters one number may have: far beyond any number a person or
// a script writes (a double's longest exact decimal form has under 1,100), and
// small enough that reading one never takes much memory.
constexpr std::size_t number_limit = 4096;

using traits = std::streambuf::traits_type;

bool is_space(std::streambuf::int_type c) {
    return !traits::eq_int_type(c, traits::eof()) && std::isspace(c) != 0;
}

// Stands between standard input and one read of a number, and makes the read
// safe whatever arrives:
// - it keeps a copy of the start of what the read takes from its first
//   character that is not white space on: after a failed read, those
//   characters are gone from the stream, yet the message names them;
// - it ends a number that reaches the length limit, so that memory stays
//   bounded however long the number is (white space before it is not part of
//   it and may go on for ever);
// - it turns an error reading standard input into the end of the read,
//   keeping the system's reason, where the file buffer would throw.
class read_filter final : public std::streambuf {
public:
    explicit read_filter(std::streambuf& source) : source_(source) {}

    // Forgets the last read before the next one. (A number too long and a
    // read error stay: either ends the run.)
    void start() {
        taken_.clear();
        length_ = 0;
    }
    [[nodiscard]] const std::string& taken() const { return taken_; }
    [[nodiscard]] bool too_long() const { return too_long_; }
    [[nodiscard]] const std::error_code& error() const { return error_; }

private:
    int_type underflow() override { return next(false); }
    int_type uflow() override { return next(true); }
    std::streamsize showmanyc() override { return error_ ? -1 : source_.in_avail(); }

    // The next character, taken from the source when `take` is set.
    int_type next(bool take) {
        if (error_ || too_long_) {
            return traits::eof();
        }
        try {
            show_output_before_waiting();
            const int_type c = source_.sgetc();
            if (traits::eq_int_type(c, traits::eof())) {
                return c;
            }
            const bool before_number = length_ == 0 && is_space(c);
            if (!before_number && length_ == number_limit && !is_space(c)) {
                too_long_ = true;
                return traits::eof();
            }
            if (take) {
                source_.sbumpc();
                if (!before_number) {
                    ++length_;
                    if (taken_.size() <= quote_limit) {
                        taken_.push_back(traits::to_char_type(c));
                    }
                }
            }
            return c;
        } catch (const std::ios_base::failure& failure) {
            error_ = failure.code();
            return traits::eof();
        }
    }

    // Whatever was written is on the console before a read waits for input,
    // so the user sees the prompt. Input already there (typed ahead, or from
    // a script) does not wait, and the prompt goes out with the next line.
    void show_output_before_waiting() {
        if (source_.in_avail() <= 0) {
            flush_output();
        }
    }

    std::streambuf& source_;
    std::string taken_;
    std::size_t length_ = 0;  // characters of the number taken so far
    bool too_long_ = false;
    std::error_code error_;
};

// Takes the rest of the word a failed read stopped in, as far as the quote
// goes and as far as it has arrived: quoting it must never wait for input.
void take_rest_of_word(read_filter& input) {
    while (input.taken().size() <= quote_limit) {
        const auto c = input.sgetc();
        if (traits::eq_int_type(c, traits::eof()) || is_space(c)) {
            return;
        }
        input.sbumpc();
        if (input.in_avail() <= 0) {
            return;
        }
    }
}

// Quotes text from the input so that no byte of it can act on the terminal.
std::string quoted(const std::string& text) {
    std::string quote = "'";
    for (std::size_t i = 0; i < text.size() && i < quote_limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            quote.push_back(static_cast<char>(byte));
        } else {
            constexpr const char* hex = "0123456789abcdef";
            quote += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
        }
    }
    if (text.size() > quote_limit) {
        quote += "...";
    }
    return quote + "'";
}

}  // namespace

void line_end() {
    std::cout << std::endl;
}

void write_line(const char* text) {
    std::cout << text;
    line_end();
}

void flush_output() {
    if (!std::cout.flush()) {
        fail(output_failed);
    }
}

void fail(const std::string& message) {
    std::cerr << "sizeconv: " << message << std::endl;
    std::exit(EXIT_FAILURE);
}

template <typename Number>
Number read_number(const std::string& expected, std::optional<Number> at_end) {
    if (!std::cout) {
        fail(output_failed);
    }
    // One reader serves the whole run: setting up a stream costs more than
    // reading a number. A read that fails ends the run, so the reader is
    // either good here or at the end of input, where it rightly stays.
    static read_filter filter(*std::cin.rdbuf());
    static std::istream in(&filter);
    filter.start();
    Number number{};
    const bool read = static_cast<bool>(in >> number);
    if (!read && !in.eof()) {
        take_rest_of_word(filter);
    }
    if (filter.error()) {
        fail("cannot read standard input: " + filter.error().message());
    }
    if (filter.too_long()) {
        fail("expected " + expected + ", got " + quoted(filter.taken()) + ", longer than " +
             std::to_string(number_limit) + " characters");
    }
    if (read) {
        return number;
    }
    const std::string& found = filter.taken();
    if (found.empty() && at_end) {
        return *at_end;
    }
    fail("expected " + expected + ", got " + (found.empty() ? "the end of input" : quoted(found)));
}

template int read_number(const std::string&, std::optional<int>);
template double read_number(const std::string&, std::optional<double>);
