#pragma once
// One owning wrapper for every Win32 handle type, parameterised by its close function,
// so that no early return can leak a handle.
#include <windows.h>

#include <utility>

#include "platform/core/ScopeExit.hpp"

namespace platform {

// Invalid is the value that holds nothing. For file and find handles the system has two
// such values: null, and INVALID_HANDLE_VALUE, which CreateFileW and FindFirstFileW return on
// failure; with InvalidHandleValueToo both read as nothing, however the value arrives (the
// constructor, reset or put), so that no failure can pass for a valid handle.
template <typename T, auto Close, T Invalid = T{}, bool InvalidHandleValueToo = false>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(T value) : FValue(Normalised(value)) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : FValue(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  T get() const { return FValue; }
  explicit operator bool() const { return Normalised(FValue) != Invalid; }
  T release() { return std::exchange(FValue, Invalid); }
  void reset(T value = Invalid) {
    if (Normalised(FValue) != Invalid) Close(FValue);
    FValue = Normalised(value);
  }
  // For out-parameters of paired calls: closes what is held and hands out the slot. What the
  // call writes there is judged as it is read.
  T* put() {
    reset();
    return &FValue;
  }

 private:
  static T Normalised(T value) {
    if constexpr (InvalidHandleValueToo) {
      if (value == INVALID_HANDLE_VALUE) return Invalid;
    }
    return value;
  }
  T FValue = Invalid;
};

inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void CloseKey(HKEY h) { ::RegCloseKey(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }

// A kernel handle whose "none" is null (processes, threads, events).
using UniqueKernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
// File, snapshot and find handles, whose "none" is INVALID_HANDLE_VALUE as well as null.
inline const HANDLE kInvalidHandle = INVALID_HANDLE_VALUE;
using UniqueFileHandle = UniqueHandle<HANDLE, CloseKernelHandle, nullptr, true>;
using UniqueFindHandle = UniqueHandle<HANDLE, CloseFind, nullptr, true>;
using UniqueKey = UniqueHandle<HKEY, CloseKey>;

// A device context of a window (or of the screen, for a null window) taken with GetDC and
// released with it.
class WindowDC {
 public:
  explicit WindowDC(HWND window) : FWindow(window), FDC(::GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (FDC) ::ReleaseDC(FWindow, FDC);
  }
  HDC get() const { return FDC; }

 private:
  HWND FWindow;
  HDC FDC;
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
    if (FPointer) FPointer->Release();
  }
  T* get() const { return FPointer; }
  T* operator->() const { return FPointer; }
  explicit operator bool() const { return FPointer != nullptr; }
  // For out-parameters (CoCreateInstance, QueryInterface): releases what is held first.
  void** put() {
    if (FPointer) FPointer->Release();
    FPointer = nullptr;
    return reinterpret_cast<void**>(&FPointer);
  }

 private:
  T* FPointer = nullptr;
};

}  // namespace platform
