#pragma once
// The second editions' console and block layer: 0-based screen rows and columns (row 4,
// column 4 is row 5, column 5 of the first editions), texts written straight into video
// memory, and blocks read and written at 0-based file positions. The passes of all four
// cipher tools read and write their blocks through it.
#include <cstdint>
#include <string>

namespace console {

/// Reads count bytes at 0-based position of file number `file` into buffer[0, count).
/// False when the file held fewer bytes there or could not be read.
bool ReadBlockAt(char* buffer, int32_t position, int32_t count, int file);
/// Writes buffer[0, count) at 0-based position of file number `file`; false on failure.
bool WriteBlockAt(const char* buffer, int32_t position, int32_t count, int file);

/// The text video segment: 0xB000 in video mode 7 (monochrome), else 0xB800.
unsigned VideoSegment();
/// Writes 25 rows of 80 blanks in `attribute` through PutTextAt.
void ClearScreenAttr(uint8_t attribute);
/// Moves the cursor (page 0); a shape other than 0 also sets its scan lines, start 13 -
/// shape, end 12.
void SetCursor(int row, int column, int shape);
/// Writes text with one attribute straight into video memory at row × 160 + column × 2;
/// the cursor does not move.
void PutTextAt(const std::string& text, int row, int column, uint8_t attribute);

/// The second editions' message routine: clears the screen in attribute 7 unless column is
/// negative, writes text at row 4 and the column's absolute value, sounds the bell when
/// asked. Without endFlag parks the cursor and returns; with it puts the cursor at row 5,
/// column 0, closes all files (after a bell dropping every result not yet complete) and
/// ends the program, with status 1 after a bell and 0 otherwise.
void ShowMessageOptionalClear(const std::string& text, int column, int parkRow, int parkColumn, bool bell,
                              bool endFlag);

/// Ends the program with an error message at row 4, column 4, with the bell, status 1.
[[noreturn]] void StopWithError(const std::string& text);

}  // namespace console
