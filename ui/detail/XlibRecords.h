// Qt hands the X events to XCB, and Xlib then keeps a record of each
// request sent while it held the connection, dropping the records only when
// it waits for a reply of its own: every dialog shown and ended left some
// 150 bytes behind for good (one Apply shows two). One round trip lets it
// drop them; nothing happens off X11.
#pragma once

namespace Tessel::detail {

void LetXlibDropItsRecords();

} // namespace Tessel::detail
