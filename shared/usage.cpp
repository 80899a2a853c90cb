/*
 * Joins the rows into one text, writes it with a single call on the cleared screen and ends the
 * program, so nothing returns.
 */
#include "shared/usage.h"

#include "platform/programs.h"
#include "platform/screen.h"

void ShowUsage(int firstRow, const std::vector<std::string>& rows, bool lineEndAfterLast, int exitStatus) {
  plat::ClearScreen();
  plat::SetCursor(firstRow, 1);
  plat::ShowCursor(true);
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i)
    text += rows[i] + (lineEndAfterLast || i + 1 < rows.size() ? "\r\n" : "");
  plat::WriteTty(text);
  plat::EndProgram(exitStatus);  // closes all files
}
