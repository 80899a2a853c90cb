#pragma once
// The command-line rules that the cipher tools share: their file-name checks, the second
// editions' argument split and key reading.
#include <cstdint>
#include <string>
#include <vector>

/// The messages that both editions of the cipher tools show, spelled once.
namespace cipher_message {
inline const std::string kInvalidOperation = "Invalid operation parameter";
inline const std::string kInvalidCharacter = "Invalid character in filename";
inline const std::string kComplete = "Translation complete";
}  // namespace cipher_message

/// The first editions' rule (NEPH, QUEB) for an upper-cased name: base up to 8 characters,
/// extension up to 3, one "." at most (an empty base is accepted). A trailing "." is
/// removed. False for a name that breaks the rule.
bool FirstEditionName(std::string& name);

/// The second editions' rule (YAMP, ZOLV): the name is upper-cased; its base must have 1
/// to 8 characters and the part from the "." on at most 4, with no second "."; a trailing
/// "." is removed. False for a name that breaks the rule.
bool SecondEditionName(std::string& name);

/// A key as the second editions read it: decimal after blanks and an optional sign,
/// wrapping in 32 bits ("+5" is 5, "&H10" is 0).
int32_t SecondEditionKey(const std::string& word);

/// The keys of the first editions: words[from..last] read as numeric words, a word that
/// begins with "+" reading 0.
std::vector<int32_t> FirstEditionKeys(const std::vector<std::string>& words, int from, int last);

/// The keys of the second editions: args[from..] read by SecondEditionKey.
std::vector<int32_t> SecondEditionKeys(const std::vector<std::string>& args, std::size_t from);
