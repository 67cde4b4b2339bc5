#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace transport {

// The form fields of one upload, names and values in UTF-8, in the order their
// parts go out.
using Utf8FormFields = std::vector<std::pair<std::string, std::string>>;

// The form-field map of the wide-string operations. std::map over char16_t
// compares code units as unsigned numbers, so iteration gives the order of the
// parts on the wire.
using FormFields = std::map<std::u16string, std::u16string>;

} // namespace transport
