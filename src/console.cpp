#include "console.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <streambuf>

namespace {

constexpr const char* output_failed = "cannot write to standard output";

// How much of an unreadable word an error message quotes.
constexpr std::size_t quote_limit = 40;

bool is_space(std::streambuf::int_type c) {
    return c != std::streambuf::traits_type::eof() && std::isspace(c) != 0;
}

// Passes standard input through to one read, keeping a copy of what the read
// takes from its first character that is not white space on: after a failed
// read, those characters are gone from the stream, yet the message names them.
class recording_buffer final : public std::streambuf {
public:
    explicit recording_buffer(std::streambuf& source) : source_(source) {}
    [[nodiscard]] const std::string& taken() const { return taken_; }
    void forget() { taken_.clear(); }

private:
    int_type underflow() override {
        show_output_before_waiting();
        return source_.sgetc();
    }

    int_type uflow() override {
        show_output_before_waiting();
        const int_type c = source_.sbumpc();
        const bool skipped = taken_.empty() && is_space(c);
        if (!skipped && !traits_type::eq_int_type(c, traits_type::eof()) && taken_.size() <= quote_limit) {
            taken_.push_back(traits_type::to_char_type(c));
        }
        return c;
    }

    std::streamsize showmanyc() override { return source_.in_avail(); }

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
};

// Adds the rest of the word a failed read stopped in, as far as it has
// arrived: quoting it must never wait for more input.
void take_rest_of_word(std::streambuf& source, std::string& found) {
    while (found.size() <= quote_limit) {
        const auto c = source.sgetc();
        if (c == std::streambuf::traits_type::eof() || is_space(c)) {
            return;
        }
        found.push_back(std::streambuf::traits_type::to_char_type(c));
        source.sbumpc();
        if (source.in_avail() <= 0) {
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
    std::streambuf& source = *std::cin.rdbuf();
    static recording_buffer recorder(source);
    static std::istream in(&recorder);
    recorder.forget();
    Number number{};
    if (in >> number) {
        return number;
    }
    std::string found = recorder.taken();
    if (!in.eof()) {
        take_rest_of_word(source, found);
    }
    if (found.empty() && at_end) {
        return *at_end;
    }
    fail("expected " + expected + ", got " + (found.empty() ? "the end of input" : quoted(found)));
}

template int read_number(const std::string&, std::optional<int>);
template double read_number(const std::string&, std::optional<double>);
