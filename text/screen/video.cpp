#include "text/screen/video.h"

#include "platform/screen.h"

namespace {

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColorSegment = 0xB800;
constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint8_t kMonoCrtPort = 0xB4;
// A status port that never toggles must not hang the writer.
constexpr int kRetracePollLimit = 1000;

// Waits for the start of a horizontal retrace: first for the one in progress to end, then
// for the next to begin, so that the store falls into the retrace.
void WaitForRetrace(uint16_t port) {
  int polls = 0;
  while ((plat::PortIn(port) & 1) != 0 && ++polls < kRetracePollLimit) {
  }
  polls = 0;
  while ((plat::PortIn(port) & 1) == 0 && ++polls < kRetracePollLimit) {
  }
}

}  // namespace

void DetectVideoAdapter() {
  if (Video.segment != 0) return;
  Video.segment = kMonoSegment;
  Video.retracePort = 0;
  if (plat::BiosDataByte(0x63) == kMonoCrtPort) return;
  Video.segment = kColorSegment;
  if (!plat::EgaVgaPresent()) Video.retracePort = kCgaStatusPort;
}

void SetRetraceWait(int flag) {
  DetectVideoAdapter();
  Video.retracePort = flag != 0 ? kCgaStatusPort : 0;
}

void WriteVideoText(const std::string& text, int row, int column, ColorAttribute attribute) {
  DetectVideoAdapter();
  if (text.empty()) return;
  const auto attr = static_cast<uint8_t>(attribute & 0xFF);
  const int columns = plat::ScreenColumns();
  const int cells = columns * plat::ScreenRows();
  // The offset into the video segment, in 16 bits as the adapter addresses it.
  // A program that drew for 80 columns draws at the left of a wider screen's rows.
  const int rowBytes = Video.bytesPerRow != 0 ? Video.bytesPerRow : 2 * columns;
  auto offset = static_cast<uint16_t>((row - 1) * rowBytes + (column - 1) * 2);
  for (unsigned char ch : text) {
    if (Video.retracePort != 0) WaitForRetrace(Video.retracePort);
    int cell = offset / 2;
    if (cell < cells) plat::PutCell(cell / columns + 1, cell % columns + 1, plat::Cell{ch, attr});
    offset = static_cast<uint16_t>(offset + 2);
  }
}

void PrintAt(const std::string& text, int row, int column, ColorAttribute attribute) {
  WriteVideoText(text, row, column, attribute);
}
