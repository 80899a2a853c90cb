#pragma once
// Reading the lines of a file opened for block access, a buffer at a time: the line
// reader of the procedure-list and call-tree builders, which keep file positions.
#include <cstdint>
#include <string>

/// Reads the next line of the file on `fileNo` from the 1-based `position`, through
/// `buffer`, whose length is how many bytes are read at a time (bytes past the file's end
/// read as NUL). The line ends at the buffer's first CR or LF; without one at its first
/// Ctrl-Z, else its first NUL, else its first blank in the last third, else at its end.
/// A CR, LF or blank ending the line is consumed, CR LF and LF CR as one. `position`
/// moves past what was taken. `atEnd` is set when the position then lies past the file's
/// end or at a Ctrl-Z or NUL; the line that comes with it is a real line. Empty lines are
/// read past unless `keepEmpty` (or the end comes).
void ReadTextLine(std::string& buffer, std::string& line, int32_t& position, int fileNo, bool keepEmpty,
                  bool& atEnd);
