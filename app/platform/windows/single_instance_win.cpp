#include "platform/windows/single_instance_win.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

namespace platform::win {

void *currentUserOnlySecurityDescriptor()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size ? size : 1);
    const BOOL ok = GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok)
        return nullptr;
    wchar_t *sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid, &sid))
        return nullptr;
    // Protected DACL: full access for this user, nobody else.
    const std::wstring sddl = L"D:P(A;;GA;;;" + std::wstring(sid) + L")";
    LocalFree(sid);
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
        return nullptr;
    return sd;
}

// ---- Mutex -------------------------------------------------------------------

InstanceMutex::InstanceMutex(const std::wstring &key)
{
    void *sd = currentUserOnlySecurityDescriptor();
    SECURITY_ATTRIBUTES sa{sizeof(sa), sd, FALSE};
    SetLastError(ERROR_SUCCESS);
    m_handle = CreateMutexW(sd ? &sa : nullptr, FALSE, key.c_str());
    const DWORD error = GetLastError();
    if (sd)
        LocalFree(sd);
    // A mutex that exists already (or that another user's instance owns) means another instance.
    m_only = m_handle != nullptr && error != ERROR_ALREADY_EXISTS;
    m_another = (m_handle != nullptr && error == ERROR_ALREADY_EXISTS) || (m_handle == nullptr && error == ERROR_ACCESS_DENIED);
    m_error = m_handle == nullptr ? error : 0;
}

InstanceMutex::~InstanceMutex() { release(); }

void InstanceMutex::release()
{
    if (m_handle)
        CloseHandle(m_handle);
    m_handle = nullptr;
}

// ---- Pipe server ---------------------------------------------------------------

PipeServer::PipeServer(std::wstring pipeName, OnMessage onMessage)
    : m_name(std::move(pipeName)), m_onMessage(std::move(onMessage))
{
}

PipeServer::~PipeServer() { stop(); }

bool PipeServer::start()
{
    if (m_thread.joinable())
        return true;
    void *sd = currentUserOnlySecurityDescriptor();
    SECURITY_ATTRIBUTES sa{sizeof(sa), sd, FALSE};
    HANDLE pipe = CreateNamedPipeW(m_name.c_str(),
                                   PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                   PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, sd ? &sa : nullptr);
    if (sd)
        LocalFree(sd);
    if (pipe == INVALID_HANDLE_VALUE)
        return false;
    m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_stopEvent) {
        CloseHandle(pipe);
        return false;
    }
    m_thread = std::thread([this, pipe] { run(pipe); });
    return true;
}

void PipeServer::stop()
{
    if (m_stopEvent)
        SetEvent(static_cast<HANDLE>(m_stopEvent));
    if (m_thread.joinable())
        m_thread.join();
    if (m_stopEvent)
        CloseHandle(static_cast<HANDLE>(m_stopEvent));
    m_stopEvent = nullptr;
}

namespace {
// Waits for an overlapped operation; false when stopped or failed.
bool finish(HANDLE pipe, OVERLAPPED &ov, HANDLE stop, DWORD *bytes, DWORD *error)
{
    const HANDLE events[2] = {ov.hEvent, stop};
    const DWORD w = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (w != WAIT_OBJECT_0) {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &ov, bytes, TRUE);
        *error = ERROR_OPERATION_ABORTED;
        return false;
    }
    if (GetOverlappedResult(pipe, &ov, bytes, FALSE)) {
        *error = ERROR_SUCCESS;
        return true;
    }
    *error = GetLastError();
    return false;
}
}  // namespace

void PipeServer::run(void *handle)
{
    HANDLE pipe = static_cast<HANDLE>(handle);
    HANDLE stop = static_cast<HANDLE>(m_stopEvent);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<char> buffer(kMaxPipeMessageBytes + 1);
    while (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0) {
        OVERLAPPED ov{};
        ov.hEvent = event;
        ResetEvent(event);
        DWORD bytes = 0, error = 0;
        if (!ConnectNamedPipe(pipe, &ov)) {
            error = GetLastError();
            if (error == ERROR_IO_PENDING) {
                if (!finish(pipe, ov, stop, &bytes, &error))
                    break;
            } else if (error != ERROR_PIPE_CONNECTED) {
                DisconnectNamedPipe(pipe);
                continue;
            }
        }
        // One message per connection, read into a zero-filled buffer.
        std::string message;
        bool tooLong = false;
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), 0);
            OVERLAPPED rov{};
            rov.hEvent = event;
            ResetEvent(event);
            bytes = 0;
            BOOL ok = ReadFile(pipe, buffer.data(), DWORD(buffer.size() - 1), &bytes, &rov);
            error = ok ? ERROR_SUCCESS : GetLastError();
            if (!ok && error == ERROR_IO_PENDING) {
                ok = finish(pipe, rov, stop, &bytes, &error) ? TRUE : FALSE;
                if (error == ERROR_OPERATION_ABORTED)
                    break;
            } else if (ok) {
                GetOverlappedResult(pipe, &rov, &bytes, FALSE);
            }
            if (message.size() + bytes <= kMaxPipeMessageBytes)
                message.append(buffer.data(), bytes);
            else
                tooLong = true;
            if (ok || error != ERROR_MORE_DATA)
                break;
            tooLong = true;  // more than the buffer holds: over the limit
        }
        if (error == ERROR_OPERATION_ABORTED)
            break;
        if (!tooLong && error == ERROR_SUCCESS && m_onMessage)
            m_onMessage(message);
        DisconnectNamedPipe(pipe);
    }
    CloseHandle(event);
    CloseHandle(pipe);
}

std::string encodeArgumentList(const std::vector<std::string> &arguments)
{
    static const char *hex = "0123456789abcdef";
    std::string out = "[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            out += ',';
        out += '"';
        for (const unsigned char c : arguments[i]) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
            }
        }
        out += '"';
    }
    out += ']';
    return out;
}

bool handOverIfNotOnly(const InstanceMutex &mutex, const std::wstring &pipeName, const std::vector<std::string> &arguments)
{
    if (!mutex.heldByAnother())
        return false;
    sendPipeMessage(pipeName, encodeArgumentList(arguments));  // lost when it cannot be delivered
    return true;
}

// ---- Client ------------------------------------------------------------------

bool sendPipeMessage(const std::wstring &pipeName, const std::string &message, unsigned timeoutMs)
{
    if (message.size() > kMaxPipeMessageBytes)
        return false;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        pipe = CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
            break;
        const DWORD error = GetLastError();
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        if (error == ERROR_PIPE_BUSY)
            WaitNamedPipeW(pipeName.c_str(), DWORD(deadline - now));
        else
            Sleep(50);  // the first instance may not have made its pipe yet
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(pipe, message.data(), DWORD(message.size()), &written, nullptr);
    FlushFileBuffers(pipe);
    CloseHandle(pipe);
    return ok && written == message.size();
}

}  // namespace platform::win
