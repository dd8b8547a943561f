// The name details form: the one screen on which a contact is typed in
// (Add) or changed (Change). The user walks through the twelve fields of the
// field table with the field editor; a value reaches the record buffer only
// when it is confirmed with Enter. F10 stores the record through
// StoreContact; Esc leaves and writes nothing, whatever was typed.
#pragma once
#include "browse/browse_context.h"

namespace vel {

enum class EditMode { Add, Change };

// Change edits the contact of key entry index (2 to 800); Add ignores index
// and shows the capacity message instead of the form when no contact can be
// added. The data file, the key list and the key file change only through
// StoreContact. The record buffer keeps what the form left in it.
void NameDetails(const BrowseContext& ctx, EditMode mode, int index = 0);

}  // namespace vel
