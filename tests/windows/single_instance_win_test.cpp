// The Windows single-instance guard: named mutex and message pipe (under wine).
#include "platform/windows/single_instance_win.h"

#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace platform::win;

namespace {
std::wstring uniqueName(const wchar_t *base) { return std::wstring(base) + std::to_wstring(GetCurrentProcessId()); }

// Collects what the reader thread delivers.
struct Inbox {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> messages;

    void add(const std::string &m)
    {
        std::lock_guard g(lock);
        messages.push_back(m);
        changed.notify_all();
    }
    bool waitForCount(size_t n)
    {
        std::unique_lock g(lock);
        return changed.wait_for(g, std::chrono::seconds(20), [&] { return messages.size() >= n; });
    }
};
}  // namespace

TEST(WinSingleInstance, TheFirstHolderOfTheKeyIsTheOnlyInstance)
{
    const std::wstring key = uniqueName(L"TavlenTest");
    InstanceMutex first(key);
    EXPECT_TRUE(first.isOnlyInstance());
    EXPECT_FALSE(first.heldByAnother());
    {
        InstanceMutex second(key);
        EXPECT_FALSE(second.isOnlyInstance());
        EXPECT_TRUE(second.heldByAnother());
    }
    first.release();
    InstanceMutex again(key);
    EXPECT_TRUE(again.isOnlyInstance());
}

TEST(WinSingleInstance, AMutexThatCannotBeMadeIsNoOtherInstance)
{
    // A name in a namespace that does not exist: CreateMutexW fails, and
    // nobody else holds the key, so there is nobody to hand over to.
    InstanceMutex broken(L"NoSuchNamespace\\" + uniqueName(L"TavlenTest"));
    EXPECT_FALSE(broken.isOnlyInstance());
    EXPECT_FALSE(broken.heldByAnother());
    EXPECT_NE(broken.error(), 0u);
    EXPECT_FALSE(handOverIfNotOnly(broken, L"\\\\.\\pipe\\" + uniqueName(L"TavlenNobody"), {}));
}

TEST(WinSingleInstance, PipeDeliversOneMessagePerClientAndDropsOversizedOnes)
{
    const std::wstring pipe = L"\\\\.\\pipe\\" + uniqueName(L"TavlenTest");
    Inbox inbox;
    PipeServer server(pipe, [&](const std::string &m) { inbox.add(m); });
    ASSERT_TRUE(server.start());

    // Windows refuses a second server of the same name (FILE_FLAG_FIRST_PIPE_INSTANCE);
    // wine 8 does not, so only a refusal is checked for, never required.
    {
        PipeServer rival(pipe, nullptr);
        if (rival.start()) {
            rival.stop();
            std::printf("note: this system allowed a second pipe server of the same name\n");
        }
    }

    ASSERT_TRUE(sendPipeMessage(pipe, "[]"));
    ASSERT_TRUE(inbox.waitForCount(1));
    EXPECT_EQ(inbox.messages[0], "[]");

    // Over the limit: the reader drops it and serves the next client.
    const std::string big = "[\"" + std::string(kMaxPipeMessageBytes, 'a') + "\"]";
    EXPECT_FALSE(sendPipeMessage(pipe, big));  // the client refuses it already
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int i = 0; i < 100 && raw == INVALID_HANDLE_VALUE; ++i) {
        raw = CreateFileW(pipe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (raw == INVALID_HANDLE_VALUE)
            WaitNamedPipeW(pipe.c_str(), 100);  // the reader is still with the last client
    }
    ASSERT_NE(raw, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(raw, big.data(), DWORD(big.size()), &written, nullptr);
    CloseHandle(raw);

    const std::string exact = "[\"--redirect\",\"tavlen://user/login?token=x\",\"\xE4\xB8\xAD\"]";
    ASSERT_TRUE(sendPipeMessage(pipe, exact));
    const std::string atLimit(kMaxPipeMessageBytes, 'b');
    ASSERT_TRUE(sendPipeMessage(pipe, atLimit));
    ASSERT_TRUE(inbox.waitForCount(3));
    EXPECT_EQ(inbox.messages[1], exact);
    EXPECT_EQ(inbox.messages[2], atLimit);
    server.stop();
    EXPECT_EQ(inbox.messages.size(), 3u);
}

TEST(WinSingleInstance, ArgumentListIsCompactJson)
{
    EXPECT_EQ(encodeArgumentList({}), "[]");
    EXPECT_EQ(encodeArgumentList({"--redirect", "a\"b\\c\n\x01", "\xE4\xB8\xAD"}),
              "[\"--redirect\",\"a\\\"b\\\\c\\n\\u0001\",\"\xE4\xB8\xAD\"]");
}

TEST(WinSingleInstance, ALaterInstanceHandsOverItsArgumentsAndExitsZero)
{
    const std::wstring key = uniqueName(L"TavlenHandOver");
    const std::wstring pipe = L"\\\\.\\pipe\\" + key;
    InstanceMutex first(key);
    ASSERT_TRUE(first.isOnlyInstance());
    Inbox inbox;
    PipeServer server(pipe, [&](const std::string &m) { inbox.add(m); });
    ASSERT_TRUE(server.start());

    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring helper(exe);
    helper = helper.substr(0, helper.find_last_of(L"\\/")) + L"\\tavlen_win_second_instance.exe";
    auto run = [&](const std::wstring &args) {
        std::wstring line = L"\"" + helper + L"\" " + args;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(helper.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return DWORD(1000);
        WaitForSingleObject(pi.hProcess, 30000);
        DWORD code = 999;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        return code;
    };
    EXPECT_EQ(run(key + L" " + pipe), 0u);  // no arguments: an empty list
    EXPECT_EQ(run(key + L" " + pipe + L" --redirect \"tavlen://user/login?token=a b\""), 0u);
    ASSERT_TRUE(inbox.waitForCount(2));
    EXPECT_EQ(inbox.messages[0], "[]");
    EXPECT_EQ(inbox.messages[1], "[\"--redirect\",\"tavlen://user/login?token=a b\"]");

    server.stop();
    first.release();
    EXPECT_EQ(run(uniqueName(L"TavlenAlone") + L" " + pipe), 3u);  // alone: it goes on as the main instance
}

TEST(WinSingleInstance, ClientGivesUpWhenNobodyListens)
{
    const auto start = GetTickCount64();
    EXPECT_FALSE(sendPipeMessage(L"\\\\.\\pipe\\" + uniqueName(L"TavlenNobody"), "[]", 200));
    EXPECT_LT(GetTickCount64() - start, 5000u);
}

TEST(WinSingleInstance, SecurityDescriptorGrantsTheCurrentUserOnly)
{
    void *sd = currentUserOnlySecurityDescriptor();
    ASSERT_NE(sd, nullptr);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
    EXPECT_TRUE(present);
    ASSERT_NE(dacl, nullptr);
    EXPECT_EQ(dacl->AceCount, 1);
    LocalFree(sd);
}
