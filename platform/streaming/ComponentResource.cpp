/*
 * Finds a form description among a module's RCDATA resources and builds its components, through
 * the binary reader when the data starts with TPF0 and through the text reader otherwise.
 */
#include "platform/streaming/ComponentResource.hpp"

#include <optional>

#include "platform/core/Resource.hpp"
#include "platform/streaming/Streaming.hpp"

namespace platform {

TComponent* ReadComponentRes(const std::wstring& ResName, TComponent* Instance, HMODULE Module) {
  const std::optional<std::string_view> data = FindResourceData(Module, ResName.c_str(), RT_RCDATA);
  if (!data) throw EReadError(L"Resource " + ResName + L" not found", 0);
  std::string_view bytes = *data;
  // The UTF-8 byte order mark is dropped before the signature test, which looks at the very first
  // bytes.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.starts_with("TPF0")) {
    TMemoryStream stream{std::string(bytes)};
    return ReadComponent(stream, Instance);
  }
  return ReadComponentText(FromUtf8(bytes), Instance);
}

}  // namespace platform
