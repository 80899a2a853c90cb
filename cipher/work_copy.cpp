#include "cipher/work_copy.h"

#include <utility>

#include "platform/files.h"
#include "platform/stop.h"

namespace {

// A name beside the file that no entry has: the file's base name with a numbered
// extension of "$" signs. The work copy takes it only once it is complete, for the moment
// before it replaces the file.
std::string FreeWorkName(const std::string& name) {
  const std::string base = name.substr(0, name.find('.'));
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = (base.empty() ? "CIPHER" : base) + ".$" + std::to_string(n);
    if (!plat::Exists(candidate)) return candidate;
  }
  return "";
}

}  // namespace

WorkCopy::WorkCopy(int fileNo, std::string name, int32_t length)
    : fileNo_(fileNo), name_(std::move(name)), length_(length) {}

WorkCopy::~WorkCopy() { Abandon(); }

bool WorkCopy::NextPass(PassFiles& files) {
  files.length = length_;
  if (work_ != 0) {
    files.in = files.out = work_;
    return true;
  }
  workName_ = FreeWorkName(name_);
  work_ = plat::FreeFileNumber();
  if (workName_.empty() || work_ == 0) {
    work_ = 0;
    return false;
  }
  // A signal between the copy's completion and the replacing still removes it.
  plat::RegisterWorkFile(workName_);
  if (!plat::Open(work_, workName_, plat::OpenMode::BinaryNew)) {
    work_ = 0;
    return false;
  }
  files.in = fileNo_;
  files.out = work_;
  return true;
}

bool WorkCopy::Replace() {
  if (work_ == 0) return false;
  // The copy takes the work name only with every byte written, and then the file's place
  // with its permissions and attributes in one step.
  const bool complete = plat::Close(work_);
  work_ = 0;
  plat::Close(fileNo_);
  if (!complete || !plat::ReplaceFile(workName_, name_)) {
    Abandon();
    return false;
  }
  workName_.clear();  // the input's now, forgotten as a work file by the replace
  return true;
}

void WorkCopy::Abandon() {
  if (work_ != 0) plat::Discard(work_);
  work_ = 0;
  if (workName_.empty()) return;
  plat::DeleteFile(workName_);
  workName_.clear();
}
