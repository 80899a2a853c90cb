#pragma once
// The colour file "\tavo.clr" in the root of the current drive (exactly 9 bytes: the
// colours of the six areas, then three zeros) and the colour screen that edits it.
#include <array>
#include <string>

#include "dir/tavo/pane_model.h"

/// The colour file's name.
inline const std::string kColorFileName = "\\tavo.clr";

/// The 9 bytes of a colour file holding the default colours: 7, 7, 7, 112, 112, 112, 0, 0, 0.
std::string DefaultColorBytes();

/// Reads the colour file; true when it holds exactly 9 bytes, which bytes then gets.
bool ReadColorFile(const std::string& name, std::string& bytes);

/// Writes bytes as the whole colour file, replacing what it held; false when it cannot be
/// written.
bool WriteColorFile(const std::string& name, const std::string& bytes);

/// Takes the colours of the six areas from the first six bytes into the state.
void ApplyColorBytes(PaneState& state, const std::string& bytes);

/// What the screen loop hands the colour screen and reads back from it.
struct ColorSetupRecord {
  ColorAttribute colorHeader = 7;       ///< area 1
  ColorAttribute colorFooter = 7;       ///< area 2
  ColorAttribute colorBar = 7;          ///< area 3
  ColorAttribute colorData = 112;       ///< area 4
  ColorAttribute colorHighlight = 112;  ///< area 5
  ColorAttribute colorLine = 112;       ///< area 6
  ColorAttribute colorBase = 112;       ///< colour of the menu and the hints
  int16_t leftColumn = 1;               ///< menu texts start one column after it
  int16_t screenWidth = 80;             ///< width used for centring
  int16_t previewColumn = 1;            ///< column of the preview's left half
  int16_t paneWidth = 39;               ///< the preview's separator stands at paneWidth + 2
  int16_t menuCount = 8;                ///< menu texts; digits 1 to menuCount - 2 select an area
  int16_t hintCount = 5;                ///< hint texts 1 to hintCount - 2 shown while editing
  int16_t firstRow = 4;                 ///< first menu and preview row
  int16_t lastRow = 21;                 ///< preview and hint rows count back from it
  std::string fileName = kColorFileName;  ///< the colour file
  std::string separator;                ///< the preview's separator
  /// The colour of area n (1 to 6).
  ColorAttribute& Area(int n);
};

/// The record the screen loop fills from its state.
ColorSetupRecord ColorRecordFor(const PaneState& state);

/// One key's change of an area's foreground f and background b (Left and Right step the
/// foreground through the bright colours, Tab and Shift-Tab the background through the
/// dark ones), never leaving the text the colour of its background. False for a key that
/// changes nothing (Esc changes nothing but is accepted: true).
bool StepColor(int code, int& foreground, int& background);

/// Draws the colour screen's menu of the six areas on a cleared screen.
void DrawColorMenu(const ColorSetupRecord& colors);

/// Draws the frame in the record's colours and the preview of the pane rows.
void DrawColorPreview(const ColorSetupRecord& colors, PaneState& state);

/// The colour screen: a menu of the six areas, each edited with a live preview; on Esc at
/// the menu the colours are written back to the colour file (a file that cannot be
/// written is reported in a box). Changes the three frame colours of the state while it
/// previews.
void ColorSetup(ColorSetupRecord& colors, PaneState& state);
