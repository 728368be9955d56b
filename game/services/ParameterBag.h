#pragma once
// The analytics client's key/value container that tags an event or an ad request.
#include <map>
#include <string>

struct ParameterBag {
    std::map<std::string, std::string> values;
    /// Sets a string under a key.
    void Set(const std::string& key, const std::string& value) { values[key] = value; }
};
