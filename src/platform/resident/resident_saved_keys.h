// The keys file of a resident copy (STEM.keys beside its socket): for each
// hot key, the binding it had before the copy bound it, as tmux lists it
// (none: the key was unbound). The copy writes it when it binds and removes
// it when it un-binds; should it go without (killed), a later start or the
// pop-up client puts those bindings back from it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/resident/resident_tmux.h"

namespace vel::resident {

using SavedBindings = std::vector<std::pair<std::string, std::string>>;  // key, list-keys line

// Written whole (a temporary file renamed over it), mode 0600.
bool WriteKeysFile(const std::string& path, const SavedBindings& saved);
// Nothing when there is no such file.
SavedBindings ReadKeysFile(const std::string& path);
// The line saved for key, empty for none.
std::string SavedBindingOf(const SavedBindings& saved, const std::string& key);

// Puts back each saved binding whose key still leads to the socket (by its
// file name), as un-installing does.
void PutBackBindings(const TmuxServer& server, const SavedBindings& saved, const std::string& socketName);

}  // namespace vel::resident
