#pragma once
// One run of a cipher tool over its file: the opening, the key set-up with its message,
// the passes on the work copy and the replacing of the file, each shown and every failure
// ending the tool through its edition's message routine with the file as it was.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cipher/passes.h"
#include "cipher/work_copy.h"

/// The two editions of each tool: the first on the shared routines (NEPH, QUEB), the
/// second on the console layer (YAMP, ZOLV).
enum class Edition { First, Second };

/// What a tool's edition shows while it runs.
struct RunScreen {
  std::function<void(const std::string& text)> say;  ///< a progress text on a cleared screen, row 5, column 5
  ShowBehind behind;                                  ///< a text behind it on row 5
  int maskColumn = 25;                                ///< the column of the bit mask's percentage
};

/// The screen of an edition, with the bit mask's percentage at maskColumn.
RunScreen EditionScreen(Edition edition, int maskColumn = 25);

/// Ends the tool with an error message through its edition's message routine: row 5,
/// column 5, a bell, status 1.
[[noreturn]] void EditionStop(Edition edition, const std::string& text);

/// The passes of one tool over one file.
class CipherRun {
 public:
  /// Opens `name` (upper case, without path) as the edition opens it: the first with
  /// OpenNamedFile for block access, the second for reading and writing without creating
  /// it. A file that is missing, empty, or may not be written (also one marked read-only,
  /// whoever runs the tool) stops the tool with the name and " not found".
  CipherRun(const std::string& name, Edition edition, int maskColumn = 25)
      : CipherRun(name, edition, EditionScreen(edition, maskColumn)) {}
  /// As above, showing its progress on `screen`.
  CipherRun(const std::string& name, Edition edition, RunScreen screen);

  /// What the run shows.
  const RunScreen& Screen() const { return screen_; }
  /// The seed state of `key`'s pass over this file; stops with "Invalid character in
  /// filename" when the name holds a character outside CipherAlphabet.
  int32_t Seed(int32_t key);
  /// Runs the XOR layer (the bit mask) of a key's state.
  void Xor(int32_t state, PassProgress& progress);
  /// Runs a permutation layer of a key's state (direction 1 enciphers, 0 deciphers).
  void Permute(int32_t state, int direction, PassProgress& progress);
  /// Puts the work copy in the file's place.
  void Finish();

 private:
  void Check(PassResult result);
  [[noreturn]] void Fail(const std::string& text);
  std::string name_;
  Edition edition_;
  RunScreen screen_;
  std::optional<WorkCopy> work_;
};

/// The XOR scrambler's run: "Applying bitmask", then for each key in turn its number at
/// column 22 and its layer, then the file replaced.
void ScrambleWithKeys(CipherRun& run, const std::vector<int32_t>& keys);

/// The layered cipher's run. Enciphering: the bit mask of the first key, then a layer for
/// each key from the first to the last; deciphering: the layers from the last key to the
/// first, then the first key's bit mask. Each layer shows "Encrypting layer" or
/// "Decrypting layer" and the key's number at column 22; then the file is replaced.
void CipherWithKeys(CipherRun& run, const std::vector<int32_t>& keys, bool encipher);
