// Where the program finds the bundled list files: installed beside it in
// ../share/zodadoz, or, in a build tree, in the source tree's data folder.
#pragma once

#include <string>

namespace zodadoz::cli {

// The bundled list file `name` ("antenna.lst" or "receiver.lst").
std::string BundledListFile(const std::string& name);

}  // namespace zodadoz::cli
