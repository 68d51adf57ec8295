#ifndef SIZECONV_TESTS_DOCUMENT_TEXT_H
#define SIZECONV_TESTS_DOCUMENT_TEXT_H

// Text as the tests read it from their tables and from the documents.

#include <stdexcept>
#include <string>

// Replaces every `from` in `text` with `to`.
inline void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

// A line of the manual page as it reads, with the escapes the page uses
// undone: \- a minus sign, \& nothing (it keeps a full stop at the start of
// a line from being a request), \% nothing (it keeps a word from being
// hyphenated), \(aq an apostrophe, \e a backslash, \~ a space (one the line
// is not broken at), \(lq and \(rq double quotes, \(mu a multiplication sign
// and \(bu a bullet. Any other escape is one the tests do not know, and an
// error.
inline std::string manual_text(const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            text.push_back(line[i]);
        } else if (line.compare(i, 2, "\\-") == 0) {
            text.push_back('-');
            ++i;
        } else if (line.compare(i, 2, "\\&") == 0 || line.compare(i, 2, "\\%") == 0) {
            ++i;
        } else if (line.compare(i, 2, "\\e") == 0) {
            text.push_back('\\');
            ++i;
        } else if (line.compare(i, 2, "\\~") == 0) {
            text.push_back(' ');
            ++i;
        } else if (line.compare(i, 4, "\\(aq") == 0) {
            text.push_back('\'');
            i += 3;
        } else if (line.compare(i, 4, "\\(lq") == 0 || line.compare(i, 4, "\\(rq") == 0) {
            text.push_back('"');
            i += 3;
        } else if (line.compare(i, 4, "\\(mu") == 0) {
            text += "\xc3\x97";  // in UTF-8
            i += 3;
        } else if (line.compare(i, 4, "\\(bu") == 0) {
            text += "\xe2\x80\xa2";
            i += 3;
        } else {
            throw std::runtime_error("an escape the tests do not know in '" + line + "'");
        }
    }
    return text;
}

#endif
