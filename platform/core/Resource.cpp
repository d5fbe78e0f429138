#include "platform/core/Resource.hpp"

namespace platform {

std::optional<std::string_view> FindResourceData(HMODULE Module, const wchar_t* Name, const wchar_t* Type) {
  const HMODULE module = Module ? Module : ::GetModuleHandleW(nullptr);
  // A loaded resource lives as long as its module: nothing here is freed.
  const HRSRC info = ::FindResourceW(module, Name, Type);
  const HGLOBAL loaded = info ? ::LoadResource(module, info) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), ::SizeofResource(module, info));
}

}  // namespace platform
