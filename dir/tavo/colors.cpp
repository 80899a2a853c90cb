// The colour file and the colour screen.
#include "dir/tavo/colors.h"

#include "dir/tavo/screen.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "text/screen/keycode.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

namespace {

constexpr int kColorFileLength = 9;

// The first six texts stand in the order of the area numbers that Area() takes, so their digits,
// their places here and the bytes of the colour file must change together. The last two are
// prompts, which DrawColorMenu places by their fixed indexes 6 and 7.
const std::array<std::string, 8> kMenuTexts = {
    "1. Directory headers color", "2. Footer messages color", "3. Scroll bar color",
    "4. Data display color",      "5. Data highlight color",  "6. Line drawing color",
    "** Select the color area to be changed **", "** Press Esc to exit the color changes **"};

const std::array<std::string, 4> kHintTexts = {
    " Filespec data line for color selections", "** Press left/right arrows to toggle FG colors **",
    "** Press left/right tabkey to toggle BG colors **", "** Press Esc to redisplay the color selections **"};

// The cast keeps the subtraction signed, so a text wider than the screen gives a small or negative
// column instead of a huge one. The 41 characters of menu text 6 on 80 columns with leftColumn 1
// give 39 / 2 + 1 = 20.
int Centred(const ColorSetupRecord& colors, const std::string& text) {
  return (colors.screenWidth - static_cast<int>(text.size())) / 2 + colors.leftColumn;
}

}  // namespace

void DrawColorMenu(const ColorSetupRecord& colors) {
  plat::SetTextAttribute(static_cast<uint8_t>(colors.colorBase));
  plat::ClearScreen();
  for (int i = 0; i < colors.menuCount - 2; ++i)
    PrintAt(kMenuTexts[static_cast<std::size_t>(i)], colors.firstRow + 2 * i, colors.leftColumn + 1, colors.colorBase);
  const int column = Centred(colors, kMenuTexts[6]);
  PrintAt(kMenuTexts[6], colors.firstRow + 13, column, colors.colorBase);
  PrintAt(kMenuTexts[7], colors.firstRow + 15, column, colors.colorBase);
}

// DrawFrame takes its colours from the state, so the record's three frame colours are copied there
// first; the other colours are read straight from the record. With lastRow 21 the sample rows run
// from 4 to 17, rows 10, 13 and 15 are highlighted on the left, and the hints take rows 19 to 21.
void DrawColorPreview(const ColorSetupRecord& colors, PaneState& state) {
  state.colorHeader = colors.colorHeader;
  state.colorFooter = colors.colorFooter;
  state.colorLine = colors.colorLine;
  DrawFrame(state);
  const std::string& line = kHintTexts[0];
  const int last = colors.lastRow;
  for (int row = colors.firstRow; row <= last - 4; ++row) {
    const bool highlighted = row == last - 6 || row == last - 8 || row == last - 11;
    PrintAt(line, row, colors.previewColumn, highlighted ? colors.colorHighlight : colors.colorData);
    PrintAt(colors.separator, row, colors.paneWidth + 2, colors.colorLine);
    PrintAt(line.substr(1), row, colors.paneWidth + 3, colors.colorData);
  }
  // Drawn after the loop, because the bar replaces the data colour that the loop gave the first
  // row.
  PrintAt(line, colors.firstRow, colors.previewColumn, colors.colorBar);
  // One column serves all the hints because they are equally long; a hint of another length would
  // stand off centre.
  const int column = Centred(colors, kHintTexts[1]);
  for (int i = 1; i <= colors.hintCount - 2; ++i)
    PrintAt(kHintTexts[static_cast<std::size_t>(i)], last - 3 + i, column, colors.colorBase);
}

namespace {

// Edits area n until Esc; the colour is kept in the record and in the file's bytes.
void EditArea(ColorSetupRecord& colors, PaneState& state, std::string& bytes, int n) {
  // Read as unsigned, so a colour of 128 or more does not turn negative before it is split. 112
  // gives foreground 0 and background 7.
  const int value = static_cast<unsigned char>(bytes[static_cast<std::size_t>(n - 1)]);
  int foreground = value % 16, background = value / 16;
  for (;;) {
    DrawColorPreview(colors, state);
    const int code = FlushAndWaitKey();
    if (!StepColor(code, foreground, background)) {
      plat::Beep();
      continue;
    }
    const int color = background * 16 + foreground;
    // Esc gets here too, with both halves unchanged, so the record and the byte agree before the
    // return.
    colors.Area(n) = static_cast<ColorAttribute>(color);
    bytes[static_cast<std::size_t>(n - 1)] = static_cast<char>(color);
    if (code == key::kEsc) return;
  }
}

}  // namespace

// The braces build the string from nine single characters, so the zeros count towards its length;
// a C string literal would end at the first of them.
std::string DefaultColorBytes() { return std::string{7, 7, 7, 112, 112, 112, 0, 0, 0}; }

bool ReadColorFile(const std::string& name, std::string& bytes) {
  const int no = plat::FreeFileNumber();
  if (no == 0 || !plat::Open(no, name, plat::OpenMode::BinaryReadOnly)) return false;
  const bool whole = plat::FileLength(no) == kColorFileLength;
  if (whole) bytes = plat::ReadBlock(no, 1, kColorFileLength);
  plat::Close(no);
  return whole;
}

bool WriteColorFile(const std::string& name, const std::string& bytes) {
  const int no = plat::FreeFileNumber();
  if (no == 0 || !plat::Open(no, name, plat::OpenMode::Output)) return false;
  // Each later step is called before the earlier result is tested, so a failed write still reaches
  // Close and the file number is given back.
  bool written = plat::PrintText(no, bytes);
  written = !plat::WriteFailed(no) && written;
  return plat::Close(no) && written;
}

// The length is not tested here: bytes must hold at least six characters, in the order of the area
// numbers.
void ApplyColorBytes(PaneState& state, const std::string& bytes) {
  auto at = [&](int i) { return static_cast<ColorAttribute>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])); };
  state.colorHeader = at(0);
  state.colorFooter = at(1);
  state.colorBar = at(2);
  state.colorData = at(3);
  state.colorHighlight = at(4);
  state.colorLine = at(5);
}

// Returns a reference because EditArea stores the new colour through it. A number outside 1 to 5
// selects the line colour.
ColorAttribute& ColorSetupRecord::Area(int n) {
  switch (n) {
    case 1: return colorHeader;
    case 2: return colorFooter;
    case 3: return colorBar;
    case 4: return colorData;
    case 5: return colorHighlight;
    default: return colorLine;
  }
}

ColorSetupRecord ColorRecordFor(const PaneState& state) {
  ColorSetupRecord r;
  r.colorHeader = state.colorHeader;
  r.colorFooter = state.colorFooter;
  r.colorBar = state.colorBar;
  r.colorData = state.colorData;
  r.colorHighlight = state.colorHighlight;
  r.colorLine = state.colorLine;
  r.colorBase = state.colorBase;
  r.paneWidth = state.paneWidth;
  r.firstRow = state.firstScreenRow;
  r.lastRow = static_cast<int16_t>(state.screenLines - 4);
  r.separator = state.separator;
  return r;
}

bool StepColor(int code, int& f, int& b) {
  // rem keeps the dividend's sign, as C++'s % does: a foreground of 0 moved Left is 7.
  // A change that would make the text the colour of its background, or its bright twin,
  // moves the other half on.
  switch (code) {
    case key::kLeft:
      // From 112 (foreground 0, background 7) Left gives 7, which equals the background, so the
      // background moves on to 0 and the colour becomes 7.
      f = ((f - 1) % 8) + 8;
      if (f == b + 8 || f == b) b = (b + 1) % 8;
      return true;
    case key::kRight:
      f = ((f + 1) % 8) + 8;
      // Adding 7 modulo 8 steps back by one without going negative: foreground 9 on background 2
      // moves to 10, the bright twin of 2, so the background becomes 1.
      if (f == b + 8 || f == b) b = (b + 7) % 8;
      return true;
    case key::kShiftTab:
      b = (b + 7) % 8;
      if (b + 8 == f || b == f) f = ((f + 1) % 8) + 8;
      return true;
    case key::kTab:
      b = (b + 1) % 8;
      if (b + 8 == f || b == f) f = ((f - 1) % 8) + 8;
      return true;
    case key::kEsc:
      return true;
    default:
      return false;
  }
}

void ColorSetup(ColorSetupRecord& colors, PaneState& state) {
  std::string bytes;
  if (!ReadColorFile(colors.fileName, bytes)) {
    // Without a readable file the colours in use are the starting point.
    bytes = DefaultColorBytes();
    // The default bytes supply the length and the three closing zeros; the six colours in front
    // are then replaced.
    for (int n = 1; n <= 6; ++n) bytes[static_cast<std::size_t>(n - 1)] = static_cast<char>(colors.Area(n));
  }
  for (;;) {
    DrawColorMenu(colors);
    const int code = FlushAndWaitKey();
    if (code == key::kEsc) break;
    // With menuCount 8 this accepts '1' to '6', which code - '0' turns into the area number.
    if (code >= '1' && code < '1' + colors.menuCount - 2) {
      EditArea(colors, state, bytes, code - '0');
      continue;
    }
    plat::Beep();
  }
  if (!WriteColorFile(colors.fileName, bytes)) {
    MessageBox(state, "Colors not saved: " + colors.fileName + " cannot be written", "");
    FlushAndWaitKey();
  }
}
