// The device protocol's bytes in one place: the request and answer frame,
// the command codes, report lengths, the notification layout and the
// receiver's link query, with the helpers that fill a request buffer.
// The simulated mouse and the tests spell the same bytes out literally, so
// they stay an independent check of what is written here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tq {

// A request report: report identifier 0 and 64 payload bytes. Payload byte n
// is buffer byte n + 1; after an answer, answer byte n is buffer byte n.
using CommandBuffer = std::array<uint8_t, 65>;

namespace Protocol {

inline constexpr uint8_t kRequestMarker = 0x55;    // payload byte 0
inline constexpr uint8_t kAnswerMarker = 0xAA;     // answer byte 0
inline constexpr uint8_t kNotificationCode = 0xFA; // answer byte 1 of a notification

// Command classes (payload byte 2).
inline constexpr uint8_t kClassNone = 0x00;
inline constexpr uint8_t kClassA5 = 0xA5;
inline constexpr uint8_t kClassAE = 0xAE;

// Report lengths.
inline constexpr size_t kPayloadBytes = 64;
inline constexpr size_t kReportBytes = 65; // with the report identifier
inline constexpr size_t kAnswerBytes = 64;
inline constexpr size_t kPollReadLength = 21; // the status poll's read

// Data lengths (payload byte 4).
inline constexpr uint8_t kSettingsLength = 0x2E;
inline constexpr uint8_t kKeyTableLength = 0x20;
inline constexpr uint8_t kShortLength = 3; // light mode, DPI level, report rate

// Read and write time-outs of the exchange and the poll.
inline constexpr int kReadTimeoutMs = 1000;

// Notification layout (answer byte positions) and event codes (byte 8).
inline constexpr size_t kEventByte = 8;
inline constexpr size_t kFirstValueByte = 9;
inline constexpr size_t kSecondValueByte = 10;
inline constexpr uint8_t kIgnoredMarker = 0x38;  // bytes 2 and 3 both: ignore
inline constexpr uint8_t kAskForDpiLevel = 0xFF; // byte 9 or 10
namespace Event {
inline constexpr uint8_t DpiAndRate = 0x10;
inline constexpr uint8_t LightMode = 0x11;
inline constexpr uint8_t Emoji = 0x50;
inline constexpr uint8_t Emoji2 = 0x60;
inline constexpr uint8_t Battery = 0xD0;
} // namespace Event

// The receiver's link query: report bytes 1 to 4 of the request (payload
// bytes 0 to 3), the 64 payload bytes summing to kLinkSum with the last
// byte; the answer echoes 01 00 8C and bit 3 of answer byte 4 is the link.
inline constexpr std::array<uint8_t, 4> kLinkQuery = {0x01, 0x00, 0x81, 0x01};
inline constexpr uint8_t kLinkSum = 0xA1;
inline constexpr size_t kLinkAnswerCodeByte = 2;
inline constexpr uint8_t kLinkAnswerCode = 0x8C;
inline constexpr size_t kLinkStateByte = 4;
inline constexpr uint8_t kLinkedBit = 0x08;

// Feature-report version query: report identifier and request code.
inline constexpr uint8_t kFeatureReportId = 0x51;
inline constexpr uint8_t kFeatureVersion = 0x04;
inline constexpr uint8_t kFeatureReceiverTarget = 0xAA;
inline constexpr size_t kFeatureReportSize = 21;

} // namespace Protocol

// Command codes (payload byte 1; answer byte 1 of the answer).
namespace Command {
inline constexpr uint8_t Version = 0x03;
inline constexpr uint8_t ReadKeys = 0x08;
inline constexpr uint8_t WriteKeys = 0x09;
inline constexpr uint8_t MacroChunk = 0x0D;
inline constexpr uint8_t ReadSettings = 0x0E;
inline constexpr uint8_t WriteSettings = 0x0F;
inline constexpr uint8_t MacroEnd = 0x10;
inline constexpr uint8_t LightMode = 0x21;
inline constexpr uint8_t DpiLevel = 0x22;
inline constexpr uint8_t ReportRate = 0x23;
inline constexpr uint8_t Battery = 0x30;
} // namespace Command

// Payload byte n of a request (buffer byte n + 1, after the report id).
[[nodiscard]] inline uint8_t& Payload(CommandBuffer& buffer, size_t n) {
    return buffer[n + 1];
}

// Answer byte n of an answer (buffer byte n).
[[nodiscard]] inline uint8_t AnswerByte(const CommandBuffer& answer, size_t n) {
    return answer[n];
}

// A request frame: marker, code, class, data length and profile slot; every
// other byte 0 (the exchange sets the checksum).
[[nodiscard]] inline CommandBuffer Request(uint8_t code, uint8_t commandClass, uint8_t length,
                                           uint8_t slot) {
    CommandBuffer buffer{};
    Payload(buffer, 0) = Protocol::kRequestMarker;
    Payload(buffer, 1) = code;
    Payload(buffer, 2) = commandClass;
    Payload(buffer, 4) = length;
    Payload(buffer, 7) = slot;
    return buffer;
}

// The command code a request carries.
[[nodiscard]] inline uint8_t RequestCode(const CommandBuffer& request) {
    return request[2];
}

// Request bytes an answer may repeat beyond the command code: the macro
// chunk's offset (bytes 5 and 6) and the profile slot (byte 7), each at the
// request's own payload position. The protocol promises only the code in
// answer byte 1; a mouse seen to repeat one of these bytes lets it tell a
// late answer to an earlier request from the answer to this one.
inline constexpr std::array<size_t, 3> kRepeatableBytes = {5, 6, 7};

// An answer (answer byte n at buffer byte n) to the given command.
[[nodiscard]] inline bool IsAnswerTo(const CommandBuffer& answer, uint8_t code) {
    return answer[0] == Protocol::kAnswerMarker && answer[1] == code;
}

// A 16-bit value, little endian, at payload bytes n and n + 1.
inline void PutLe16(CommandBuffer& buffer, size_t payloadAt, int32_t value) {
    Payload(buffer, payloadAt) = static_cast<uint8_t>(value);
    Payload(buffer, payloadAt + 1) = static_cast<uint8_t>(value >> 8);
}

// Low 8 bits of the sum of payload bytes 4 to 63 (buffer bytes 5 to 64).
[[nodiscard]] inline uint8_t CommandChecksum(const CommandBuffer& request) {
    unsigned sum = 0;
    for (size_t i = 5; i < request.size(); ++i)
        sum += request[i];
    return static_cast<uint8_t>(sum);
}

} // namespace tq
