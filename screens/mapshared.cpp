#include "screens/mapshared.h"

namespace tellura::screens {

int zoneOfTrial(int trial) {
    const int zone = 12 - trial;
    return zone < 0 ? zone + 24 : zone;
}

int insideFrame(int coordinate, int first, int last) {
    if (coordinate == first) return first + 1;
    if (coordinate == last) return last - 1;
    return coordinate;
}

float acrossDateLine(float longitude) { return longitude > 180 ? longitude - 360 : longitude; }

}  // namespace tellura::screens
