#include "cipher/work_copy.h"

#include <utility>

#include "platform/files.h"

namespace {

// A name beside the file that no entry has: the file's base name with a numbered
// extension of "$" signs.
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
  if (workName_.empty() || work_ == 0 || !plat::Open(work_, workName_, plat::OpenMode::Binary)) {
    work_ = 0;
    return false;
  }
  files.in = fileNo_;
  files.out = work_;
  return true;
}

bool WorkCopy::Replace() {
  if (work_ == 0) return false;
  const unsigned attributes = plat::GetAttributes(name_);
  const bool written = plat::Close(work_) && plat::Close(fileNo_);
  work_ = 0;
  if (!written || !plat::DeleteFile(name_) || !plat::RenameFile(workName_, name_)) {
    plat::DeleteFile(workName_);
    return false;
  }
  plat::SetAttributes(name_, attributes);
  workName_.clear();
  return true;
}

void WorkCopy::Abandon() {
  if (work_ != 0) plat::Close(work_);
  work_ = 0;
  if (!workName_.empty()) plat::DeleteFile(workName_);
  workName_.clear();
}
