#include "text/screen/edit_field.h"

#include <algorithm>

#include "platform/screen.h"
#include "shared/bits.h"
#include "text/screen/cursor.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

namespace {

bool Bit(const std::string& options, int16_t n) { return GetBit(options, n) != 0; }

bool IsSeparatorField(const std::string& options) {
  return Bit(options, edit_option::kSeparator1) || Bit(options, edit_option::kSeparator2) ||
         Bit(options, edit_option::kSeparator15);
}

// 0-based positions 2 and 5 hold the separators of a date or time field.
bool IsSeparatorPosition(int position) { return position == 2 || position == 5; }

// One edit: the field's text, place and rules, and the cursor position.
class FieldEdit {
 public:
  FieldEdit(const std::string& options, std::string& text, int row, int column, ColorAttribute attribute,
            int16_t& insertMode)
      : text_(text),
        row_(row),
        column_(column),
        attribute_(attribute),
        insertMode_(insertMode),
        length_(static_cast<int>(text.size())),
        separators_(IsSeparatorField(options)),
        replaceAll_(Bit(options, edit_option::kReplaceAll)),
        checkSignAndPoint_(!Bit(options, edit_option::kText) && Bit(options, edit_option::kAllCharacters)),
        upper_(Bit(options, edit_option::kUpperCase)),
        lower_(Bit(options, edit_option::kLowerCase)),
        template_(BuildEditTemplate(options, text)) {}

  KeyCode Run(int16_t& position) {
    PrintAt(text_, row_, column_, attribute_);
    int pos = std::clamp<int>(position, 0, std::max(length_ - 1, 0));
    if (separators_ && IsSeparatorPosition(pos)) pos = std::min(pos + 1, length_ - 1);
    KeyCode pressed = key::kNone;
    if (length_ == 0) {
      // Nothing can be edited: the key is handed back, so a caller's loop goes on.
      ShowMode();
      LocateCursor(row_, column_, 1);
      pressed = FlushAndWaitKey();
    }
    bool ended = false;
    while (!ended && pos >= 0 && pos < length_) {
      ShowMode();
      LocateCursor(row_, column_ + pos, 1);
      pressed = FlushAndWaitKey();
      ended = Act(pressed, pos);
    }
    LocateCursor(24, 79, 0);
    position = static_cast<int16_t>(pos);
    return pressed;
  }

 private:
  // Acts on one key; true when the key ends the edit where it stands.
  bool Act(KeyCode pressed, int& pos) {
    switch (pressed) {
      case key::kBackspace:
        if (separators_ ? (pos == 1 || pos == 4 || pos == 7) : pos > 0) {
          --pos;
          Delete(pos);
        }
        return false;
      case key::kDel:
        Delete(pos);
        return false;
      case key::kLeft:
        MoveLeft(pos);
        return false;
      case key::kRight:
        MoveRight(pos);
        return false;
      case key::kEnd:
        pos = separators_ ? length_ - 1 : std::min(LengthWithoutTrailingBlanks(), length_ - 1);
        if (separators_ && IsSeparatorPosition(pos)) --pos;
        return false;
      case key::kHome:
        pos = separators_ || LeadingBlanks() == length_ ? 0 : LeadingBlanks();
        return false;
      case key::kIns:
        insertMode_ = insertMode_ == kInsertMode ? kOverwriteMode : kInsertMode;
        return false;
      default:
        break;
    }
    if (pressed >= 1 && pressed <= 255 && template_.find(static_cast<char>(pressed)) != std::string::npos) {
      if (Refused(static_cast<char>(pressed), pos)) {
        plat::Beep();
      } else {
        Store(CaseConverted(static_cast<char>(pressed)), pos);
        MoveRight(pos);
      }
      return false;
    }
    if (pressed >= 32 && pressed <= 127) {
      plat::Beep();
      return false;
    }
    return true;
  }

  void ShowMode() { PrintAt(insertMode_ == kInsertMode ? "I" : "O", row_ + 2, column_, attribute_); }

  void Draw(int from, int count) {
    PrintAt(text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count)), row_, column_ + from,
            attribute_);
  }

  char& At(int pos) { return text_[static_cast<std::size_t>(pos)]; }

  void MoveLeft(int& pos) {
    --pos;
    if (separators_ && IsSeparatorPosition(pos)) --pos;
  }

  void MoveRight(int& pos) {
    ++pos;
    if (separators_ && IsSeparatorPosition(pos)) ++pos;
    pos = std::min(pos, length_);
  }

  void Delete(int pos) {
    if (!separators_) {
      text_.erase(static_cast<std::size_t>(pos), 1);
      text_ += ' ';
      Draw(pos, length_ - pos);
    } else if (pos + 1 < length_ && !IsSeparatorPosition(pos + 1)) {
      // The second digit of the group moves into the first.
      At(pos) = At(pos + 1);
      At(pos + 1) = ' ';
      Draw(pos, 2);
    } else {
      // The last digit of a group: the separator after it stays where it is.
      At(pos) = ' ';
      Draw(pos, 1);
    }
  }

  int LeadingBlanks() const {
    auto first = text_.find_first_not_of(' ');
    return first == std::string::npos ? length_ : static_cast<int>(first);
  }

  int LengthWithoutTrailingBlanks() const {
    auto last = text_.find_last_not_of(' ');
    return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  }

  // The places a "-" or a "." may take in a checked numeric field.
  bool Refused(char ch, int pos) const {
    if (!checkSignAndPoint_ || (ch != '-' && ch != '.')) return false;
    const int lead = LeadingBlanks();
    const int over = insertMode_ == kInsertMode ? 0 : 1;
    if (text_.find(ch) != std::string::npos || pos < lead - over) return true;
    return ch == '-' ? pos > lead : pos > LengthWithoutTrailingBlanks();
  }

  char CaseConverted(char ch) const {
    if (ch >= 'a' && ch <= 'z') return upper_ ? static_cast<char>(ch - 32) : ch;
    if (ch >= 'A' && ch <= 'Z' && lower_) return static_cast<char>(ch + 32);
    return ch;
  }

  void Store(char ch, int pos) {
    if (insertMode_ != kInsertMode) {
      if (pos == 0 && replaceAll_) {
        text_.assign(static_cast<std::size_t>(length_), ' ');
        At(0) = ch;
        Draw(0, length_);
      } else {
        At(pos) = ch;
        Draw(pos, 1);
      }
    } else if (!separators_) {
      text_.insert(static_cast<std::size_t>(pos), 1, ch);
      text_.pop_back();
      Draw(pos, length_ - pos);
    } else {
      // At the first place of a two-digit group the group's first digit moves to its
      // second place; elsewhere the character replaces. Nothing is written past the field.
      int moved = pos % 3 == 0 && pos + 1 < length_ ? 1 : 0;
      if (moved) At(pos + 1) = At(pos);
      At(pos) = ch;
      Draw(pos, 1 + moved);
    }
  }

  std::string& text_;
  int row_, column_;
  ColorAttribute attribute_;
  int16_t& insertMode_;
  int length_;
  bool separators_, replaceAll_, checkSignAndPoint_, upper_, lower_;
  std::string template_;
};

}  // namespace

std::string BuildEditTemplate(const std::string& options, std::string& text) {
  std::string chars;
  if (Bit(options, edit_option::kText)) {
    if (Bit(options, edit_option::kAllCharacters)) {
      for (int c = 32; c <= 255; ++c) chars += static_cast<char>(c);
    } else {
      for (char c = 'A'; c <= 'Z'; ++c) chars += c;
      for (char c = 'a'; c <= 'z'; ++c) chars += c;
      chars += ' ';
    }
    return chars;
  }
  const int s = 15 * GetBit(options, edit_option::kSeparator15) + 2 * GetBit(options, edit_option::kSeparator2) +
                GetBit(options, edit_option::kSeparator1);
  chars = "0123456789";
  if (s != 0) {
    const char separator = s == 15 ? ':' : s == 3 ? '.' : s == 2 ? '-' : '/';
    if (text.size() >= 3) text[2] = separator;
    if (text.size() >= 6) text[5] = separator;
    return chars;
  }
  const int d = GetBit(options, edit_option::kDecimals1) + 2 * GetBit(options, edit_option::kDecimals2) +
                4 * GetBit(options, edit_option::kDecimals4);
  if (d > 0) chars += "." + std::string(static_cast<std::size_t>(d - 1), ' ');
  if (Bit(options, edit_option::kMinus)) chars += '-';
  return chars;
}

KeyCode EditField(const std::string& options, std::string& text, int row, int column, ColorAttribute attribute,
                  int16_t& position, int16_t& insertMode) {
  return FieldEdit(options, text, row, column, attribute, insertMode).Run(position);
}
