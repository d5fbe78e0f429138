#pragma once
// One owning wrapper for every Win32 handle type, parameterised by its close function,
// so that no early return can leak a handle.
#include <windows.h>

#include <utility>

#include "platform/core/ScopeExit.hpp"

namespace platform {

template <typename T, auto Close, T Invalid = T{}>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(T value) : value_(value) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  T get() const { return value_; }
  explicit operator bool() const { return value_ != Invalid; }
  T release() { return std::exchange(value_, Invalid); }
  void reset(T value = Invalid) {
    if (value_ != Invalid) Close(value_);
    value_ = value;
  }
  // For out-parameters of paired calls: closes what is held and hands out the slot.
  T* put() {
    reset();
    return &value_;
  }

 private:
  T value_ = Invalid;
};

inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }

// A kernel handle whose "none" is null (processes, threads, events).
using UniqueKernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
// File and snapshot handles, whose "none" is INVALID_HANDLE_VALUE.
inline const HANDLE kInvalidHandle = INVALID_HANDLE_VALUE;
class UniqueFileHandle : public UniqueHandle<HANDLE, CloseKernelHandle> {
 public:
  UniqueFileHandle() = default;
  explicit UniqueFileHandle(HANDLE h) : UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
};
class UniqueFindHandle : public UniqueHandle<HANDLE, CloseFind> {
 public:
  UniqueFindHandle() = default;
  explicit UniqueFindHandle(HANDLE h) : UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
};
using UniqueKey = UniqueHandle<HKEY, CloseKey>;

// A device context of a window (or of the screen, for a null window) taken with GetDC and
// released with it.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The state of a device context (origin, clipping, selected objects), saved when the record is
// made and restored when it goes, on every way out of the scope.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : FDC(dc), FLevel(::SaveDC(dc)) {}
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  ~SavedDC() {
    if (FLevel) ::RestoreDC(FDC, FLevel);
  }

 private:
  HDC FDC;
  int FLevel;
};

// An owned COM interface pointer, released when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out-parameters (CoCreateInstance, QueryInterface): releases what is held first.
  void** put() {
    if (p_) p_->Release();
    p_ = nullptr;
    return reinterpret_cast<void**>(&p_);
  }

 private:
  T* p_ = nullptr;
};

}  // namespace platform
