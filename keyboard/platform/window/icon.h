#pragma once
// Icons: the program's icon resources, each a picture file named in a table by resource
// id, and copies of icons. A loaded resource icon is shared (one handle per id, never
// destroyed); a copy belongs to whoever made it. Any thread.

#include "keyboard/platform/window/window_types.h"

#include <string>

typedef struct HICON__* HICON;

// Names the picture file of an icon resource; a relative name lies in the program folder.
// A later entry replaces an earlier one for icons loaded after it.
void RegisterIconResource(UINT resourceId, const std::u16string& fileName);
// The shared icon of a resource id, read once; null when the id has no entry or its file
// cannot be read as a picture.
HICON LoadIcon(UINT resourceId);
// A new icon with the same picture, owned by the caller; null for a dead handle.
HICON CopyIcon(HICON icon);
// Destroys an icon made by CopyIcon; FALSE for a shared icon and for a dead or unknown
// handle (nothing is freed twice).
BOOL DestroyIcon(HICON icon);
// The picture's size; FALSE for a dead handle.
BOOL GetIconSize(HICON icon, Size* size);
