/*
 * Stores the message twice: UTF-8 for what(), UTF-16 for Message().
 */
#include "platform/core/Errors.hpp"

namespace platform {

Exception::Exception(const std::wstring& message) : std::runtime_error(ToUtf8(message)), FMessage(message) {}

}  // namespace platform
