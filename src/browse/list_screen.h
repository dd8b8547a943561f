// The list screen: the home screen of every activation. It shows the key
// list fourteen rows at a time, moves a highlight by keys, mouse and speed
// search, and returns what the user asked for. It never changes data.
#pragma once
#include <cstdint>

#include "browse/browse_context.h"

namespace vel {

enum class ListAction { None, Select, Insert, Delete, Menu, Leave };

// The action and the entry index are separate values: Select and Delete carry
// an index from 2 to 800, the other actions carry 0.
struct ListResult {
  ListAction action = ListAction::None;
  int16_t index = 0;
};

// Changes only the list state (ctx.list) and, while it runs, the screen,
// which is as before the call when it returns. The mouse range it sets stays
// in force until another screen sets its own.
ListResult ListScreen(const BrowseContext& ctx);

}  // namespace vel
