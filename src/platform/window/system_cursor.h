#pragma once
// The standard system cursors, named by their Win32 resource ids (IDC_ARROW 32512 and its kin).

namespace window {

// Shows the system cursor of that id; ids without a counterpart here show the arrow. False when no
// cursor could be made (no video).
bool ShowSystemCursor(int win32Id);

} // namespace window
