#include "channels/standard_codec.h"

#include <cstring>

namespace channels {

void ByteStreamWriter::writeBytes(const void *data, size_t size)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    m_out.insert(m_out.end(), bytes, bytes + size);
}

void ByteStreamWriter::writeAlignment(size_t alignment)
{
    const size_t mod = m_out.size() % alignment;
    if (mod)
        m_out.insert(m_out.end(), alignment - mod, 0);
}

uint8_t ByteStreamReader::readByte()
{
    if (m_pos >= m_size)
        throw CodecError("message ends early");
    return m_data[m_pos++];
}

void ByteStreamReader::readBytes(void *out, size_t size)
{
    if (size > remaining())
        throw CodecError("message ends early");
    if (size)
        std::memcpy(out, m_data + m_pos, size);
    m_pos += size;
}

int32_t ByteStreamReader::readInt32()
{
    int32_t v;
    readBytes(&v, 4);
    return v;
}

int64_t ByteStreamReader::readInt64()
{
    int64_t v;
    readBytes(&v, 8);
    return v;
}

double ByteStreamReader::readDouble()
{
    double v;
    readBytes(&v, 8);
    return v;
}

void ByteStreamReader::readAlignment(size_t alignment)
{
    const size_t mod = m_pos % alignment;
    if (mod) {
        if (alignment - mod > remaining())
            throw CodecError("message ends early");
        m_pos += alignment - mod;
    }
}

const StandardCodecSerializer &StandardCodecSerializer::instance()
{
    static const StandardCodecSerializer s;
    return s;
}

void StandardCodecSerializer::writeSize(size_t size, ByteStreamWriter &stream)
{
    if (size < 254) {
        stream.writeByte(static_cast<uint8_t>(size));
    } else if (size <= 0xffff) {
        stream.writeByte(254);
        const uint16_t v = static_cast<uint16_t>(size);
        stream.writeBytes(&v, 2);
    } else {
        stream.writeByte(255);
        const uint32_t v = static_cast<uint32_t>(size);
        stream.writeBytes(&v, 4);
    }
}

size_t StandardCodecSerializer::readSize(ByteStreamReader &stream)
{
    const uint8_t byte = stream.readByte();
    if (byte < 254)
        return byte;
    if (byte == 254) {
        uint16_t v;
        stream.readBytes(&v, 2);
        return v;
    }
    uint32_t v;
    stream.readBytes(&v, 4);
    return v;
}

namespace {

template <typename T>
void writeVector(const std::vector<T> &list, size_t alignment, ByteStreamWriter &stream)
{
    StandardCodecSerializer::writeSize(list.size(), stream);
    if (alignment > 1)
        stream.writeAlignment(alignment);
    if (!list.empty())
        stream.writeBytes(list.data(), list.size() * sizeof(T));
}

template <typename T>
std::vector<T> readVector(size_t alignment, ByteStreamReader &stream)
{
    const size_t count = StandardCodecSerializer::readSize(stream);
    if (alignment > 1)
        stream.readAlignment(alignment);
    if (count > stream.remaining() / sizeof(T))
        throw CodecError("list runs past the end of the message");
    std::vector<T> list(count);
    if (count)
        stream.readBytes(list.data(), count * sizeof(T));
    return list;
}

struct DepthGuard {
    explicit DepthGuard(ByteStreamReader &s) : stream(s)
    {
        if (++stream.depth > StandardCodecSerializer::MaxDepth)
            throw CodecError("values nested too deep");
    }
    ~DepthGuard() { --stream.depth; }
    ByteStreamReader &stream;
};

}  // namespace

EncodableValue StandardCodecSerializer::readValue(ByteStreamReader &stream) const
{
    return readValueOfType(stream.readByte(), stream);
}

EncodableValue StandardCodecSerializer::readValueOfType(uint8_t type, ByteStreamReader &stream) const
{
    switch (type) {
    case Null: return EncodableValue();
    case True: return EncodableValue(true);
    case False: return EncodableValue(false);
    case Int32: return EncodableValue(stream.readInt32());
    case Int64: return EncodableValue(stream.readInt64());
    case Float64:
        stream.readAlignment(8);
        return EncodableValue(stream.readDouble());
    case LargeInt:
    case String: {
        const size_t size = readSize(stream);
        if (size > stream.remaining())
            throw CodecError("text runs past the end of the message");
        std::string text(size, '\0');
        stream.readBytes(text.data(), size);
        return EncodableValue(std::move(text));
    }
    case UInt8List: return EncodableValue(readVector<uint8_t>(1, stream));
    case Int32List: return EncodableValue(readVector<int32_t>(4, stream));
    case Int64List: return EncodableValue(readVector<int64_t>(8, stream));
    case Float64List: return EncodableValue(readVector<double>(8, stream));
    case Float32List: return EncodableValue(readVector<float>(4, stream));
    case List: {
        DepthGuard guard(stream);
        const size_t count = readSize(stream);
        if (count > stream.remaining())  // every item takes at least one byte
            throw CodecError("list runs past the end of the message");
        EncodableList list;
        list.reserve(count);
        for (size_t i = 0; i < count; ++i)
            list.push_back(readValue(stream));
        return EncodableValue(std::move(list));
    }
    case Map: {
        DepthGuard guard(stream);
        const size_t count = readSize(stream);
        if (count > stream.remaining() / 2)
            throw CodecError("map runs past the end of the message");
        EncodableMap map;
        for (size_t i = 0; i < count; ++i) {
            EncodableValue key = readValue(stream);
            EncodableValue value = readValue(stream);
            map.insert_or_assign(std::move(key), std::move(value));
        }
        return EncodableValue(std::move(map));
    }
    default: throw CodecError("unknown type byte " + std::to_string(type));
    }
}

void StandardCodecSerializer::writeValue(const EncodableValue &value, ByteStreamWriter &stream) const
{
    switch (value.index()) {
    case 0: stream.writeByte(Null); break;
    case 1: stream.writeByte(std::get<bool>(value) ? True : False); break;
    case 2:
        stream.writeByte(Int32);
        stream.writeInt32(std::get<int32_t>(value));
        break;
    case 3:
        stream.writeByte(Int64);
        stream.writeInt64(std::get<int64_t>(value));
        break;
    case 4:
        stream.writeByte(Float64);
        stream.writeAlignment(8);
        stream.writeDouble(std::get<double>(value));
        break;
    case 5: {
        const auto &text = std::get<std::string>(value);
        stream.writeByte(String);
        writeSize(text.size(), stream);
        stream.writeBytes(text.data(), text.size());
        break;
    }
    case 6:
        stream.writeByte(UInt8List);
        writeVector(std::get<std::vector<uint8_t>>(value), 1, stream);
        break;
    case 7:
        stream.writeByte(Int32List);
        writeVector(std::get<std::vector<int32_t>>(value), 4, stream);
        break;
    case 8:
        stream.writeByte(Int64List);
        writeVector(std::get<std::vector<int64_t>>(value), 8, stream);
        break;
    case 9:
        stream.writeByte(Float64List);
        writeVector(std::get<std::vector<double>>(value), 8, stream);
        break;
    case 10: {
        const auto &list = std::get<EncodableList>(value);
        stream.writeByte(List);
        writeSize(list.size(), stream);
        for (const auto &item : list)
            writeValue(item, stream);  // virtual: a subclass sees every item
        break;
    }
    case 11: {
        const auto &map = std::get<EncodableMap>(value);
        stream.writeByte(Map);
        writeSize(map.size(), stream);
        for (const auto &[k, v] : map) {
            writeValue(k, stream);
            writeValue(v, stream);
        }
        break;
    }
    case 12: throw CodecError("the standard codec cannot write a custom value");
    case 13:
        stream.writeByte(Float32List);
        writeVector(std::get<std::vector<float>>(value), 4, stream);
        break;
    default: throw CodecError("value without a kind");
    }
}

std::vector<uint8_t> encodeMessage(const EncodableValue &value, const StandardCodecSerializer &serializer)
{
    std::vector<uint8_t> out;
    ByteStreamWriter stream(out);
    serializer.writeValue(value, stream);
    return out;
}

std::optional<EncodableValue> decodeMessage(const uint8_t *data, size_t size, const StandardCodecSerializer &serializer)
{
    try {
        ByteStreamReader stream(data, size);
        EncodableValue value = serializer.readValue(stream);
        if (!stream.atEnd())
            return std::nullopt;
        return value;
    } catch (const CodecError &) {
        return std::nullopt;
    }
}

const StandardMethodCodec &StandardMethodCodec::instance()
{
    static const StandardMethodCodec codec;
    return codec;
}

std::vector<uint8_t> StandardMethodCodec::encodeMethodCall(const MethodCall &call) const
{
    std::vector<uint8_t> out;
    ByteStreamWriter stream(out);
    m_serializer.writeValue(EncodableValue(call.method), stream);
    m_serializer.writeValue(call.arguments, stream);
    return out;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(const uint8_t *data, size_t size) const
{
    try {
        ByteStreamReader stream(data, size);
        EncodableValue name = m_serializer.readValue(stream);
        const auto *method = std::get_if<std::string>(&name);
        if (!method)
            return std::nullopt;
        MethodCall call{*method, EncodableValue()};
        if (!stream.atEnd())
            call.arguments = m_serializer.readValue(stream);
        if (!stream.atEnd())
            return std::nullopt;
        return call;
    } catch (const CodecError &) {
        return std::nullopt;
    }
}

std::vector<uint8_t> StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &result) const
{
    std::vector<uint8_t> out;
    ByteStreamWriter stream(out);
    stream.writeByte(0);
    m_serializer.writeValue(result, stream);
    return out;
}

std::vector<uint8_t> StandardMethodCodec::encodeErrorEnvelope(const std::string &code, const std::string &message,
                                                              const EncodableValue &details) const
{
    std::vector<uint8_t> out;
    ByteStreamWriter stream(out);
    stream.writeByte(1);
    m_serializer.writeValue(EncodableValue(code), stream);
    if (message.empty())
        m_serializer.writeValue(EncodableValue(), stream);
    else
        m_serializer.writeValue(EncodableValue(message), stream);
    m_serializer.writeValue(details, stream);
    return out;
}

std::optional<MethodEnvelope> StandardMethodCodec::decodeEnvelope(const uint8_t *data, size_t size) const
{
    try {
        ByteStreamReader stream(data, size);
        MethodEnvelope envelope;
        const uint8_t kind = stream.readByte();
        if (kind == 0) {
            envelope.result = m_serializer.readValue(stream);
        } else if (kind == 1) {
            envelope.success = false;
            const EncodableValue code = m_serializer.readValue(stream);
            const EncodableValue message = m_serializer.readValue(stream);
            envelope.errorDetails = stream.atEnd() ? EncodableValue() : m_serializer.readValue(stream);
            const auto *codeText = std::get_if<std::string>(&code);
            if (!codeText)
                return std::nullopt;
            envelope.errorCode = *codeText;
            if (const auto *text = std::get_if<std::string>(&message))
                envelope.errorMessage = *text;
            else if (!message.isNull())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!stream.atEnd())
            return std::nullopt;
        return envelope;
    } catch (const CodecError &) {
        return std::nullopt;
    }
}

}  // namespace channels
