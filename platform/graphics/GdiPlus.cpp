/*
 * Starts GDI+ once through a function-local static, whose destructor shuts it down at process
 * exit, and turns failed GDI+ statuses into exceptions.
 */
#include "platform/graphics/GdiPlus.hpp"

#include <string>

#include "platform/core/Errors.hpp"

namespace platform {

namespace {
class GdiPlusSession {
 public:
  GdiPlusSession() {
    Gdiplus::GdiplusStartupInput input;
    FStatus = Gdiplus::GdiplusStartup(&FToken, &input, nullptr);
  }
  GdiPlusSession(const GdiPlusSession&) = delete;
  GdiPlusSession& operator=(const GdiPlusSession&) = delete;
  ~GdiPlusSession() {
    // Only a successful start-up yields a token that may be passed to shutdown.
    if (FStatus == Gdiplus::Ok) Gdiplus::GdiplusShutdown(FToken);
  }
  Gdiplus::Status Status() const { return FStatus; }

 private:
  ULONG_PTR FToken = 0;
  Gdiplus::Status FStatus = Gdiplus::GenericError;
};
}  // namespace

void EnsureGdiPlus() {
  // The start-up result is kept, so after a failure each later call throws again without retrying.
  static GdiPlusSession session;
  CheckGdiPlus(session.Status(), L"GDI+ start-up");
}

void CheckGdiPlus(Gdiplus::Status status, const wchar_t* what) {
  if (status != Gdiplus::Ok)
    throw EGraphicError(std::wstring(what) + L" failed (GDI+ status " + std::to_wstring(static_cast<int>(status)) + L")");
}

}  // namespace platform
