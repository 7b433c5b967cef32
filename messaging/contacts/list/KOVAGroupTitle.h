#pragma once

#include <string>

namespace parlivo {

// The section a name is listed under: the upper-case first letter of its spelling, or "#" when
// that is not a letter A to Z (or the name has no spelling).
std::string groupTitleOfName(const std::string& name);
// The lower-case initials of the name's spelling; empty when it has none, so that such names
// still sort (first) among the others.
std::string shortSpellingOfName(const std::string& name);

}  // namespace parlivo
