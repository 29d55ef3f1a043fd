// tellura-accuracy CSV [--update README]: prints the accuracy tables of the
// reference CSV; with --update also writes them into the README's section.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/accuracy/compare/comparison.h"

int main(int argc, char** argv) {
    using namespace tellura::accuracy;
    // Two or four arguments, counting the program name, are the accepted forms. Other counts
    // become "?", which fails the next test, so argv[1] and argv[3] are not read unless present.
    const std::string args = argc == 2 ? "" : argc == 4 ? std::string(argv[2]) : "?";
    if (args != "" && args != "--update") {
        std::cerr << "usage: tellura-accuracy CSV [--update README]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string(argv[1]) + ": cannot be read");
        const std::string tables = accuracyReport(readReferences(in, argv[1]));
        std::cout << tables;
        if (args == "--update") {
            std::ifstream readmeIn(argv[3]);
            std::stringstream readme;
            readme << readmeIn.rdbuf();
            if (!readmeIn) throw std::runtime_error(std::string(argv[3]) + ": cannot be read");
            // The new text is complete before the output stream empties the file. Missing markers
            // throw here and leave the README as it was, with the tables already printed.
            const std::string updated = withReadmeTables(readme.str(), tables);
            std::ofstream(argv[3], std::ios::binary) << updated;
        }
    } catch (const std::exception& e) {
        std::cerr << "tellura-accuracy: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
