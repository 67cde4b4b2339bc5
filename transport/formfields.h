#pragma once

#include <map>
#include <string>

namespace transport {

// Form fields of one upload. std::map over char16_t compares code units as
// unsigned numbers, so iteration gives the order of the parts on the wire.
using FormFields = std::map<std::u16string, std::u16string>;

} // namespace transport
