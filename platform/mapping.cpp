// Views watched by a SIGBUS handler: a fault inside a view puts zero pages over the rest
// of it (a private anonymous mapping at the same address) and marks it cut; the reading
// instruction is then repeated and sees zeros. A fault anywhere else goes on to the
// handler that was there before.
#include "platform/mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace plat::detail {

namespace {

struct View {
  volatile sig_atomic_t used = 0;
  volatile sig_atomic_t cut = 0;
  std::uintptr_t start = 0;
  std::size_t size = 0;
};

constexpr std::size_t kViews = 512;

std::array<View, kViews>& Views() {
  static std::array<View, kViews> views;
  return views;
}

volatile sig_atomic_t anyCut = 0;
struct sigaction previousBus {};
bool installed = false;

extern "C" void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (View& v : Views()) {
    if (v.used == 0 || at < v.start || at >= v.start + v.size) continue;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = at & ~(page - 1);
    void* p = mmap(reinterpret_cast<void*>(from), v.start + v.size - from, PROT_READ,
                   MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) break;
    v.cut = 1;
    anyCut = 1;
    return;
  }
  if ((previousBus.sa_flags & SA_SIGINFO) != 0 && previousBus.sa_sigaction != nullptr) {
    previousBus.sa_sigaction(sig, info, context);
    return;
  }
  // The handler before (or the default) meets the fault when it comes again.
  sigaction(SIGBUS, &previousBus, nullptr);
}

void Install() {
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previousBus);
}

}  // namespace

bool ReadOnlyMapping::Map(int fd, std::size_t size) {
  Reset();
  std::size_t slot = 0;
  while (slot < kViews && Views()[slot].used != 0) ++slot;
  if (slot == kViews) return false;
  void* p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  Install();
  View& v = Views()[slot];
  v.start = reinterpret_cast<std::uintptr_t>(p);
  v.size = size;
  v.cut = 0;
  v.used = 1;
  data_ = static_cast<const char*>(p);
  size_ = size;
  slot_ = static_cast<int>(slot);
  return true;
}

void ReadOnlyMapping::Reset() {
  if (data_ == nullptr) return;
  Views()[static_cast<std::size_t>(slot_)].used = 0;
  munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  slot_ = -1;
}

bool ReadOnlyMapping::WasCut() const { return slot_ >= 0 && Views()[static_cast<std::size_t>(slot_)].cut != 0; }

bool AnyViewCut() { return anyCut != 0; }

void ClearCutViews() { anyCut = 0; }

}  // namespace plat::detail
