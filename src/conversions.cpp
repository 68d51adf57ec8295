#include "conversions.h"

#include "console.h"

// Binary multiples, all exact powers of two, so every product and quotient
// below is exact unless it leaves the range of a double.
constexpr double bits_per_byte = 8;
constexpr double kilo = 1024;  // bytes in a kilobyte, kilobytes in a megabyte, bits in a kilobit
constexpr double mega = kilo * kilo;

// Asks for a quantity of `unit` and returns it.
static double ask_quantity(const char* unit) {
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

// Clears the console and writes the sentence, piece by piece, then an empty line.
template <typename... Pieces>
static void state(const Pieces&... pieces) {
    clear_screen();
    (write_piece(pieces), ...);
    line_end();
    line_end();
}

// The plain conversion: "<quantity> <unit> is <quantity times factor><rest>".
static void convert(const char* unit, double factor, const char* rest) {
    const double quantity = ask_quantity(unit);
    state(quantity, " ", unit, " is ", quantity * factor, rest);
}

// The first two also give kilo-units, and they get them differently: bits to
// bytes divides the bits entered, bytes to bits the bits it computed.
void bits_to_bytes() {
    const double bits = ask_quantity("bits");
    state(bits, " bits is ", bits / bits_per_byte, " bytes or ", bits / kilo, " kilobits");
}

void bytes_to_bits() {
    const double bytes = ask_quantity("bytes");
    const double bits = bytes * bits_per_byte;
    state(bytes, " bytes is ", bits, " bits, or ", bits / kilo, " kilobits.");
}

// clang-format off
void bytes_to_kilobytes()     { convert("bytes",     1 / kilo, " kilobytes."); }
void kilobytes_to_bytes()     { convert("kilobytes", kilo,     " bytes."); }
void kilobytes_to_megabytes() { convert("kilobytes", 1 / kilo, " megabytes."); }
void megabytes_to_kilobytes() { convert("megabytes", kilo,     " kilobytes."); }
void bytes_to_megabytes()     { convert("bytes",     1 / mega, " megabytes."); }
void megabytes_to_bytes()     { convert("megabytes", mega,     " bytes."); }
// clang-format on
