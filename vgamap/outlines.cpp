#include "vgamap/outlines.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/stop.h"

namespace tellura::vgamap {

namespace {
constexpr float LineEnd = 8888.0f, SetEnd = 9999.0f;

bool blankText(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}
}  // namespace

std::vector<float> readNumberFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        fatalStop("cannot open " + fileName +
                  " - it belongs to the installation; copy it into the current directory");
    std::vector<float> numbers;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) {
            if (blankText(field)) continue;
            char* end = nullptr;
            float value = std::strtof(field.c_str(), &end);
            if (end == field.c_str() || !blankText(end))
                fatalStop(fileName + " holds \"" + field + "\" where a number belongs - reinstall it");
            numbers.push_back(value);
        }
    }
    return numbers;
}

std::vector<OutlineSet> splitOutlines(const std::vector<float>& numbers, std::size_t sets) {
    std::vector<OutlineSet> result;
    OutlineSet current;
    Outline outline;
    auto closeOutline = [&] {
        if (outline.size() >= 2) current.push_back(outline);
        outline.clear();
    };
    for (std::size_t i = 0; i + 1 < numbers.size() && result.size() < sets; i += 2) {
        OutlinePoint point{numbers[i], numbers[i + 1]};
        if (point.longitude == SetEnd && point.latitude == SetEnd) {
            closeOutline();
            result.push_back(current);
            current.clear();
        } else if (point.longitude == LineEnd && point.latitude == LineEnd) {
            closeOutline();
        } else {
            outline.push_back(point);
        }
    }
    return result;
}

}  // namespace tellura::vgamap
