#pragma once
// Settings of the platform layer. Every setting is an environment variable with a
// documented default (see the README); nothing else configures the layer.
#include <string>

namespace plat {

/// The value of environment variable `name`, or `fallback` when it is unset or empty.
std::string Setting(const char* name, const std::string& fallback = "");

/// The value of environment variable `name` read as a decimal number, or `fallback`.
long SettingNumber(const char* name, long fallback);

}  // namespace plat
