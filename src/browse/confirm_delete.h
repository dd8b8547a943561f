// The deletion of one contact: unless confirmations are switched off, a small
// window asks "OK TO DELETE?" with the contact's name, and only Y deletes.
#pragma once
#include "browse/browse_context.h"

namespace vel {

// Deletes key entry index (2 to 800) after the user's Y. A free entry (a
// dotted row of the list) holds no contact: nothing is asked and nothing is
// written. Changes the files only through DeleteContact.
void ConfirmDelete(const BrowseContext& ctx, int index);

}  // namespace vel
