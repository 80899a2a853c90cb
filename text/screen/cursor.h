#pragma once
// The text cursor.

/// Puts the cursor at the 1-based row and column, shown when visible is non-zero.
void LocateCursor(int row, int column, int visible);
