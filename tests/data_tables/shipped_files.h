// Reading the installation's files from the data directory in tests.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tellura::datatest {

inline std::string shippedFile(const std::string& name) {
    std::ifstream in(std::string(TELLURA_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbers of a file read one at a time, separated by commas or line ends.
inline std::vector<double> numberStream(const std::string& text) {
    std::vector<double> values;
    std::string field;
    auto flush = [&] {
        if (!field.empty()) values.push_back(std::stod(field));
        field.clear();
    };
    for (char c : text) {
        if (c == ',' || c == '\r' || c == '\n') flush();
        else field += c;
    }
    flush();
    return values;
}

// Fixed-length records of a file with no separators.
inline std::vector<std::string> records(const std::string& text, std::size_t size) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + size <= text.size(); at += size) out.push_back(text.substr(at, size));
    return out;
}

inline bool printableAscii(const std::string& text) {
    for (unsigned char c : text) if (c < 0x20 || c > 0x7e) return false;
    return true;
}

}  // namespace tellura::datatest
