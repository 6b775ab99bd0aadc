#pragma once
// The application's side of a method channel: calls native methods and
// answers calls that come from the native side.
#include "channels/binary_messenger.h"
#include "channels/standard_codec.h"

#include <QString>
#include <functional>
#include <optional>

class MethodChannel {
public:
    // Nothing when the native side has no handler or did not implement the
    // method; otherwise its success or error envelope.
    using ResultCallback = std::function<void(const std::optional<channels::MethodEnvelope> &answer)>;
    // Calls from the native side; the handler returns the success value.
    using CallHandler = std::function<channels::EncodableValue(const channels::MethodCall &call)>;

    explicit MethodChannel(QString name,
                           const channels::StandardMethodCodec &codec = channels::StandardMethodCodec::instance());
    ~MethodChannel();  // removes its call handler, unless a newer channel object took the name over
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    void invokeMethod(const std::string &method, const channels::EncodableValue &arguments = {},
                      ResultCallback result = {});
    // Sets the handler of the name (this object becomes its owner); an empty
    // handler removes it when this object still owns the name.
    void setMethodCallHandler(CallHandler handler);
    const QString &name() const { return m_name; }

private:
    QString m_name;
    const channels::StandardMethodCodec &m_codec;
};
