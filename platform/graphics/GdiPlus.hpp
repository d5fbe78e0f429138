#pragma once
// GDI+ for the framework: its headers (which need min and max in scope) and its start-up.
// GDI+ objects are C++ objects whose destructors release them; hold them in unique_ptr or on
// the stack, never as raw handles.
#include <windows.h>
// The lean Windows headers leave out the COM declarations GDI+ needs.
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace platform {

// Starts GDI+ for the process on first use; it stays up until the process ends, because
// pictures may outlive any one owner of it.
void EnsureGdiPlus();

// Raises EGraphicError for a failed GDI+ status.
void CheckGdiPlus(Gdiplus::Status status, const wchar_t* what);

}  // namespace platform
