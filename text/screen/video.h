#pragma once
// Direct video: characters and colours stored straight into text video memory, the way
// the browser and the directory manager draw their screens. Rows and columns are 1-based.
#include <cstdint>
#include <string>

#include "text/screen/color.h"

/// The video state of one program run.
struct VideoState {
  uint16_t segment = 0;        ///< 0 until DetectVideoAdapter has run; then 0xB000 or 0xB800
  uint16_t retracePort = 0;    ///< 0: store at once; 0x3DA: wait for a CGA's horizontal retrace
  uint16_t bytesPerRow = 0;    ///< twice the row width in columns; 0: the screen's own width
};

/// The video state, filled by the first WriteVideoText or SetRetraceWait.
inline VideoState Video;

/// Fills the video state on its first call (monochrome: segment 0xB000; colour: 0xB800,
/// and the retrace wait on when no EGA or VGA answers); later calls do nothing.
void DetectVideoAdapter();

/// Detects the adapter, then switches the retrace wait on (flag non-zero) or off, whatever
/// the adapter.
void SetRetraceWait(int flag);

/// Stores text with the low byte of attribute into video memory at (row, column), with
/// the row length of the video state: a text that runs past a row goes on in the next
/// one. Cells beyond the screen are not stored. The cursor does not move.
void WriteVideoText(const std::string& text, int row, int column, ColorAttribute attribute);

/// Writes text in a colour at (row, column) through WriteVideoText.
void PrintAt(const std::string& text, int row, int column, ColorAttribute attribute);
