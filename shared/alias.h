#pragma once
// The 8.3 alias rule of the command-line splitter and the listing reader: the platform's
// rule, which its file services resolve aliases with.
#include "platform/alias.h"

using plat::ShortNameAlias;
