// The licences of the code and of the data, in the one line every
// program's --version prints after its version (the whole texts are in
// the installed copyright file).
#pragma once

namespace tellura {

inline constexpr const char* licenceLine =
    "Code under the MIT licence. Data: Natural Earth and NASA imagery, public domain; three-globe images MIT; "
    "world-atlas ISC; contains data from GeoNames (www.geonames.org), licensed under CC BY 4.0. "
    "See share/doc/tellura/copyright.\n";

}  // namespace tellura
