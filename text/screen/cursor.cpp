/*
 * Positions the cursor, then shows it for any nonzero visible.
 */
#include "text/screen/cursor.h"

#include "platform/screen.h"

void LocateCursor(int row, int column, int visible) {
  plat::SetCursor(row, column);
  plat::ShowCursor(visible != 0);
}
