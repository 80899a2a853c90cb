#pragma once
// Turning the tab characters of a line into blanks.
#include <cstdint>
#include <string>

/// Turns every tab of line into blanks up to the next tab stop (every tabWidth columns,
/// counted from 0 on the line as expanded so far); a tab that ends the line is removed.
/// A tabWidth below 1 counts as 1.
void ExpandTabs(std::string& line, int16_t tabWidth);

/// Turns every tab of line into blanks up to the next tab stop, a tab at the end too.
/// A tabWidth below 1 counts as 1.
void ExpandTabsSimple(std::string& line, int16_t tabWidth);
