#pragma once

#include "dictionary/CatalogueFamily.h"

namespace dorvex {

// How a set, report or bill takes its items along when its identifier changes or it is deleted.
// Each routine serves one event of the set cursor.

// An edit begins: the row's identifier is remembered.
void RememberKey(CatalogueFamily& family);
// A row is inserted, or the edit is cancelled: nothing is remembered any more.
void ForgetKey(CatalogueFamily& family);
// Before a post: an edited row whose identifier changed is renamed in the table together with
// its items, in one transaction. A refused identifier (one that another row holds) vetoes the
// post and changes nothing.
void RenameBeforePost(CatalogueFamily& family);
// After a post: when the identifier differs from the remembered one, a new row takes the items
// that carry the empty identifier, both cursors are read again and the set cursor goes to the
// row under its new identifier. The remembered identifier is forgotten.
void FollowKeyAfterPost(CatalogueFamily& family);
// Before a set row is deleted: its items are deleted, and an item still being typed is dropped.
void DeleteItemsOfSet(CatalogueFamily& family);

} // namespace dorvex
