#pragma once
// One run of a cipher tool over its file: the key set-up with its message, the passes on
// the work copy and the replacing of the file, every failure ending the tool through its
// edition's error stop with the file as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cipher/passes.h"
#include "cipher/work_copy.h"

/// The error stop of a tool's edition: the message, a bell, status 1; does not return.
using ErrorStop = std::function<void(const std::string& text)>;

/// The passes of one tool over one file.
class CipherRun {
 public:
  /// `fileNo` is open on `name` (`length` bytes, upper-case name without path).
  CipherRun(int fileNo, const std::string& name, int32_t length, ErrorStop stop);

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
  WorkCopy work_;
  ErrorStop stop_;
};

/// What a tool's edition shows while it runs.
struct RunScreen {
  std::function<void(const std::string& text)> say;  ///< a progress text on a cleared screen, row 5, column 5
  ShowBehind behind;                                  ///< a text behind it on row 5
  int maskColumn = 25;                                ///< the column of the bit mask's percentage
};

/// The XOR scrambler's run: "Applying bitmask", then for each key in turn its number at
/// column 22 and its layer, then the file replaced.
void ScrambleWithKeys(CipherRun& run, const std::vector<int32_t>& keys, const RunScreen& screen);

/// The layered cipher's run. Enciphering: the bit mask of the first key, then a layer for
/// each key from the first to the last; deciphering: the layers from the last key to the
/// first, then the first key's bit mask. Each layer shows "Encrypting layer" or
/// "Decrypting layer" and the key's number at column 22; then the file is replaced.
void CipherWithKeys(CipherRun& run, const std::vector<int32_t>& keys, bool encipher, const RunScreen& screen);

/// The first editions' screen (NEPH, QUEB): the shared message routine, 1-based columns.
RunScreen FirstEditionScreen();
/// The second editions' screen (YAMP, ZOLV): the console layer's message routine, with
/// the bit mask's percentage at maskColumn.
RunScreen SecondEditionScreen(int maskColumn);

/// The first editions' opening: OpenNamedFile for block access. True with fileNo and size
/// set when the file exists, is not empty and may be written (a file marked read-only
/// may not, whoever runs the tool).
bool OpenFirstEdition(const std::string& name, int& fileNo, int32_t& size);
/// The second editions' opening: for reading and writing without creating the file; the
/// same conditions.
bool OpenSecondEdition(const std::string& name, int& fileNo, int32_t& size);
