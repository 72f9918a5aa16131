#pragma once
#include <string>
#include <string_view>

#include "platform/store/preference_store.hpp"

namespace eng {

// The bytes as text that is always valid UTF-8: well-formed UTF-8 stays as it is, any other
// byte becomes \xHH (a stored key or string may hold any bytes).
std::string printableText(std::string_view bytes);

// Every entry as one JSON object, key to {"type": "int"|"float"|"string", "value": ...}, keys
// and strings made printable (what `ruvu --print-store` prints). NaN and infinities print
// as null.
std::string storeAsJson(const PreferenceStore& store);

} // namespace eng
