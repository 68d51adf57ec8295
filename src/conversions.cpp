#include "conversions.h"

#include "console.h"

// Binary multiples, all exact powers of two, so every figure below is the
// exact conversion of the quantity read, the double nearest the number
// typed, wherever checked_figure() lets it be written; it is written to six
// digits. At a tie in the seventh digit of the number typed, the side that
// double lies on decides: 9.000015 is read as just below it, and written
// 9.00001.
constexpr double bits_per_byte = 8;
constexpr double kilo = 1024;  // bytes in a kilobyte, kilobytes in a megabyte, bits in a kilobit
constexpr double mega = kilo * kilo;

// Asks for a quantity of `unit` and returns it.
static quantity ask_quantity(const char* unit) {
    write_text("Enter number of ");
    write_text(unit);
    write_text(" to convert: ");
    return read_quantity(unit);
}

static void write_piece(const char* text) {
    write_text(text);
}

static void write_piece(double figure) {
    write_figure(figure);
}

// Clears the console and writes the sentence, piece by piece, then an empty
// line. Its figures are checked before, so that a refusal clears nothing.
template <typename... Pieces>
static void clear_and_write_sentence(const Pieces&... pieces) {
    clear_screen();
    (write_piece(pieces), ...);
    end_line_and_flush();
    end_line_and_flush();
}

// The plain conversion: "<quantity> <unit> is <quantity times factor> <to>."
static void convert(const char* unit, double factor, const char* to) {
    const quantity typed = ask_quantity(unit);
    const double result = checked_figure(typed, typed.value * factor, to);
    clear_and_write_sentence(typed.value, " ", unit, " is ", result, " ", to, ".");
}

// The first two also give kilo-units, and they get them differently: bits to
// bytes divides the bits entered, bytes to bits the bits it computed. The
// figures are checked in the order the sentence gives them.
void bits_to_bytes() {
    const quantity bits = ask_quantity("bits");
    const double bytes = checked_figure(bits, bits.value / bits_per_byte, "bytes");
    const double kilobits = checked_figure(bits, bits.value / kilo, "kilobits");
    clear_and_write_sentence(bits.value, " bits is ", bytes, " bytes or ", kilobits, " kilobits");
}

void bytes_to_bits() {
    const quantity bytes = ask_quantity("bytes");
    const double bits = checked_figure(bytes, bytes.value * bits_per_byte, "bits");
    const double kilobits = checked_figure(bytes, bits / kilo, "kilobits");
    clear_and_write_sentence(bytes.value, " bytes is ", bits, " bits, or ", kilobits, " kilobits.");
}

// clang-format off
void bytes_to_kilobytes()     { convert("bytes",     1 / kilo, "kilobytes"); }
void kilobytes_to_bytes()     { convert("kilobytes", kilo,     "bytes"); }
void kilobytes_to_megabytes() { convert("kilobytes", 1 / kilo, "megabytes"); }
void megabytes_to_kilobytes() { convert("megabytes", kilo,     "kilobytes"); }
void bytes_to_megabytes()     { convert("bytes",     1 / mega, "megabytes"); }
void megabytes_to_bytes()     { convert("megabytes", mega,     "bytes"); }
// clang-format on
