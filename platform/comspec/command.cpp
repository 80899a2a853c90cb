/*
 * Turns a command's words into checked operands for the file commands. NamesOf filters and counts
 * them, then TargetPlace resolves the target against the source. Both print their own message
 * before returning nullopt, so the caller adds only its summary or exit status.
 */
#include "platform/comspec/command.h"

#include <cctype>
#include <cstring>

#include "platform/comspec/dospaths.h"
#include "platform/filecopy.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/keys.h"

bool IsSwitch(const std::string& word, std::initializer_list<const char*> switches) {
  for (const char* s : switches) {
    // Equal lengths keep s[i] in range and rule out mere prefixes.
    if (word.size() != std::strlen(s)) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(word[i])) == std::toupper(static_cast<unsigned char>(s[i]));
    if (same) return true;
  }
  return false;
}

std::optional<std::vector<std::string>> NamesOf(const Command& c, std::initializer_list<const char*> switches,
                                                std::size_t least, std::size_t most, Output& out) {
  std::vector<std::string> names;
  // An unlisted switch such as /x stays in and counts as a name.
  for (const auto& w : c.words)
    if (!IsSwitch(w, switches)) names.push_back(w);
  if (names.size() < least) {
    out.Line("Required parameter missing");
    return std::nullopt;
  }
  if (names.size() > most) {
    out.Line("Too many parameters - " + names[most]);
    return std::nullopt;
  }
  return names;
}

std::optional<Place> TargetPlace(const std::string& sourceHost, const std::string& target, Output& out) {
  Place place{target, plat::HostPath(target)};
  // With source file a.txt, target C:\OUT becomes C:\OUT\a.txt if that directory exists.
  if (plat::IsDirectory(target) && !SameFile(sourceHost, place.host)) {
    place.dos = JoinDos(target, DosNamePart(sourceHost));
    place.host = plat::HostPath(place.dos);
  }
  if (place.host.empty()) {
    out.Line("Invalid drive specification");
    return std::nullopt;
  }
  // Compared after the directory step, so copying a file into its own directory is caught too.
  if (SameFile(sourceHost, place.host)) {
    out.Line("File cannot be copied onto itself");
    return std::nullopt;
  }
  return place;
}

bool AskYesNo(Output& out) {
  while (true) {
    int key = plat::WaitKey();
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') {
      out.Raw(std::string(1, static_cast<char>(key)));
      out.Text("\r\n");
      return key == 'y' || key == 'Y';
    }
    // Any other key is ignored without an echo and the wait goes on.
    if (key == plat::key::kEsc || key == plat::key::kCtrlC) {
      out.Text("\r\n");
      return false;
    }
  }
}
