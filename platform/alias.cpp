/*
 * Shortens a name in place by its text alone; no directory is searched for clashes, so the suffix
 * is "~1" for every alias.
 */
#include "platform/alias.h"

namespace plat {

void ShortNameAlias(std::string& name, std::string& base, std::string& ext) {
  bool changed = false;
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) {
    name.erase(0, 1);
    changed = true;
  }
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  for (std::size_t i = name.find(' '); i != std::string::npos; i = name.find(' ', i)) {
    name.erase(i, 1);
    changed = true;
  }

  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }

  bool needsAlias = base.size() > 8 || ext.size() > 3 ||
                    base.find('.') != std::string::npos || (changed && !base.empty());
  if (!needsAlias) return;

  // "my.long file.text" arrives here as base "my.longfile" and extension "text"; without its dot
  // the base is cut to "mylong", giving "mylong~1.tex".
  std::erase(base, '.');
  if (!base.empty()) base = base.substr(0, 6) + "~1";
  if (ext.size() > 3) ext.resize(3);
  name = ext.empty() ? base : base + "." + ext;
}

}  // namespace plat
