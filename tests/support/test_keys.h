// The keys the tests type, one name for each, as the program reads them
// (platform/core/key.h): a character, or an extended key by its scan code.
#pragma once
#include "platform/core/key.h"

namespace vel::test {

inline constexpr Key kEsc = Key::Char(keys::kEsc), kEnter = Key::Char(keys::kEnter), kTab = Key::Char(keys::kTab),
                     kBackspace = Key::Char(keys::kBackspace);
inline constexpr Key kUp = Key::Ext(keys::kUp), kDown = Key::Ext(keys::kDown), kLeft = Key::Ext(keys::kLeft),
                     kRight = Key::Ext(keys::kRight), kHome = Key::Ext(keys::kHome), kEnd = Key::Ext(keys::kEnd),
                     kPgUp = Key::Ext(keys::kPgUp), kPgDn = Key::Ext(keys::kPgDn), kIns = Key::Ext(keys::kIns),
                     kDel = Key::Ext(keys::kDel), kF10 = Key::Ext(keys::kF10);

}  // namespace vel::test
