// Settings: environment variables with defaults.
#include "platform/settings.h"

#include <cerrno>
#include <cstdlib>

namespace plat {

std::string Setting(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

long SettingNumber(const char* name, long fallback) {
  std::string text = Setting(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  // strtol never clears errno, so a stale error would make a good number look bad.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  // Overflow, text without digits and trailing characters all count as unset: "12x" gives the
  // fallback, not 12.
  if (errno != 0 || end == text.c_str() || *end != '\0') return fallback;
  return value;
}

}  // namespace plat
