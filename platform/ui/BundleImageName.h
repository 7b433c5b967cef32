#pragma once

namespace parlivo::ui {

// Marks the name of a picture in the bundle's images folder that the code keeps for a later
// Image::imageNamed (a constant, a table's row, a helper's argument) instead of passing it at
// once: the check that every picture the code names is in resources/ reads these names, and
// those passed to imageNamed directly, from the sources. The name comes back unchanged.
constexpr const char* bundleImageName(const char* name) {
    return name;
}

}  // namespace parlivo::ui
