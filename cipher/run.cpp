/*
 * Runs the passes of a cipher tool on a work copy and replaces the file once, after the last pass.
 * The constructor opens the file and hands it to the work copy; each Xor or Permute then asks
 * NextPass for the files to read and write. ScrambleWithKeys and CipherWithKeys drive this: Seed,
 * progress text and passes for each key, then Finish. Failures after the opening go through Fail,
 * which drops the work copy before the message ends the program.
 */
#include "cipher/run.h"

#include <cstdlib>
#include <utility>

#include "cipher/command.h"
#include "cipher/console.h"
#include "cipher/key_schedule.h"
#include "platform/files.h"
#include "shared/fileopen.h"
#include "shared/message.h"

namespace {

constexpr int kParkRow = 24, kParkColumn = 79;

bool MarkedReadOnly(const std::string& name) { return (plat::GetAttributes(name) & plat::kReadOnly) != 0; }

// The file open for reading and writing with its size; false when it is missing, empty
// or may not be written.
bool OpenForChange(const std::string& name, Edition edition, int& fileNo, int32_t& size) {
  if (edition == Edition::First) {
    int16_t no = 0;
    std::string mode = "B";
    OpenNamedFile(no, name, mode, size);
    fileNo = no;
    // The mode goes in as "B" and must come back as "W" for the file to count as writable.
    return size > 0 && mode == "W" && !MarkedReadOnly(name);
  }
  fileNo = plat::FreeFileNumber();
  if (fileNo == 0 || !plat::Open(fileNo, name, plat::OpenMode::BinaryExisting)) return false;
  size = plat::FileLength(fileNo);
  return size > 0 && !MarkedReadOnly(name);
}

}  // namespace

RunScreen EditionScreen(Edition edition, int maskColumn) {
  // A negative column asks for no clearing. The console routine counts columns from 0, so column
  // 22 goes out as -22 here and as -21 in the second edition.
  if (edition == Edition::First)
    return {[](const std::string& text) { Say(text); },
            [](const std::string& text, int column) {
              ShowMessageOptionalClear(text, -column, kParkRow, kParkColumn, false, false);
            },
            maskColumn};
  return {[](const std::string& text) {
            console::ShowMessageOptionalClear(text, 4, kParkRow, kParkColumn, false, false);
          },
          [](const std::string& text, int column) {
            console::ShowMessageOptionalClear(text, -(column - 1), kParkRow, kParkColumn, false, false);
          },
          maskColumn};
}

void EditionStop(Edition edition, const std::string& text) {
  // This relies on StopWithError not returning; otherwise the console routine would run as well.
  if (edition == Edition::First) StopWithError(text);
  console::StopWithError(text);
}

CipherRun::CipherRun(const std::string& name, Edition edition, RunScreen screen)
    : name_(name), edition_(edition), screen_(std::move(screen)) {
  int fileNo = 0;
  int32_t size = 0;
  // Fail cannot be used yet, because it needs work_, which is filled only after a successful
  // opening.
  if (!OpenForChange(name_, edition_, fileNo, size)) EditionStop(edition_, message::NotFound(name_));
  work_.emplace(fileNo, name_, size);
}

void CipherRun::Fail(const std::string& text) {
  // This must come first, as nothing after EditionStop runs.
  work_->Abandon();
  EditionStop(edition_, text);
}

int32_t CipherRun::Seed(int32_t key) {
  KeyState k;
  // The name is the same for every key and both loops seed before their first pass, so a bad name
  // stops the tool before any pass has run.
  if (!KeySchedule(key, name_, k)) Fail(cipher_message::kInvalidCharacter);
  return k.state;
}

void CipherRun::Check(PassResult result) {
  if (result == PassResult::ReadFailed) Fail(message::ErrorReading(name_));
  if (result == PassResult::WriteFailed) Fail(message::ErrorWriting(name_));
}

void CipherRun::Xor(int32_t state, PassProgress& progress) {
  PassFiles files;
  // Failing to prepare the next pass is reported as a write error.
  if (!work_->NextPass(files)) Fail(message::ErrorWriting(name_));
  Check(XorLayer(kCipherBlock, files, state, progress));
}

void CipherRun::Permute(int32_t state, int direction, PassProgress& progress) {
  PassFiles files;
  if (!work_->NextPass(files)) Fail(message::ErrorWriting(name_));
  Check(PermuteBitLayer(kCipherBlock, files, direction, state, progress));
}

void CipherRun::Finish() {
  if (!work_->Replace()) Fail(message::ErrorWriting(name_));
}

void ScrambleWithKeys(CipherRun& run, const std::vector<int32_t>& keys) {
  const RunScreen& screen = run.Screen();
  screen.say("Applying bitmask");
  PassProgress progress(screen.behind, 25);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const int32_t state = run.Seed(keys[k]);
    screen.behind(std::to_string(k + 1), 22);
    run.Xor(state, progress);
  }
  run.Finish();
}

void CipherWithKeys(CipherRun& run, const std::vector<int32_t>& keys, bool encipher) {
  const RunScreen& screen = run.Screen();
  PassProgress maskProgress(screen.behind, screen.maskColumn);
  PassProgress layerProgress(screen.behind, 25);
  const std::size_t n = keys.size();
  for (std::size_t step = 0; step < n; ++step) {
    // With three keys, deciphering visits 2, 1, 0. The unsigned subtraction cannot wrap, since
    // step stays below n.
    const std::size_t k = encipher ? step : n - 1 - step;
    const int32_t state = run.Seed(keys[k]);
    if (encipher && k == 0) {
      screen.say("Applying bitmask");
      run.Xor(state, maskProgress);
    }
    screen.say(encipher ? "Encrypting layer" : "Decrypting layer");
    screen.behind(std::to_string(k + 1), 22);
    run.Permute(state, encipher ? 1 : 0, layerProgress);
    // Permuting bits and XORing do not commute, so the mask, put on first, must come off last. It
    // uses the same state as the first key's layer.
    if (!encipher && k == 0) {
      screen.say("Removing bitmask");
      run.Xor(state, maskProgress);
    }
  }
  run.Finish();
}
