// tellura-zone-accuracy CSV DATA [--update README | --wrong]: how well the
// zone finders of both editions know the cities of the CSV (the VGA finder's
// outlines from the DATA folder); with --update also writes the figures
// into the README's section; --wrong lists the cities either edition gives
// a wrong zone, for whoever mends the outlines.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/zoneaccuracy/measure/zoneaccuracy.h"

int main(int argc, char** argv) {
    using namespace tellura::zoneaccuracy;
    const bool update = argc == 5 && std::string(argv[3]) == "--update";
    const bool wrong = argc == 4 && std::string(argv[3]) == "--wrong";
    if (argc != 3 && !update && !wrong) {
        std::cerr << "usage: tellura-zone-accuracy CSV DATA [--update README | --wrong]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string(argv[1]) + ": cannot be read");
        const std::vector<City> cities = readCities(in, argv[1]);
        const std::vector<Found> found = findZones(cities, argv[2]);
        if (wrong) {
            for (std::size_t i = 0; i < cities.size(); ++i) {
                const City& c = cities[i];
                if (found[i].vga == c.standardZone && found[i].cga == c.standardZone) continue;
                std::cout << c.name << "," << c.countryName << "," << c.tz << "," << c.latitude << ","
                          << c.longitudeWest << "," << c.population << "," << c.standardZone << ", TLV35 "
                          << found[i].vga << ", TLC35 " << found[i].cga << "\n";
            }
            return 0;
        }
        const std::string text = report(cities, found);
        std::cout << text;
        if (update) {
            std::ifstream readmeIn(argv[4]);
            std::stringstream readme;
            readme << readmeIn.rdbuf();
            if (!readmeIn) throw std::runtime_error(std::string(argv[4]) + ": cannot be read");
            const std::string updated = withReadmeReport(readme.str(), text);
            std::ofstream(argv[4], std::ios::binary) << updated;
        }
    } catch (const std::exception& e) {
        std::cerr << "tellura-zone-accuracy: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
