#pragma once
// The declaration keywords of Basic procedures, as both builders recognise a declaration.
#include <string>

/// One way a procedure declaration begins; the text ends with the blank that must follow.
struct DeclarationKeyword {
  std::string text;  ///< upper case, e.g. "PRIVATE STATIC FUNCTION "
  bool isPrivate;    ///< the procedure is private to its file
};

/// The keyword that begins `upperLine` (upper case, leading blanks gone), tried longest
/// first; nullptr when the line declares no procedure.
const DeclarationKeyword* DeclarationKeywordOf(const std::string& upperLine);
