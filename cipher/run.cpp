#include "cipher/run.h"

#include <cstdlib>
#include <utility>

#include "cipher/console.h"
#include "cipher/key_schedule.h"
#include "platform/files.h"
#include "shared/fileopen.h"
#include "shared/message.h"

CipherRun::CipherRun(int fileNo, const std::string& name, int32_t length, ErrorStop stop)
    : name_(name), work_(fileNo, name, length), stop_(std::move(stop)) {}

void CipherRun::Fail(const std::string& text) {
  work_.Abandon();
  stop_(text);
  std::abort();  // not reached: the stop ends the program
}

int32_t CipherRun::Seed(int32_t key) {
  KeyState k;
  if (!KeySchedule(key, name_, k)) Fail("Invalid character in filename");
  return k.state;
}

void CipherRun::Check(PassResult result) {
  if (result == PassResult::ReadFailed) Fail("Error reading " + name_);
  if (result == PassResult::WriteFailed) Fail("Error writing " + name_);
}

void CipherRun::Xor(int32_t state, PassProgress& progress) {
  PassFiles files;
  if (!work_.NextPass(files)) Fail("Error writing " + name_);
  Check(XorLayer(kCipherBlock, files, state, progress));
}

void CipherRun::Permute(int32_t state, int direction, PassProgress& progress) {
  PassFiles files;
  if (!work_.NextPass(files)) Fail("Error writing " + name_);
  Check(PermuteBitLayer(kCipherBlock, files, direction, state, progress));
}

void CipherRun::Finish() {
  if (!work_.Replace()) Fail("Error writing " + name_);
}

void ScrambleWithKeys(CipherRun& run, const std::vector<int32_t>& keys, const RunScreen& screen) {
  screen.say("Applying bitmask");
  PassProgress progress(screen.behind, 25);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const int32_t state = run.Seed(keys[k]);
    screen.behind(std::to_string(k + 1), 22);
    run.Xor(state, progress);
  }
  run.Finish();
}

void CipherWithKeys(CipherRun& run, const std::vector<int32_t>& keys, bool encipher, const RunScreen& screen) {
  PassProgress maskProgress(screen.behind, screen.maskColumn);
  PassProgress layerProgress(screen.behind, 25);
  const std::size_t n = keys.size();
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t k = encipher ? step : n - 1 - step;
    const int32_t state = run.Seed(keys[k]);
    if (encipher && k == 0) {
      screen.say("Applying bitmask");
      run.Xor(state, maskProgress);
    }
    screen.say(encipher ? "Encrypting layer" : "Decrypting layer");
    screen.behind(std::to_string(k + 1), 22);
    run.Permute(state, encipher ? 1 : 0, layerProgress);
    if (!encipher && k == 0) {
      screen.say("Removing bitmask");
      run.Xor(state, maskProgress);
    }
  }
  run.Finish();
}

namespace {

constexpr int kParkRow = 24, kParkColumn = 79;

bool MarkedReadOnly(const std::string& name) { return (plat::GetAttributes(name) & plat::kReadOnly) != 0; }

}  // namespace

RunScreen FirstEditionScreen() {
  return {[](const std::string& text) { ShowMessageOptionalClear(text, 5, kParkRow, kParkColumn, false, false); },
          [](const std::string& text, int column) {
            ShowMessageOptionalClear(text, -column, kParkRow, kParkColumn, false, false);
          },
          25};
}

RunScreen SecondEditionScreen(int maskColumn) {
  return {[](const std::string& text) {
            console::ShowMessageOptionalClear(text, 4, kParkRow, kParkColumn, false, false);
          },
          [](const std::string& text, int column) {
            console::ShowMessageOptionalClear(text, -(column - 1), kParkRow, kParkColumn, false, false);
          },
          maskColumn};
}

bool OpenFirstEdition(const std::string& name, int& fileNo, int32_t& size) {
  int16_t no = 0;
  std::string mode = "B";
  OpenNamedFile(no, name, mode, size);
  fileNo = no;
  return size > 0 && mode == "W" && !MarkedReadOnly(name);
}

bool OpenSecondEdition(const std::string& name, int& fileNo, int32_t& size) {
  fileNo = plat::FreeFileNumber();
  if (fileNo == 0 || !plat::Open(fileNo, name, plat::OpenMode::BinaryExisting)) return false;
  size = plat::FileLength(fileNo);
  return size > 0 && !MarkedReadOnly(name);
}
