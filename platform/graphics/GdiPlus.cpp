#include "platform/graphics/GdiPlus.hpp"

#include <string>

#include "platform/core/Errors.hpp"

namespace platform {

namespace {
class GdiPlusSession {
 public:
  GdiPlusSession() {
    Gdiplus::GdiplusStartupInput input;
    status_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  GdiPlusSession(const GdiPlusSession&) = delete;
  GdiPlusSession& operator=(const GdiPlusSession&) = delete;
  ~GdiPlusSession() {
    if (status_ == Gdiplus::Ok) Gdiplus::GdiplusShutdown(token_);
  }
  Gdiplus::Status Status() const { return status_; }

 private:
  ULONG_PTR token_ = 0;
  Gdiplus::Status status_ = Gdiplus::GenericError;
};
}  // namespace

void EnsureGdiPlus() {
  static GdiPlusSession session;
  CheckGdiPlus(session.Status(), L"GDI+ start-up");
}

void CheckGdiPlus(Gdiplus::Status status, const wchar_t* what) {
  if (status != Gdiplus::Ok)
    throw EGraphicError(std::wstring(what) + L" failed (GDI+ status " + std::to_wstring(static_cast<int>(status)) + L")");
}

}  // namespace platform
