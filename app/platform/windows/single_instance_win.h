#pragma once
// The main instance's guard on Windows: a named mutex keyed "Tavlen" and the
// message pipe \\.\pipe\Tavlen, both open to the current user only. A later
// instance writes its argument list (a JSON array, UTF-8, at most 16,384
// bytes) as one message and ends. Win32 and the standard library only.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::win {

constexpr unsigned kMaxPipeMessageBytes = 16384;

// A security descriptor that grants access to the current user only (and
// nobody else); freed with LocalFree. Null when it cannot be built.
void *currentUserOnlySecurityDescriptor();

class InstanceMutex {
public:
    explicit InstanceMutex(const std::wstring &key);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex &) = delete;
    InstanceMutex &operator=(const InstanceMutex &) = delete;

    bool isOnlyInstance() const { return m_only; }
    // Another instance holds the key (the mutex exists, or another user's
    // instance owns it). A mutex that cannot be made for any other reason is
    // neither: the program then runs without the guard.
    bool heldByAnother() const { return m_another; }
    // The Win32 error of a mutex that could not be made (0 otherwise).
    unsigned long error() const { return m_error; }
    void release();

private:
    void *m_handle = nullptr;
    bool m_only = false;
    bool m_another = false;
    unsigned long m_error = 0;
};

// The first instance's reader: a thread that creates the pipe (inbound,
// message mode, overlapped, first instance of the name, unlimited instances,
// 4,096-byte buffers), then for each client reads one message and hands its
// bytes to onMessage (on the reader thread). A message over the limit is
// dropped; the next client is served as before.
class PipeServer {
public:
    using OnMessage = std::function<void(const std::string &message)>;
    PipeServer(std::wstring pipeName, OnMessage onMessage);
    ~PipeServer();
    PipeServer(const PipeServer &) = delete;
    PipeServer &operator=(const PipeServer &) = delete;

    // False when the pipe cannot be created (the program then runs without a listener).
    bool start();
    void stop();

private:
    void run(void *pipe);

    std::wstring m_name;
    OnMessage m_onMessage;
    void *m_stopEvent = nullptr;
    std::thread m_thread;
};

// The message of a later instance: its argument list as a compact JSON array of texts (UTF-8).
std::string encodeArgumentList(const std::vector<std::string> &arguments);

// What a later main instance does: when another instance holds the key, it
// sends its arguments over the pipe and answers true (the caller then exits
// with code 0, whether or not the message arrived); false in the only instance
// and when the mutex could not be made at all.
bool handOverIfNotOnly(const InstanceMutex &mutex, const std::wstring &pipeName,
                       const std::vector<std::string> &arguments);

// The client end: opens the pipe for writing only, no sharing, existing pipe
// only, and writes message as one message. False when it could not be delivered.
bool sendPipeMessage(const std::wstring &pipeName, const std::string &message, unsigned timeoutMs = 2000);

}  // namespace platform::win
