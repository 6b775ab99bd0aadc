#pragma once
// The standard message codec of the channels and the method codec built on
// it. Standard library only: the native plug-ins share it.
//
// Wire form of a value: one type byte, then the value. Numbers are
// little-endian; a double is aligned to 8 bytes from the start of the
// message, typed lists to the size of their element. Sizes use one byte below
// 254, else 254 and 2 bytes, else 255 and 4 bytes.
#include "channels/encodable_value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace channels {

// Malformed input: a truncated message, an unknown type byte, a size past the
// end, nesting too deep. Decoders catch it and report a failed decode.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteStreamWriter {
public:
    explicit ByteStreamWriter(std::vector<uint8_t> &out) : m_out(out) {}
    void writeByte(uint8_t byte) { m_out.push_back(byte); }
    void writeBytes(const void *data, size_t size);
    void writeInt32(int32_t value) { writeBytes(&value, 4); }
    void writeInt64(int64_t value) { writeBytes(&value, 8); }
    void writeDouble(double value) { writeBytes(&value, 8); }
    // Pads with zero bytes until the position is a multiple of alignment.
    void writeAlignment(size_t alignment);

private:
    std::vector<uint8_t> &m_out;
};

class ByteStreamReader {
public:
    ByteStreamReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t readByte();
    void readBytes(void *out, size_t size);
    int32_t readInt32();
    int64_t readInt64();
    double readDouble();
    void readAlignment(size_t alignment);
    size_t remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    // Guards recursion of nested lists and maps.
    int depth = 0;

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class StandardCodecSerializer {
public:
    enum Type : uint8_t {
        Null = 0,
        True = 1,
        False = 2,
        Int32 = 3,
        Int64 = 4,
        LargeInt = 5,
        Float64 = 6,
        String = 7,
        UInt8List = 8,
        Int32List = 9,
        Int64List = 10,
        Float64List = 11,
        List = 12,
        Map = 13,
        Float32List = 14,
    };
    static constexpr int MaxDepth = 64;

    virtual ~StandardCodecSerializer() = default;
    static const StandardCodecSerializer &instance();

    // Reads one value; throws CodecError on malformed input.
    EncodableValue readValue(ByteStreamReader &stream) const;
    // Writes one value. The standard serializer cannot write a custom value:
    // it throws CodecError for one.
    virtual void writeValue(const EncodableValue &value, ByteStreamWriter &stream) const;

    static void writeSize(size_t size, ByteStreamWriter &stream);
    static size_t readSize(ByteStreamReader &stream);

protected:
    virtual EncodableValue readValueOfType(uint8_t type, ByteStreamReader &stream) const;
};

// Encodes one value as a whole message.
std::vector<uint8_t> encodeMessage(const EncodableValue &value,
                                   const StandardCodecSerializer &serializer = StandardCodecSerializer::instance());
// Decodes a whole message; nothing when it is malformed or has bytes left over.
std::optional<EncodableValue> decodeMessage(const uint8_t *data, size_t size,
                                            const StandardCodecSerializer &serializer = StandardCodecSerializer::instance());

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

// The answer to a method call, or one event of an event channel.
struct MethodEnvelope {
    bool success = true;
    EncodableValue result;   // success
    std::string errorCode;   // error
    std::string errorMessage;
    EncodableValue errorDetails;
};

// Method calls are the method name (a string) and the arguments; answers are
// a success envelope (0, value) or an error envelope (1, code, message or
// null, details).
class StandardMethodCodec {
public:
    explicit StandardMethodCodec(const StandardCodecSerializer &serializer = StandardCodecSerializer::instance())
        : m_serializer(serializer)
    {
    }
    static const StandardMethodCodec &instance();

    std::vector<uint8_t> encodeMethodCall(const MethodCall &call) const;
    std::optional<MethodCall> decodeMethodCall(const uint8_t *data, size_t size) const;
    std::vector<uint8_t> encodeSuccessEnvelope(const EncodableValue &result = EncodableValue()) const;
    std::vector<uint8_t> encodeErrorEnvelope(const std::string &code, const std::string &message = std::string(),
                                             const EncodableValue &details = EncodableValue()) const;
    // Nothing when the envelope is malformed.
    std::optional<MethodEnvelope> decodeEnvelope(const uint8_t *data, size_t size) const;

    const StandardCodecSerializer &serializer() const { return m_serializer; }

private:
    const StandardCodecSerializer &m_serializer;
};

}  // namespace channels
