// The scrolling area in which other drivers' POST messages appear.
#pragma once

#include "base/result.h"
#include "base/text.h"
#include "post/screen/cells.h"

namespace vorq::post {

enum class PrintMode : uint8_t {
  AtCursor,     // Uses the grid's width and leaves the cursor behind the text.
  MessageArea,  // Uses the area's width and leaves the cursor on a fresh line.
};

struct TextScreen;

class PostMessages {
 public:
  explicit PostMessages(TextScreen& screen) : screen_(screen) {}

  // Messages gather unseen until SetPostMessageTop has placed the area.
  void PrintPostMessage(StringView text, PrintMode mode);

  // Only the first call moves the area; every call shows the messages printed so far.
  void SetPostMessageTop(int first_row);
  // Puts the cursor at the start of a row.
  void ResetCursor(int row);

  EFI_STATUS SetPostCursor(uint64_t column, uint64_t row);
  // The cursor, limited to the grid.
  CellPosition GetPostCursor() const;

  TextAttribute attribute() const { return attribute_; }
  void set_attribute(TextAttribute attribute) { attribute_ = attribute; }

 private:
  static constexpr int kAreaBottom = 24;  // The last row that scrolling moves.
  static constexpr int kAreaWidth = 80;

  void PrintLine(StringView line, PrintMode mode);
  int AreaWidth() const;
  int AreaBottom() const;
  // Scrolls when the cursor has passed the bottom, and says whether it had.
  bool KeepCursorInArea();
  void ScrollPostMessages();
  void MoveMessagesTo(int first_row);

  TextScreen& screen_;
  int top_ = 0;
  bool placed_ = false;
  CellPosition cursor_;
  TextAttribute attribute_ = kKeepColours;
};

}  // namespace vorq::post
